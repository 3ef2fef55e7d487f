// The product's pages of the register: "Principal", "Secundário", "Estatísticos" and the
// frames of the price and fiscal pages, their fields bound to the product table.

#include <QScrollArea>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <string_view>

#include "products/qt_fo_cad_produto.h"
#include "products/qt_imagem_produto.h"
#include "products/qt_tributacao_produto.h"
#include "registers/listas_escolha.h"

namespace {

// One form row: the label text and the control it names. The control is created and owned
// elsewhere.
struct Linha {
    QString rotulo;
    QWidget* controle;
};

// Fields one a line in columns side by side.
QWidget* colunas(QWidget* pai, const std::vector<std::vector<Linha>>& grupos) {
    // Each group becomes a QFormLayout with stretch 1, so the columns share the width evenly.
    // Every label gets its control as buddy, and rotuloDe relies on that later.
    auto* pagina = new QWidget(pai);
    auto* lado = new QHBoxLayout(pagina);
    for (const auto& grupo : grupos) {
        auto* form = new QFormLayout;
        for (const auto& l : grupo) {
            auto* r = new QLabel(l.rotulo, pagina);
            r->setBuddy(l.controle);
            form->addRow(r, l.controle);
        }
        lado->addLayout(form, 1);
    }
    return pagina;
}

// Plain line edit parented to pai. Its field binding, if any, is added separately.
QLineEdit* edit(QWidget* pai) { return new QLineEdit(pai); }

// Finds a label through its buddy link, as set by colunas. Returns nullptr when no label on the
// page names the control.
QLabel* rotuloDe(QWidget* pagina, QWidget* controle) {
    for (auto* l : pagina->findChildren<QLabel*>())
        if (l->buddy() == controle) return l;
    return nullptr;
}

}  // namespace

// Creates every control of the first page before colunas places them. The field bindings are added
// later by ligaCampos, and the level combos by ligaNiveis. The content sits in a frameless scroll
// area inside a margin-free wrapper widget.
QWidget* TFoCadProduto::montaPrincipal() {
    edCodigo = edit(this);
    cbSituacao = new QComboBox(this);
    edNome = edit(this);
    edNome2 = edit(this);
    edNome3 = edit(this);
    edUnidade = edit(this);
    edLista1 = edit(this);
    edRefFornec = edit(this);
    edReferencia = edit(this);
    // Reference input is capped at 20 characters.
    edReferencia->setMaxLength(20);
    edLocaliza = edit(this);
    edMarca = edit(this);
    edClasFisc = edit(this);
    edConversao = edit(this);
    edMultiplicador = edit(this);
    edCT = edit(this);
    // Five level code edits. montaNivel places each one beside its combo.
    for (auto*& e : edNivel) e = edit(this);
    cbOrigem = new QComboBox(this);
    cbTipoProduto = new QComboBox(this);
    cbSubstTrib = new QComboBox(this);
    edClasse = edit(this);
    edCodOnu = edit(this);
    edComprimento = edit(this);
    edLargura = edit(this);
    edAltura = edit(this);
    edGtin = edit(this);
    btnTrocaImagem = novoBotao(QStringLiteral("Troca Imagem"));
    btnExcluirImagem = novoBotao(QStringLiteral("Excluir Imagem"));
    // The tax block has to exist before the layout, because its botoesNcm widget goes into the
    // first column and its grupos below it. Its bindings are registered through the same registra
    // callback as the page's own.
    tributacao = new TributacaoProduto(sessao_, tbProduto, this, opcoesLigacao(tbProduto),
                                       [this](LigacaoCampo* l) { registra(l); });
    // Item order must match the text lists given to LigacaoCombo in ligaCampos. Ativo/Inativo
    // store "1"/"0", and Sim/Não store "S"/"N".
    cbSituacao->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    cbSubstTrib->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});

    // Two columns: identification and tax fields on the left, levels, dimensions and tax codes on
    // the right. The empty label gives the NCM buttons a row of their own under the NCM edit.
    auto* pagina = colunas(this, {{{QStringLiteral("Codigo"), edCodigo},
                                   {QStringLiteral("Situacao"), cbSituacao},
                                   {QStringLiteral("Nome"), edNome},
                                   {QStringLiteral("Nome 2"), edNome2},
                                   {QStringLiteral("Nome 3"), edNome3},
                                   {QStringLiteral("Unidade"), edUnidade},
                                   {QStringLiteral("Lista 1"), edLista1},
                                   {QStringLiteral("Ref.Fornec."), edRefFornec},
                                   {QStringLiteral("Referencia"), edReferencia},
                                   {QStringLiteral("Localização"), edLocaliza},
                                   {QStringLiteral("Marca"), edMarca},
                                   {QStringLiteral("Class.Fiscal - NCM"), edClasFisc},
                                   {QString(), tributacao->botoesNcm},
                                   {QStringLiteral("Conversão"), edConversao},
                                   {QStringLiteral("Multiplicador"), edMultiplicador},
                                   {QStringLiteral("CT"), edCT}},
                                  {{QStringLiteral("Nivel 1"), montaNivel(0)},
                                   {QStringLiteral("Nivel 2"), montaNivel(1)},
                                   {QStringLiteral("Nivel 3"), montaNivel(2)},
                                   {QStringLiteral("Nivel 4"), montaNivel(3)},
                                   {QStringLiteral("Nivel 5"), montaNivel(4)},
                                   {QStringLiteral("Classe"), edClasse},
                                   {QStringLiteral("Cod. ONU"), edCodOnu},
                                   {QStringLiteral("Comprimento"), edComprimento},
                                   {QStringLiteral("Largura"), edLargura},
                                   {QStringLiteral("Altura"), edAltura},
                                   {QStringLiteral("Sit.Trib(Origem)"), cbOrigem},
                                   {QStringLiteral("Tipo Produto"), cbTipoProduto},
                                   {QStringLiteral("Subst.Tribut."), cbSubstTrib},
                                   {QStringLiteral("Codigo EAN"), edGtin}}});
    // Labels are looked up after colunas has set the buddies. Each pointer is nullptr if its
    // control has no label.
    lbLocalizacao = rotuloDe(pagina, edLocaliza);
    lbComprimento = rotuloDe(pagina, edComprimento);
    lbLargura = rotuloDe(pagina, edLargura);
    imgProduto = new QuadroImagemProduto(this);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    // The image frame has a fixed 160x120 size. The stretch pushes it and its two buttons to the
    // right.
    imgProduto->setFixedSize(160, 120);
    auto* imagem = new QHBoxLayout;
    imagem->addStretch();
    imagem->addWidget(imgProduto);
    imagem->addWidget(btnTrocaImagem);
    imagem->addWidget(btnExcluirImagem);
    auto* corpo = new QVBoxLayout;
    corpo->addWidget(pagina, 1);
    corpo->addWidget(tributacao->grupos);
    corpo->addLayout(imagem);
    auto* conteudo = new QWidget(this);
    conteudo->setLayout(corpo);
    // The tallest page: on a small screen it scrolls, so the window's buttons stay on screen.
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(conteudo);
    auto* principal = new QWidget(this);
    auto* moldura = new QVBoxLayout(principal);
    moldura->setContentsMargins(0, 0, 0, 0);
    moldura->addWidget(rolagem);
    return principal;
}

