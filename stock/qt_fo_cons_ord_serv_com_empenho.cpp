/*
 * Lets the user find a product by code or by name in a grid over Estproma.DB and list the open
 * service-order items that commit it. Focusing the code box puts the table on its unnamed index
 * and focusing the name box on "Nome", rebuilding the grid when the index changes. Typing searches
 * the table, and mostraProdutoAtual moves the grid selection to the found row. Picking a grid row
 * moves the table, with posicionando_ keeping the two from feeding back into each other. "OK"
 * replaces the lower grid with a new ListaOrdensComEmpenho copy for the table's current product.
 */
#include "stock/qt_fo_cons_ord_serv_com_empenho.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>
#include <limits>

#include "stock/empenho.h"
#include "stock/ordens_com_empenho.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_modelo_grade.h"

using motor::Valor;

namespace {

// A read-only grid that selects one whole row at a time, used for both lists.
QTableView* novaGrade(QWidget* pai) {
    auto* g = new QTableView(pai);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

}  // namespace

TfoConsOrdServComEmpenho::TfoConsOrdServComEmpenho(Sessao& sessao, QWidget* pai)
    : QWidget(pai, Qt::Window),
      tbProdutos(sessao.motor, Sessao::kAlias, "Estproma.DB"),
      qrItens(sessao.motor, Sessao::kAlias),
      grdProdutos(novaGrade(this)),
      edtCodigo(new QLineEdit(QStringLiteral("0"), this)),
      edtNome(new QLineEdit(this)),
      BtnOK(new QPushButton(QStringLiteral("OK"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      grdItens(novaGrade(this)),
      sessao_(sessao) {
    setObjectName(QStringLiteral("foConsOrdServComEmpenho"));
    setWindowTitle(QStringLiteral("Consulta OS com empenho"));
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // Only whole numbers from 0 to the int maximum are accepted in the code box.
    edtCodigo->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), edtCodigo));
    edtNome->setMaxLength(45);
    tbProdutos.usaTravas(false);  // a consult: it never edits a product

    auto* painel = new QHBoxLayout;
    painel->addWidget(new QLabel(QStringLiteral("Código"), this));
    painel->addWidget(edtCodigo);
    painel->addWidget(new QLabel(QStringLiteral("Nome"), this));
    painel->addWidget(edtNome, 1);
    painel->addWidget(BtnOK);
    painel->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdProdutos, 1);
    layout->addLayout(painel);
    layout->addWidget(grdItens, 1);
    resize(640, 480);

    // Focus entering either box switches the table's index, so eventFilter watches both boxes.
    edtCodigo->installEventFilter(this);
    edtNome->installEventFilter(this);
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] { edtCodigoChange(); });
    connect(edtNome, &QLineEdit::textChanged, this, [this] { edtNomeChange(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    FiltroEnterProximo::instala(this);
}

TfoConsOrdServComEmpenho::~TfoConsOrdServComEmpenho() {
    // The models are members and are destroyed before the views, which are Qt children deleted by
    // the base destructor. Detaching the models first keeps the views from pointing at freed
    // models.
    grdProdutos->setModel(nullptr);
    grdItens->setModel(nullptr);
}

bool TfoConsOrdServComEmpenho::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (alvo == edtCodigo) edtCodigoEnter();
        else if (alvo == edtNome) edtNomeEnter();
    }
    return QWidget::eventFilter(alvo, evento);
}

void TfoConsOrdServComEmpenho::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // The table is opened only when it is not yet active, so later shows of an open window keep
    // their position. A show after a close reopens it, since FormClose closes the table.
    if (!tbProdutos.ativo()) FormShow();
}

void TfoConsOrdServComEmpenho::FormShow() {
    try {
        tbProdutos.abre();
        montaGradeProdutos();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoConsOrdServComEmpenho::closeEvent(QCloseEvent* evento) {
    FormClose();
    QWidget::closeEvent(evento);
}

void TfoConsOrdServComEmpenho::FormClose() {
    // Each view is detached before its model is freed.
    grdProdutos->setModel(nullptr);
    grdItens->setModel(nullptr);
    modeloProdutos_.reset();
    modeloItens_.reset();
    tbItens.reset();
    qrItens.fecha();
    tbProdutos.fecha();
}

void TfoConsOrdServComEmpenho::montaGradeProdutos() {
    OrigemGrade origem;
    origem.nomeBanco = Sessao::kAlias;
    origem.nomeTabela = tbProdutos.nomeTabela();
    origem.nomeIndice = tbProdutos.nomeIndice();
    auto modelo = std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem),
                                                std::vector<ColunaGrade>{{"Cod_Reduz", QStringLiteral("Codigo")},
                                                                         {"NOME1", QStringLiteral("Nome")},
                                                                         {"UNID_PAD", QStringLiteral("Unp")}});
    // setModel gives the view a new selection model, so the row-change connection below is made
    // again for each rebuilt grid.
    grdProdutos->setModel(modelo.get());
    modeloProdutos_ = std::move(modelo);
    connect(grdProdutos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { produtoEscolhido(atual.row()); });
    // Starts at the first product in the new index order and selects its row.
    tbProdutos.primeiro();
    mostraProdutoAtual();
}

