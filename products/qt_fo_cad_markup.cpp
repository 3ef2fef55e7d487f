/*
 * Builds the markup register on JanelaCadastro's single-page layout. It has a grid of Markup.db
 * rows, a panel of one composition's fields bound to the table, and a search panel placed above
 * both. The table is filtered to the current branch each time the window is shown. The button
 * handlers hand the rules to IncluiMarkup, EditaMarkup, ExcluiMarkup and GravaMarkup.
 * editandoMarkup switches between browsing and editing by disabling the search and swapping which
 * buttons are visible.
 */
#include "products/qt_fo_cad_markup.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "products/inclusao_produto.h"
#include "products/markup.h"

TfoCadMarkup::TfoCadMarkup(Sessao& sessao, QWidget* pai)
    : JanelaCadastro(sessao, "TfoCadMarkup", QStringLiteral("foCadMarkup"), QStringLiteral("Cadastro e Consulta de Markup :"),
                     "Markup.db", pai, {900, 560}) {
    Grade->setObjectName(QStringLiteral("grdMarkup"));
    BtnIncluir->setText(QStringLiteral("Incluir"));
    // In this register the base window's Alterar button reads "Editar".
    BtnAlterar->setText(QStringLiteral("Editar"));
    auto edit = [this] { return new QLineEdit(this); };
    edDescricao = edit();
    // Five discount edits; edDesconto[i] is later bound to Per_Desconto(i+1), for example
    // edDesconto[0] to Per_Desconto1.
    for (auto*& e : edDesconto) e = edit();
    edIcmsEntrada = edit(), edIpi = edit(), edSubstTrib = edit(), edDifIcms = edit(), edPis = edit();
    edCofins = edit(), edIcmsDebito = edit(), edFrete = edit(), edComissoes = edit(), edMargemLucro = edit();
    edDtCadastro = edit(), edDtManutencao = edit();
    rgModeloCalculo = new QGroupBox(QStringLiteral("Modelo de Calculo"), this);
    rbModelo1 = new QRadioButton(QString::fromUtf8(kModeloCalculoMarkup), rgModeloCalculo);
    // There is one calculation model, always checked and not bound to any table field.
    rbModelo1->setChecked(true);
    (new QVBoxLayout(rgModeloCalculo))->addWidget(rbModelo1);

    std::vector<CampoRotulado> campos{{QStringLiteral("Descricao"), edDescricao}};
    // The labels run "% Desconto 1" to "% Desconto 5" for i = 0 to 4, in the same order as the
    // bindings below.
    for (int i = 0; i < 5; ++i) campos.push_back({QStringLiteral("% Desconto %1").arg(i + 1), edDesconto[i]});
    for (auto [rotulo, e] : {std::pair{"% Icms Entrada", edIcmsEntrada}, {"Ipi", edIpi}, {"Subst_Trib", edSubstTrib},
                             {"Dif. Icms", edDifIcms}, {"Pis", edPis}, {"Cofins", edCofins}, {"Icms Debito", edIcmsDebito},
                             {"Frete", edFrete}, {"Comissoes", edComissoes}, {"Margem Lucro", edMargemLucro},
                             {"Dt Cadastro", edDtCadastro}, {"Dt Manutencao", edDtManutencao}})
        campos.push_back({QString::fromUtf8(rotulo), e});
    // An empty label puts the group box in the form with no caption beside it; its own title names
    // it.
    campos.push_back({QString(), rgModeloCalculo});
    // The grid shows Codigo_Markup, Descricao and MargemLucro. The fields go on the single page,
    // and the buttons go in the bar in the order given.
    montaPaginaUnica({{"Codigo_Markup", QStringLiteral("Codigo")},
                      {"Descricao", QStringLiteral("Descrição")},
                      {"MargemLucro", QStringLiteral("Margem Lucro")}},
                     campos, {BtnIncluir, BtnAlterar, BtnExcluir, BtnGravar, BtnCancelar, BtnFechar});

    pnPesquisa = new QWidget(this);
    edPesqCodigo = new QLineEdit(pnPesquisa);
    edPesqDescricao = new QLineEdit(pnPesquisa);
    btnLocaliza = new QPushButton(QStringLiteral("Localiza"), pnPesquisa);
    auto* pesquisa = new QHBoxLayout(pnPesquisa);
    pesquisa->addWidget(new QLabel(QStringLiteral("Codigo"), pnPesquisa));
    pesquisa->addWidget(edPesqCodigo);
    pesquisa->addWidget(new QLabel(QStringLiteral("Descrição"), pnPesquisa));
    pesquisa->addWidget(edPesqDescricao, 1);
    pesquisa->addWidget(btnLocaliza);
    // Index 0 of the window's layout puts the search panel above the grid and the page. The cast
    // takes that layout to be a QBoxLayout.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, pnPesquisa);

    // The date bindings use a copy of the window's options with somenteLeitura set; the other
    // fields keep the editable options.
    const auto opcoes = opcoesLigacao(tbMarkup);
    auto somenteLeitura = opcoes;
    somenteLeitura.somenteLeitura = true;
    registra(new LigacaoEdit(*edDescricao, tbMarkup, "Descricao", sessao.interacao, opcoes));
    for (int i = 0; i < 5; ++i)
        registra(new LigacaoEdit(*edDesconto[i], tbMarkup, "Per_Desconto" + std::to_string(i + 1), sessao.interacao, opcoes));
    for (auto [e, campo] : {std::pair{edIcmsEntrada, "IcmsEntrada"}, {edIpi, "Ipi"}, {edSubstTrib, "Subst_Trib"},
                            {edDifIcms, "Dif_Icms"}, {edPis, "Pis"}, {edCofins, "Cofins"}, {edIcmsDebito, "IcmsDebito"},
                            {edFrete, "Frete"}, {edComissoes, "Comissoes"}, {edMargemLucro, "MargemLucro"}})
        registra(new LigacaoEdit(*e, tbMarkup, campo, sessao.interacao, opcoes));
    // The registration and maintenance dates are shown but never typed here.
    registra(new LigacaoData(*edDtCadastro, tbMarkup, "DtCadastro", sessao.interacao, somenteLeitura));
    registra(new LigacaoData(*edDtManutencao, tbMarkup, "DtManutencao", sessao.interacao, somenteLeitura));

    // The description is typed in upper case.
    connect(edDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The text is replaced only when it has lower-case letters. setText moves the cursor to
        // the end, so the saved position is restored; typing "a" into "AB|C" keeps the cursor
        // after the new "A".
        if (t != t.toUpper()) {
            const int cursor = edDescricao->cursorPosition();
            edDescricao->setText(t.toUpper());
            edDescricao->setCursorPosition(cursor);
        }
    });
    // The two search fields exclude each other: typing in one clears the other, so LocalizaMarkup
    // gets at most one filled criterion.
    connect(edPesqCodigo, &QLineEdit::textEdited, this, [this] { edPesqDescricao->clear(); });
    connect(edPesqDescricao, &QLineEdit::textEdited, this, [this] { edPesqCodigo->clear(); });
    connect(btnLocaliza, &QPushButton::clicked, this, [this] { btnLocalizaClick(); });
    // The window starts in browse mode.
    editandoMarkup(false);
}

