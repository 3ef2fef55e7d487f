/*
 * Builds the product search widget: three search boxes over a read-only table view whose grid
 * model is rebuilt from the table `tbProdutos` each time its index changes. Entering a box
 * switches the table's index and clears the box. Typing searches the table, and the view is then
 * moved to the row with the same bookmark. Picking a row in the view moves the table the other
 * way, and `posicionando_` stops the two directions from echoing each other. Each move that lands
 * on a product calls `aoMudarProduto`. The searches do nothing until the table is open, except
 * `posicionaCodigo`, which opens it.
 */
#include "stock/qt_grade_produtos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>
#include <limits>

#include "session/registro.h"

using motor::Valor;

GradeProdutos::GradeProdutos(Sessao& sessao, std::vector<ColunaGrade> colunas, QWidget* pai)
    : QWidget(pai),
      tbProdutos(sessao.motor, Sessao::kAlias, "Estproma.DB"),
      edtCodigo(new QLineEdit(this)),
      edtNome(new QLineEdit(this)),
      edtReferencia(new QLineEdit(this)),
      grdProdutos(new QTableView(this)),
      sessao_(sessao),
      colunas_(std::move(colunas)) {
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    edtCodigo->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edtCodigo));
    edtNome->setMaxLength(45);
    edtReferencia->setMaxLength(20);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProdutos->verticalHeader()->hide();
    tbProdutos.usaTravas(false);  // a consult: it never edits a product
    // `monta` gives the grid the same branch filter, so the grid lists the rows the table walks.
    tbProdutos.defineFiltro("Filial = " + std::to_string(sessao.FilialAtual));
    tbProdutos.defineFiltrado(true);
    tbProdutos.defineIndice("Nome");

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    busca->addWidget(edtCodigo);
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), this));
    busca->addWidget(edtNome, 2);
    busca->addWidget(new QLabel(QStringLiteral("Referência"), this));
    busca->addWidget(edtReferencia, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(busca);
    layout->addWidget(grdProdutos, 1);

    // The boxes' focus events pass through `eventFilter` below.
    for (auto* e : {edtCodigo, edtNome, edtReferencia}) e->installEventFilter(this);
    connect(edtCodigo, &QLineEdit::textEdited, this, [this] { codigoDigitado(); });
    connect(edtNome, &QLineEdit::textEdited, this, [this] { textoDigitado(edtNome, "Nome"); });
    connect(edtReferencia, &QLineEdit::textEdited, this,
            [this] { textoDigitado(edtReferencia, "referencia do produto"); });
}

// The view is a child that QWidget's destructor deletes later, after `modelo_` has already freed
// the model, so it must stop pointing at it first.
GradeProdutos::~GradeProdutos() { grdProdutos->setModel(nullptr); }

bool GradeProdutos::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        // The empty name is the table's primary index, which `posicionaCodigo` searches by
        // (branch, code).
        if (alvo == edtCodigo) trocaIndice("");
        else if (alvo == edtNome) trocaIndice("Nome");
        else if (alvo == edtReferencia) trocaIndice("referencia do produto");
        // Each box is emptied on entry, so typing there starts a new search.
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) e->clear();
    }
    return QWidget::eventFilter(alvo, evento);
}

void GradeProdutos::abre() {
    // An open table keeps its grid and position.
    if (tbProdutos.ativo()) return;
    tbProdutos.abre();
    monta();
}

void GradeProdutos::fecha() {
    grdProdutos->setModel(nullptr);
    modelo_.reset();
    tbProdutos.fecha();
}

// The view is given the new model before `modelo_` frees the old one. Each `setModel` makes a new
// selection model, so the row signal is connected again every time.
void GradeProdutos::monta() {
    OrigemGrade origem;
    origem.nomeBanco = Sessao::kAlias;
    origem.nomeTabela = tbProdutos.nomeTabela();
    origem.nomeIndice = tbProdutos.nomeIndice();
    origem.filtro = "Filial = " + std::to_string(sessao_.FilialAtual);
    auto modelo = std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem), colunas_);
    grdProdutos->setModel(modelo.get());
    modelo_ = std::move(modelo);
    connect(grdProdutos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { produtoEscolhido(atual.row()); });
    // The table goes to the first row in index order, and the view follows it.
    tbProdutos.primeiro();
    mostraProdutoAtual();
    avisa();
}

