#pragma once
// "Cadastro de Produtos": the branch's products. "Lista" lists them in one of ten search orders,
// with the search text, the filters and the statistics of the current product; a product opens
// for inclusion, alteration or consultation on the pages "Principal", "Secundário",
// "Estatísticos", "Tamanho" and "Observações" (the price and fiscal pages are frames for now).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "products/gravacao_produto.h"
#include "products/lista_produtos.h"
#include "products/regras_variante_produto.h"
#include "registers/qt_janela_cadastro.h"
#include "store/dm_as.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class GradeDados;
class ImpressaoTexto;
class QuadroImagemProduto;
class PrecosCadProduto;
class PaginaRegiaoFiscal;
class TributacaoProduto;

class TFoCadProduto : public JanelaCadastro {
public:
    TFoCadProduto(Sessao& sessao, TDMAS& dmas, QWidget* pai = nullptr);
    ~TFoCadProduto() override;

    motor::Tabela& tbProduto = tabela;
    motor::Consulta& qrProduto = lista;

    // The run's print state for "Imprimir" and the movement consult (nothing prints without one),
    // and how a file or address is opened on the desktop (the exported spreadsheet).
    ImpressaoTexto* impressao = nullptr;
    std::function<void(const std::string&)> abreEndereco;

    // The edit bar beyond the register's six buttons.
    QPushButton* BtnConsultar;
    QPushButton* BtnImprimir;
    QPushButton* BtnAtualizar;

    // --- "Lista" ---
    QComboBox* cbOrdem;
    QLabel* lbPesquisa;
    QLineEdit* edPesquisa;
    QPushButton* btnPesquisa;
    QPushButton* btnPesquisaObs;
    QPushButton* btnPesquisaAvancada;
    QPushButton* btnFiltrosAdicionais;  // the header that opens and closes pnFiltros
    QWidget* pnFiltros;
    QComboBox* cbSituacaoFiltro;  // "Ativos", "Inativos", "Todos"
    QLineEdit* edFiltroReferencia;
    QLineEdit* edFiltroRefFornec;
    QLineEdit* edFiltroNome2;
    QLineEdit* edFiltroNome3;
    QLineEdit* edFiltroNcm;
    QLineEdit* edFiltroUnidade;
    QLineEdit* edFiltroMarca;
    QLineEdit* edFiltroOrigem;
    QComboBox* cbFiltroNcm;   // "", "Não Preenchida", "Preenchida"
    QComboBox* cbFiltroCest;  // the same
    QPushButton* btnFiltrar;
    QPushButton* btnSemFiltro;
    QPushButton* btnInfoAdicional;  // "... Informações adicionais do item (Estatístico)"
    QTableView* grdEstatistico;
    QAction* RestaurarColunasEstatistico1;  // the statistics grid's pop-up menu
    // The grid's pop-up menu.
    QAction* ClonarProduto1;
    QAction* ConsultaEntradasCustos1;
    QAction* ConsultaFichaEstoque1;
    QAction* ConsultaMovimentacao1;
    QAction* ConsultaSaldoProduto1;
    QAction* ConsultaLogDescricao1;
    QAction* AliquotasImportacao1;
    QAction* ExportarDados1;
    QAction* RestaurarColunas1;

    // --- the product's pages ---
    QWidget* TabPrincipal;
    QWidget* TabSecundario;
    QWidget* TabEstatisticos;
    QWidget* TabListaPreco;
    QWidget* TabRegiaoFiscal;
    QWidget* TabTamanho;
    QWidget* TabObservacoes;
    QWidget* TabPrecos;

