/*
 * Searches products of FilialAtual by six filters: code, name, brand, two observations and
 * reference. RecusaFiltroObsProduto vets the filters first, then AbrePesquisaObsProduto reopens
 * qrPesquisa and GradeDados shows eight columns, with Lista1 formatted as a price. "Selecionar" or
 * a double click stores the current line's Codigo in codigoEscolhido and accepts.
 * FiltroEnterProximo handles Enter in the form, the grid's own filter walks its columns, and the
 * window position is restored from DirIni. done releases the grid and closes the query on every
 * close.
 */
#include "products/qt_fo_pesquisa_obs_produto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "products/pesquisa_obs_produto.h"
#include "registers/formato_valor.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_grade_dados.h"
#include "ui/qt_layout_grade.h"

namespace {

// The same name serves as objectName and as the key RestauraPosicaoForm looks up.
constexpr const char* kNomeForm = "TfoPesquisaObsProduto";

// A null value gives an empty cell; any other value is formatted as a real by FormataValor.
QString preco(const motor::Valor& v) { return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal())); }

}  // namespace

TfoPesquisaObsProduto::TfoPesquisaObsProduto(Sessao& sessao, QWidget* pai)
    : QDialog(pai),
      edCodigo(new QLineEdit(this)),
      edNome(new QLineEdit(this)),
      edMarca(new QLineEdit(this)),
      edObservacao(new QLineEdit(this)),
      edObserv1(new QLineEdit(this)),
      edReferencia(new QLineEdit(this)),
      btnPesquisar(new QPushButton(QStringLiteral("Pesquisar"), this)),
      btnSelecionar(new QPushButton(QStringLiteral("Selecionar"), this)),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      grdPesquisa(new QTableView(this)),
      qrPesquisa(sessao.motor, Sessao::kAlias),
      sessao_(sessao) {
    setObjectName(QString::fromLatin1(kNomeForm));
    setWindowTitle(QStringLiteral("Tarsel - Pesquisa por Observação do Produto:"));
    resize(900, 520);
    grdPesquisa->setObjectName(QStringLiteral("grdPesquisaObsProduto"));
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This filter is what lets Enter walk the grid's columns, in eventFilter below.
    grdPesquisa->installEventFilter(this);
    // With autoDefault off, Enter in a filter box presses no button and is left to
    // FiltroEnterProximo.
    for (QPushButton* b : {btnPesquisar, btnSelecionar, btnCancelar}) b->setAutoDefault(false);

    auto* filtros = new QGridLayout;
    const std::pair<QString, QLineEdit*> caixas[] = {
        {QStringLiteral("Código"), edCodigo},         {QStringLiteral("Nome"), edNome},
        {QStringLiteral("Marca"), edMarca},           {QStringLiteral("Observação"), edObservacao},
        {QStringLiteral("Observação 1"), edObserv1}, {QStringLiteral("Referência"), edReferencia}};
    int i = 0;
    for (const auto& [texto, caixa] : caixas) {
        auto* r = new QLabel(texto, this);
        r->setBuddy(caixa);
        // Three label and box pairs go on each row: i = 4 ("Observação 1") lands at row 1, label
        // in column 2, box in column 3.
        filtros->addWidget(r, i / 3, (i % 3) * 2);
        filtros->addWidget(caixa, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {btnPesquisar, btnSelecionar, btnCancelar}) botoes->addWidget(b);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(filtros);
    corpo->addLayout(botoes);
    corpo->addWidget(grdPesquisa, 1);

    grade_ = std::make_unique<GradeDados>(*grdPesquisa, sessao_.DirIni);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { btnSelecionarClick(); });
    connect(grdPesquisa, &QTableView::doubleClicked, this, [this] { btnSelecionarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FiltroEnterProximo::instala(this);
    RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni);
}

TfoPesquisaObsProduto::~TfoPesquisaObsProduto() { grade_.reset(); }

void TfoPesquisaObsProduto::btnPesquisarClick() {
    auto texto = [](const QLineEdit* e) { return e->text().toStdString(); };
    const FiltroObsProduto filtro{texto(edCodigo),     texto(edNome),    texto(edMarca),
                                  texto(edObservacao), texto(edObserv1), texto(edReferencia)};
    // A refused filter shows its message and returns focus to the code box, leaving the previous
    // grid as it was.
    if (const auto recusa = RecusaFiltroObsProduto(filtro)) {
        sessao_.interacao.erro(*recusa);
        edCodigo->setFocus();
        return;
    }
    try {
        // The grid lets go of the previous query before it is reopened with the new filter.
        grade_->solta(RestaurarGrids);
        AbrePesquisaObsProduto(qrPesquisa, sessao_.FilialAtual, filtro);
        grade_->mostra(qrPesquisa, std::make_unique<ModeloGrade>(
                                       qrPesquisa, std::vector<ColunaGrade>{{"Filial", QStringLiteral("Filial")},
                                                                            {"Codigo", QStringLiteral("Código")},
                                                                            {"Lista1", QStringLiteral("Lista1"), preco},
                                                                            {"Descricao", QStringLiteral("Descrição")},
                                                                            {"Marca", QStringLiteral("Marca")},
                                                                            {"Observ1", QStringLiteral("Observ1")},
                                                                            {"Referencia", QStringLiteral("Referência")},
                                                                            {"Observacao", QStringLiteral("Observação")}}));
    } catch (const std::exception& e) {
        // Errors from the query or the grid are shown and the dialog stays open for another try.
        sessao_.interacao.erro(e.what());
    }
}

void TfoPesquisaObsProduto::btnSelecionarClick() {
    // temModelo is checked because before the first search the grid has no model to count.
    if (!grade_->temModelo() || grade_->linhas() == 0 || !grade_->cursorNaLinhaAtual()) return;
    codigoEscolhido = qrPesquisa.valor("Codigo").comoInteiro();
    accept();
}

void TfoPesquisaObsProduto::done(int resultado) {
    // Every close path releases the grid and closes the query before QDialog::done.
    grade_->solta(RestaurarGrids);
    qrPesquisa.fecha();
    QDialog::done(resultado);
}

bool TfoPesquisaObsProduto::eventFilter(QObject* alvo, QEvent* evento) {
    // Enter in the grid walks its columns, back to the first after the last.
    if (alvo == grdPesquisa && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // With no model there are no columns and Enter falls through to QDialog.
        const int colunas = grdPesquisa->model() ? grdPesquisa->model()->columnCount() : 0;
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && colunas > 0) {
            const QModelIndex atual = grdPesquisa->currentIndex();
            // With no current index the row becomes 0 and the column -1 + 1 = 0. With 8 columns,
            // column 7 goes to (7 + 1) % 8 = 0.
            const int linha = std::max(0, atual.row());
            grdPesquisa->setCurrentIndex(grdPesquisa->model()->index(linha, (atual.column() + 1) % colunas));
            // Returning true consumes the key, so the view does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

int64_t PesquisaProdutoPorObservacao(Sessao& sessao, QWidget* pai) {
    TfoPesquisaObsProduto fo(sessao, pai);
    // The dialog's result is not checked; only codigoEscolhido is returned, which
    // btnSelecionarClick sets before accepting.
    sessao.interacao.executa(fo);
    return fo.codigoEscolhido;
}
