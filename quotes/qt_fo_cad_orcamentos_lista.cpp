// The "Lista" page of the editor: the choices that rebuild the list, the search box and the
// pop-up of the grid.

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "quotes/notas_pedido.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "ui/qt_grade_dados.h"
#include "registers/formato_valor.h"

namespace {

// When the session's ModeloFatNf equals this value, qrOrcAfterScroll keeps the generate-order
// button visible even on rows that already carry an order number.
constexpr int kModeloPedidoSempre = 363;

// Null values show as an empty cell. Anything else is read as a real number and passed through
// FormataValor.
QString valor(const motor::Valor& v) {
    return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal()));
}

// Each entry gives the qrOrc field, the column heading and, for the three money columns only, a
// formatter. Entries without a formatter show the field as it comes.
std::vector<ColunaGrade> colunasLista() {
    return {{"Tipo", QStringLiteral("Doc.")},
            {"Codigo", QStringLiteral("Codigo")},
            {"DataEntrada", QStringLiteral("Dt Entrada")},
            {"Placa", QStringLiteral("Placa")},
            {"MODEVEIC", QStringLiteral("Veículo")},
            {"Cod_Clifor", QStringLiteral("Cod Cliente")},
            {"CLIENTE", QStringLiteral("Nome Cliente")},
            {"Origem", QStringLiteral("Classif")},
            {"DataEntrOS", QStringLiteral("Dt Entrada Os")},
            {"DataFimOS", QStringLiteral("Dt Fim Os")},
            {"NumOS", QStringLiteral("Num Os")},
            {"Num_Pdcp", QStringLiteral("Pedido")},
            {"KMEntrada", QStringLiteral("Km Entrada")},
            {"ValorPecas", QStringLiteral("Valor Peças"), valor},
            {"ValorMO", QStringLiteral("Valor MO"), valor},
            {"ValorTotal", QStringLiteral("Valor Total"), valor},
            {"Descricao", QStringLiteral("Pedidos")}};
}

// The label is parented to the control's current parent, which is the page here because each
// control is created on it. The buddy link lets the label's shortcut move focus to that control.
QLabel* rotulo(const QString& texto, QWidget* controle) {
    auto* r = new QLabel(texto, controle->parentWidget());
    r->setBuddy(controle);
    return r;
}

}  // namespace

// The item order of ComboBox2, ComboBox3 and ComboBox1 must match the enums that mostrar, situacao
// and ordem cast their indices to. Reordering the texts changes which filter or order is applied.
QWidget* TfoCadOrcamentos::montaLista() {
    auto* pagina = new QWidget(this);
    ComboBox2 = new QComboBox(pagina);
    ComboBox2->addItems({QStringLiteral("Orçamentos"), QStringLiteral("O. Serviço"), QStringLiteral("Todos")});
    ComboBox3 = new QComboBox(pagina);
    ComboBox3->addItems({QStringLiteral("Em Aberto"), QStringLiteral("Encerradas"), QStringLiteral("Todas")});
    ComboBox1 = new QComboBox(pagina);
    ComboBox1->addItems({QStringLiteral("Código"), QStringLiteral("Data"), QStringLiteral("Placa"),
                         QStringLiteral("Veículo"), QStringLiteral("Cliente")});
    Edit1 = new QLineEdit(pagina);
    BotaoAtualizar = novoBotao(QStringLiteral("Atualizar"));
    BotaoAtualizar->setParent(pagina);
    DBGrid1 = new QTableView(pagina);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The action belongs to the grid. With ActionsContextMenu, it appears as the grid's
    // right-click menu.
    ConsultaNotasFiscais1 = new QAction(QStringLiteral("Consulta Notas Fiscais"), DBGrid1);
    DBGrid1->addAction(ConsultaNotasFiscais1);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* painel = new QHBoxLayout;
    for (auto [texto, controle] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Mostrar"), ComboBox2},
             {QStringLiteral("Situação"), ComboBox3},
             {QStringLiteral("Ordem Pesquisa"), ComboBox1},
             {QStringLiteral("Pesquisar"), Edit1}}) {
        painel->addWidget(rotulo(texto, controle));
        // Only the search box gets a stretch factor, so it takes up any spare width in the row.
        painel->addWidget(controle, controle == Edit1 ? 1 : 0);
    }
    painel->addWidget(BotaoAtualizar);
    auto* corpo = new QVBoxLayout(pagina);
    corpo->addLayout(painel);
    corpo->addWidget(DBGrid1, 1);

    // The filter clears Edit1 on most focus-ins. See eventFilter.
    Edit1->installEventFilter(this);
    // After the list is rebuilt, focus moves to the search box with OtherFocusReason, so
    // eventFilter clears the old search text, which was typed for the previous order.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        protegido([this] { AtualizaLista(); });
        Edit1->setFocus(Qt::OtherFocusReason);
    });
    for (QComboBox* c : {ComboBox2, ComboBox3})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { AtualizaLista(); }); });
    // textEdited fires only on user typing, not on clear(), so clearing the box in eventFilter
    // does not start a search.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& texto) { Edit1Change(texto); });
    connect(BotaoAtualizar, &QPushButton::clicked, this, [this] { BotaoAtualizarClick(); });
    connect(ConsultaNotasFiscais1, &QAction::triggered, this, [this] { ConsultaNotasFiscais1Click(); });
    return pagina;
}

