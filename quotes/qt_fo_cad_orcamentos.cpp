/*
 * Builds and drives the quotes and service orders window. The constructor assembles the pages and
 * the bottom bar, binds the data sets to their fields and grids, and registers the header
 * observers that the destructor removes. Data is opened on the first showing (FormShow) and closed
 * when the window really closes (FormClose), and aberto_ records which of the two happened last.
 * modoNavegacao and modoEdicao switch the bar between the list commands and "Gravar"/"Cancelar",
 * locking the list grid during a change. mostraPaginas decides which tabs are visible and calls
 * PaginaMudou once per switch.
 */
#include "quotes/qt_fo_cad_orcamentos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "engine/erro_banco.h"
#include "quotes/documento.h"
#include "quotes/escolhas_documento.h"
#include "ui/qt_grade_dados.h"
#include "quotes/qt_ligacoes_documento.h"
#include "session/parametros.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_layout_grade.h"
#include "ui/qt_ligacao_campo.h"

namespace {

constexpr const char* kFaltaGravarItens = "Falta gravar os itens...";
constexpr const char* kNomeForm = "foCadOrcamentos";

// True while the data set holds an unsaved row, whether it is being changed (Edicao) or is new
// (Insercao).
bool emEdicao(const motor::ConjuntoDados& c) {
    return c.estado() == motor::EstadoConjunto::Edicao || c.estado() == motor::EstadoConjunto::Insercao;
}

}  // namespace

