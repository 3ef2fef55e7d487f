/*
 * Modal dialog that finds invoice item movements by many filters and, on request, the invoices and
 * receivables behind them. "Consultar" gathers the boxes into FiltrosMovimento and stops when
 * RecusaFiltros objects. Otherwise it builds the SQL with MontaSqlMovimento in the current sort
 * field, opens qrItens for the item grid and sums its totals. With "Ler Movimento e Financeiro"
 * checked, it also opens qrNotas, gathers the invoices into tbNotas and the receivables into
 * tbTmp303, and fills the invoice item and receivable grids from the current invoice row. A click
 * on an item header re-runs the query sorted by that column; grid layouts are saved after each
 * query and in done().
 */
#include "stock/qt_campos_guardados.h"
#include "stock/qt_fo_consulta_mov_produto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "printing/qt_relatorio_grade.h"
#include "registers/cadastro_setores.h"
#include "session/arquivo_ini.h"
#include "session/arredonda.h"
#include "session/qt_fo_selecao_multipla.h"
#include "stock/empenho.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_layout_grade.h"
#include "ui/qt_modelo_grade.h"

using motor::Valor;

namespace {

// The form name keys the saved window position, the filter ini file and the help page lookup.
constexpr const char* kNomeForm = "FoConsultaMovProduto";
// The starting text of each level box; index i serves box i + 1 and matches the width of the mask
// on the next line, so both arrays need an entry for every box in edtNivel.
const char* const kNiveisVazios[5] = {"00", "000", "0000", "000", "000000"};
const char* const kMascarasNiveis[5] = {"99", "999", "9999", "999", "999999"};

// Every grid of the dialog selects whole rows, one at a time, without editing and without row
// numbers.
QTableView* novaGrade(QWidget* pai, const char* nome) {
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

// Four decimals for quantities and unit prices, two for money and ICMS bases; null gives an empty
// cell.
QString quatroCasas(const Valor& v) { return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(v.comoReal(), 4)); }
QString duasCasas(const Valor& v) { return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(v.comoReal(), 2)); }

// Entries in blue, exits in red, what does not move the balance in the default black.
class CoresMovimento : public QStyledItemDelegate {
public:
    // coluna_ is the model column of the Parametro field, found by name in BtnConsultarClick; -1
    // leaves every row in the default colour.
    CoresMovimento(int colunaParametro, QObject* pai) : QStyledItemDelegate(pai), coluna_(colunaParametro) {}

protected:
    // The colour comes from the Parametro cell of the same row, read through
    // ModeloGrade::textoCelula. Empty text and exactly 50 keep the default; for example 51 paints
    // the row red and 49 paints it blue.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const auto* modelo = dynamic_cast<const ModeloGrade*>(indice.model());
        if (!modelo || coluna_ < 0) return;
        const std::string texto = modelo->textoCelula(indice.row(), coluna_);
        if (texto.empty()) return;
        const int parametro = std::stoi(texto);
        if (parametro == 50) return;
        opcao->palette.setColor(QPalette::Text, parametro > 50 ? Qt::red : Qt::blue);
    }

private:
    int coluna_;
};

// Enter in a grid goes to the next column of the row, and from the last back to the first.
class EnterProximaColuna : public QObject {
public:
    using QObject::QObject;

protected:
    // Return or Enter moves the current cell one column right, wrapping by modulo: with the 34
    // item columns, column 33 goes to (33 + 1) % 34 = 0. With a model but no current cell, the key
    // is swallowed; other keys and grids without a model pass through.
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        auto* grade = qobject_cast<QTableView*>(alvo);
        if (!grade || evento->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter) || !grade->model()) return false;
        const QModelIndex atual = grade->currentIndex();
        const int colunas = grade->model()->columnCount();
        if (!atual.isValid() || colunas == 0) return true;
        grade->setCurrentIndex(atual.siblingAtColumn((atual.column() + 1) % colunas));
        return true;
    }
};