TfoCadMarkup::~TfoCadMarkup() = default;

void TfoCadMarkup::aoMostrar() {
    // The filter is rebuilt on every showing from the current branch, for example "Filial = 3", so
    // only that branch's compositions appear.
    tbMarkup.defineFiltro("Filial = " + std::to_string(sessao_.FilialAtual));
    tbMarkup.defineFiltrado(true);
}

void TfoCadMarkup::editandoMarkup(bool sim, bool incluindo) {
    defineEditando(sim, incluindo);
    pnPesquisa->setEnabled(!sim);
    // While editing, the browse buttons are hidden and only Gravar and Cancelar show.
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnFechar}) b->setVisible(!sim);
    for (QPushButton* b : {BtnGravar, BtnCancelar}) b->setVisible(sim);
}

void TfoCadMarkup::btnLocalizaClick() {
    protegido([this] {
        // The code is trimmed and the description passed as typed; the grid moves to the table's
        // cursor only when a markup is found.
        if (LocalizaMarkup(tbMarkup, edPesqCodigo->text().trimmed().toStdString(), edPesqDescricao->text().toStdString()))
            posicionaGradeNoCursor();
    });
}

void TfoCadMarkup::BtnIncluirClick() {
    protegido([this] {
        // A new markup is started with today's date. The grid is reloaded so that it holds the new
        // row while it is being edited.
        IncluiMarkup(sessao_, tbMarkup, HojeIso());
        editandoMarkup(true, true);
        recarregaGrade();
        edDescricao->setFocus();
    });
}

void TfoCadMarkup::BtnAlterarClick() {
    protegido([this] {
        // The table's cursor is put on the grid's current row before EditaMarkup, which refuses by
        // returning false.
        cursorNaLinhaAtual();
        if (!EditaMarkup(sessao_, tbMarkup, HojeIso())) return;
        editandoMarkup(true);
        edDescricao->setFocus();
    });
}

void TfoCadMarkup::BtnExcluirClick() {
    protegido([this] {
        cursorNaLinhaAtual();
        // The grid is reloaded only when ExcluiMarkup reports a deletion.
        if (ExcluiMarkup(sessao_, tbMarkup)) recarregaGrade();
    });
}

void TfoCadMarkup::BtnGravarClick() {
    protegido([this] {
        // The pending texts of the bindings are written into the table first. incluindo() tells
        // GravaMarkup whether this is an insertion or an edit.
        if (!escrevePendentes() || !GravaMarkup(sessao_, tbMarkup, incluindo())) return;
        editandoMarkup(false);
        // The list is reopened on the saved row, found by its key Filial;Codigo_Markup read from
        // the table just saved.
        voltaALista("Filial;Codigo_Markup", {tbMarkup.valor("Filial"), tbMarkup.valor("Codigo_Markup")});
    });
}

void TfoCadMarkup::BtnCancelarClick() {
    // Only the cancel is protected. The form returns to browse mode and the list even if the
    // cancel fails.
    protegido([this] { tbMarkup.cancela(); });
    editandoMarkup(false);
    mostraLista();
}

void AbreCadMarkupModal(Sessao& sessao, QWidget* pai) {
    // A fresh register on the stack for each modal run.
    TfoCadMarkup fo(sessao, pai);
    sessao.interacao.executa(fo);
}
