// The "Lista" page of the product register: the search orders and text, the code search, the
// filters and the statistics panel.

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "products/qt_fo_cad_produto.h"
#include "session/acesso.h"
#include "session/qt_fo_selecao_multipla.h"

namespace {

// Filter panel heights in pixels. The open value is doubled when applied, so the open panel is
// capped at 200.
constexpr int kFiltrosFechados = 20;
constexpr int kFiltrosAbertos = 100;

}  // namespace

void TFoCadProduto::montaLista() {
    cbOrdem = new QComboBox(this);
    // The combo's item index is cast straight to OrdemProduto by ordem(). The texts must therefore
    // follow the enum's order.
    for (const char* texto : kTextosOrdemProduto) cbOrdem->addItem(QString::fromUtf8(texto));
    edPesquisa = new QLineEdit(this);
    montaDuasPaginas({{QStringLiteral("Ordem de Pesquisa"), cbOrdem}, {QStringLiteral("Nome"), edPesquisa}}, {},
                     QStringLiteral("Principal"));
    // The label paired with edPesquisa is kept so that cbOrdemChange can retitle it with the
    // chosen order.
    for (auto* l : PaginaLista->findChildren<QLabel*>())
        if (l->buddy() == edPesquisa) lbPesquisa = l;

    btnPesquisa = novoBotao(QStringLiteral("Pesquisa"));
    btnPesquisaObs = novoBotao(QStringLiteral("Pesquisa por Observações"));
    btnPesquisaAvancada = novoBotao(QStringLiteral("Pesquisa Avançada"));
    // This assumes the list page's layout is a box layout whose first item is the search bar's own
    // box layout. The three search buttons are appended to that bar.
    auto* corpo = static_cast<QBoxLayout*>(PaginaLista->layout());
    auto* barraPesquisa = static_cast<QBoxLayout*>(corpo->itemAt(0)->layout());
    for (QPushButton* b : {btnPesquisa, btnPesquisaObs, btnPesquisaAvancada}) barraPesquisa->addWidget(b);

    // "... Filtros Adicionais": a header that opens and closes the filter panel.
    btnFiltrosAdicionais = novoBotao(QStringLiteral("... Filtros Adicionais"));
    btnFiltrosAdicionais->setFlat(true);
    pnFiltros = new QWidget(PaginaLista);
    cbSituacaoFiltro = new QComboBox(pnFiltros);
    cbSituacaoFiltro->addItems({QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    edFiltroReferencia = new QLineEdit(pnFiltros);
    edFiltroRefFornec = new QLineEdit(pnFiltros);
    edFiltroNome2 = new QLineEdit(pnFiltros);
    edFiltroNome3 = new QLineEdit(pnFiltros);
    edFiltroNcm = new QLineEdit(pnFiltros);
    edFiltroUnidade = new QLineEdit(pnFiltros);
    edFiltroMarca = new QLineEdit(pnFiltros);
    edFiltroOrigem = new QLineEdit(pnFiltros);
    cbFiltroNcm = new QComboBox(pnFiltros);
    cbFiltroCest = new QComboBox(pnFiltros);
    for (QComboBox* c : {cbFiltroNcm, cbFiltroCest})
        c->addItems({QString(), QStringLiteral("Não Preenchida"), QStringLiteral("Preenchida")});
    btnFiltrar = novoBotao(QStringLiteral("Filtrar"));
    btnSemFiltro = novoBotao(QStringLiteral("Sem Filtro"));
    auto* grade = new QGridLayout(pnFiltros);
    const std::pair<QString, QWidget*> filtros[] = {
        {QStringLiteral("Situação do Produto"), cbSituacaoFiltro}, {QStringLiteral("Referência"), edFiltroReferencia},
        {QStringLiteral("Ref. Fornecedor"), edFiltroRefFornec},    {QStringLiteral("Nome 2"), edFiltroNome2},
        {QStringLiteral("Nome 3"), edFiltroNome3},                 {QStringLiteral("NCM"), edFiltroNcm},
        {QStringLiteral("Unidade"), edFiltroUnidade},              {QStringLiteral("Marca"), edFiltroMarca},
        {QStringLiteral("Origem"), edFiltroOrigem},                {QStringLiteral("NCM Preenchida"), cbFiltroNcm},
        {QStringLiteral("CEST Preenchido"), cbFiltroCest}};
    // The filters are laid out four per row, each label in an even column and its control in the
    // next one. Example: i = 5 (NCM) goes to row 5/4 = 1, label column (5%4)*2 = 2, control column
    // 3. The eleventh filter (i = 10) ends at row 2, columns 4 and 5, which leaves columns 6 and 7
    // of row 2 for the two buttons.
    int i = 0;
    for (const auto& [texto, controle] : filtros) {
        auto* r = new QLabel(texto, pnFiltros);
        r->setBuddy(controle);
        grade->addWidget(r, i / 4, (i % 4) * 2);
        grade->addWidget(controle, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    grade->addWidget(btnFiltrar, 2, 6);
    grade->addWidget(btnSemFiltro, 2, 7);
    // The filter panel starts hidden. It and its header are inserted at positions 1 and 2, right
    // below the search bar at position 0.
    pnFiltros->setVisible(false);
    corpo->insertWidget(1, btnFiltrosAdicionais);
    corpo->insertWidget(2, pnFiltros);

    // "... Informações adicionais do item (Estatístico)", below the grid.
    btnInfoAdicional = novoBotao(QStringLiteral("... Informações adicionais do item (Estatístico)"));
    btnInfoAdicional->setFlat(true);
    // The statistics grid starts hidden. Its header button and the grid go to the bottom of the
    // page, below the list.
    grdEstatistico = new QTableView(PaginaLista);
    grdEstatistico->setObjectName(QStringLiteral("grdEstatistico"));
    grdEstatistico->setVisible(false);
    corpo->addWidget(btnInfoAdicional);
    corpo->addWidget(grdEstatistico);

    // Each action is parented to the list grid and added to it. It therefore appears in the grid's
    // context menu, in creation order.
    auto acao = [this](const char* texto) {
        auto* a = new QAction(QString::fromUtf8(texto), Grade);
        Grade->addAction(a);
        return a;
    };
    ClonarProduto1 = acao("Clonar Produto");
    ConsultaEntradasCustos1 = acao("Consulta Entradas e Custos");
    ConsultaFichaEstoque1 = acao("Consulta Ficha de Estoque");
    ConsultaMovimentacao1 = acao("Consulta Movimentação do Produto");
    ConsultaSaldoProduto1 = acao("Consulta Saldo Produto");
    ConsultaLogDescricao1 = acao("Consulta Log de Alteração de Descrição do Produto");
    AliquotasImportacao1 = acao("Cadastro de Alíquotas de Importação Por Origem");
    ExportarDados1 = acao("Exportar Dados");
    RestaurarColunas1 = acao(">> Colunas do Grid - Restaurar Padrão");
    Grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The import rates by origin open once their register exists.
    AliquotasImportacao1->setEnabled(false);

    connect(cbOrdem, &QComboBox::currentIndexChanged, this, [this] { cbOrdemChange(); });
    // textEdited fires only on user typing. The clear in cbOrdemChange and the programmatic text
    // set by the code search do not start a search.
    connect(edPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) { edPesquisaChange(t); });
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    connect(btnPesquisaObs, &QPushButton::clicked, this, [this] { btnPesquisaObsClick(); });
    connect(btnPesquisaAvancada, &QPushButton::clicked, this, [this] { btnPesquisaAvancadaClick(); });
    connect(btnFiltrosAdicionais, &QPushButton::clicked, this, [this] {
        pnFiltros->setVisible(!pnFiltros->isVisible());
        // The panel is toggled, and its height cap follows the new visibility.
        pnFiltros->setMaximumHeight(pnFiltros->isVisible() ? kFiltrosAbertos * 2 : kFiltrosFechados);
    });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    connect(btnSemFiltro, &QPushButton::clicked, this, [this] { btnSemFiltroClick(); });
}

// A current index of -1, meaning no item is selected, is clamped to 0.
OrdemProduto TFoCadProduto::ordem() const { return static_cast<OrdemProduto>(std::max(0, cbOrdem->currentIndex())); }

// Orders that have an index replace ordemLista_, which sorts the list. Other orders leave the last
// indexed order in place and only change the search field given by ordem(). The search text is
// cleared. If the query is open, the list is rerun, keeping the current row's code.
void TFoCadProduto::cbOrdemChange() {
    lbPesquisa->setText(cbOrdem->currentText());
    if (OrdemTemIndice(ordem())) ordemLista_ = ordem();
    edPesquisa->clear();
    if (qrProduto.ativo()) protegido([this] { rodaListaEm(codigoDaLinha()); });
    edPesquisa->setFocus();
}

void TFoCadProduto::edPesquisaChange(const QString& texto) {
    // Deleting all the text leaves the list where it is.
    if (texto.isEmpty()) return;
    protegido([&] {
        // The list is sorted by ordemLista_ under filtro_, and the text is looked up by ordem().
        // The grid moves only when the lookup succeeds.
        if (PesquisaListaProdutos(sessao_.motor, qrProduto, sessao_.FilialAtual, ordemLista_, filtro_, ordem(),
                                  texto.toStdString()))
            posicionaGradeNoCursor();
    });
}

void TFoCadProduto::btnPesquisaClick() {
    // Switching to Codigo emits currentIndexChanged, so cbOrdemChange runs first and clears the
    // search text.
    if (ordem() != OrdemProduto::Codigo) cbOrdem->setCurrentIndex(static_cast<int>(OrdemProduto::Codigo));
    protegido([this] {
        // A multiple-selection dialog lists the active products (SITUACAO '1') of the current
        // branch and writes the chosen code into edPesquisa. If the dialog returns false, nothing
        // is searched.
        if (!AbreSelecaoMultipla(sessao_, Sessao::kAlias,
                                 " SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma ",
                                 "where SITUACAO = '1' and FILIAL = " + sessao_.FilialAtualTexto, 1, edPesquisa, "",
                                 "Codigo", "Nome1", "Cod_Reduz"))
            return;
        // The search is called directly, because setting the text from code does not emit
        // textEdited.
        edPesquisaChange(edPesquisa->text());
    });
}

void TFoCadProduto::btnFiltrarClick() {
    // The access check runs only when a rule point is configured.
    if (regras.pontoFiltrar && !VerificaAcesso(sessao_, regras.pontoFiltrar)) return;
    auto texto = [](const QLineEdit* e) { return e->text().toStdString(); };
    FiltroProdutos f;
    // Combo indices map directly to the enums, with -1 clamped to 0. The empty first entry of the
    // NCM and CEST combos is therefore the enum's value 0.
    f.situacao = static_cast<SituacaoFiltro>(std::max(0, cbSituacaoFiltro->currentIndex()));
    f.referencia = texto(edFiltroReferencia);
    f.refFornec = texto(edFiltroRefFornec);
    f.nome2 = texto(edFiltroNome2);
    f.nome3 = texto(edFiltroNome3);
    f.ncm = texto(edFiltroNcm);
    f.unidade = texto(edFiltroUnidade);
    f.marca = texto(edFiltroMarca);
    f.origem = texto(edFiltroOrigem);
    f.ncmPreenchido = static_cast<Preenchimento>(std::max(0, cbFiltroNcm->currentIndex()));
    f.cestPreenchido = static_cast<Preenchimento>(std::max(0, cbFiltroCest->currentIndex()));
    // The new filter replaces the old one as a whole. The list is rerun, keeping the current row's
    // product code.
    filtro_ = f;
    protegido([this] { rodaListaEm(codigoDaLinha()); });
}

void TFoCadProduto::btnSemFiltroClick() {
    for (QLineEdit* e : {edFiltroReferencia, edFiltroRefFornec, edFiltroNome2, edFiltroNome3, edFiltroNcm,
                         edFiltroUnidade, edFiltroMarca, edFiltroOrigem})
        e->clear();
    // The eight text filters are emptied, and filtro_ is reset to semFiltro before the list is
    // rerun.
    filtro_ = FiltroProdutos::semFiltro();
    protegido([this] { rodaListaEm(codigoDaLinha()); });
}
