#pragma once
// "Cadastro de Orçamentos e Ordens de Serviço": the branch's quotes and service orders. The list
// page chooses a document; "Incluir" creates one, "Alterar" opens one for change, "Excluir"
// deletes one; while a header is being created or changed its pages ("Geral", "Itens",
// "Serviços", "Observações" and, for an order being changed, "Ordem de Serviço") are shown and
// "Gravar" or "Cancelar" ends the change.
//
// The header stays in edit mode while it is shown (its row is locked for the other desktops);
// every action that writes several rows runs in one transaction through the routines of this
// folder. The window cannot be left while Fbol_fecha is false: items were changed in a stored
// document and only "Gravar" stores its header with them.

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "quotes/documento.h"
#include "quotes/impressao_documento.h"
#include "quotes/lista_documentos.h"
#include "quotes/qt_fo_escolhe_documento.h"
#include "registers/listas_escolha.h"
#include "session/sessao.h"
#include "stock/empenho.h"
#include "ui/acao_protegida.h"

// Closing the window, or "Cancelar", while items of a stored document were changed.
inline constexpr const char* kMensagemModoAlteracao =
    "O arquivo esta em modo ALTERAÇÃO e você promoveu alterações nos itens. Para sair grave...";

class ComboPesquisa;
class GradeDados;
class ModeloLinhasImpressao;
class LigacaoCampo;
class LigacaoCombo;
class LigacaoEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TfoBaixaEstoqueOSOficina;
struct OpcoesLigacao;

class TfoCadOrcamentos : public QWidget {
public:
    // escolha: the kind "Incluir" offers first, kept by the program for the run (the window keeps
    // its own when none is given).
    explicit TfoCadOrcamentos(Sessao& sessao, std::shared_ptr<EscolhaDocumento> escolha = {}, QWidget* pai = nullptr);
    ~TfoCadOrcamentos() override;

    // --- form state ---
    bool Fbol_fecha = true;
    std::string cOperacao;  // "I" a header just created, "A" a stored header being changed
    std::string cOperItem;  // "I" or "A": the last item command
    std::string cOpOper;    // "I" or "A": the last mechanic-work command
    bool lAlterar = false;  // items, mechanics' work and "Encerrar OS" may be changed
    int64_t nProximo = 0;
    int nCodSetorItemOs = 0;
    ChaveDocumento bRegAtual;  // the list row to come back to after "Alterar"
    bool RestaurarGrids = false;

    // --- data sets ---
    motor::Consulta qrOrc;  // the list
    motor::Tabela tbOrca;   // the header shown or edited
    motor::Tabela tbOrcai;  // the header's items
    motor::Tabela tbItServ;  // the header's service items
    motor::Tabela tbOper;    // the work records of the service item tbItServ stands on

    // --- pages ---
    QTabWidget* Paginas;
    QWidget* TabLista;
    QWidget* TabGeral;
    QWidget* TabItens;
    QWidget* TabServicos;
    QWidget* TabObservacoes;
    QWidget* TabOrdemServico;
    QWidget* TabMecanico;

    // --- "Lista" ---
    QComboBox* ComboBox2;  // "Mostrar"
    QComboBox* ComboBox3;  // "Situação"
    QComboBox* ComboBox1;  // "Ordem Pesquisa"
    QLineEdit* Edit1;      // "Pesquisar"
    QPushButton* BotaoAtualizar;
    QTableView* DBGrid1;
    QAction* ConsultaNotasFiscais1;

    // --- bottom bar ---
    QPushButton* btnIncOrca;
    QPushButton* btnAltOrca;
    QPushButton* btnExcOrca;
    QPushButton* btnImpOrca;
    QPushButton* btnFecharOrca;
    QPushButton* btnGeraOrca;
    QPushButton* btGravar;
    QPushButton* btCancelar;
    QPushButton* btnGerarPed;