    // "Principal".
    QLineEdit* edCodigo;
    QComboBox* cbSituacao;
    QLineEdit* edNome;
    QLineEdit* edNome2;
    QLineEdit* edNome3;
    QLineEdit* edUnidade;
    QLineEdit* edLista1;
    QLineEdit* edRefFornec;
    QLineEdit* edReferencia;  // not bound: copied into REFERENCIA on saving
    QLabel* lbLocalizacao;
    QLineEdit* edLocaliza;
    QLineEdit* edMarca;
    QLineEdit* edClasFisc;
    QLineEdit* edConversao;
    QLineEdit* edMultiplicador;
    QLineEdit* edCT;
    QLineEdit* edNivel[5];
    QComboBox* cbNivel[5];  // the level's description; choosing one writes its code
    QComboBox* cbOrigem;
    QComboBox* cbTipoProduto;
    QComboBox* cbSubstTrib;
    QLineEdit* edClasse;
    QLineEdit* edCodOnu;
    QLabel* lbComprimento;
    QLineEdit* edComprimento;
    QLabel* lbLargura;
    QLineEdit* edLargura;
    QLineEdit* edAltura;
    QLineEdit* edGtin;
    QPushButton* btnTrocaImagem;
    QPushButton* btnExcluirImagem;
    QuadroImagemProduto* imgProduto;
    // "Secundário".
    QLineEdit* edPeso;
    QLineEdit* edPesoBruto;
    QLineEdit* edUnidDipi;
    QLineEdit* edProducao;
    QLineEdit* edDensidade;
    QLineEdit* edFormula;
    QLineEdit* edOrigemSec;
    QLineEdit* edContrato;
    QLineEdit* edCodOutroSistema;
    QLineEdit* edFornecedor[6];
    QLineEdit* edFisicoSec;
    // "Estatísticos".
    QLineEdit* edFisicoEst;
    QLineEdit* edEmpenho1;
    // "Tamanho".
    QTableView* grdTamanho;
    QPushButton* btnIncTamanho;
    QPushButton* btnAltTamanho;
    QPushButton* btnExcTamanho;
    // The edit panel of one size, hidden until "Incluir" or "Alterar".
    QWidget* pnTamanho;
    QLineEdit* edTamanhoLista[6];
    QLineEdit* edParesTalao;
    QLineEdit* edGtinTamanho;
    QLineEdit* edQuantPorTalao;
    QLineEdit* edGrupoTamanho;
    QLineEdit* edPesoLiqTamanho;
    QPushButton* btnOkTamanho;
    QPushButton* btnCancTamanho;
    QGroupBox* gbVariosTamanhos;
    QLineEdit* edVariosTamanhos;
    QPushButton* btnIncVariosTamanhos;
    // "Observações".
    QTableView* grdObservacoes;
    QPushButton* btnIncObs;
    QPushButton* btnAltObs;
    QPushButton* btnExcObs;
    QPushButton* btnGravarObs;
    QPushButton* btnCancelarObs;
    QPushButton* btnDigitarTexto;
    QLineEdit* edObservacao;
    QWidget* pnTexto;
    QPlainTextEdit* mmTexto;
    QPushButton* btnGravarTexto;
    QPushButton* btnLimparTexto;
    QPushButton* btnVoltarTexto;

    // The price pages ("Lista de Preço", "Preços") and the price fields of the other pages.
    PrecosCadProduto* precos = nullptr;
    // The tax fields of "Principal" and the page "Região Fiscal".
    TributacaoProduto* tributacao;
    PaginaRegiaoFiscal* pgRegiaoFiscal;

    // --- state of the open product ---
    char cProcesso = ' ';
    // False when the window was left open read-only, its access point refused at the first paint.
    bool lPodeAlterar = true;
    RegrasVarianteProduto regras;
    OrdemProduto ordem() const;