// Second page: physical and production data on the left, six supplier codes and a read-only
// physical stock on the right. Bindings for the editable fields are made in ligaCampos.
QWidget* TFoCadProduto::montaSecundario() {
    edPeso = edit(this);
    edPesoBruto = edit(this);
    edUnidDipi = edit(this);
    edProducao = edit(this);
    edDensidade = edit(this);
    edFormula = edit(this);
    edOrigemSec = edit(this);
    edContrato = edit(this);
    edCodOutroSistema = edit(this);
    for (auto*& e : edFornecedor) e = edit(this);
    edFisicoSec = edit(this);
    // edFisicoSec has no binding in ligaCampos.
    edFisicoSec->setReadOnly(true);
    std::vector<Linha> fornecedores;
    for (int i = 0; i < 6; ++i) fornecedores.push_back({QStringLiteral("Fornecedor %1").arg(i + 1), edFornecedor[i]});
    fornecedores.push_back({QStringLiteral("Fisico"), edFisicoSec});
    auto* pagina = colunas(this, {{{QStringLiteral("Peso Liquido"), edPeso},
                           {QStringLiteral("Peso Bruto"), edPesoBruto},
                           {QStringLiteral("Unidade DIPI"), edUnidDipi},
                           {QStringLiteral("Produção"), edProducao},
                           {QStringLiteral("Densidade"), edDensidade},
                           {QStringLiteral("Formula"), edFormula},
                           {QStringLiteral("Origem"), edOrigemSec},
                           {QStringLiteral("Contrato"), edContrato},
                           {QStringLiteral("Cod. Outro Sistema"), edCodOutroSistema}},
                          fornecedores});
    // The tax block's secondary group is added to the page's horizontal layout, so it becomes a
    // third column beside the two forms.
    pagina->layout()->addWidget(tributacao->grupoSecundario);
    return pagina;
}