    // --- "Geral" ---
    QLineEdit* edNumero;
    ComboPesquisa* cbBalconista;
    ComboPesquisa* cbCliente;
    QLineEdit* edCodCliente;
    QPushButton* JvXPButton2;  // "?"
    QLineEdit* edFone;
    ComboPesquisa* cbPlaca;
    QPushButton* JvXPButton1;  // "C"
    QLineEdit* edDescricaoVeiculo;
    QLineEdit* edAno;
    QLineEdit* edContrato;
    QLineEdit* edVencto;
    QLineEdit* edKmEntrada;
    QLineEdit* edDataEntrada;
    QLineEdit* edHoraEntrada;
    QLineEdit* edPrazoEntrega;
    QLineEdit* edDataPrevSai;
    QLineEdit* edHoraPrevSai;
    QLineEdit* edRetiradoPor;
    ComboPesquisa* cbCondPgto;
    QGroupBox* rgTipo;
    QCheckBox* chkComplemento;
    QCheckBox* chkGarantia;
    QCheckBox* chkAtivo;
    QGroupBox* rgTipoCadastro;
    QGroupBox* rgClassificacao;
    QGroupBox* gbAcessorios;
    std::vector<QCheckBox*> chkAcessorios;
    ComboPesquisa* cbResponsavel;
    QComboBox* cbCombustivel;

    // --- "Itens" ---
    QTableView* DBGrid2;
    QLabel* lbUnidade;
    QLabel* lbDescricaoItem;
    QPushButton* btExcIt;
    QPushButton* btAltIt;
    QPushButton* btIncIt;
    QPushButton* btMecanicoIt;
    QPushButton* btEncIt;  // " << Voltar"
    QWidget* PainelItem;   // enabled only while an item is included or changed
    QLineEdit* edPrecoUniBru;
    QLineEdit* edQuantidade;
    QLineEdit* edValDesc;
    QLineEdit* edPerDesc;
    QLineEdit* edPrecoUniLiq;
    QLineEdit* edTotalItem;
    QLineEdit* edDescrProd;
    ComboPesquisa* cbVendedor;
    QLineEdit* edCodVend;
    QLineEdit* edCustoUnit;
    ComboPesquisa* cbSetor;
    QLineEdit* edValidade;
    QComboBox* cbTipoValidade;
    QLineEdit* edValorPecas;
    QLineEdit* edValorMO;
    QLineEdit* edValorTotal;
    QLineEdit* edValorFranquia;
    QPushButton* btMecanicoPecasServicos;  // "Peças / Serviços"
    QPushButton* btGrvIt;
    QPushButton* btCanIt;
    QPushButton* btAltPrecoCusto;

    // --- "Serviços p/Mecânico" ---
    QTableView* DBGrid3;  // " Serviços :"
    QTableView* DBGrid4;  // " Operações :"
    QPushButton* btIncServMec;
    QPushButton* btAltServMec;
    QPushButton* btExcServMec;
    QPushButton* btVoltarServMec;
    QWidget* PainelMecanico;  // enabled only while a record is included or changed
    ComboPesquisa* cbMecanico;
    QLineEdit* edInicio;
    QLineEdit* edFim;
    QLineEdit* edObservacaoMec;
    QLineEdit* edHorasTrab;
    QLineEdit* edHorasCobr;
    QPushButton* btGravaServMec;
    QPushButton* btCancelarServMec;

    // --- "Serviços" and "Observações" ---
    QPlainTextEdit* mmServSolic;
    QPlainTextEdit* mmObservacoes;

    // --- "Ordem de Serviço" ---
    QLineEdit* edDataEntrOS;
    QLineEdit* edHoraEntrOS;
    QLineEdit* edKmEntrOS;
    QLineEdit* edDataPrevSaiOS;
    QLineEdit* edHoraPrevSaiOS;
    QLineEdit* edDataFimOS;
    QLineEdit* edKmSaida;
    QPlainTextEdit* mmServExec;
    QPushButton* BtEncerrarOS;

