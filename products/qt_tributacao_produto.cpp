/*
 * Builds the tax controls of the product register (NCM buttons, IPI, CEST, IPI framings, ISSQN,
 * PIS and Cofins, GIA-B, accounting account, ANP code and the FCI group) and lays them out in two
 * widgets, `grupos` and `grupoSecundario`. Each edit and checkbox is bound to a field of the
 * product table, and `registra` keeps every binding among the register's. The lookup buttons work
 * only while the product is in edit or insertion: they open a single selection, write the chosen
 * code into the product and refresh the description labels. The ANP combo is bound apart, by
 * listaCodigosAnp, which replaces its earlier binding on every call.
 */
#include "products/qt_tributacao_produto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "products/escolhas_produto.h"
#include "products/pesquisas_fiscais.h"
#include "products/qt_grupo_fci_produto.h"
#include "session/qt_fo_selecao_multipla.h"
#include "ui/acao_protegida.h"

namespace {

// Captions of up to three characters ("!", "w", "...") get a fixed 28-pixel width, and longer ones
// keep their size hint. Turning autoDefault off keeps a focused button from becoming the dialog's
// default for Enter.
QPushButton* botao(const QString& texto, QWidget* pai, const QString& dica = {}) {
    auto* b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    b->setFixedWidth(texto.size() <= 3 ? 28 : b->sizeHint().width());
    if (!dica.isEmpty()) b->setToolTip(dica);
    return b;
}

// A code box with what follows it on its line.
QWidget* linha(QWidget* pai, std::initializer_list<QWidget*> controles) {
    // Margins are zeroed so the row lines up with the plain fields of its form.
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Labels get stretch 1 and other controls 0, so a description label takes the spare width of
    // the row.
    for (auto* c : controles) l->addWidget(c, qobject_cast<QLabel*>(c) ? 1 : 0);
    return w;
}

}  // namespace