// The item grid's titles, the sort column's painted blue.
class ModeloItensMovimento : public ModeloGrade {
public:
    ModeloItensMovimento(motor::Consulta& q, std::vector<ColunaGrade> colunas, std::string ordem)
        : ModeloGrade(q, std::move(colunas)), ordem_(std::move(ordem)) {}
    // Horizontal header text is blue for the column whose field matches ordem_ under
    // motor::mesmoNome, and black for the rest. So after a click on "Data", ordem_ is DT_ENTRADA
    // and only that title turns blue; every other role comes from ModeloGrade.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        if (papel == Qt::ForegroundRole && orientacao == Qt::Horizontal && secao >= 0 &&
            secao < static_cast<int>(colunas().size()))
            return motor::mesmoNome(colunas()[static_cast<size_t>(secao)].campo, ordem_) ? QColor(Qt::blue)
                                                                                       : QColor(Qt::black);
        return ModeloGrade::headerData(secao, orientacao, papel);
    }

private:
    std::string ordem_;
};

// The same list builds the item model and maps a clicked header to its field in ordenaPor, so a
// position here is the grid's column number. There are 34 entries, with Parametro at index 31.
std::vector<ColunaGrade> colunasItens() {
    return {{"Filial", QStringLiteral("Filial")},
            {"Num_Nota", QStringLiteral("Nota")},
            {"Tipo_Nota", QStringLiteral("Tipo Nf")},
            {"Cod_Clifor", QStringLiteral("Cliente")},
            {"NOME", QStringLiteral("Nome")},
            {"DT_ENTRADA", QStringLiteral("Data")},
            {"Cod_Reduz", QStringLiteral("Produto")},
            {"DESCR_PROD", QStringLiteral("Descrição")},
            {"TAMANHO", QStringLiteral("Tamanho")},
            {"QUANTIDADE", QStringLiteral("Qtd"), quatroCasas},
            {"PRECO_UNIT", QStringLiteral("Preco Unit"), quatroCasas},
            {"Est_Hist", QStringLiteral("Historico")},
            {"DESCR_HIST", QStringLiteral("Desc. Historico")},
            {"Calc_TOTALITEM", QStringLiteral("Total Item"), quatroCasas},
            {"Num_Item", QStringLiteral("Num Item")},
            {"BT_ICMS", QStringLiteral("BT Icms"), duasCasas},
            {"BI_ICMS", QStringLiteral("BI Icms"), duasCasas},
            {"BO_ICMS", QStringLiteral("BO Icms"), duasCasas},
            {"REFERENCIA", QStringLiteral("Referência")},
            {"RefFornec", QStringLiteral("Ref. Fornecedor")},
            {"MARCA", QStringLiteral("Marca")},
            {"Dt_Emissao", QStringLiteral("Dt Emissão")},
            {"AliquotaIPI", QStringLiteral("% Ipi")},
            {"Nivel1", QStringLiteral("Nivel 1")},
            {"Nivel2", QStringLiteral("Nivel 2")},
            {"Nivel3", QStringLiteral("Nivel 3")},
            {"Nivel4", QStringLiteral("Nivel 4")},
            {"Nivel5", QStringLiteral("Nivel 5")},
            {"Nivel6", QStringLiteral("Nivel 6")},
            {"Nat_Oper", QStringLiteral("Cfop")},
            {"Unid_Pad", QStringLiteral("Un")},
            {"Parametro", QStringLiteral("Parametro")},
            {"Aliq_Icms", QStringLiteral("Aliq_Icms")},
            {"Ncm", QStringLiteral("Ncm")}};
}

}  // namespace