    // --- "Impressão" ---
    QWidget* TabImpressao;
    QWidget* PainelBotoes;   // the bottom bar, hidden while the page is shown
    QTableView* DBGrid5;     // the print rows
    QLineEdit* edValidadeOrc;  // "Validade do Orçamento"
    QCheckBox* chkServSolic;   // "Serv.Solic.Sintomas"
    QCheckBox* chkServExec;    // "Serv.Executados"
    QPushButton* Button19;     // "Imprimir"
    QPushButton* Button20;     // "Visualizar Página": the page preview, printed or saved as PDF
    QPushButton* Button21;     // "<< Voltar"
    // The print state of the run, kept by the program so that the print-type dialog's choices
    // stay; without one the window keeps its own.
    ImpressaoTexto* impressao = nullptr;
    // The document being printed, with its rows' "Imprimir" flags (in memory only).
    DocumentoImpresso documentoImpresso;
    void btnImpOrcaClick();
    void Button19Click();
    void Button20Click();
    void Button21Click();

    // --- handlers ---
    void btnIncOrcaClick();
    void btnAltOrcaClick();
    void btnExcOrcaClick();
    void btnFecharOrcaClick();
    void btnGeraOrcaClick();
    void btnGerarPedClick();
    void BtEncerrarOSClick();
    void btGravarClick();
    void btCancelarClick();
    void BotaoAtualizarClick();
    void ConsultaNotasFiscais1Click();
    void JvXPButton2Click();  // client search
    void JvXPButton1Click();  // vehicle register
    void AtualizaLista();
    void FiltraVeiculosCliente();
    void btIncItClick();
    void btMecanicoPecasServicosClick();
    void btAltItClick();
    void btGrvItClick();
    void btCanItClick();
    void btExcItClick();
    void btAltPrecoCustoClick();
    void btMecanicoItClick();
    void btVoltarServMecClick();
    void btIncServMecClick();
    void btAltServMecClick();
    void btGravaServMecClick();
    void btCancelarServMecClick();
    void btExcServMecClick();

    // The header is being created or changed.
    bool editandoCabecalho() const;
    // An item is being included or changed.
    bool itemEmEdicao() const;
    // " Tipo de Cadastro " as shown: "C1", "C2" or none.
    std::string tipoCadastro() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    // building
    QWidget* montaLista();
    QWidget* montaGeral();
    QWidget* montaMemo(const QString& titulo, QPlainTextEdit*& memo);
    QWidget* montaBarra();
    QWidget* montaOrdemServico();
    void ligaCampos();
    void ligaCamposOrdem(const OpcoesLigacao& opcoes);
    // A drop-down list of these choices bound to a header field, in place of the binding it had;
    // escolheu runs after the binding has written the user's choice.
    void ligaEscolhas(LigacaoCombo*& ligacao, QComboBox& combo, const std::string& campo,
                      const std::vector<ItemEscolha>& escolhas, std::function<void()> escolheu = {});
    QPushButton* novoBotao(const QString& texto);

    // life
    void FormShow();
    void FormClose();

    // the list
    MostrarDocumentos mostrar() const;
    SituacaoDocumentos situacao() const;
    OrdemDocumentos ordem() const;
    void Edit1Change(const QString& texto);
    void qrOrcAfterScroll();
    bool listaNaLinha();  // the list on the grid's current line; false when it is empty
    ChaveDocumento chaveDaLinha() const;
    void vaiParaChave(const ChaveDocumento& chave);
    void vaiParaUltima();

    // modes
    void mostraPaginas(const std::vector<QWidget*>& paginas, QWidget* ativa);
    void modoNavegacao();
    void modoEdicao();
    void voltaALista();
    bool escrevePendentes();
    void abreCabecalho(const ChaveDocumento& chave);
    // After the header was stored: back on the list, run again and searched for its code.
    void voltaDepoisDeGravar(const std::string& codigo);