TributacaoProduto::TributacaoProduto(Sessao& sessao, motor::Tabela& produto, QWidget* pai, const OpcoesLigacao& opcoes,
                                     const std::function<void(LigacaoCampo*)>& registra)
    : QObject(pai), sessao_(sessao), produto_(produto), opcoes_(opcoes), registra_(registra) {
    // Every edit is capped to a maximum width, which is 70 pixels unless given.
    auto edit = [&](int largura = 70) {
        auto* e = new QLineEdit(pai);
        e->setMaximumWidth(largura);
        return e;
    };
    auto descricao = [&] {
        // Description labels are disabled so their text shows greyed and can't be mistaken for
        // input.
        auto* l = new QLabel(pai);
        l->setEnabled(false);
        return l;
    };
    btnPesquisaNcm = botao(QStringLiteral("!"), pai);
    btnConsultaNcm = botao(QStringLiteral("w"), pai, QStringLiteral("Consultar tabela no site da receita federal"));
    edExTipi = edit(40);
    botoesNcm = linha(pai, {btnPesquisaNcm, btnConsultaNcm, new QLabel(QStringLiteral("Ex. Tipi"), pai), edExTipi});
    btnImpImportacao = botao(QStringLiteral("Imp Importação"), pai);

    edAliquotaIpi = edit();
    edCest = edit(90);
    btnPesquisaCest = botao(QStringLiteral("..."), pai);
    btnAplicaCest = botao(QStringLiteral("!"), pai, QStringLiteral("Aplicar este CEST em todos os produtos do NCM"));
    edEnquadIpiImune = edit(50);
    edEnquadIpiSusp = edit(50);
    edEnquadIpiIsento = edit(50);
    // The three framing edits can't be typed into, so their codes arrive only through the "..."
    // lookups beside them.
    for (auto* e : {edEnquadIpiImune, edEnquadIpiSusp, edEnquadIpiIsento}) e->setEnabled(false);
    btnPesquisaImune = botao(QStringLiteral("..."), pai);
    btnPesquisaSusp = botao(QStringLiteral("..."), pai);
    btnPesquisaIsento = botao(QStringLiteral("..."), pai);
    lbEnquadIpiImune = descricao();
    lbEnquadIpiSusp = descricao();
    lbEnquadIpiIsento = descricao();
    edAproxImposto = edit();
    edRetIssqn = edit();
    edListaServicos = edit(60);
    lbListaServicos = descricao();
    ckIssqnRetido = new QCheckBox(QStringLiteral("Retenção de ISSQN"), pai);
    edPercPis = edit();
    ckPisAliqQtd = new QCheckBox(QStringLiteral("Pis Aliq. em R$"), pai);
    edPercCofins = edit();
    ckCofinsAliqQtd = new QCheckBox(QStringLiteral("Cofins Aliq. em R$"), pai);
    edCstPisCofins = edit(40);
    edTabelaPisCofins = edit(80);
    lbTabelaPisCofins = descricao();
    btnPesquisaPisCofins = botao(QStringLiteral("!"), pai);
    edBasePis = edit();
    edBaseCofins = edit();

    auto* geral = new QGroupBox(QStringLiteral("Tributação - Geral"), pai);
    auto* fGeral = new QFormLayout(geral);
    fGeral->addRow(QStringLiteral("Aliquota Ipi"), edAliquotaIpi);
    fGeral->addRow(QStringLiteral("CEST"), linha(geral, {edCest, btnPesquisaCest, btnAplicaCest}));
    fGeral->addRow(QStringLiteral("Enquad Ipi - Imune"), linha(geral, {edEnquadIpiImune, btnPesquisaImune, lbEnquadIpiImune}));
    fGeral->addRow(QStringLiteral("Enquad Ipi - Suspensão"), linha(geral, {edEnquadIpiSusp, btnPesquisaSusp, lbEnquadIpiSusp}));
    fGeral->addRow(QStringLiteral("Enquad Ipi - Isento"), linha(geral, {edEnquadIpiIsento, btnPesquisaIsento, lbEnquadIpiIsento}));
    fGeral->addRow(QStringLiteral("% Aprox. de Imposto"), edAproxImposto);
    fGeral->addRow(QStringLiteral("% Ret. ISSQN"), edRetIssqn);
    fGeral->addRow(btnImpImportacao);

    auto* issqn = new QGroupBox(QStringLiteral("Tributação Issqn:"), pai);
    auto* fIssqn = new QFormLayout(issqn);
    fIssqn->addRow(QStringLiteral("Cod Lista Serviços (Serviço \\ Mão de Obra)"), linha(issqn, {edListaServicos, lbListaServicos}));
    fIssqn->addRow(ckIssqnRetido);

    auto* pisCofins = new QGroupBox(QStringLiteral("Tributação Pis e Cofins:"), pai);
    auto* fPis = new QFormLayout(pisCofins);
    fPis->addRow(QStringLiteral("Aliquota Pis"), linha(pisCofins, {edPercPis, ckPisAliqQtd}));
    fPis->addRow(QStringLiteral("Aliquota Cofins"), linha(pisCofins, {edPercCofins, ckCofinsAliqQtd}));
    fPis->addRow(QStringLiteral("Código CST Pis Cofins:"), edCstPisCofins);
    fPis->addRow(QStringLiteral("Tabela Pis Cofins:"), linha(pisCofins, {edTabelaPisCofins, btnPesquisaPisCofins, lbTabelaPisCofins}));
    fPis->addRow(QStringLiteral("% Base Pis"), edBasePis);
    fPis->addRow(QStringLiteral("% Base Cofins"), edBaseCofins);

    grupos = new QWidget(pai);
    auto* lado = new QHBoxLayout(grupos);
    lado->setContentsMargins(0, 0, 0, 0);
    lado->addWidget(geral, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(issqn);
    direita->addWidget(pisCofins);
    lado->addLayout(direita, 1);

    edGiaB = edit();
    btnPesquisaGiaB = botao(QStringLiteral("..."), pai);
    edContaContabil = edit();
    btnPesquisaConta = botao(QStringLiteral("..."), pai);
    grupoSecundario = new QWidget(pai);
    auto* fSecundario = new QFormLayout(grupoSecundario);
    fSecundario->addRow(QStringLiteral("GIA - B"), linha(grupoSecundario, {edGiaB, btnPesquisaGiaB}));
    fSecundario->addRow(QStringLiteral("Conta Contabil"), linha(grupoSecundario, {edContaContabil, btnPesquisaConta}));
    cbCodAnp = new QComboBox(grupoSecundario);
    fSecundario->addRow(QStringLiteral("Código ANP"), cbCodAnp);
    // The FCI group gets the same options and registrar, so its bindings join the register's like
    // the ones below.
    fci = new GrupoFciProduto(sessao_, produto_, opcoes, registra, grupoSecundario);
    fSecundario->addRow(fci);

    auto& i = sessao_.interacao;
    // Each pair binds an edit to the product field named beside it, with the register's options.
    // The field names are used exactly as written, accents included.
    for (auto [e, campo] : {std::pair{edGiaB, "CodGIA"}, {edContaContabil, "CodigoContabil"}, {edExTipi, "EX_TIpi"}, {edAliquotaIpi, "PER_IPI_S"}, {edCest, "CEST"}, {edEnquadIpiImune, "EnquadIpiImune"},
                            {edEnquadIpiSusp, "EnquadIpiSusp"}, {edEnquadIpiIsento, "CodEnquadIPI"},
                            {edAproxImposto, "PercCalcAproxImp"}, {edRetIssqn, "PercRedIssqn"},
                            {edListaServicos, "CListServ"}, {edPercPis, "PercPis"}, {edPercCofins, "PercCofins"},
                            {edCstPisCofins, "CST_PìsCofins"}, {edTabelaPisCofins, "CodAliqZeroPisCofins"},
                            {edBasePis, "PercBasePis"}, {edBaseCofins, "PercBaseCofins"}})
        registra(new LigacaoEdit(*e, produto_, campo, i, opcoes));
    // A checked box stores "S" in its field and an unchecked one stores "N".
    for (auto [c, campo] : {std::pair{ckIssqnRetido, "IssqnRetido"}, {ckPisAliqQtd, "PisAliqQtd"},
                            {ckCofinsAliqQtd, "CofinsAliqQtd"}})
        registra(new LigacaoCheck(*c, produto_, campo, i, opcoes, motor::Valor("S"), motor::Valor("N")));

    // Each lookup button is paired with its search description and with the edit that receives the
    // chosen code. The search is captured by pointer, so the lambda refers to the same object on
    // every click.
    for (auto [b, p, e] : {std::tuple{btnPesquisaCest, &kPesquisaCest, edCest},
                           {btnPesquisaImune, &kPesquisaEnquadIpiImune, edEnquadIpiImune},
                           {btnPesquisaSusp, &kPesquisaEnquadIpiSusp, edEnquadIpiSusp},
                           {btnPesquisaIsento, &kPesquisaEnquadIpiIsento, edEnquadIpiIsento},
                           {btnPesquisaGiaB, &kPesquisaGiaB, edGiaB},
                           {btnPesquisaConta, &kPesquisaContaContabil, edContaContabil}})
        connect(b, &QPushButton::clicked, this, [this, p, e] { pesquisa(*p, e); });
    connect(btnPesquisaPisCofins, &QPushButton::clicked, this, [this] { btnPesquisaPisCofinsClick(); });
    // Leaving the service-list code refreshes its description at once, because mostraDescricoes
    // reads that code from the edit.
    connect(edListaServicos, &QLineEdit::editingFinished, this, [this] { mostraDescricoes(); });
}

void TributacaoProduto::listaCodigosAnp() {
    // Any binding from an earlier call is deleted before the combo is bound again, so reloading
    // the list leaves only one binding on the combo.
    delete ligacaoAnp_;
    std::vector<std::string> itens, codigos;
    // The shown texts and the stored codes are built as parallel vectors. Entry n of `itens` is
    // displayed for code n of `codigos`.
    for (const auto& e : CodigosAnp(sessao_.motor)) {
        itens.push_back(e.texto);
        codigos.push_back(e.codigo.comoTexto());
    }
    ligacaoAnp_ = new LigacaoCombo(*cbCodAnp, produto_, "CodANP", sessao_.interacao, itens, codigos, opcoes_);
    registra_(ligacaoAnp_);
}

bool TributacaoProduto::editando() const {
    // Only the edit and insertion states count. A product that is browsed, closed or consulted
    // makes every lookup a no-op.
    return produto_.estado() == motor::EstadoConjunto::Edicao || produto_.estado() == motor::EstadoConjunto::Insercao;
}

void TributacaoProduto::pesquisa(const PesquisaFiscal& p, QLineEdit* edit) {
    if (!editando()) return;
    // Failures inside the lookup are handed to ExecutaProtegido with the session's interaction, so
    // they don't escape the click.
    ExecutaProtegido(sessao_.interacao, [&] {
        // The selection is single (count 1) and fills `edit`. When it returns false, the product
        // field and the labels stay untouched.
        if (!AbreSelecaoMultipla(sessao_, Sessao::kAlias, p.sqlSel, p.sqlWhere, 1, edit, "", "Codigo", p.campoDescricao,
                                 p.campoCodigo, p.sqlOrder))
            return;
        // The code is taken from the edit after the selection and written to the search's field,
        // so the product follows what was picked.
        produto_.defineValor(p.campo, motor::Valor(edit->text().toStdString()));
        mostraDescricoes();
    });
}

void TributacaoProduto::btnPesquisaPisCofinsClick() {
    if (!editando()) return;
    std::string condicao;
    // What the box shows: a CST just typed may not be in the field yet.
    const auto p = PesquisaTabelaPisCofins(edCstPisCofins->text().trimmed().toStdString(), condicao);
    // No search for that CST, an empty one included, shows kSemCstPisCofins and opens nothing.
    if (!p) {
        sessao_.interacao.erro(kSemCstPisCofins);
        return;
    }
    pesquisa(*p, edTabelaPisCofins);
}

void TributacaoProduto::mostraDescricoes() {
    ExecutaProtegido(sessao_.interacao, [this] {
        auto& m = sessao_.motor;
        auto texto = [this](const char* campo) { return produto_.valor(campo).comoTexto(); };
        auto mostra = [](QLabel* l, const std::string& t) { l->setText(QString::fromStdString(t)); };
        // With no active product, or an empty one, every label is cleared instead of being looked
        // up.
        const bool aberto = produto_.ativo() && !produto_.vazio();
        // The three framing descriptions come from the stored field values, since their edits are
        // filled only through lookups.
        mostra(lbEnquadIpiImune, aberto ? DescricaoEnquadramentoIpi(m, texto("EnquadIpiImune")) : "");
        mostra(lbEnquadIpiSusp, aberto ? DescricaoEnquadramentoIpi(m, texto("EnquadIpiSusp")) : "");
        mostra(lbEnquadIpiIsento, aberto ? DescricaoEnquadramentoIpi(m, texto("CodEnquadIPI")) : "");
        // The service list and the PIS and Cofins table read the edits' text, so a code typed but
        // not yet written is described too.
        mostra(lbListaServicos, aberto ? DescricaoListaServicos(m, edListaServicos->text().toStdString()) : "");
        mostra(lbTabelaPisCofins, aberto ? DescricaoTabelaPisCofins(m, edCstPisCofins->text().trimmed().toStdString(),
                                                                    texto("CodAliqZeroPisCofins"))
                                         : "");
    });
}