TfoConsultaMovProduto::TfoConsultaMovProduto(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : QDialog(pai),
      edtDataInicial(new QLineEdit(this)),
      edtDataFinal(new QLineEdit(this)),
      edtHistoricos(new QLineEdit(this)),
      edtProduto(new QLineEdit(this)),
      edtCliente(new QLineEdit(this)),
      edtMarca(new QLineEdit(this)),
      edtReferencia(new QLineEdit(this)),
      edtRefFornecedor(new QLineEdit(this)),
      edtCfop(new QLineEdit(this)),
      edtUnidade(new QLineEdit(this)),
      edtDescricao(new QLineEdit(this)),
      edtParametro(new QLineEdit(this)),
      chkLerFinanceiro(new QCheckBox(QStringLiteral("Ler Movimento e Financeiro"), this)),
      BtnHistoricos(new QPushButton(QStringLiteral("..."), this)),
      BtnProduto(new QPushButton(QStringLiteral("..."), this)),
      BtnCliente(new QPushButton(QStringLiteral("..."), this)),
      BtnConsultar(new QPushButton(QStringLiteral("Consultar"), this)),
      BtnListar(new QPushButton(QStringLiteral("Listar"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      BtnAjuda(new QPushButton(QStringLiteral("Ajuda?"), this)),
      lblQuantidade(new QLabel(QStringLiteral("Quantidade : 0"), this)),
      lblValor(new QLabel(QString::fromStdString(TextoValor(0)), this)),
      paginas(new QTabWidget(this)),
      grdItens(novaGrade(this, "grdItensMovimento")),
      barra(new QProgressBar(this)),
      grdNotas(novaGrade(this, "grdNotasMovimento")),
      grdItensNota(novaGrade(this, "grdItensNotaMovimento")),
      grdReceber(novaGrade(this, "grdReceberMovimento")),
      qrItens(sessao.motor, Sessao::kAlias),
      qrNotas(sessao.motor, Sessao::kAlias),
      qrItensNota(sessao.motor, Sessao::kAlias),
      tbTmp303(sessao.motor, sessao.DirTmpDb, kTabelaReceber),
      sessao_(sessao),
      impressao_(impressao) {
    setObjectName(QString::fromLatin1(kNomeForm));
    setWindowTitle(QStringLiteral("Tarsel - Consulta Movimentação de Produto :"));
    // Adds a maximize button to the dialog, which has none by default.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    for (auto* e : {edtDataInicial, edtDataFinal}) e->setInputMask(QStringLiteral("99/99/9999"));
    edtMarca->setMaxLength(20);
    edtReferencia->setMaxLength(20);
    edtRefFornecedor->setMaxLength(16);
    edtUnidade->setMaxLength(3);
    edtDescricao->setMaxLength(45);
    // Listing needs an item grid, so the button starts disabled and BtnConsultarClick enables it.
    BtnListar->setEnabled(false);

    auto* filtros = new QGridLayout;
    int linha = 0;
    // Each call puts a title, a widget and an optional button on one row. The lambda shares linha
    // by reference with the rows added by hand, so all rows stay in order.
    const auto campo = [&](const char* titulo, QWidget* w, QWidget* botao = nullptr) {
        filtros->addWidget(new QLabel(QString::fromUtf8(titulo), this), linha, 0);
        filtros->addWidget(w, linha, 1);
        if (botao) filtros->addWidget(botao, linha, 2);
        ++linha;
    };
    auto* datas = new QHBoxLayout;
    datas->addWidget(new QLabel(QStringLiteral("Dt Emissão Inicial"), this));
    datas->addWidget(edtDataInicial);
    datas->addWidget(new QLabel(QStringLiteral("Dt Emissão Final"), this));
    datas->addWidget(edtDataFinal);
    datas->addStretch();
    filtros->addLayout(datas, linha++, 0, 1, 3);
    campo("Historicos", edtHistoricos, BtnHistoricos);
    campo("Produto", edtProduto, BtnProduto);
    campo("Cliente", edtCliente, BtnCliente);
    campo("Marca", edtMarca);
    campo("Referencia", edtReferencia);
    campo("Referencia Fornecedor", edtRefFornecedor);
    auto* niveis = new QHBoxLayout;
    for (size_t i = 0; i < edtNivel.size(); ++i) {
        edtNivel[i] = new QLineEdit(this);
        edtNivel[i]->setObjectName(QStringLiteral("edtNivel%1").arg(i + 1));
        edtNivel[i]->setInputMask(QString::fromLatin1(kMascarasNiveis[i]));
        edtNivel[i]->setText(QString::fromLatin1(kNiveisVazios[i]));
        niveis->addWidget(edtNivel[i]);
    }
    auto* caixaNiveis = new QWidget(this);
    caixaNiveis->setLayout(niveis);
    campo("Classificacao (Nivel 1 a 6)", caixaNiveis);
    campo("Cfop", edtCfop);
    campo("Un Medida", edtUnidade);
    campo("Contendo na Descrição", edtDescricao);
    campo("Parametro", edtParametro);
    // The check box takes the value column of its own row, below the last filter.
    filtros->addWidget(chkLerFinanceiro, linha++, 1);

    auto* legenda = new QVBoxLayout;
    // The labels repeat the colours CoresMovimento paints, as a legend.
    const std::pair<const char*, const char*> cores[] = {
        {"blue", "Entradas"}, {"red", "Saídas"}, {"black", "Parametro usado não movimenta o saldo de estoque"}};
    for (const auto& [cor, texto] : cores) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(cor)));
        legenda->addWidget(l);
    }
    legenda->addWidget(lblQuantidade);
    legenda->addWidget(lblValor);
    legenda->addStretch();
    auto* botoes = new QVBoxLayout;
    for (auto* b : {BtnConsultar, BtnListar, BtnFechar, BtnAjuda}) botoes->addWidget(b);
    botoes->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addLayout(filtros, 3);
    topo->addLayout(legenda, 1);
    topo->addLayout(botoes);

    auto* paginaItens = new QWidget(this);
    auto* li = new QVBoxLayout(paginaItens);
    li->addWidget(grdItens, 1);
    li->addWidget(barra);
    auto* paginaNotas = new QWidget(this);
    auto* ln = new QVBoxLayout(paginaNotas);
    ln->addWidget(grdNotas, 1);
    ln->addWidget(grdItensNota, 1);
    ln->addWidget(grdReceber, 1);
    paginas->addTab(paginaNotas, QStringLiteral("Consulta Notas"));
    paginas->addTab(paginaItens, QStringLiteral("Consulta Itens"));
    // Invoice model 7 opens on the item tab; any other opens on the invoice tab.
    if (sessao_.ModeloFatNf == 7) paginas->setCurrentWidget(paginaItens);
    else paginas->setCurrentWidget(paginaNotas);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(paginas, 1);
    resize(1100, 760);

    grdItens->horizontalHeader()->setSectionsClickable(true);
    // A header click re-runs the whole query sorted by that column; see ordenaPor.
    connect(grdItens->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ordenaPor(c); });
    grdItens->setContextMenuPolicy(Qt::CustomContextMenu);
    // The only context menu item drops the saved item grid layout; see RestauraPadraoClick.
    connect(grdItens, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral(">> Colunas do Grid - Restaurar Padrão"), this, [this] { RestauraPadraoClick(); });
        menu.exec(grdItens->viewport()->mapToGlobal(p));
    });
    connect(BtnConsultar, &QPushButton::clicked, this, [this] { BtnConsultarClick(); });
    connect(BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnAjuda, &QPushButton::clicked, this, [this] { BtnAjudaClick(); });
    connect(BtnHistoricos, &QPushButton::clicked, this, [this] {
        escolhe(edtHistoricos, " SELECT Est_Hist as Codigo, DESCR_HIST as Descricao FROM \"HISTEST.DB\" HISTEST ", "");
    });
    connect(BtnProduto, &QPushButton::clicked, this, [this] {
        escolhe(edtProduto, " SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma ",
                "where SITUACAO = '1'");
    });
    // The client picker is restricted to the current branch by appending its number as text to the
    // where clause.
    connect(BtnCliente, &QPushButton::clicked, this, [this] {
        escolhe(edtCliente, " SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor ",
                " Where filial=" + sessao_.FilialAtualTexto);
    });
    FiltroEnterProximo::instala(this);
    auto* enterNasGrades = new EnterProximaColuna(this);
    // One filter object, owned by the dialog, serves all four grids.
    for (auto* g : {grdItens, grdNotas, grdItensNota, grdReceber}) g->installEventFilter(enterNasGrades);
    RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni);
    // Only the seven boxes listed in restauraCampos and the check box come back; the CFOP, unit,
    // description, parameter and level boxes start fresh.
    restauraCampos();
}