void TfoConsOrdServComEmpenho::produtoEscolhido(int linha) {
    // Ignores row changes that mostraProdutoAtual itself causes, as well as those with no model or
    // no row.
    if (posicionando_ || !modeloProdutos_ || linha < 0) return;
    try {
        tbProdutos.irParaMarcador(modeloProdutos_->marcadorDaLinha(linha));
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoConsOrdServComEmpenho::mostraProdutoAtual() {
    if (!modeloProdutos_ || tbProdutos.vazio()) return;
    const int64_t marcador = tbProdutos.marcador();
    int linha = modeloProdutos_->linhaDoMarcador(marcador);
    // The model fetches rows lazily, so rows are fetched until the table's current product appears
    // or none remain. A product that never appears leaves the selection unchanged.
    while (linha < 0 && modeloProdutos_->canFetchMore({})) {
        modeloProdutos_->fetchMore({});
        linha = modeloProdutos_->linhaDoMarcador(marcador);
    }
    if (linha < 0) return;
    // Raised while the grid is moved in code, so that produtoEscolhido does not move the table
    // back.
    posicionando_ = true;
    const auto indice = modeloProdutos_->index(linha, 0);
    grdProdutos->setCurrentIndex(indice);
    grdProdutos->scrollTo(indice);
    posicionando_ = false;
}

void TfoConsOrdServComEmpenho::trocaIndice(const std::string& nomeIndice) {
    if (!tbProdutos.ativo()) return;
    try {
        // Rebuilds only when the index actually changes or no grid exists yet. The empty name is
        // the index edtCodigoChange searches by (branch, code).
        if (tbProdutos.nomeIndice() != nomeIndice || !modeloProdutos_) {
            tbProdutos.defineIndice(nomeIndice);
            montaGradeProdutos();
        }
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoConsOrdServComEmpenho::edtCodigoEnter() {
    trocaIndice("");
    // Clearing fires textChanged with empty text, which edtCodigoChange drops as not a number.
    edtCodigo->clear();
}

void TfoConsOrdServComEmpenho::edtCodigoChange() {
    bool numero = false;
    const qlonglong codigo = edtCodigo->text().toLongLong(&numero);
    // Searches only on a number and only while the table is on the unnamed index: typing "12"
    // calls buscaProxima with the current branch and 12.
    if (!numero || !tbProdutos.ativo() || !tbProdutos.nomeIndice().empty()) return;
    try {
        tbProdutos.buscaProxima({Valor(sessao_.FilialAtual), Valor(codigo)});
        mostraProdutoAtual();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoConsOrdServComEmpenho::edtNomeEnter() {
    trocaIndice("Nome");
    // Clearing fires textChanged with empty text, which edtNomeChange ignores.
    edtNome->clear();
}

void TfoConsOrdServComEmpenho::edtNomeChange() {
    // Empty text, or a table not on the "Nome" index, leaves the position alone. The search key is
    // the current branch followed by the typed name.
    if (edtNome->text().isEmpty() || !tbProdutos.ativo() || tbProdutos.nomeIndice() != "Nome") return;
    try {
        tbProdutos.buscaProxima({Valor(sessao_.FilialAtual), Valor(edtNome->text().toStdString())});
        mostraProdutoAtual();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoConsOrdServComEmpenho::BtnOKClick() {
    if (!tbProdutos.ativo() || tbProdutos.vazio()) return;
    try {
        // Branch and code come from the table's current row, which grid clicks and searches keep
        // in step with the selection.
        const int filial = static_cast<int>(tbProdutos.valor("Filial").comoInteiro());
        const int64_t codigo = tbProdutos.valor("Cod_Reduz").comoInteiro();
        // The old view is detached and its model freed before tbItens is replaced, so no model
        // ever reads a table that is gone.
        grdItens->setModel(nullptr);
        modeloItens_.reset();
        tbItens = ListaOrdensComEmpenho(sessao_.motor, qrItens, filial, codigo);
        OrigemGrade origem;
        // The model reads the copy by its table name in the engine's memory database.
        origem.nomeBanco = motor::Motor::kBancoMemoria;
        origem.nomeTabela = tbItens->nomeTabela();
        // A null quantity shows blank; any other is formatted by FormataQuantidade at two places.
        const auto quantidade = [](const Valor& v) {
            return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(v.comoReal(), 2));
        };
        modeloItens_ = std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem),
                                                     std::vector<ColunaGrade>{
                                                         {"NumOrca", QStringLiteral("Numero")},
                                                         {"Item", QStringLiteral("Item")},
                                                         {"Descr_Prod", QStringLiteral("Descrição")},
                                                         {"Quantidade", QStringLiteral("Quantidade"), quantidade},
                                                     });
        grdItens->setModel(modeloItens_.get());
    } catch (const std::exception& e) {
        // Any failure while listing is reported, and the items grid is left without a model.
        sessao_.interacao.erro(e.what());
    }
}

void TfoConsOrdServComEmpenho::BtnFecharClick() { close(); }