    void btnIncTamanhoClick();
    void btnExcTamanhoClick();
    void btnAltTamanhoClick();
    void btnOkTamanhoClick();
    void btnCancTamanhoClick();
    void btnIncVariosTamanhosClick();
    void btnIncObsClick();
    void btnGravarObsClick();
    void btnExcObsClick();
    void btnGravarTextoClick();
    void btnPesquisaClick();
    void btnPesquisaObsClick();
    void btnPesquisaAvancadaClick();
    void ClonarProduto1Click();
    void ExportarDados1Click();
    void BtnImprimirClick();
    void btnFiltrarClick();
    void btnSemFiltroClick();
    void BtnConsultarClick();
    // Opens or closes the statistics panel; open, it shows the current product's statistics.
    void btnInfoAdicionalClick();
    void MostraInfoAdicionalItem();
    void done(int resultado) override;

protected:
    void aoMostrar() override;
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void rodaLista() override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* montaPrincipal();
    QWidget* montaSecundario();
    QWidget* montaEstatisticos();
    QWidget* montaTamanho();
    QWidget* montaObservacoes();
    void montaPrecos();
    QWidget* montaPainelTamanho(QWidget* pagina);
    // Puts the size in edit in the panel; false (told) when it could not.
    bool editaTamanho(const std::string& tamanho);
    void fechaPainelTamanho();
    // The sizes and observations of the open product, read again.
    void mostraDetalhes();
    int codigoAberto() const;
    void montaLista();
    void montaBarra();
    void ligaCampos();
    void cbOrdemChange();
    void edPesquisaChange(const QString& texto);
    void edReferenciaExit();
    // Runs the list again with the filter of now and puts it on that product.
    void rodaListaEm(std::optional<int64_t> codigo);
    // A code picked in a search dialog: the order "Codigo", the code in the search text, the
    // list on it.
    void vaiAoCodigoEscolhido(int64_t codigo);
    std::optional<int64_t> codigoDaLinha();
    // Opens the product of the list's line in `processo`; false when it could not.
    bool abreProduto(char processo);
    void mostraPaginasProduto(bool produto);
    void mostraFisico();
    void aplicaRotulos();
    bool pedePermissao(const std::string& nome);
    void voltaDoProduto();
    void ligaServicos();
    // The tax buttons that act beyond the product's fields.
    void ligaFiscal();
    void btnAplicaCestClick();
    void ligaEstatistico();
    void ligaVariantes();
    // At the first paint, in the variants where the window itself asks its access point.
    void verificaAcessoSoLeitura();
    // Read-only, the buttons that change products stay disabled.
    void travaSeSoLeitura();
    // The variant rules on the product just opened (after its pages are shown).
    void aplicaRegrasDoProduto();
    // The level's code edit beside its description combo.
    QWidget* montaNivel(int i);
    // The combos' lists, read again; on each opening of the window.
    void ligaNiveis();
    // The open product's image; inclusion clears the box.
    void mostraImagem();
    // After a save: the product's copy in the group's other stores, when the group keeps one
    // product register.
    void replicaGravado(int64_t codigo);

    TDMAS& dmas_;
    std::unique_ptr<ModeloGrade> modeloTamanhos_;
    std::unique_ptr<ModeloGrade> modeloObservacoes_;
    std::unique_ptr<motor::Tabela> tbTamanho_;
    std::vector<QPointer<LigacaoCampo>> ligacoesTamanho_;
    LigacaoCombo* ligacoesNivel_[5] = {};
    // Made again at each opening (the lists may have changed), replacing the previous ones.
    LigacaoCombo* ligacaoOrigem_ = nullptr;
    LigacaoCombo* ligacaoTipo_ = nullptr;
    // The observation line "Alterar" opened, with the text it showed; none while including.
    std::optional<int> sequenciaEmEdicao_;
    std::string observacaoVista_;
    std::unique_ptr<motor::TabelaMemoria> tbEstatistico_;
    std::unique_ptr<GradeDados> gradeEstatistico_;
    FiltroProdutos filtro_;
    OrdemProduto ordemLista_ = OrdemProduto::Nome;
    std::optional<std::string> nomeAntes_;
    ProdutoAoAbrir aoAbrir_;
    // What the last product saved leaves for the next inclusion.
    std::vector<motor::Valor> ultimoSalvo_;
    bool copiaNcmNovoProduto_ = false;
    bool permiteMesmaReferencia_ = false;
    bool permiteInativarComSaldo_ = false;
    bool naoAtualizaSaldoNaAlteracao_ = false;
    bool lPedirSenha_ = true;
};