TfoConsultaMovProduto::~TfoConsultaMovProduto() {
    for (auto* g : {grdItens, grdNotas, grdItensNota, grdReceber}) g->setModel(nullptr);
}

// Sets the product and clears the client, but runs no query; the other restored filters still
// apply.
void TfoConsultaMovProduto::abreNoProduto(int64_t codigo) {
    edtProduto->setText(QString::number(codigo));
    edtCliente->clear();
}

// A missing key gives empty text, so a date box then shows only its mask; "LerFinanceiro" checks
// the box only when it reads "S".
void TfoConsultaMovProduto::restauraCampos() {
    const std::string ini = ArquivoCamposForm(kNomeForm, sessao_.DirIni);
    const std::pair<const char*, QLineEdit*> campos[] = {
        {"DataInicial", edtDataInicial}, {"DataFinal", edtDataFinal}, {"Historicos", edtHistoricos},
        {"Marca", edtMarca}, {"Produto", edtProduto}, {"Referencia", edtReferencia},
        {"RefFornecedor", edtRefFornecedor}};
    for (const auto& [chave, edit] : campos) edit->setText(QString::fromStdString(LeIni(ini, "Campos", chave)));
    chkLerFinanceiro->setChecked(LeIni(ini, "Campos", "LerFinanceiro") == "S");
}