// currentIndex is -1 when no item is selected. The std::max turns that into the first enum value
// instead of an out-of-range cast.
MostrarDocumentos TfoCadOrcamentos::mostrar() const {
    return static_cast<MostrarDocumentos>(std::max(0, ComboBox2->currentIndex()));
}
SituacaoDocumentos TfoCadOrcamentos::situacao() const {
    return static_cast<SituacaoDocumentos>(std::max(0, ComboBox3->currentIndex()));
}
OrdemDocumentos TfoCadOrcamentos::ordem() const {
    return static_cast<OrdemDocumentos>(std::max(0, ComboBox1->currentIndex()));
}

// The first call installs a model on the grid. Later calls only reload it. Every call ends by
// updating the generate-order button for the row the cursor now stands on.
void TfoCadOrcamentos::AtualizaLista() {
    AbreListaDocumentos(qrOrc, sessao_.FilialAtual, mostrar(), situacao(), ordem());
    if (gradeLista_->temModelo()) gradeLista_->recarrega();
    else gradeLista_->mostra(qrOrc, std::make_unique<ModeloGrade>(qrOrc, colunasLista()));
    qrOrcAfterScroll();
}

void TfoCadOrcamentos::Edit1Change(const QString& texto) {
    // Erasing the search text leaves the cursor where it is instead of searching for nothing.
    if (texto.isEmpty()) return;
    protegido([&] {
        if (PesquisaListaDocumentos(qrOrc, ordem(), texto.toStdString())) gradeLista_->posicionaNoCursor();
    });
}

bool TfoCadOrcamentos::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == Edit1 && evento->type() == QEvent::FocusIn) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Focus that comes back from switching windows or closing a pop-up keeps the typed text.
        // Any other focus-in starts a fresh search.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) Edit1->clear();
    }
    // Events that filtraEventoItem handles are consumed. Everything else goes to the base filter.
    if (filtraEventoItem(alvo, evento)) return true;
    return QWidget::eventFilter(alvo, evento);
}

void TfoCadOrcamentos::qrOrcAfterScroll() {
    // No order exists when the list is closed or empty, or when the row's Num_Pdcp is zero.
    const bool semPedido = !qrOrc.ativo() || qrOrc.vazio() || qrOrc.valor("Num_Pdcp").comoInteiro() == 0;
    btnGerarPed->setVisible(semPedido || sessao_.ModeloFatNf == kModeloPedidoSempre);
}

bool TfoCadOrcamentos::listaNaLinha() { return gradeLista_->cursorNaLinhaAtual(); }

ChaveDocumento TfoCadOrcamentos::chaveDaLinha() const {
    return {static_cast<int>(qrOrc.valor("Filial").comoInteiro()), qrOrc.valor("Tipo").comoTexto(),
            qrOrc.valor("Codigo").comoInteiro()};
}

// If no row matches the three key fields, the cursor stays wherever the reopened list left it.
void TfoCadOrcamentos::vaiParaChave(const ChaveDocumento& chave) {
    if (qrOrc.localiza("Filial;Tipo;Codigo", {chave.filial, chave.tipo, static_cast<long long>(chave.codigo)}))
        gradeLista_->posicionaNoCursor();
}

void TfoCadOrcamentos::vaiParaUltima() {
    // Guarding the empty case keeps the grid from being moved to a cursor that has no row.
    if (qrOrc.vazio()) return;
    qrOrc.ultimo();
    gradeLista_->posicionaNoCursor();
}

void TfoCadOrcamentos::BotaoAtualizarClick() {
    protegido([this] {
        // The key must be read before AtualizaLista reopens qrOrc, because reopening loses the
        // current row. It is restored afterwards, and only when there was a row to begin with.
        const bool tinhaLinha = listaNaLinha();
        const ChaveDocumento chave = tinhaLinha ? chaveDaLinha() : ChaveDocumento{};
        AtualizaLista();
        if (tinhaLinha) vaiParaChave(chave);
    });
}

void TfoCadOrcamentos::ConsultaNotasFiscais1Click() {
    protegido([this] {
        // Without a current row there is no order to look up. When MensagemNotasFiscais returns
        // nothing, no message is shown.
        if (!listaNaLinha()) return;
        const auto mensagem = MensagemNotasFiscais(sessao_, static_cast<int>(qrOrc.valor("Filial").comoInteiro()),
                                                   qrOrc.valor("Num_Pdcp").comoInteiro());
        if (mensagem) sessao_.interacao.informa(*mensagem);
    });
}
