/*
 * Builds the stock card window: a product grid picks the product, and Iniciar builds that
 * product's card for the month/year, deposit range, size and "Quant 2" choice. The card's opening
 * balance and five list labels are shown at once, while its lines go into paginas_ and appear one
 * page at a time through Proximo. The closing totals appear only on the last page. The window is
 * not deleted on close, the deposit range is saved to and restored from an ini file, and any
 * change of product clears the card.
 */
#include "stock/qt_campos_guardados.h"
#include "stock/qt_fo_fichade_estoque.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/acesso.h"
#include "session/arquivo_ini.h"
#include "session/permissoes.h"
#include "stock/qt_grade_produtos.h"
#include "stock/qt_linhas_ficha.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_layout_grade.h"

namespace {

// Serves as the key for both the saved window position and the ini file that holds the deposit
// boxes.
constexpr const char* kNomeForm = "FoFichadeEstoque";

// Right-aligned number box that is read-only by default; only the two deposit boxes pass false,
// because the others show computed values.
QLineEdit* caixa(QWidget* pai, bool leitura = true) {
    auto* e = new QLineEdit(pai);
    e->setReadOnly(leitura);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

TFoFichadeEstoque::TFoFichadeEstoque(Sessao& sessao, QWidget* pai)
    : QWidget(pai, Qt::Window),
      edtDepositoDe(caixa(this, false)),
      edtDepositoAte(caixa(this, false)),
      edtMesAno(new QLineEdit(this)),
      edtTamanho(new QLineEdit(this)),
      chkQuant2(new QCheckBox(QStringLiteral("Quant 2"), this)),
      edtValorAnterior(caixa(this)),
      edtQtdAnterior(caixa(this)),
      tblLinhas(NovasLinhasFicha({QStringLiteral("Dia"), QStringLiteral("Nota"), QStringLiteral("Cliente / Fornecedor"),
                                  QStringLiteral("Hst"), QStringLiteral("O.P."), QStringLiteral("Quant."),
                                  QStringLiteral("Preço Un."), QStringLiteral("Custo Medio"),
                                  QStringLiteral("Saldo Fisico")},
                                 this)),
      edtValorFinal(caixa(this)),
      edtQtdFinal(caixa(this)),
      edtVales(caixa(this)),
      edtPedidos(caixa(this)),
      edtCompras(caixa(this)),
      produtos(new GradeProdutos(sessao,
                                 {{"REFERENCIA", QStringLiteral("Referência")},
                                  {"Cod_Reduz", QStringLiteral("Código")},
                                  {"NOME1", QStringLiteral("Nome")}},
                                 this)),
      BtnIniciar(new QPushButton(QStringLiteral("Iniciar"), this)),
      BtnProximo(new QPushButton(QStringLiteral("Proximo"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      sessao_(sessao),
      tabelas_(sessao) {
    setObjectName(QStringLiteral("FoFichadeEstoque"));
    setWindowTitle(QStringLiteral("Ficha de Estoque"));
    // Closing only hides the window, so the same object is reused on the next opening; closeEvent
    // therefore frees the pages and closes the product grid itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    edtDepositoDe->setObjectName(QStringLiteral("edtDepositoDe"));
    edtDepositoAte->setObjectName(QStringLiteral("edtDepositoAte"));
    // Deposit numbers accept 0 to 999999; the validator is parented to its box, so it goes away
    // with it.
    for (auto* e : {edtDepositoDe, edtDepositoAte}) e->setValidator(new QIntValidator(0, 999999, e));
    // Month and year as two digits, a slash and four digits, starting at the current month.
    edtMesAno->setInputMask(QStringLiteral("99/9999"));
    edtMesAno->setText(MesAtual());
    edtTamanho->setMaxLength(4);
    // Proximo stays off until a card with a further page is on screen.
    BtnProximo->setEnabled(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Deposito"), this));
    topo->addWidget(edtDepositoDe);
    topo->addWidget(new QLabel(QStringLiteral("A"), this));
    topo->addWidget(edtDepositoAte);
    topo->addWidget(new QLabel(QStringLiteral("Mes/Ano"), this));
    topo->addWidget(edtMesAno);
    topo->addWidget(new QLabel(QStringLiteral("Tamanho"), this));
    topo->addWidget(edtTamanho);
    topo->addWidget(chkQuant2);
    topo->addWidget(new QLabel(QStringLiteral("Anterior"), this));
    topo->addWidget(edtValorAnterior);
    topo->addWidget(edtQtdAnterior);

    auto* rodape = new QGridLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Final"), this), 0, 0);
    rodape->addWidget(edtValorFinal, 0, 1);
    rodape->addWidget(edtQtdFinal, 0, 2);
    for (int i = 0; i < 5; ++i) {
        lblTituloLista[static_cast<size_t>(i)] = new QLabel(this);
        lblLista[static_cast<size_t>(i)] = new QLabel(this);
        rodape->addWidget(lblTituloLista[static_cast<size_t>(i)], 1, 2 * i);
        rodape->addWidget(lblLista[static_cast<size_t>(i)], 1, 2 * i + 1);
    }
    rodape->addWidget(new QLabel(QStringLiteral("Vales"), this), 2, 0);
    rodape->addWidget(edtVales, 2, 1);
    rodape->addWidget(new QLabel(QStringLiteral("Pedidos"), this), 2, 2);
    rodape->addWidget(edtPedidos, 2, 3);
    rodape->addWidget(new QLabel(QStringLiteral("Compras"), this), 2, 4);
    rodape->addWidget(edtCompras, 2, 5);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnIniciar);
    botoes->addWidget(BtnProximo);
    botoes->addWidget(BtnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(tblLinhas, 2);
    layout->addLayout(rodape);
    layout->addWidget(produtos, 1);
    layout->addLayout(botoes);
    resize(980, 640);

    connect(BtnIniciar, &QPushButton::clicked, this, [this] { BtnIniciarClick(); });
    connect(BtnProximo, &QPushButton::clicked, this, [this] { BtnProximoClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    FiltroEnterProximo::instala(this);

    RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni);
    const std::string ini = ArquivoCamposForm(kNomeForm, sessao_.DirIni);
    // An empty saved value, as on first use, puts both boxes at deposit 1.
    const std::string de = LeIni(ini, "Depositos", "De"), ate = LeIni(ini, "Depositos", "Ate");
    edtDepositoDe->setText(QString::fromStdString(de.empty() ? "1" : de));
    edtDepositoAte->setText(QString::fromStdString(ate.empty() ? "1" : ate));
    // On variant 8 the prices are only for those who may change them.
    const bool ocultaListas = sessao_.ModeloFatNf == 8 && sessao_.ChamadaExterna &&
                              !TemPermissao(sessao_, sessao_.DirBaseLogin, sessao_.FilialAtualTexto,
                                            sessao_.UsuarioAtual, "AcessoAltPrecoCadProd", sessao_.NivelUsuario, false);
    for (size_t i = 0; i < 5; ++i) {
        lblTituloLista[i]->setVisible(!ocultaListas);
        lblLista[i]->setVisible(!ocultaListas);
    }
    // A failure to open the grid is reported, but the window is still built.
    try {
        produtos->abre();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
    // A change of product clears the card, so lines of one product are never left beside another.
    produtos->aoMudarProduto = [this] { limpa(); };
    limpa();
}

TFoFichadeEstoque::~TFoFichadeEstoque() = default;

// Drops the pages, saves the deposit range and closes the grid before the default handling hides
// the window.
void TFoFichadeEstoque::closeEvent(QCloseEvent* evento) {
    paginas_.limpa();
    gravaDepositos();
    produtos->fecha();
    QWidget::closeEvent(evento);
}

// Write errors are swallowed; at worst the boxes start at 1 next time.
void TFoFichadeEstoque::gravaDepositos() {
    try {
        GravaIni(ArquivoCamposForm(kNomeForm, sessao_.DirIni), "Depositos",
                 {{"De", edtDepositoDe->text().toStdString()}, {"Ate", edtDepositoAte->text().toStdString()}});
    } catch (const std::exception&) {
        // The boxes start at 1 next time; nothing the user must act on.
    }
}

// Only positions the grid and sets the month; an empty mesAno keeps the month already in the box,
// and the card is built only when Iniciar is clicked.
void TFoFichadeEstoque::abreNoProduto(int64_t codigo, const std::string& mesAno) {
    produtos->posicionaCodigo(codigo);
    if (!mesAno.empty()) edtMesAno->setText(QString::fromStdString(mesAno));
}

// Returns every output to empty, including the list labels and the paged lines, and turns Proximo
// off.
void TFoFichadeEstoque::limpa() {
    paginas_.limpa();
    for (auto* e : {edtValorAnterior, edtQtdAnterior, edtValorFinal, edtQtdFinal, edtVales, edtPedidos, edtCompras})
        e->clear();
    for (size_t i = 0; i < 5; ++i) lblLista[i]->clear();
    LimpaLinhasFicha(*tblLinhas);
    BtnProximo->setEnabled(false);
}

// Clears first, so an early return leaves an empty card. A product code of 0 means no product is
// chosen. The deposit filter is set only when the range asks for it; otherwise the filter keeps
// its defaults.
void TFoFichadeEstoque::BtnIniciarClick() {
    limpa();
    const int64_t produto = produtos->produtoAtual();
    if (produto == 0) return;
    const FaixaDepositos faixa =
        FaixaDosDepositos(edtDepositoDe->text().toStdString(), edtDepositoAte->text().toStdString());
    FiltroFicha filtro;
    filtro.mesAno = edtMesAno->text().toStdString();
    filtro.produto = static_cast<int>(produto);
    filtro.tamanho = edtTamanho->text().trimmed().toStdString();
    if (faixa.filtra()) {
        filtro.depositoDe = faixa.de;
        filtro.depositoAte = faixa.ate;
    }
    filtro.quant2 = chkQuant2->isChecked();
    auto ficha = MontaFichaEstoque(sessao_, tabelas_, filtro);
    // An empty result leaves the card cleared.
    if (!ficha) return;
    // The opening values and list labels are read here, before the card is moved into paginas_.
    edtValorAnterior->setText(Fixo(ficha->valorAnterior, 4));
    edtQtdAnterior->setText(Fixo(ficha->quantidadeAnterior, 4));
    for (size_t i = 0; i < 5; ++i) {
        lblTituloLista[i]->setText(QString::fromStdString(ficha->titulosListas[i]));
        lblLista[i]->setText(QString::fromStdString(ficha->listas[i]));
    }
    // After this move the card is read only through paginas_.
    paginas_.inicia(std::move(*ficha));
    mostraPagina();
}

void TFoFichadeEstoque::BtnProximoClick() {
    // Does nothing once the last page is shown.
    if (paginas_.proxima()) mostraPagina();
}

void TFoFichadeEstoque::mostraPagina() {
    MostraLinhasFicha(sessao_, *tblLinhas, paginas_, [](const LinhaFicha& l, int numero) {
        // Day is zero-padded to two digits, so 5 shows as "05". A missing history shows blank, and
        // the balance column depends on the line's number as well as the line.
        return QStringList{QString::asprintf("%2.2d", l.dia),
                           QString::number(l.nota),
                           QString::number(l.clifor) + QStringLiteral(" ") + QString::fromStdString(l.nomeClifor),
                           l.estHist ? QString::number(*l.estHist) : QString(),
                           QString::fromStdString(l.ordemCliente),
                           Fixo(l.quantidade, 4),
                           Fixo(l.precoUnitario, 2),
                           Fixo(l.custoMedio, 4),
                           SaldoDaLinha(l, numero)};
    });
    // Final, Vales, Pedidos and Compras fill only on the last page; with three pages, they appear
    // after the second click on Proximo.
    const bool ultima = paginas_.ultima();
    BtnProximo->setEnabled(!ultima);
    if (!ultima) return;
    const auto& f = paginas_.ficha();
    edtValorFinal->setText(Fixo(f.valorFinal, 4));
    edtQtdFinal->setText(Fixo(f.quantidadeFinal, 4));
    edtVales->setText(Fixo(f.vales, 4));
    edtPedidos->setText(Fixo(f.pedidos, 4));
    edtCompras->setText(Fixo(f.compras, 4));
}