    // "Itens"
    QWidget* montaItens();
    void ligaCamposItens();
    void ligaEscolhasItem(LigacaoCombo*& ligacao, QComboBox& combo, const std::string& campo,
                          const std::vector<ItemEscolha>& escolhas);
    void recarregaSetores();
    void abreItens(const ChaveDocumento& chave);
    void mostraItemAtual();
    void modoItem(bool editando);
    void calculaItemEditado();
    void depoisDoItem();
    void precoDaLista(int lista);
    bool filtraEventoItem(QObject* alvo, QEvent* evento);
    void focoMudou(QWidget* antes, QWidget* agora);

    // "Serviços p/Mecânico"
    QWidget* montaMecanico();
    void ligaCamposMecanico();
    void ligaMecanicos();
    void abreServicosMecanico();
    void abreOperacoes();
    void modoMecanico(bool editando);
    void depoisDoTrabalho();

    // "Impressão"
    QWidget* montaImpressao();
    ImpressaoTexto& impressaoDaJanela();
    OpcoesImpressaoDocumento opcoesImpressao() const;
    ModeloLinhasImpressao* modeloImpressao_ = nullptr;  // owned by the grid's window
    std::unique_ptr<PlataformaImpressao> plataformaPropria_;
    std::unique_ptr<ImpressaoTexto> impressaoPropria_;

    // "Encerrar OS"
    bool naoGeraMovEstoque();
    TfoBaixaEstoqueOSOficina* foBaixaEstoque_ = nullptr;  // created on first use, kept for the run
    void BaixaEstoqueOS();
    void GeraDuplicatasOS(const ChaveDocumento& ordem);

    // "Geral"
    void PaginaMudou();
    void clienteEscolhido();
    void placaEscolhida();
    void mostraClienteEVeiculo();
    void defineTipoCadastro(const std::string& tipo);
    void recarregaClientes();

    // Runs an action; an error of the engine is shown to the user. False when it failed.
    template <typename F>
    bool protegido(F&& acao) {
        return ExecutaProtegido(sessao_.interacao, std::forward<F>(acao));
    }
    void mostraErro(const std::string& texto) noexcept { MostraErroSemFalhar(sessao_.interacao, texto); }

    Sessao& sessao_;
    std::shared_ptr<EscolhaDocumento> escolha_;
    std::unique_ptr<GradeDados> gradeLista_;
    std::unique_ptr<GradeDados> gradeItens_;
    std::unique_ptr<GradeDados> gradeServicosMec_;
    std::unique_ptr<GradeDados> gradeOperacoes_;
    std::vector<QPointer<LigacaoCampo>> ligacoesMecanico_;
    LigacaoCombo* ligacaoMecanico_ = nullptr;
    std::vector<motor::Valor> faixaOperacoes_;
    std::map<int64_t, std::string> nomesEquipe_;
    std::vector<QPointer<LigacaoCampo>> ligacoesItem_;
    LigacaoCombo* ligacaoVendedor_ = nullptr;
    LigacaoCombo* ligacaoSetor_ = nullptr;
    // The item as it stood when "Alterar" started, which its save takes out of the commitment.
    std::optional<ItemEmpenho> itemAnterior_;
    bool avisandoItem_ = false;
    std::vector<QPointer<LigacaoCampo>> ligacoes_;
    LigacaoCombo* ligacaoBalconista_ = nullptr;
    LigacaoCombo* ligacaoCliente_ = nullptr;
    LigacaoCombo* ligacaoPlaca_ = nullptr;
    LigacaoCombo* ligacaoCondPgto_ = nullptr;
    LigacaoCombo* ligacaoResponsavel_ = nullptr;
    LigacaoEdit* ligacaoCodCliente_ = nullptr;
    std::vector<ItemEscolha> equipe_;
    int observadorCabecalho_ = 0, observadorCamposCabecalho_ = 0;
    int64_t clienteMostrado_ = -1;
    std::string placaMostrada_;
    bool aberto_ = false;
};