// Unlike the other pages, this one binds its fields to the product table as it creates them. Last
// entry and exit data go in one column, quantities in the other.
QWidget* TFoCadProduto::montaEstatisticos() {
    struct Campo {
        const char* rotulo;
        const char* campo;
    };
    // "Quantidade" appears twice as a label but names different fields, QTD_ENTR and QTD_VEND.
    static constexpr Campo kEntradas[] = {{"Fornecedor", "Cod_Ult_Fo"}, {"Ord.Compra", "DATA_ORDC"},
                                          {"Entrada", "DATA_ENTR"},     {"Preço entrada", "PRECO_ENTR"},
                                          {"Quantidade", "QTD_ENTR"},   {"Cliente", "Cod_Ult_Cl"},
                                          {"Pedido", "DATA_PED"},       {"Saida", "DATA_VEND"},
                                          {"Preço", "PRECO_VEND"},      {"Quantidade", "QTD_VEND"}};
    static constexpr Campo kQuantidades[] = {{"Embalagem", "QTD_EMB"},  {"Minima", "QTD_MIN"},
                                             {"Encomenda", "QTD_ENC"},  {"Pedido", "QTD_PED"},
                                             {"Empenho 1", "QTD_EMP1"}, {"Empenho 2", "QTD_EMP2"},
                                             {"Pto Encomenda", "QTD_PTOENC"}, {"Comprador", "COMPRADOR"}};
    auto opcoes = opcoesLigacao(tbProduto);
    auto linhas = [&](const auto& campos) {
        std::vector<Linha> r;
        for (const auto& c : campos) {
            auto* e = edit(this);
            registra(new LigacaoEdit(*e, tbProduto, c.campo, sessao_.interacao, opcoes));
            // The edit bound to QTD_EMP1 is the only one of these kept as a member, so it can be
            // reached later.
            if (std::string_view(c.campo) == "QTD_EMP1") edEmpenho1 = e;
            r.push_back({QString::fromUtf8(c.rotulo), e});
        }
        return r;
    };
    edFisicoEst = edit(this);
    // edFisicoEst is not bound to any field here.
    edFisicoEst->setReadOnly(true);
    auto quantidades = linhas(kQuantidades);
    quantidades.push_back({QStringLiteral("Fisico"), edFisicoEst});
    // The braced list is evaluated left to right, so the entry column's edits are created before
    // it is placed first.
    return colunas(this, {linhas(kEntradas), quantidades});
}

// Binds the controls of the first two pages to product fields. It dereferences their pointers, so
// montaPrincipal and montaSecundario must have run before it.
void TFoCadProduto::ligaCampos() {
    auto& interacao = sessao_.interacao;
    const auto opcoes = opcoesLigacao(tbProduto);
    auto somenteLeitura = opcoes;
    somenteLeitura.somenteLeitura = true;
    // The product code is shown but never written back through this binding.
    registra(new LigacaoEdit(*edCodigo, tbProduto, "Cod_Reduz", interacao, somenteLeitura));
    registra(new LigacaoCombo(*cbSituacao, tbProduto, "SITUACAO", interacao, {"Ativo", "Inativo"}, {"1", "0"}, opcoes));
    registra(new LigacaoCombo(*cbSubstTrib, tbProduto, "SUBST_TRIB", interacao, {"Sim", "Não"}, {"S", "N"}, opcoes));
    const std::pair<QLineEdit*, const char*> campos[] = {
        {edNome, "NOME1"},           {edNome2, "NOME2"},         {edNome3, "NOME3"},
        {edUnidade, "UNID_PAD"},     {edLista1, "LISTA1"},       {edRefFornec, "RefFornec"},
        {edLocaliza, "LOCALIZA"},    {edMarca, "MARCA"},         {edClasFisc, "CLAS_FISC"},
        {edConversao, "CONVERSAO"},  {edMultiplicador, "Multiplicador"}, {edCT, "CT"},
        {edNivel[0], "Nivel1"},      {edNivel[1], "Nivel2"},     {edNivel[2], "Nivel3"},
        {edNivel[3], "Nivel4"},      {edNivel[4], "Nivel5"},     {edClasse, "Classe"},
        {edCodOnu, "Cod_Onu"},       {edComprimento, "Comprimento"}, {edLargura, "Largura"},
        {edAltura, "Altura"},        {edGtin, "GTIN_cEAN"},      {edPeso, "PESO"},
        {edPesoBruto, "PESOBRUTO"},  {edUnidDipi, "UNID_DIPI"},  {edProducao, "Producao"},
        {edDensidade, "Densidade"},  {edFormula, "Formula"},     {edOrigemSec, "Origem"},
        {edContrato, "CONTRCOMOD"},  {edCodOutroSistema, "CodOutroSistema"},
        {edFornecedor[0], "Cod_For1"}, {edFornecedor[1], "Cod_For2"}, {edFornecedor[2], "Cod_For3"},
        {edFornecedor[3], "Cod_For4"}, {edFornecedor[4], "Cod_For5"}, {edFornecedor[5], "Cod_For6"}};
    // Every pair gets the same options. A field name that is misspelled here binds to nothing that
    // the shown code checks.
    for (const auto& [e, campo] : campos) registra(new LigacaoEdit(*e, tbProduto, campo, interacao, opcoes));
}
