// "Gerar OS" and the "Ordem de Serviço" page: a quote turned into a service order, and the order's
// entry, expected delivery and closing with "Encerrar OS".

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "quotes/duplicatas_ordem.h"
#include "quotes/encerramento_os.h"
#include "quotes/geracao_os.h"
#include "quotes/numeracao.h"
#include "quotes/qt_fo_baixa_estoque_os_oficina.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "quotes/qt_fo_mov_duplicatas.h"
#include "quotes/tabelas_documento.h"
#include "session/parametros.h"
#include "session/registro.h"
#include "ui/qt_ligacao_campo.h"

namespace {

// Asked only once the quote has checked out as ready (SituacaoGeracaoOS::Pronta), and before
// GeraOrdemServico writes anything.
constexpr const char* kConfirmaGeracao = "Confirma Geração da Ordem de Serviço?";
constexpr const char* kGerarDuplicatas = "Gerar Duplicatas?";

// Takes the edit out of both typing and the focus chain, so code alone fills it. It returns the
// same pointer so it can wrap a `new` in place.
QLineEdit* somenteLeitura(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Each control is reparented into the group before its form row is added, so controls first
// created with the page as parent end up owned by the group.
QGroupBox* grupo(QWidget* pai, const QString& titulo, std::initializer_list<std::pair<QString, QWidget*>> campos) {
    auto* g = new QGroupBox(titulo, pai);
    auto* form = new QFormLayout(g);
    for (const auto& [texto, controle] : campos) {
        controle->setParent(g);
        form->addRow(texto, controle);
    }
    return g;
}

}  // namespace

// Builds the page's widgets into members. ligaCamposOrdem dereferences those members, so this must
// run first. The predicted exit hour and the closing date are read-only here and are bound
// read-only there too.
QWidget* TfoCadOrcamentos::montaOrdemServico() {
    auto* p = new QWidget(this);
    edDataEntrOS = new QLineEdit(p);
    edHoraEntrOS = new QLineEdit(p);
    edKmEntrOS = new QLineEdit(p);
    edDataPrevSaiOS = new QLineEdit(p);
    edHoraPrevSaiOS = somenteLeitura(new QLineEdit(p));
    edDataFimOS = somenteLeitura(new QLineEdit(p));
    edKmSaida = new QLineEdit(p);
    mmServExec = new QPlainTextEdit(p);
    BtEncerrarOS = novoBotao(QStringLiteral("Encerrar OS"));
    BtEncerrarOS->setParent(p);

    auto* entrada = grupo(p, QStringLiteral(" Entrada "), {{QStringLiteral("Data"), edDataEntrOS},
                                                            {QStringLiteral("Hora"), edHoraEntrOS},
                                                            {QStringLiteral("Km"), edKmEntrOS}});
    auto* previsao = grupo(p, QStringLiteral(" Previsão Saída "),
                           {{QStringLiteral("Data"), edDataPrevSaiOS}, {QStringLiteral("Hora"), edHoraPrevSaiOS}});
    auto* encerramento = grupo(p, QStringLiteral(" Encerramento "),
                               {{QStringLiteral("Data"), edDataFimOS},
                                {QStringLiteral("Km Saída"), edKmSaida},
                                {QStringLiteral("Serviços Executados"), mmServExec}});
    auto* linha = new QHBoxLayout;
    linha->addWidget(entrada);
    linha->addWidget(previsao);
    linha->addStretch();
    auto* corpo = new QVBoxLayout(p);
    corpo->addLayout(linha);
    // Stretch factor 1 gives the closing group, with its memo, all the spare height; the entry and
    // forecast row keeps its natural height.
    corpo->addWidget(encerramento, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtEncerrarOS);
    corpo->addLayout(botoes);
    connect(BtEncerrarOS, &QPushButton::clicked, this, [this] { BtEncerrarOSClick(); });
    return p;
}

// Binds each page field to its tbOrca field and keeps every link in ligacoes_. The copy `leitura`
// differs from `opcoes` only in forcing read-only, and it is used for the two fields whose widgets
// are read-only.
void TfoCadOrcamentos::ligaCamposOrdem(const OpcoesLigacao& opcoes) {
    auto& interacao = sessao_.interacao;
    auto leitura = opcoes;
    leitura.somenteLeitura = true;
    for (LigacaoCampo* l : std::initializer_list<LigacaoCampo*>{
             new LigacaoData(*edDataEntrOS, tbOrca, "DataEntrOS", interacao, opcoes),
             new LigacaoEdit(*edHoraEntrOS, tbOrca, "HoraEntrOS", interacao, opcoes),
             new LigacaoEdit(*edKmEntrOS, tbOrca, "KmEntrOS", interacao, opcoes),
             new LigacaoData(*edDataPrevSaiOS, tbOrca, "DataPrevSai", interacao, opcoes),
             new LigacaoEdit(*edHoraPrevSaiOS, tbOrca, "HoraPrevSai", interacao, leitura),
             new LigacaoData(*edDataFimOS, tbOrca, "DataFimOS", interacao, leitura),
             new LigacaoEdit(*edKmSaida, tbOrca, "KmSaida", interacao, opcoes),
             new LigacaoMemo(*mmServExec, tbOrca, "ServExec", interacao, opcoes)})
        ligacoes_.emplace_back(l);
}

// Acts only on a list row whose document is a quote. The next order number is taken as a candidate
// before anything is checked. From then on, every stop leaves nProximo and Fbol_fecha set;
// cOperacao is also set from the point where the quote is known to exist.
void TfoCadOrcamentos::btnGeraOrcaClick() {
    protegido([this] {
        if (!listaNaLinha()) return;
        const ChaveDocumento orcamento = chaveDaLinha();
        if (orcamento.tipo != documento::kOrcamento) return;
        nProximo = CandidatoNumero(sessao_, sessao_.FilialAtual, documento::kOrdemServico, kTetoGeracaoOS);
        Fbol_fecha = true;
        const auto situacao = VerificaGeracaoOS(sessao_, orcamento);
        // A missing quote stops here, before cOperacao is touched. Any other situation that is not
        // Pronta stops just after cOperacao is set to 'I'.
        if (situacao == SituacaoGeracaoOS::OrcamentoNaoExiste) return;
        cOperacao = 'I';
        if (situacao != SituacaoGeracaoOS::Pronta) return;
        if (!sessao_.interacao.confirma(kConfirmaGeracao)) return;
        const auto numero = GeraOrdemServico(sessao_, orcamento, nProximo, MomentoAtual());
        // An empty result means no order was generated, so the window stays as it was.
        if (!numero) return;
        lAlterar = true;
        // The new order keeps the quote's branch and takes type kOrdemServico with the returned
        // number; the header is reopened on it for editing.
        abreCabecalho({orcamento.filial, documento::kOrdemServico, *numero});
        if (!EditaRegistro(tbOrca, sessao_.interacao)) return;
        mostraPaginas({TabGeral}, TabGeral);
        modoEdicao();
    });
}

// Runs only while the header is being edited and after pending writes have succeeded.
void TfoCadOrcamentos::BtEncerrarOSClick() {
    protegido([this] {
        if (!editandoCabecalho() || !escrevePendentes()) return;
        // Every branch closes here: abandoning an open order instead would leave no way to close it.
        // The closing is stored before the withdrawal, which then finds the order closed today and
        // no longer held by this window's edit.
        const std::string codigo = tbOrca.valor("Codigo").comoTexto();
        // The code and key are read before closing, so the later steps still have them.
        const ChaveDocumento ordem = ChaveDoCabecalho(tbOrca);
        // Only NaoGravada stops here; every other result goes on to the stock withdrawal and
        // receivables.
        if (EncerraOrdemServico(sessao_, tbOrca, MomentoAtual()) == ResultadoEncerramento::NaoGravada) return;
        voltaDepoisDeGravar(codigo);
        // The withdrawal is skipped when the session says no stock movement is generated.
        if (!naoGeraMovEstoque()) BaixaEstoqueOS();
        if (sessao_.interacao.confirma(kGerarDuplicatas)) GeraDuplicatasOS(ordem);
        modoNavegacao();
    });
}

bool TfoCadOrcamentos::naoGeraMovEstoque() { return NaoGeraMovEstoque(sessao_); }

void TfoCadOrcamentos::BaixaEstoqueOS() {
    // The withdrawal window is created once, owned by this window, and reused by each later
    // closing.
    if (!foBaixaEstoque_) foBaixaEstoque_ = new TfoBaixaEstoqueOSOficina(sessao_, this);
    foBaixaEstoque_->prepara("75", MomentoAtual().data);
    sessao_.interacao.executa(*foBaixaEstoque_);
}

// Generated again from scratch: the order's receivables go, then its stored total is split.
void TfoCadOrcamentos::GeraDuplicatasOS(const ChaveDocumento& ordem) {
    // If the order's data cannot be read, or its existing receivables cannot be deleted, nothing
    // is generated.
    const auto dados = LeOrdemDuplicatas(sessao_, ordem);
    if (!dados || !ApagaDuplicatasDaOrdem(sessao_, *dados)) return;
    // The split is built from the data just read and handed to the receivables window, which runs
    // modally.
    DesdobramentoDuplicatas desdobramento(sessao_, *dados);
    TFoMovDuplicatas fo(sessao_, desdobramento, this);
    sessao_.interacao.executa(fo);
}