// The same keys restauraCampos reads; dates are stored as typed, slashes included, and a failed
// write is swallowed.
void TfoConsultaMovProduto::gravaCampos() {
    try {
        GravaIni(ArquivoCamposForm(kNomeForm, sessao_.DirIni), "Campos",
                 {{"DataInicial", edtDataInicial->text().toStdString()},
                  {"DataFinal", edtDataFinal->text().toStdString()},
                  {"Historicos", edtHistoricos->text().toStdString()},
                  {"Marca", edtMarca->text().toStdString()},
                  {"Produto", edtProduto->text().toStdString()},
                  {"Referencia", edtReferencia->text().toStdString()},
                  {"RefFornecedor", edtRefFornecedor->text().toStdString()},
                  {"LerFinanceiro", chkLerFinanceiro->isChecked() ? "S" : "N"}});
    } catch (const std::exception&) {
        // What cannot be kept starts empty next time.
    }
}

// Copies every box's text into the filter set. A date box with no digit, such as one showing only
// "  /  /    ", becomes an empty date.
FiltrosMovimento TfoConsultaMovProduto::filtros() const {
    const auto texto = [](const QLineEdit* e) { return e->text().toStdString(); };
    FiltrosMovimento f;
    // A date box left empty shows only its slashes.
    const auto data = [&](const QLineEdit* e) {
        const std::string t = texto(e);
        return t.find_first_of("0123456789") == std::string::npos ? std::string() : t;
    };
    f.dataInicial = data(edtDataInicial);
    f.dataFinal = data(edtDataFinal);
    f.historicos = texto(edtHistoricos);
    f.produtos = texto(edtProduto);
    f.clientes = texto(edtCliente);
    f.parametros = texto(edtParametro);
    f.marca = texto(edtMarca);
    f.referencia = texto(edtReferencia);
    f.refFornecedor = texto(edtRefFornecedor);
    f.cfop = texto(edtCfop);
    f.unidade = texto(edtUnidade);
    f.descricao = texto(edtDescricao);
    for (size_t i = 0; i < edtNivel.size(); ++i) f.niveis[i] = texto(edtNivel[i]);
    return f;
}

// Opens the multiple picker with a limit of 999 and "," as separator; its return value is ignored,
// and the box keeps whatever the picker leaves in it.
void TfoConsultaMovProduto::escolhe(QLineEdit* edit, const std::string& sql, const std::string& where) {
    AbreSelecaoMultipla(sessao_, Sessao::kAlias, sql, where, 999, edit, ",", "Codigo", "Descricao", "Codigo");
}