void GradeProdutos::mostraProdutoAtual() {
    if (!modelo_ || tbProdutos.vazio()) return;
    const int linha = modelo_->buscaLinhaDoMarcador(tbProdutos.marcador());
    // -1 means the grid has no row with that bookmark; the view is then left where it was.
    if (linha < 0) return;
    // `setCurrentIndex` emits `currentRowChanged`; with the flag set, `produtoEscolhido` returns
    // instead of moving the table back onto the row it is already on.
    posicionando_ = true;
    const auto indice = modelo_->index(linha, 0);
    grdProdutos->setCurrentIndex(indice);
    grdProdutos->scrollTo(indice);
    posicionando_ = false;
}

void GradeProdutos::produtoEscolhido(int linha) {
    // Errors go to the session's message port, so none escapes through the Qt signal.
    if (posicionando_ || !modelo_ || linha < 0) return;
    try {
        tbProdutos.irParaMarcador(modelo_->marcadorDaLinha(linha));
        avisa();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void GradeProdutos::trocaIndice(const std::string& nomeIndice) {
    // Nothing happens when the table is closed, or when the index is already current and the grid
    // has been built.
    if (!tbProdutos.ativo() || (tbProdutos.nomeIndice() == nomeIndice && modelo_)) return;
    // The product is kept so that the new order opens on it; 0 leaves the first row that `monta`
    // chose.
    const int64_t atual = produtoAtual();
    if (!MudaIndice(tbProdutos, nomeIndice, sessao_.interacao)) return;
    try {
        monta();
        if (atual != 0) posicionaCodigo(atual);
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

bool GradeProdutos::posicionaCodigo(int64_t codigo) {
    abre();
    const std::string indice = tbProdutos.nomeIndice();
    bool achou = false;
    // Under the primary index the key is (branch, code). Under any other index the same two fields
    // are found with `localiza`. A miss leaves the grid where it was and sends no notice.
    if (indice.empty()) {
        achou = tbProdutos.buscaChave({Valor(sessao_.FilialAtual), Valor(codigo)});
    } else {
        achou = tbProdutos.localiza("Filial;Cod_Reduz", {Valor(sessao_.FilialAtual), Valor(codigo)});
    }
    if (achou) {
        mostraProdutoAtual();
        avisa();
    }
    return achou;
}

void GradeProdutos::codigoDigitado() {
    bool numero = false;
    const qlonglong codigo = edtCodigo->text().toLongLong(&numero);
    // Runs on every edit, so typing "12" first finds product 1 and then product 12. Text that is
    // not a number, such as an empty box, does nothing.
    if (!numero || !tbProdutos.ativo()) return;
    try {
        if (tbProdutos.buscaChave({Valor(sessao_.FilialAtual), Valor(codigo)})) {
            mostraProdutoAtual();
            avisa();
        }
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void GradeProdutos::textoDigitado(QLineEdit* edit, const std::string& indice) {
    // It searches only when the box's own index is current, since `buscaProxima` compares (branch,
    // text) with the keys of that index.
    if (edit->text().isEmpty() || !tbProdutos.ativo() || tbProdutos.nomeIndice() != indice) return;
    try {
        tbProdutos.buscaProxima({Valor(sessao_.FilialAtual), Valor(edit->text().toStdString())});
        mostraProdutoAtual();
        avisa();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

int64_t GradeProdutos::produtoAtual() const {
    // 0 when the table is closed or empty.
    if (!tbProdutos.ativo() || tbProdutos.vazio()) return 0;
    return tbProdutos.valor("Cod_Reduz").comoInteiro();
}

void GradeProdutos::avisa() {
    // The callback may be left empty.
    if (aoMudarProduto) aoMudarProduto();
}
