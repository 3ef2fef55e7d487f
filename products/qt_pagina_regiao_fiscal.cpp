/*
 * Builds the fiscal-region page of one product on the ALIQBASE.DB table, keyed by branch, product
 * code and region. A read-only grid lists the product's region rows, and three read-only fields
 * show the CARIMBO texts of the current row. A hidden panel holds controls bound to the tbAliqBase
 * cursor. abreProduto limits the cursor to the product and rebuilds the grid. The include and
 * alter buttons put the cursor into edit, then open the panel; OK flushes the bindings, records
 * the audit and saves, and Cancelar discards. Handler table work runs through protegido on the
 * session's interaction.
 */
#include "products/qt_pagina_regiao_fiscal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "products/qt_fo_cons_regiao_fiscal.h"
#include "session/acesso.h"
#include "session/registro.h"
#include "ui/acao_protegida.h"
#include "ui/qt_ligacao_campo.h"
#include "ui/qt_modelo_grade.h"

namespace {

// Two parallel vectors: the entry at one index of itens is the text shown in a combo, and the
// entry at the same index of valores is what is stored in the field.
struct Lista {
    std::vector<std::string> itens;
    std::vector<std::string> valores;  // the digits before " - " or " " of each item
};

Lista lista(std::initializer_list<const char*> itens) {
    Lista l;
    for (const char* i : itens) {
        const std::string item = i;
        l.itens.push_back(item);
        // find_first_of(" ") finds the first space, and substr keeps what precedes it, or the
        // whole item when there is no space. For example, "0 - Margem Valor Agregado (%)" gives
        // "0", "00 Trib Integral" gives "00", "I - Isenta" gives "I" and "101 - Tributada..."
        // gives "101".
        l.valores.push_back(item.substr(0, item.find_first_of(" ")));
    }
    return l;
}

// The function-local static is built on the first call and lives until program end, so the
// pointers to these lists taken in the constructor stay valid for every binding.
const Lista& modosBase() {
    static const Lista l = lista({"0 - Margem Valor Agregado (%)", "1 - Pauta (Valor)",
                                  "2 - Preço Tabelado Max. (Valor)", "3 - Valor da Operação"});
    return l;
}
const Lista& modosBaseSt() {
    static const Lista l = lista({"0 - Preço Tabelado ou Máximo Sugerido", "1 - Lista Negativa (Valor)",
                                  "2 - Lista Positiva (Valor)", "3 - Lista Neutra (Valor)",
                                  "4 - Margem Valor Agregado (%)", "5 - Pauta (Valor)"});
    return l;
}
// One list serves two combos, CstICMS and CstIcmsNFCe, so both offer the same codes.
const Lista& cstsIcms() {
    static const Lista l = lista({"00 Trib Integral", "10 Trib c/ cob. ICMS p/ ST",
                                  "20 Com redução de base de cálculo", "30 Isenta ou não tributada e c/ cob. ICMS ST",
                                  "40 Isenta", "41 Não tributada", "50 Suspensão", "51 Diferimento",
                                  "60 ICMS cob. anteriormente p/ ST", "70 C/ red. base de cálc. e cob. ICMS ST",
                                  "90 Outras"});
    return l;
}
const Lista& isentaOutras() {
    static const Lista l = lista({"I - Isenta", "O - Outras"});
    return l;
}
const Lista& csosns() {
    static const Lista l = lista({
        "101 - Tributada pelo Simples Nacional com permissão de crédito",
        "102 - Tributada pelo Simples Nacional sem permissão de crédito",
        "103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta",
        "201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
        "tributária",
        "202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
        "tributária",
        "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por "
        "substituição tributária",
        "300 - Imune",
        "400 - Não tributada pelo Simples Nacional",
        "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação",
        "900 - Outros",
    });
    return l;
}

QPushButton* botao(const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    // With autoDefault off, a focused button does not become the default button that Enter would
    // press when the page sits inside a dialog.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

template <typename F>
bool PaginaRegiaoFiscal::protegido(F&& acao) {
    // Hands the action to ExecutaProtegido with the session's interaction and returns its result;
    // most callers here ignore that result and simply stop.
    return ExecutaProtegido(sessao_.interacao, std::forward<F>(acao));
}

PaginaRegiaoFiscal::PaginaRegiaoFiscal(Sessao& sessao, QWidget* pai)
    : QWidget(pai), sessao_(sessao), tbAliqBase(sessao.motor, Sessao::kAlias, "ALIQBASE.DB") {
    setObjectName(QStringLiteral("TabRegiaoFiscal"));
    grdRegiao = new QTableView(this);
    grdRegiao->setObjectName(QStringLiteral("grdRegiao"));
    // The grid never edits and selects one whole row, so regions change only through the panel and
    // the current row names a single region.
    grdRegiao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRegiao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRegiao->setSelectionMode(QAbstractItemView::SingleSelection);
    // The reference to the pointer makes the assignment fill the array element itself.
    for (auto*& e : edCarimbo) {
        e = new QLineEdit(this);
        e->setReadOnly(true);
    }
    btnIncRegiao = botao(QStringLiteral("Incluir Região Fiscal"), this);
    btnAltRegiao = botao(QStringLiteral("Alterar Região Fiscal"), this);
    btnExcRegiao = botao(QStringLiteral("Excluir Região Fiscal"), this);

    pnRegiao = new QWidget(this);
    pnRegiao->setObjectName(QStringLiteral("pnRegiao"));
    edAliquota = new QLineEdit(pnRegiao);
    edBaseIcms = new QLineEdit(pnRegiao);
    edAliqCupom = new QLineEdit(pnRegiao);
    edCodCarimbo = new QLineEdit(pnRegiao);
    edMva = new QLineEdit(pnRegiao);
    cbModBc = new QComboBox(pnRegiao);
    cbModBcST = new QComboBox(pnRegiao);
    cbCstIcms = new QComboBox(pnRegiao);
    cbBaseIsentaOutras = new QComboBox(pnRegiao);
    ckDiferimentoParcial = new QCheckBox(QStringLiteral("Diferimento Parcial"), pnRegiao);
    cbCstIcmsNfce = new QComboBox(pnRegiao);
    ckAliqPobrezaIncST = new QCheckBox(QStringLiteral("Somar Aliq Pobreza na ST"), pnRegiao);
    edAliqPobreza = new QLineEdit(pnRegiao);
    cbCsosn = new QComboBox(pnRegiao);
    btnOk = botao(QStringLiteral("OK"), pnRegiao);
    btnCancelar = botao(QStringLiteral("Cancelar"), pnRegiao);
    btnLimpaCarimbo = botao(QStringLiteral(" X "), pnRegiao);
    btnLimpaCst = botao(QStringLiteral(" X "), pnRegiao);
    btnLimpaCstNfce = botao(QStringLiteral(" X "), pnRegiao);
    btnLimpaCsosn = botao(QStringLiteral(" X "), pnRegiao);

    // Puts a field and its clear button on one zero-margin row, where the field takes the stretch
    // and the button keeps its size.
    auto comX = [this](QWidget* campo, QPushButton* x) {
        auto* linha = new QWidget(pnRegiao);
        auto* l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(campo, 1);
        l->addWidget(x);
        return linha;
    };
    auto* campos = new QFormLayout(pnRegiao);
    campos->addRow(QStringLiteral("% Aliquota"), edAliquota);
    campos->addRow(QStringLiteral("% Base Icms"), edBaseIcms);
    campos->addRow(QStringLiteral("% Aliq. Cupom"), edAliqCupom);
    campos->addRow(QStringLiteral("Carimbo"), comX(edCodCarimbo, btnLimpaCarimbo));
    campos->addRow(QStringLiteral("% MVA"), edMva);
    campos->addRow(QStringLiteral("Mod. Base Icms"), cbModBc);
    campos->addRow(QStringLiteral("Mod. Base Icms ST"), cbModBcST);
    campos->addRow(QStringLiteral("Cst Icms"), comX(cbCstIcms, btnLimpaCst));
    campos->addRow(QStringLiteral("Base Isenta / Outras"), cbBaseIsentaOutras);
    campos->addRow(QString(), ckDiferimentoParcial);
    campos->addRow(QStringLiteral("Cst Icms NFC-e"), comX(cbCstIcmsNfce, btnLimpaCstNfce));
    campos->addRow(QString(), ckAliqPobrezaIncST);
    campos->addRow(QStringLiteral("Aliq Pobreza (ST)"), edAliqPobreza);
    campos->addRow(QStringLiteral("Csosn"), comX(cbCsosn, btnLimpaCsosn));
    auto* okCancelar = new QHBoxLayout;
    okCancelar->addStretch();
    okCancelar->addWidget(btnOk);
    okCancelar->addWidget(btnCancelar);
    campos->addRow(okCancelar);

    auto* carimbo = new QVBoxLayout;
    carimbo->addWidget(new QLabel(QStringLiteral("Carimbo"), this));
    for (auto* e : edCarimbo) carimbo->addWidget(e);
    carimbo->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addWidget(grdRegiao, 2);
    // The grid gets two parts of the width and the stamp column one.
    topo->addLayout(carimbo, 1);
    auto* botoes = new QHBoxLayout;
    for (auto* b : {btnIncRegiao, btnAltRegiao, btnExcRegiao}) botoes->addWidget(b);
    botoes->addStretch();
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(topo, 1);
    corpo->addLayout(botoes);
    corpo->addWidget(pnRegiao);

    // Fields change only while the panel is open, which is only while the row is in edit.
    OpcoesLigacao opcoes;
    // Each binding asks editando(), which is true only while tbAliqBase is in Edicao or Insercao,
    // the states that btnIncRegiaoClick and btnAltRegiaoClick enter.
    opcoes.aoComecarEdicao = [this] { return editando(); };
    auto& i = sessao_.interacao;
    // Every binding is kept in ligacoes_ so that btnOkClick can write each one's pending text
    // before saving.
    for (auto [edit, campo] : {std::pair{edAliquota, "ALIQUOTA"}, {edBaseIcms, "BASEICMS"}, {edAliqCupom, "ALIQCUPOM"},
                               {edCodCarimbo, "COD_CARIMB"}, {edMva, "PercSubst"}, {edAliqPobreza, "AliqPobreza"}})
        ligacoes_.push_back(new LigacaoEdit(*edit, tbAliqBase, campo, i, opcoes));
    // Each combo gets its list's shown texts and stored codes; choosing "10 Trib c/ cob. ICMS p/
    // ST" stores "10" in CstICMS.
    for (auto [combo, campo, l] : {std::tuple{cbModBc, "ModBc", &modosBase()}, {cbModBcST, "ModBcST", &modosBaseSt()},
                                   {cbCstIcms, "CstICMS", &cstsIcms()}, {cbCstIcmsNfce, "CstIcmsNFCe", &cstsIcms()},
                                   {cbBaseIsentaOutras, "Base_IsentaOutras", &isentaOutras()},
                                   {cbCsosn, "Csosn", &csosns()}})
        ligacoes_.push_back(new LigacaoCombo(*combo, tbAliqBase, campo, i, l->itens, l->valores, opcoes));
    // Each check box is bound with the two field values "S" and "N" for its two states.
    for (auto [check, campo] : {std::pair{ckDiferimentoParcial, "DiferimentoParcial"},
                                {ckAliqPobrezaIncST, "AliqPobrezaIncST"}})
        ligacoes_.push_back(new LigacaoCheck(*check, tbAliqBase, campo, i, opcoes, motor::Valor("S"), motor::Valor("N")));

    connect(btnIncRegiao, &QPushButton::clicked, this, [this] { btnIncRegiaoClick(); });
    connect(btnAltRegiao, &QPushButton::clicked, this, [this] { btnAltRegiaoClick(); });
    connect(btnExcRegiao, &QPushButton::clicked, this, [this] { btnExcRegiaoClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // The clear buttons null their field only while the cursor is in edit; outside edit a click
    // does nothing.
    auto limpa = [this](QPushButton* b, const char* campo) {
        connect(b, &QPushButton::clicked, this, [this, campo] {
            if (editando()) protegido([&] { tbAliqBase.defineValor(campo, motor::Valor()); });
        });
    };
    limpa(btnLimpaCst, "CstICMS");
    limpa(btnLimpaCstNfce, "CstIcmsNFCe");
    limpa(btnLimpaCsosn, "Csosn");
    // Unlike the other clear buttons, the stamp button first asks for confirmation and leaves the
    // field as it is when the user declines.
    connect(btnLimpaCarimbo, &QPushButton::clicked, this, [this] {
        if (editando() && sessao_.interacao.confirma(kConfirmaCarimboEmBranco))
            protegido([this] { tbAliqBase.defineValor("COD_CARIMB", motor::Valor()); });
    });
    // The page starts with the panel hidden and the region buttons off until abreProduto or
    // aoMostrarPagina turns them on.
    pnRegiao->setVisible(false);
    habilitaBotoes(false);
}

PaginaRegiaoFiscal::~PaginaRegiaoFiscal() {
    // modelo_ is destroyed with the members, before the QWidget base deletes the grid, so the view
    // is detached first to keep it from pointing at a freed model.
    grdRegiao->setModel(nullptr);
    try {
        // An edit still open is dropped. Any exception is swallowed because a destructor must not
        // throw.
        if (editando()) tbAliqBase.cancela();
    } catch (...) {
    }
}

bool PaginaRegiaoFiscal::editando() const {
    return tbAliqBase.estado() == motor::EstadoConjunto::Edicao ||
           tbAliqBase.estado() == motor::EstadoConjunto::Insercao;
}

void PaginaRegiaoFiscal::abreProduto(int64_t codigo, char processo) {
    // Closing first cancels any edit on the previous product and closes the table before the range
    // changes.
    fechaProduto();
    codigo_ = codigo;
    processo_ = processo;
    protegido([this] {
        // Both range ends use the same partial key, so the cursor covers only that product's rows.
        // For example, branch 1 and product 42 give every region row of product 42 in branch 1.
        const std::vector<motor::Valor> chave{sessao_.FilialAtual, static_cast<long long>(codigo_)};
        tbAliqBase.defineFaixa(chave, chave);
        tbAliqBase.abre();
    });
    mostraRegioes();
    // The region buttons turn on only outside mode 'C' and once the access point has already been
    // granted.
    habilitaBotoes(processo_ != 'C' && lSenhaAliqBase);
}

void PaginaRegiaoFiscal::fechaProduto() {
    protegido([this] {
        if (editando()) tbAliqBase.cancela();
    });
    abrePainel(false);
    grdRegiao->setModel(nullptr);
    modelo_.reset();
    // The table closes after the grid has dropped its model.
    if (tbAliqBase.ativo()) tbAliqBase.fecha();
}

void PaginaRegiaoFiscal::aoMostrarPagina() {
    // Nothing is asked in mode 'C', after a grant, or during an edit; nothing in this file sets
    // lSenhaAliqBase back to false, so a grant asks only once.
    if (processo_ == 'C' || lSenhaAliqBase || editando()) return;
    habilitaBotoes(false);
    // On denial the buttons stay off and lSenhaAliqBase stays false, so the next showing asks
    // again.
    if (!VerificaAcesso(sessao_, kPontoRegiaoFiscal)) return;
    lSenhaAliqBase = true;
    habilitaBotoes(true);
}

void PaginaRegiaoFiscal::habilitaBotoes(bool sim) {
    for (auto* b : {btnIncRegiao, btnAltRegiao, btnExcRegiao}) b->setEnabled(sim);
}

void PaginaRegiaoFiscal::mostraRegioes() {
    // Keeps the region code, column 1, of the current row so the same region can be selected again
    // after the rebuild.
    const QString atual = modelo_ && grdRegiao->currentIndex().isValid()
                              ? QString::fromStdString(modelo_->textoCelula(grdRegiao->currentIndex().row(), 1))
                              : QString();
    // The view drops the old model before it is freed.
    grdRegiao->setModel(nullptr);
    modelo_.reset();
    protegido([&] {
        const std::vector<motor::Valor> chave{sessao_.FilialAtual, static_cast<long long>(codigo_)};
        OrigemGrade origem;
        origem.nomeBanco = Sessao::kAlias;
        origem.nomeTabela = "ALIQBASE.DB";
        origem.faixa = std::make_pair(chave, chave);
        modelo_ = std::make_unique<ModeloGrade>(
            sessao_.motor, origem,
            std::vector<ColunaGrade>{{"Cod_Reduz", QStringLiteral("Produto")},
                                     {"REGIAOFISC", QStringLiteral("Região Fiscal")},
                                     {"ALIQUOTA", QStringLiteral("% Aliquota")},
                                     {"BASEICMS", QStringLiteral("% Base Icms")},
                                     {"ALIQCUPOM", QStringLiteral("% Aliq Cupom")},
                                     {"PercSubst", QStringLiteral("% MVA")}});
        // Every row is fetched before the search below, so a region deep in the list can still be
        // found again.
        grdRegiao->setModel(modelo_.get());
        while (modelo_->canFetchMore({})) modelo_->fetchMore({});
        int linha = 0;
        // The last row whose region matches wins; with no match, or no earlier selection, the
        // first row is chosen.
        for (int l = 0; l < modelo_->rowCount(); ++l)
            if (QString::fromStdString(modelo_->textoCelula(l, 1)) == atual) linha = l;
        if (modelo_->rowCount() > 0) grdRegiao->setCurrentIndex(modelo_->index(linha, 0));
        // Each new model brings a new selection model, so the stamp refresh is connected again on
        // every rebuild.
        connect(grdRegiao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { mostraCarimbo(); });
    });
    // Runs outside protegido, so the stamp fields are cleared and refreshed even when the rebuild
    // failed.
    mostraCarimbo();
}

bool PaginaRegiaoFiscal::posicionaNaLinha() {
    if (!modelo_ || modelo_->rowCount() == 0 || !tbAliqBase.ativo()) return false;
    // With no current index, row() is -1 and the first row is used.
    const int linha = std::max(0, grdRegiao->currentIndex().row());
    // The full key is branch, product and the region text of grid column 1; the result is what
    // buscaChave reports.
    return tbAliqBase.buscaChave({sessao_.FilialAtual, static_cast<long long>(codigo_), modelo_->textoCelula(linha, 1)});
}

void PaginaRegiaoFiscal::mostraCarimbo() {
    for (auto* e : edCarimbo) e->clear();
    protegido([this] {
        // During an edit the cursor already sits on the row being edited, so it is read as is
        // rather than located from the grid.
        if (!editando() && !posicionaNaLinha()) return;
        const auto carimbo = tbAliqBase.valor("COD_CARIMB");
        // A null stamp leaves the three fields empty, as they were cleared above.
        if (carimbo.ehNulo()) return;
        motor::Consulta q(sessao_.motor, Sessao::kAlias,
                          "SELECT CAR_DESC1, CAR_DESC2, CAR_DESC3 FROM CARIMBO WHERE CAR_CODIGO = :Codigo");
        q.defineParametro("Codigo", carimbo);
        q.abre();
        if (q.eof()) return;
        // Columns 0 to 2 are CAR_DESC1 to CAR_DESC3, in select order.
        for (int i = 0; i < 3; ++i) edCarimbo[i]->setText(QString::fromStdString(q.valor(i).comoTexto()));
    });
}

void PaginaRegiaoFiscal::abrePainel(bool aberto) {
    pnRegiao->setVisible(aberto);
    // The grid is disabled while the panel is open, so the current row cannot move during an edit.
    grdRegiao->setEnabled(!aberto);
    // Uses the same rule as abreProduto, and all three buttons go off while the panel is open.
    habilitaBotoes(!aberto && processo_ != 'C' && lSenhaAliqBase);
    if (aberto) edAliquota->setFocus();
}

void PaginaRegiaoFiscal::btnIncRegiaoClick() {
    if (editando()) return;
    // The mode goes into the audit at OK: 'I' here and 'A' on alteration.
    cProcessoRegFisc = 'I';
    // The chooser runs before protegido; when IncluiRegiaoFiscal returns false, nothing further
    // happens.
    const auto escolhida = EscolheRegiaoFiscal(sessao_, this);
    protegido([&] {
        if (!IncluiRegiaoFiscal(sessao_, tbAliqBase, codigo_, escolhida)) return;
        // An inclusion has no earlier values, so the audit's before-snapshot is reset to its
        // default.
        regFisc_ = {};
        if (!EditaRegistro(tbAliqBase, sessao_.interacao)) return;
        // The grid is rebuilt after the cursor enters edit, before the panel opens.
        mostraRegioes();
        abrePainel(true);
    });
}

void PaginaRegiaoFiscal::btnAltRegiaoClick() {
    if (editando()) return;
    protegido([this] {
        if (!posicionaNaLinha()) return;
        // Snapshots the row before editing so the audit can compare old and new values.
        regFisc_ = LeValoresRegiao(tbAliqBase);
        cProcessoRegFisc = 'A';
        if (!EditaRegistro(tbAliqBase, sessao_.interacao)) return;
        abrePainel(true);
    });
}

void PaginaRegiaoFiscal::btnOkClick() {
    // OK acts only during an edit and after the access check on point 58 passes.
    if (!editando() || !VerificaAcesso(sessao_, 58)) return;
    // When any binding fails to write its pending text, the save stops and the panel stays open.
    for (auto* l : ligacoes_)
        if (!l->gravaPendente()) return;
    protegido([this] {
        RegistraGravacaoRegiao(sessao_, cProcessoRegFisc, codigo_, regFisc_, LeValoresRegiao(tbAliqBase));
        if (!GravaRegistro(tbAliqBase, sessao_.interacao)) return;
        // The panel closes and the grid refreshes only after GravaRegistro succeeds.
        abrePainel(false);
        mostraRegioes();
    });
}

void PaginaRegiaoFiscal::btnCancelarClick() {
    protegido([this] {
        if (editando()) tbAliqBase.cancela();
    });
    // The panel closes and the grid refreshes even when the cancel itself failed.
    abrePainel(false);
    mostraRegioes();
}

void PaginaRegiaoFiscal::btnExcRegiaoClick() {
    // Deletion is blocked during an edit. It first locates the current region, and the grid is
    // rebuilt only when ExcluiRegiaoFiscal returns true.
    if (editando()) return;
    protegido([this] {
        if (!posicionaNaLinha()) return;
        if (ExcluiRegiaoFiscal(sessao_, tbAliqBase)) mostraRegioes();
    });
}