void TfoConsultaMovProduto::BtnConsultarClick() {
    const FiltrosMovimento f = filtros();
    // When RecusaFiltros returns a message, it is shown as a warning, and the previous results
    // stay on screen.
    if (const auto recusa = RecusaFiltros(f)) {
        sessao_.interacao.avisa(*recusa);
        return;
    }
    try {
        // campoOrdem_ starts empty and changes only through a header click in ordenaPor.
        const SqlMovimento sql = MontaSqlMovimento(f, sessao_.FilialAtual, campoOrdem_);
        // The item model is freed before qrItens is closed and given new SQL, since that model
        // reads the query directly.
        grdItens->setModel(nullptr);
        modeloItens_.reset();
        qrItens.fecha();
        qrItens.defineSql(sql.itens);
        // The same SqlMovimento binds its values into qrItens here and into qrNotas below.
        sql.liga(qrItens);
        qrItens.abre();
        // The totals are summed from qrItens after it opens; the bar only shows full afterwards.
        const TotaisMovimento totais = SomaMovimento(qrItens);
        barra->setRange(0, 1);
        barra->setValue(1);
        lblQuantidade->setText(QString::fromStdString(TextoQuantidade(totais.quantidade)));
        lblValor->setText(QString::fromStdString(TextoValor(totais.valor)));
        auto colunas = colunasItens();
        int colunaParametro = -1;
        // The Parametro column is found by name, 31 in the current list; without it the index
        // stays -1 and the delegate paints nothing.
        for (size_t i = 0; i < colunas.size(); ++i)
            if (colunas[i].campo == "Parametro") colunaParametro = static_cast<int>(i);
        modeloItens_ = std::make_unique<ModeloItensMovimento>(qrItens, std::move(colunas), campoOrdem_);
        grdItens->setModel(modeloItens_.get());
        // The colour delegate is installed on the first query only; later queries reuse it with
        // the index found then.
        if (!grdItens->itemDelegate() || !dynamic_cast<CoresMovimento*>(grdItens->itemDelegate()))
            grdItens->setItemDelegate(new CoresMovimento(colunaParametro, grdItens));
        // Once a query succeeds, listing stays enabled for the rest of the dialog.
        BtnListar->setEnabled(true);

        // The invoice grids are cleared on every query, so with the box unchecked they stay empty.
        grdNotas->setModel(nullptr);
        grdItensNota->setModel(nullptr);
        grdReceber->setModel(nullptr);
        modeloNotas_.reset();
        modeloItensNota_.reset();
        modeloReceber_.reset();
        if (chkLerFinanceiro->isChecked()) {
            qrNotas.fecha();
            qrNotas.defineSql(sql.notas);
            sql.liga(qrNotas);
            qrNotas.abre();
            // LeNotasEFinanceiro fills tbTmp303 with receivables and returns the invoice table;
            // qrNotas is closed once tbNotas has been filled.
            tbNotas = LeNotasEFinanceiro(sessao_, qrNotas, tbTmp303);
            qrNotas.fecha();
            OrigemGrade origem;
            origem.nomeBanco = motor::Motor::kBancoMemoria;
            origem.nomeTabela = tbNotas->nomeTabela();
            modeloNotas_ = std::make_unique<ModeloGrade>(
                sessao_.motor, std::move(origem),
                std::vector<ColunaGrade>{{"Num_Nota", QStringLiteral("Num_Nota")},
                                         {"Tipo_Nota", QStringLiteral("Tipo Nota")},
                                         {"Cod_Clifor", QStringLiteral("Cod_Clifor")},
                                         {"NOME", QStringLiteral("Nome Cliente")},
                                         {"DT_ENTRADA", QStringLiteral("DT_ENTRADA")},
                                         {"Nat_Oper", QStringLiteral("Cfop")},
                                         {"Est_Hist", QStringLiteral("Hist")},
                                         {"DESCR_HIST", QStringLiteral("Desc Hist")},
                                         {"Sistema", QStringLiteral("Sistema")},
                                         {"DT_EMISSAO", QStringLiteral("Data Emissão")},
                                         {"Vct_Codigo", QStringLiteral("Vencto")},
                                         {"Desc_Vencimento", QStringLiteral("Desc. Vencimento")},
                                         {"VLR_NOTA", QStringLiteral("Valor Total"), duasCasas},
                                         {"Cod_Vend1", QStringLiteral("Vendedor")},
                                         {"NOME_VENDE", QStringLiteral("Nome Vendedor")}});
            grdNotas->setModel(modeloNotas_.get());
            // Each change of the current invoice row moves tbNotas to that row through the model's
            // bookmark, then reloads the two lower grids.
            connect(grdNotas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex& atual) {
                        if (tbNotas && atual.row() >= 0) {
                            tbNotas->irParaMarcador(modeloNotas_->marcadorDaLinha(atual.row()));
                            mostraNota();
                        }
                    });
            // Fills the lower grids at once from the invoice tbNotas stands on, before any row is
            // clicked.
            mostraNota();
        }
        // Saved column layouts are loaded only once per dialog, on the first query that gets this
        // far, and only for grids that have a model at that moment.
        if (primeiraConsulta_) {
            for (auto* g : {grdItens, grdNotas, grdItensNota, grdReceber})
                if (g->model()) CarregaColunasGrade(*g, sessao_.DirIni);
            primeiraConsulta_ = false;
        }
        // The item grid layout is saved after every query; the three invoice grids only when
        // tbNotas has rows.
        salvaColunas(tbNotas && !tbNotas->vazio());
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

// Both lower grids are cleared first, so they stay empty when tbNotas is missing or has no rows.
// The key values come from tbNotas's current row.
void TfoConsultaMovProduto::mostraNota() {
    grdItensNota->setModel(nullptr);
    grdReceber->setModel(nullptr);
    modeloItensNota_.reset();
    modeloReceber_.reset();
    if (!tbNotas || tbNotas->vazio()) return;
    const Valor filial = tbNotas->valor("Filial"), nota = tbNotas->valor("Num_Nota"),
                clifor = tbNotas->valor("Cod_Clifor"), entrada = tbNotas->valor("DT_ENTRADA"),
                sistema = tbNotas->valor("Sistema");
    qrItensNota.fecha();
    // Selects the items of that one invoice by branch, number, client and entry date, with
    // quantity times unit price computed in the SQL as CALC_ValorTotalItem.
    qrItensNota.defineSql(
        "SELECT Num_Item, Cod_Reduz, DESCR_PROD, QUANTIDADE, PRECO_UNIT, BT_ICMS, BI_ICMS, BO_ICMS, VLR_ICMS, VLR_IPI,"
        " SIT_TRIBUT, ALIQ_ICMS, Unid_Pad, QUANTIDADE * PRECO_UNIT AS CALC_ValorTotalItem FROM Notai"
        " WHERE Filial = :Filial AND Num_Nota = :Nota AND Cod_Clifor = :Clifor AND DT_ENTRADA = :Entrada"
        " ORDER BY Tipo_Nota, Num_Item");
    qrItensNota.defineParametro("Filial", filial);
    qrItensNota.defineParametro("Nota", nota);
    qrItensNota.defineParametro("Clifor", clifor);
    qrItensNota.defineParametro("Entrada", entrada);
    qrItensNota.abre();
    // The item total is passed through Arredonda(2, ...) before being formatted with two decimals;
    // a null total gives an empty cell.
    const auto totalItem = [](const Valor& v) {
        return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(Arredonda(2, v.comoReal()), 2));
    };
    modeloItensNota_ = std::make_unique<ModeloGrade>(
        qrItensNota, std::vector<ColunaGrade>{{"Num_Item", QStringLiteral("Item")},
                                              {"Cod_Reduz", QStringLiteral("Código")},
                                              {"DESCR_PROD", QStringLiteral("Descrição")},
                                              {"QUANTIDADE", QStringLiteral("Quant."), quatroCasas},
                                              {"PRECO_UNIT", QStringLiteral("Preço Unit"), quatroCasas},
                                              {"BT_ICMS", QStringLiteral("BT_ICMS"), duasCasas},
                                              {"BI_ICMS", QStringLiteral("BI_ICMS"), duasCasas},
                                              {"BO_ICMS", QStringLiteral("BO_ICMS"), duasCasas},
                                              {"VLR_ICMS", QStringLiteral("Vlr Icms"), duasCasas},
                                              {"VLR_IPI", QStringLiteral("Vlr Ipi"), duasCasas},
                                              {"SIT_TRIBUT", QStringLiteral("Sit Tribut")},
                                              {"ALIQ_ICMS", QStringLiteral("Aliq Icms")},
                                              {"Unid_Pad", QStringLiteral("Unid Pad")},
                                              {"CALC_ValorTotalItem", QStringLiteral("Valor Total Item"), totalItem}});
    grdItensNota->setModel(modeloItensNota_.get());

    // The receivables come from tbTmp303 through index tbTmp303Index2. The range holds the branch,
    // system and client at both ends, and a filter keeps the invoice number; invoice 1234, for
    // example, gives "Nota = 1234".
    OrigemGrade origem;
    origem.nomeBanco = sessao_.DirTmpDb;
    origem.nomeTabela = kTabelaReceber;
    origem.nomeIndice = "tbTmp303Index2";
    origem.faixa = std::make_pair(std::vector<Valor>{filial, sistema, clifor}, std::vector<Valor>{filial, sistema, clifor});
    origem.filtro = "Nota = " + std::to_string(nota.comoInteiro());
    modeloReceber_ = std::make_unique<ModeloGrade>(
        sessao_.motor, std::move(origem),
        std::vector<ColunaGrade>{{"Duplicata", QStringLiteral("Duplicata")},
                                 {"Data_Ent", QStringLiteral("Data_Ent")},
                                 {"Nota", QStringLiteral("Nota")},
                                 {"Valor", QStringLiteral("Valor"), duasCasas},
                                 {"DataVen", QStringLiteral("DataVen")},
                                 {"Saldo", QStringLiteral("Saldo"), duasCasas},
                                 {"DataPagamento", QStringLiteral("DataPagamento")},
                                 {"ValorPago", QStringLiteral("ValorPago"), duasCasas}});
    grdReceber->setModel(modeloReceber_.get());
}