// tbOrcai and tbItServ open the same items table; tbItServ is narrowed to service items by the
// filter set below. Without a given escolha the window makes its own.
TfoCadOrcamentos::TfoCadOrcamentos(Sessao& sessao, std::shared_ptr<EscolhaDocumento> escolha, QWidget* pai)
    : QWidget(pai),
      qrOrc(sessao.motor, Sessao::kAlias),
      tbOrca(sessao.motor, Sessao::kAlias, documento::kCabecalhos),
      tbOrcai(sessao.motor, Sessao::kAlias, documento::kItens),
      tbItServ(sessao.motor, Sessao::kAlias, documento::kItens),
      tbOper(sessao.motor, Sessao::kAlias, documento::kTrabalhos),
      sessao_(sessao),
      escolha_(escolha ? std::move(escolha) : std::make_shared<EscolhaDocumento>()) {
    setObjectName(QString::fromLatin1(kNomeForm));
    setWindowTitle(QStringLiteral("Cadastro de Orçamentos e Ordens de Serviço"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(980, 660);

    Paginas = new QTabWidget(this);
    Paginas->setDocumentMode(true);
    TabLista = montaLista();
    TabGeral = montaGeral();
    TabItens = montaItens();
    TabServicos = montaMemo(QStringLiteral("Serviços a Serem Executados/Sintomas :"), mmServSolic);
    TabObservacoes = montaMemo(QStringLiteral("Obervações :"), mmObservacoes);
    TabOrdemServico = montaOrdemServico();
    TabMecanico = montaMecanico();
    TabImpressao = montaImpressao();
    Paginas->addTab(TabLista, QStringLiteral("Lista"));
    Paginas->addTab(TabGeral, QStringLiteral("Geral"));
    Paginas->addTab(TabItens, QStringLiteral("Itens"));
    Paginas->addTab(TabServicos, QStringLiteral("Serviços"));
    Paginas->addTab(TabObservacoes, QStringLiteral("Observações"));
    Paginas->addTab(TabOrdemServico, QStringLiteral("Ordem de Serviço"));
    Paginas->addTab(TabMecanico, QStringLiteral("Serviços p/Mecânico"));
    Paginas->addTab(TabImpressao, QStringLiteral("Impressão"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Paginas, 1);
    PainelBotoes = montaBarra();
    layout->addWidget(PainelBotoes);
    // Every tab change by the user runs PaginaMudou under protegido, so an engine error is shown
    // to the user instead of leaving the signal handler.
    connect(Paginas, &QTabWidget::currentChanged, this, [this] { protegido([this] { PaginaMudou(); }); });

    // Throwing from antesGravar ends the header's save with that engine error, so an open item
    // panel blocks "Gravar".
    tbOrca.antesGravar = [this](motor::ConjuntoDados&) {
        // An item being typed is stored by its own "Gravar", never with the header.
        if (itemEmEdicao()) throw motor::ErroBanco(kFaltaGravarItens);
    };
    ligaCampos();
    ligaCamposItens();
    // Only rows with TipoItem 'Serv' are seen through tbItServ, which the mechanics' page works
    // on.
    tbItServ.defineFiltro("TipoItem = 'Serv'");
    tbItServ.defineFiltrado(true);
    ligaCamposMecanico();
    // Any move of the header or change to its fields refreshes the client and vehicle shown. The
    // returned ids are kept so the destructor can unregister them.
    observadorCabecalho_ = tbOrca.observa([this] { mostraClienteEVeiculo(); });
    observadorCamposCabecalho_ = tbOrca.observaCampos({{}, [this] { mostraClienteEVeiculo(); }});

    // A row change on the list, items or mechanics' services grid calls that page's handler. The
    // operations grid gets no handler.
    gradeLista_ = std::make_unique<GradeDados>(*DBGrid1, sessao_.DirIni);
    gradeLista_->aoMudarLinha = [this] { qrOrcAfterScroll(); };
    gradeItens_ = std::make_unique<GradeDados>(*DBGrid2, sessao_.DirIni);
    gradeItens_->aoMudarLinha = [this] { mostraItemAtual(); };
    // Both panels stay disabled until an item or work record is included or changed.
    PainelItem->setEnabled(false);
    gradeServicosMec_ = std::make_unique<GradeDados>(*DBGrid3, sessao_.DirIni);
    gradeServicosMec_->aoMudarLinha = [this] { protegido([this] { abreOperacoes(); }); };
    gradeOperacoes_ = std::make_unique<GradeDados>(*DBGrid4, sessao_.DirIni);
    PainelMecanico->setEnabled(false);
    RestaurarGrids = true;

    // A placement file that cannot be read is dropped; the next close writes a fresh one.
    if (RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni)) {
        // Removal errors go into ignorado, so a missing or locked file does not throw, and the
        // restore is simply tried again.
        std::error_code ignorado;
        std::filesystem::remove(ArquivoPosicaoForm(kNomeForm, sessao_.DirIni), ignorado);
        RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni);
    }
    FiltroEnterProximo::instala(this);
    // The window starts with the list commands enabled; no data set is opened until the first
    // showing.
    modoNavegacao();
}

TfoCadOrcamentos::~TfoCadOrcamentos() {
    // The observer lambdas capture this, so they are removed here before the window's members are
    // destroyed.
    tbOrca.deixaDeObservar(observadorCabecalho_);
    tbOrca.deixaDeObservarCampos(observadorCamposCabecalho_);
    gradeLista_.reset();
    gradeItens_.reset();
    gradeServicosMec_.reset();
    gradeOperacoes_.reset();
}

QPushButton* TfoCadOrcamentos::novoBotao(const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setAutoDefault(false);
    return b;
}

QWidget* TfoCadOrcamentos::montaBarra() {
    auto* barra = new QWidget(this);
    btnIncOrca = novoBotao(QStringLiteral("Incluir"));
    btnAltOrca = novoBotao(QStringLiteral("Alterar"));
    btnExcOrca = novoBotao(QStringLiteral("Excluir"));
    btnImpOrca = novoBotao(QStringLiteral("Visualizar"));
    btnFecharOrca = novoBotao(QStringLiteral("Fechar"));
    btnGeraOrca = novoBotao(QStringLiteral("Gerar OS"));
    btGravar = novoBotao(QStringLiteral("Gravar"));
    btCancelar = novoBotao(QStringLiteral("Cancelar"));
    btnGerarPed = novoBotao(QStringLiteral("Gerar Pedido"));
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {btnIncOrca, btnAltOrca, btnExcOrca, btnImpOrca, btnFecharOrca, btnGeraOrca, btGravar,
                           btCancelar, btnGerarPed})
        linha->addWidget(b);
    linha->addStretch();
    connect(btnIncOrca, &QPushButton::clicked, this, [this] { btnIncOrcaClick(); });
    connect(btnAltOrca, &QPushButton::clicked, this, [this] { btnAltOrcaClick(); });
    connect(btnExcOrca, &QPushButton::clicked, this, [this] { btnExcOrcaClick(); });
    connect(btnImpOrca, &QPushButton::clicked, this, [this] { btnImpOrcaClick(); });
    connect(btnFecharOrca, &QPushButton::clicked, this, [this] { btnFecharOrcaClick(); });
    connect(btnGeraOrca, &QPushButton::clicked, this, [this] { btnGeraOrcaClick(); });
    connect(btnGerarPed, &QPushButton::clicked, this, [this] { btnGerarPedClick(); });
    connect(btGravar, &QPushButton::clicked, this, [this] { btGravarClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    return barra;
}

// ---------------- life ----------------

void TfoCadOrcamentos::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // showEvent also fires when a minimized window is shown again. aberto_ makes FormShow run only
    // on the first showing after each close.
    if (aberto_) return;
    aberto_ = true;
    protegido([this] { FormShow(); });
}

void TfoCadOrcamentos::FormShow() {
    tbOrca.abre();
    recarregaClientes();
    equipe_ = EquipeParaEscolha(sessao_.motor, Sessao::kAlias);
    ligaEscolhas(ligacaoBalconista_, *cbBalconista, "Orcamentista", equipe_);
    ligaEscolhas(ligacaoResponsavel_, *cbResponsavel, "Responsavel", equipe_);
    ligaEscolhasItem(ligacaoVendedor_, *cbVendedor, "Cod_Vend", equipe_);
    recarregaSetores();
    ligaMecanicos();
    ligaEscolhas(ligacaoCondPgto_, *cbCondPgto, "Vct_Codigo",
                 PrazosDaFilial(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual));
    FiltraVeiculosCliente();
    mostraPaginas({TabLista}, TabLista);
    {
        // Signals are blocked so that setting the three filters does not refresh the list three
        // times. AtualizaLista then runs once with all of them set.
        const QSignalBlocker calado1(ComboBox1), calado2(ComboBox2), calado3(ComboBox3);
        ComboBox1->setCurrentIndex(static_cast<int>(OrdemDocumentos::Codigo));
        ComboBox2->setCurrentIndex(static_cast<int>(MostrarDocumentos::Todos));
        ComboBox3->setCurrentIndex(static_cast<int>(SituacaoDocumentos::Todas));
    }
    AtualizaLista();
    nCodSetorItemOs = ParametroNumerico(sessao_, Sessao::kAlias, sessao_.FilialAtualTexto, "CodSetorItemOs");
    vaiParaUltima();
    Edit1->clear();
    Edit1->setFocus();
}

void TfoCadOrcamentos::FormClose() {
    // The grids let go of their data sets before those are closed. The dependent sets (operations,
    // service items, items) close before the list and the header.
    gradeLista_->solta();
    gradeItens_->solta();
    gradeServicosMec_->solta();
    gradeOperacoes_->solta();
    tbOper.fecha();
    tbItServ.fecha();
    tbOrcai.fecha();
    qrOrc.fecha();
    tbOrca.fecha();
}

void TfoCadOrcamentos::closeEvent(QCloseEvent* evento) {
    // The event is ignored, so the window stays open with its pending change.
    if (!Fbol_fecha) {
        mostraErro(kMensagemModoAlteracao);
        evento->ignore();
        return;
    }
    // Closing a header being created or changed abandons it, as "Cancelar" does.
    if (aberto_ && editandoCabecalho()) btCancelarClick();
    // FormClose runs only when FormShow ran before. Setting aberto_ to false lets the next showing
    // open the data again.
    if (aberto_) {
        protegido([this] { FormClose(); });
        aberto_ = false;
    }
    QWidget::closeEvent(evento);
}

void TfoCadOrcamentos::keyPressEvent(QKeyEvent* evento) {
    // Alt+F4 is refused like a close with unsaved items.
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & Qt::AltModifier)) Fbol_fecha = false;
    QWidget::keyPressEvent(evento);
}

