/*
 * Builds the reduced stock card window: a product grid, month, size and colour filters, and a
 * paged table of movements. Changing the product resets the sizes, the colour and the results.
 * Focusing the size combo reloads the current product's sizes. "Iniciar" builds a FiltroFicha from
 * the boxes, runs MontaFichaEstoque on tabelas_ and hands the card to paginas_, which "Próximo"
 * walks a page at a time. The final value and quantity appear only on the last page. Closing the
 * window closes the card tables and the product grid.
 */
#include "stock/qt_fo_cons_ficha_estoque2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "stock/qt_grade_produtos.h"
#include "stock/qt_linhas_ficha.h"
#include "ui/qt_enter_proximo.h"

namespace {

const QString kTodos = QStringLiteral("TODOS");

// The read-only, right-aligned boxes that show the previous and final value and quantity.
QLineEdit* caixa(QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

TfoConsFichaEstoque2::TfoConsFichaEstoque2(Sessao& sessao, QWidget* pai)
    : QWidget(pai, Qt::Window),
      produtos(new GradeProdutos(sessao,
                                 {{"Cod_Reduz", QStringLiteral("Código")},
                                  {"REFERENCIA", QStringLiteral("Referência")},
                                  {"NOME1", QStringLiteral("Nome")}},
                                 this)),
      edtMesAno(new QLineEdit(this)),
      cbTamanho(new QComboBox(this)),
      cbCor(new QComboBox(this)),
      edtValorAnterior(caixa(this)),
      edtQtdAnterior(caixa(this)),
      tblLinhas(NovasLinhasFicha({QStringLiteral("Dia"), QStringLiteral("Documento"), QStringLiteral("Cliente"),
                                  QStringLiteral("Hst"), QStringLiteral("Quantidade"), QStringLiteral("Custo Médio"),
                                  QStringLiteral("Saldo Físico")},
                                 this)),
      edtValorFinal(caixa(this)),
      edtQtdFinal(caixa(this)),
      BtnIniciar(new QPushButton(QStringLiteral("Iniciar"), this)),
      BtnProximo(new QPushButton(QStringLiteral("Próximo"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      sessao_(sessao),
      tabelas_(sessao) {
    setObjectName(QStringLiteral("foConsFichaEstoque2"));
    setWindowTitle(QStringLiteral("Ficha de Estoque"));
    edtMesAno->setInputMask(QStringLiteral("99/9999"));
    edtMesAno->setText(MesAtual());
    // Stays disabled until a card with another page is shown.
    BtnProximo->setEnabled(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this));
    topo->addWidget(edtMesAno);
    topo->addWidget(new QLabel(QStringLiteral("Tamanho"), this));
    topo->addWidget(cbTamanho);
    topo->addWidget(new QLabel(QStringLiteral("Cor"), this));
    topo->addWidget(cbCor, 1);
    topo->addWidget(new QLabel(QStringLiteral("Anterior"), this));
    topo->addWidget(edtValorAnterior);
    topo->addWidget(edtQtdAnterior);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Final"), this));
    rodape->addWidget(edtValorFinal);
    rodape->addWidget(edtQtdFinal);
    rodape->addStretch();
    rodape->addWidget(BtnIniciar);
    rodape->addWidget(BtnProximo);
    rodape->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(produtos, 1);
    layout->addLayout(topo);
    layout->addWidget(tblLinhas, 2);
    layout->addLayout(rodape);
    resize(860, 620);

    // Colour entries read "NNN - Descrição" with a three-digit code, which BtnIniciarClick reads
    // back as the depot. Code 7 shows as "007 - ..." and reads back as 7. "000 - TODAS" is first,
    // so it stands for 0.
    cbCor->addItem(QStringLiteral("000 - TODAS"));
    // A failure while reading colours or opening the grid is reported, and the window stays open
    // with whatever colours were added before the failure.
    try {
        motor::Consulta cores(sessao_.motor, Sessao::kAlias, "SELECT Codigo, Descricao FROM Cores ORDER BY Codigo");
        cores.abre();
        for (; !cores.eof(); cores.proximo())
            cbCor->addItem(QString::asprintf("%3.3d", static_cast<int>(cores.valor(0).comoInteiro())) +
                           QStringLiteral(" - ") + QString::fromStdString(cores.valor(1).comoTexto()));
        produtos->abre();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
    // Sizes load on focus rather than up front, so they belong to the product that is current at
    // that moment.
    cbTamanho->installEventFilter(this);
    produtos->aoMudarProduto = [this] { produtoMudou(); };
    connect(BtnIniciar, &QPushButton::clicked, this, [this] { BtnIniciarClick(); });
    connect(BtnProximo, &QPushButton::clicked, this, [this] { BtnProximoClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    FiltroEnterProximo::instala(this);
    produtoMudou();
}

TfoConsFichaEstoque2::~TfoConsFichaEstoque2() = default;

bool TfoConsFichaEstoque2::eventFilter(QObject* alvo, QEvent* evento) {
    // Only FocusIn on the size combo is handled here, and the event still passes on to the base
    // filter.
    if (alvo == cbTamanho && evento->type() == QEvent::FocusIn) cbTamanhoEnter();
    return QWidget::eventFilter(alvo, evento);
}

void TfoConsFichaEstoque2::closeEvent(QCloseEvent* evento) {
    paginas_.limpa();
    for (motor::Tabela* t : {&tabelas_.notas, &tabelas_.notai, &tabelas_.sldpr, &tabelas_.histest, &tabelas_.estproma,
                             &tabelas_.pdcpi, &tabelas_.pdcps})
        t->fecha();
    produtos->fecha();
    QWidget::closeEvent(evento);
}

void TfoConsFichaEstoque2::abreNoProduto(int64_t codigo, const std::string& mesAno) {
    produtos->posicionaCodigo(codigo);
    // An empty mesAno keeps the month already in the box, which is the current one from the
    // constructor.
    if (!mesAno.empty()) edtMesAno->setText(QString::fromStdString(mesAno));
}

void TfoConsFichaEstoque2::produtoMudou() {
    cbTamanho->clear();
    cbTamanho->addItem(kTodos);
    // The colour goes back to index 0, "000 - TODAS".
    cbCor->setCurrentIndex(0);
    limpa();
}

void TfoConsFichaEstoque2::cbTamanhoEnter() {
    const QString atual = cbTamanho->currentText();
    cbTamanho->clear();
    cbTamanho->addItem(kTodos);
    try {
        motor::Consulta q(sessao_.motor, Sessao::kAlias,
                          "SELECT TAMANHO FROM Tamanho WHERE Filial = :Filial AND Cod_Reduz = :Produto ORDER BY TAMANHO");
        q.defineParametro("Filial", sessao_.FilialAtual);
        q.defineParametro("Produto", produtos->produtoAtual());
        q.abre();
        for (; !q.eof(); q.proximo()) cbTamanho->addItem(QString::fromStdString(q.valor(0).comoTexto()));
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
    const int i = cbTamanho->findText(atual);
    cbTamanho->setCurrentIndex(i < 0 ? 0 : i);
}

void TfoConsFichaEstoque2::limpa() {
    paginas_.limpa();
    for (auto* e : {edtValorAnterior, edtQtdAnterior, edtValorFinal, edtQtdFinal}) e->clear();
    LimpaLinhasFicha(*tblLinhas);
    BtnProximo->setEnabled(false);
}

void TfoConsFichaEstoque2::BtnIniciarClick() {
    limpa();
    const int64_t produto = produtos->produtoAtual();
    // With no product chosen, the window just stays cleared.
    if (produto == 0) return;
    FiltroFicha filtro;
    filtro.janela = FiltroFicha::Janela::Reduzida;
    filtro.mesAno = edtMesAno->text().toStdString();
    filtro.produto = static_cast<int>(produto);
    if (cbTamanho->currentText() != kTodos) filtro.tamanho = cbTamanho->currentText().toStdString();
    // Reads the three-digit code off the colour entry: "012 - ..." gives 12 and "000 - TODAS"
    // gives 0. The same value bounds the depot range at both ends.
    const int cor = cbCor->currentText().left(3).toInt();
    filtro.depositoDe = filtro.depositoAte = cor;
    auto ficha = MontaFichaEstoque(sessao_, tabelas_, filtro);
    // When MontaFichaEstoque returns no card, the window stays cleared.
    if (!ficha) return;
    edtValorAnterior->setText(Fixo(ficha->valorAnterior, 4));
    edtQtdAnterior->setText(Fixo(ficha->quantidadeAnterior, 4));
    // The card is moved into the pager, which then owns it; the final totals are later read back
    // through paginas_.ficha().
    paginas_.inicia(std::move(*ficha));
    mostraPagina();
}

void TfoConsFichaEstoque2::BtnProximoClick() {
    if (paginas_.proxima()) mostraPagina();
}

void TfoConsFichaEstoque2::mostraPagina() {
    // Each row shows a two-digit day, the document, the client, and the history code (blank when
    // absent). It also shows the quantity and average cost at four places, and the balance
    // SaldoDaLinha gives for the row's number.
    MostraLinhasFicha(sessao_, *tblLinhas, paginas_, [](const LinhaFicha& l, int numero) {
        return QStringList{QString::asprintf("%2.2d", l.dia),          QString::number(l.nota),
                           QString::fromStdString(l.nomeClifor),
                           l.estHist ? QString::number(*l.estHist) : QString(),
                           Fixo(l.quantidade, 4),                       Fixo(l.custoMedio, 4),
                           SaldoDaLinha(l, numero)};
    });
    // "Próximo" stays enabled until the last page, and only that page fills in the final value and
    // quantity.
    const bool ultima = paginas_.ultima();
    BtnProximo->setEnabled(!ultima);
    if (!ultima) return;
    edtValorFinal->setText(Fixo(paginas_.ficha().valorFinal, 4));
    edtQtdFinal->setText(Fixo(paginas_.ficha().quantidadeFinal, 4));
}