// A column outside the 34 items, such as -1, is ignored. Otherwise its field becomes the sort and
// the query runs again with every current filter; clicking column 5, for example, sorts by
// DT_ENTRADA.
void TfoConsultaMovProduto::ordenaPor(int coluna) {
    const auto colunas = colunasItens();
    if (coluna < 0 || coluna >= static_cast<int>(colunas.size())) return;
    campoOrdem_ = colunas[static_cast<size_t>(coluna)].campo;
    BtnConsultarClick();
}

// Needs a print target and an item model. The button is disabled until ImprimeRelatorioGrade
// returns, so a second click cannot start another listing meanwhile.
void TfoConsultaMovProduto::BtnListarClick() {
    if (!impressao_ || !grdItens->model()) return;
    BtnListar->setEnabled(false);
    ImprimeRelatorioGrade(*impressao_, "Relatório de notas fiscais", *grdItens, "ConsultaMovProduto");
    BtnListar->setEnabled(true);
}

// Looks up the help page for this form under "Faturamento"; nothing opens when the page is empty
// or abreEndereco is not set.
void TfoConsultaMovProduto::BtnAjudaClick() {
    const std::string pagina = PaginaAjuda(sessao_, "Faturamento", kNomeForm);
    if (!pagina.empty() && abreEndereco) abreEndereco(pagina);
}