void TfoCadOrcamentos::btnFecharOrcaClick() {
    // modoEdicao disables this button. Setting the flag first lets closeEvent accept the close.
    Fbol_fecha = true;
    close();
}

// ---------------- modes ----------------

bool TfoCadOrcamentos::editandoCabecalho() const { return emEdicao(tbOrca); }

void TfoCadOrcamentos::mostraPaginas(const std::vector<QWidget*>& paginas, QWidget* ativa) {
    // Signals are blocked so that hiding tabs and moving the current one do not fire PaginaMudou
    // at each step; it is called once at the end. Tabs not in paginas are hidden.
    const QSignalBlocker calado(Paginas);
    for (int i = 0; i < Paginas->count(); ++i) {
        QWidget* p = Paginas->widget(i);
        Paginas->setTabVisible(i, std::find(paginas.begin(), paginas.end(), p) != paginas.end());
    }
    Paginas->setCurrentWidget(ativa);
    PaginaMudou();
}

void TfoCadOrcamentos::modoNavegacao() {
    for (QPushButton* b : {btnIncOrca, btnAltOrca, btnExcOrca, btnImpOrca, btnFecharOrca, btnGeraOrca, btnGerarPed})
        b->setEnabled(true);
    // The list grid is unlocked so rows can be chosen again.
    for (QPushButton* b : {btGravar, btCancelar}) b->setEnabled(false);
    gradeLista_->defineTravada(false);
}

void TfoCadOrcamentos::modoEdicao() {
    for (QPushButton* b : {btnIncOrca, btnAltOrca, btnExcOrca, btnImpOrca, btnFecharOrca, btnGeraOrca, btnGerarPed})
        b->setEnabled(false);
    for (QPushButton* b : {btGravar, btCancelar}) b->setEnabled(true);
    // The list grid is locked so the chosen row cannot move while its header is edited.
    gradeLista_->defineTravada(true);
}

void TfoCadOrcamentos::voltaALista() {
    mostraPaginas({TabLista}, TabLista);
    DBGrid1->setFocus();
    modoNavegacao();
}

bool TfoCadOrcamentos::escrevePendentes() {
    // Stops at the first binding whose pending text cannot be written and returns false. Destroyed
    // bindings (null QPointer) are skipped, so an empty list returns true.
    for (const auto& ligacao : ligacoes_)
        if (ligacao && !ligacao->gravaPendente()) return false;
    return true;
}