// Deletes the item grid's saved layout and clears salvarColunas_, which every later
// SalvaColunasGrade call in this dialog receives.
void TfoConsultaMovProduto::RestauraPadraoClick() {
    ApagaColunasGrade(*grdItens, sessao_.DirIni);
    salvarColunas_ = false;
    sessao_.interacao.informa("Para concluir esta alteração, a tela deverá ser fechada!!!");
}

// The item grid is saved whenever it has a model; the invoice, invoice item and receivable grids
// only when todas is true and they have a model.
void TfoConsultaMovProduto::salvaColunas(bool todas) {
    if (grdItens->model()) SalvaColunasGrade(salvarColunas_, *grdItens, sessao_.DirIni);
    if (!todas) return;
    for (auto* g : {grdNotas, grdItensNota, grdReceber})
        if (g->model()) SalvaColunasGrade(salvarColunas_, *g, sessao_.DirIni);
}

// The layouts and filters are saved first, while the grids still have models. The views then let
// go of the models, the models are freed, and only then are the queries and tables they read
// closed.
void TfoConsultaMovProduto::done(int resultado) {
    salvaColunas(tbNotas && !tbNotas->vazio());
    gravaCampos();
    for (auto* g : {grdItens, grdNotas, grdItensNota, grdReceber}) g->setModel(nullptr);
    modeloItens_.reset();
    modeloNotas_.reset();
    modeloItensNota_.reset();
    modeloReceber_.reset();
    qrItens.fecha();
    qrNotas.fecha();
    qrItensNota.fecha();
    tbTmp303.fecha();
    tbNotas.reset();
    QDialog::done(resultado);
}
