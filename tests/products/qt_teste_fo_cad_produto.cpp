// "Cadastro de Produtos", headless through the real window: the list and its searches, and the
// life of a product (include, alter, consult, cancel, delete) with the exact messages.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

#include "products/inclusao_produto.h"
#include "products/qt_fo_cad_produto.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;
using motor::Valor;

namespace {

struct FoCadProduto : CadastroTeste {
    // Passed the test engine and the session alias, built before any window so each TFoCadProduto
    // opened by abre() reads the same test database.
    TDMAS dmas{inst.motor, Sessao::kAlias};
    // Created only by abre(), so every test starts with a new window; a second abre() destroys the
    // previous one.
    std::unique_ptr<TFoCadProduto> fo;

    // Turns on PermiteExcluirProdutos before any window opens, so the delete test gets past that
    // parameter and reaches the checks on each product.
    void SetUp() override { parametro(inst.motor, 1, "PermiteExcluirProdutos", true); }

    // Opens and shows the window, which loads the list as the tests expect right after this call.
    TFoCadProduto& abre() {
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
        return *fo;
    }

    // Only visible tabs count, which tells the modes apart: in the list this gives {"Lista"}, and
    // in include, alter or consult it gives kPaginasProduto.
    QStringList paginas() const {
        QStringList r;
        for (int i = 0; i < fo->Paginas->count(); ++i)
            if (fo->Paginas->isTabVisible(i)) r << fo->Paginas->tabText(i);
        return r;
    }

    // The code of the list's current line.
    QString codigoAtual() const { return celula(fo->Grade, linhaAtual(fo->Grade), 1); }

    // Fetches every row first, because the model can load lazily and a code past the loaded rows
    // would otherwise be missed; it moves to the first row whose column 1 matches, or records a
    // non-fatal failure and leaves the current row as it was.
    void vaiAoCodigo(const QString& codigo) {
        auto* m = fo->Grade->model();
        while (m->canFetchMore({})) m->fetchMore({});
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->index(l, 1).data().toString() == codigo) return fo->Grade->setCurrentIndex(m->index(l, 1));
        ADD_FAILURE() << "fora da lista: " << codigo.toStdString();
    }

    // Reads the product's row at branch 1; the result is empty when that code no longer exists, as
    // the delete test checks.
    Campos produtoNaTabela(int codigo, const std::vector<std::string>& campos) {
        return leLinha(inst.motor, "Estproma.DB", {1, codigo}, campos);
    }

    // Fills name, unit, product type and substitution choice, the fields that each save in these
    // tests supplies before "Gravar".
    void preencheObrigatorios() {
        digita(fo->edNome, "PARAFUSO 10MM");
        digita(fo->edUnidade, "UN");
        escolhe(fo->cbTipoProduto, "00 - Mercadoria para Revenda");
        escolhe(fo->cbSubstTrib, "Não");
    }
};

// The tabs that are visible, in this order, whenever a product is open for include, alter or
// consult.
const QStringList kPaginasProduto = {"Principal", "Secundário",   "Estatísticos", "Lista de Preço",
                                     "Região Fiscal", "Tamanho", "Observações"};

// Product 3 is inactive (SITUACAO "0"), so the list ordered by name shows ARRUELA (2), PORCA (1),
// ZINCO (4) and leaves BUCHA out.
TEST_F(FoCadProduto, AbreNaListaDosAtivosEmOrdemDeNomeEPesquisaPorClassificacao) {
    produto(inst.motor, 1, "PORCA", {{"Nivel1", "01"}, {"Nivel2", "002"}, {"Nivel3", "0003"}, {"Nivel4", "004"},
                                     {"Nivel5", "000005"}, {"Nivel6", "000001"}});
    produto(inst.motor, 2, "ARRUELA", {{"Nivel1", "01"}, {"Nivel2", "002"}});
    produto(inst.motor, 3, "BUCHA", {{"SITUACAO", "0"}});
    produto(inst.motor, 4, "ZINCO", {{"Nivel1", "02"}});
    // Opening is expected to append an access line to the month's log, checked below.
    abre();
    EXPECT_EQ(fo->windowTitle(), "Cadastro de Produtos");
    EXPECT_EQ(paginas(), QStringList{"Lista"});
    EXPECT_EQ(fo->focusWidget(), fo->edPesquisa);
    EXPECT_EQ(itens(fo->cbOrdem), (QStringList{"Codigo", "Classificação", "Classificação Fiscal", "Marca",
                                               "Nivel / Alfa", "Nome", "Referencia", "Ref. Fornecedor", "Formula",
                                               "Código Outro Sistema"}));
    EXPECT_EQ(fo->lbPesquisa->text(), "Nome");
    EXPECT_EQ(colunaGrade(fo->Grade, 1), (QStringList{"2", "1", "4"}));
    EXPECT_EQ(linhasLogDoMes(inst.motor).back(), "FoCadProduto|A|Nenhum|Acesso Cad Produto ");

    // An incremental search on the name: "P" lands on PORCA, code 1.
    digita(fo->edPesquisa, "P");
    EXPECT_EQ(codigoAtual(), "1");

    // Changing the order retitles the search label and clears the search box; by classification
    // the order stays 2, 1, 4, since 2 has blank levels 3 to 6 and 4 starts with "02".
    escolhe(fo->cbOrdem, "Classificação");
    EXPECT_EQ(fo->lbPesquisa->text(), "Classificação");
    EXPECT_EQ(fo->edPesquisa->text(), "");
    EXPECT_EQ(colunaGrade(fo->Grade, 1), (QStringList{"2", "1", "4"}));
    digita(fo->edPesquisa, "010020003004000005000001");  // 24 characters: all six levels
    EXPECT_EQ(codigoAtual(), "1");
    digita(fo->edPesquisa, "01002");  // the levels not typed are blank: the product without them comes first
    EXPECT_EQ(codigoAtual(), "2");
    digita(fo->edPesquisa, "02");
    EXPECT_EQ(codigoAtual(), "4");
}

// The table is empty, so the proposed code is 1 and the answer "1" accepts it.
TEST_F(FoCadProduto, IncluirPropoeOCodigoEGravaOProduto) {
    abre();
    roteiro.esperaEntradaComValor("Codigo", "1", "1", "Incluir Novo");
    fo->BtnIncluir->click();
    EXPECT_EQ(paginas(), kPaginasProduto);
    EXPECT_EQ(fo->Paginas->currentWidget(), fo->TabPrincipal);
    EXPECT_EQ(fo->focusWidget(), fo->edNome);
    EXPECT_FALSE(fo->BtnIncluir->isEnabled());
    EXPECT_FALSE(fo->BtnConsultar->isEnabled());
    // In edit only "Gravar" of these three is enabled, so a second include or a consult cannot
    // start on top of this one.
    EXPECT_TRUE(fo->BtnGravar->isEnabled());
    // Posted at once, so no other desktop takes the code.
    EXPECT_EQ(produtoNaTabela(1, {"SITUACAO", "Nivel5", "TRANSF_ICM"}),
              (Campos{{"SITUACAO", "1"}, {"Nivel5", "000001"}, {"TRANSF_ICM", 100.0}}));

    // The row already exists from the include, so saving fills in the typed fields; Nivel6
    // "000001" and GRADE "0" come from the window, not from this test.
    preencheObrigatorios();
    digita(fo->edReferencia, "REF-1");
    fo->BtnGravar->click();
    EXPECT_EQ(produtoNaTabela(1, {"NOME1", "UNID_PAD", "REFERENCIA", "Nivel6", "GRADE"}),
              (Campos{{"NOME1", "PARAFUSO 10MM"}, {"UNID_PAD", "UN"}, {"REFERENCIA", "REF-1"}, {"Nivel6", "000001"},
                      {"GRADE", "0"}}));
    // After saving, the window goes back to the list, positioned on the new product.
    EXPECT_EQ(paginas(), QStringList{"Lista"});
    EXPECT_EQ(codigoAtual(), "1");
    EXPECT_EQ(linhasLogDoMes(inst.motor).back(),
              "FoCadProduto|I|Nenhum|Inclusão Produto  |1|PARAFUSO 10MM |Class Fisc  |Producao: ");

    // The next one proposes the following code and starts from the one saved.
    roteiro.esperaEntradaComValor("Codigo", "2", "2", "Incluir Novo");
    fo->BtnIncluir->click();
    // The new product starts from the saved one's name, and cancelling removes the row just
    // posted, as the next test checks.
    EXPECT_EQ(fo->edNome->text(), "PARAFUSO 10MM");
    fo->BtnCancelar->click();
}

// With ModeloFatNf 114 the proposal ignores 20001 and 20500 and gives 8, one past 7.
TEST_F(FoCadProduto, PropostaLimitadaPelaVarianteECodigoInvalido) {
    inst.sessao.ModeloFatNf = 114;
    produto(inst.motor, 7, "A");
    produto(inst.motor, 20001, "B");
    produto(inst.motor, 20500, "C");
    abre();
    // A non-integer answer gives an error, posts no row (still 3) and leaves the window in the
    // list with "Incluir" enabled.
    roteiro.esperaEntradaComValor("Codigo", "8", "abc", "Incluir Novo");
    roteiro.esperaMensagem("'abc' não é um valor inteiro válido", TipoMensagem::Erro);
    fo->BtnIncluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 3);
    EXPECT_EQ(paginas(), QStringList{"Lista"});
    EXPECT_TRUE(fo->BtnIncluir->isEnabled());

    // An existing code gives only an information message and nothing opens.
    roteiro.esperaEntradaComValor("Codigo", "8", "20500", "Incluir Novo");
    roteiro.esperaMensagem("Produto ja existe", TipoMensagem::Informacao);
    fo->BtnIncluir->click();
    EXPECT_EQ(paginas(), QStringList{"Lista"});

    // With no answer given nothing is posted and the count stays at 3.
    roteiro.esperaEntradaComValor("Codigo", "8", std::nullopt, "Incluir Novo");
    fo->BtnIncluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 3);
}

// Including 6 posts the row at once (2 rows); cancelling deletes it again (1 row).
TEST_F(FoCadProduto, CancelarInclusaoApagaOProdutoECancelarAlteracaoNaoMuda) {
    produto(inst.motor, 5, "PORCA");
    abre();
    roteiro.esperaEntradaComValor("Codigo", "6", "6", "Incluir Novo");
    fo->BtnIncluir->click();
    ASSERT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 2);
    fo->BtnCancelar->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 1);
    EXPECT_EQ(paginas(), QStringList{"Lista"});

    // Cancelling an alteration keeps the stored name and returns to the list on the same product.
    vaiAoCodigo("5");
    fo->BtnAlterar->click();
    EXPECT_EQ(paginas(), kPaginasProduto);
    EXPECT_EQ(fo->edNome->text(), "PORCA");
    digita(fo->edNome, "PORCA NOVA");
    fo->BtnCancelar->click();
    EXPECT_EQ(produtoNaTabela(5, {"NOME1"}), (Campos{{"NOME1", "PORCA"}}));
    EXPECT_EQ(codigoAtual(), "5");
}

// Two saves on one day: Sped_AlteraProduto.DB keeps a single row holding the first new name, "NOME
// B", with today's date, while the month's log ends with the second save, "NOME C".
TEST_F(FoCadProduto, AlterarDuasVezesNoDiaDeixaUmaLinhaDeLogEConsultarSoLe) {
    produto(inst.motor, 5, "NOME A", {{"CONVERSAO", 2}});
    abre();
    for (const char* nome : {"NOME B", "NOME C"}) {
        vaiAoCodigo("5");
        fo->BtnAlterar->click();
        digita(fo->edNome, nome);
        fo->BtnGravar->click();
        ASSERT_EQ(paginas(), QStringList{"Lista"}) << roteiro.resumo();
    }
    motor::Tabela log(inst.motor, Sessao::kAlias, "Sped_AlteraProduto.DB");
    log.abre();
    ASSERT_EQ(log.quantidadeRegistros(), 1);
    EXPECT_EQ(log.valor("Descricao").comoTexto(), "NOME B");
    EXPECT_EQ(log.valor("DataAlteracao").comoTexto(), Valor(HojeIso()).comoTexto());
    EXPECT_EQ(linhasLogDoMes(inst.motor).back(), "FoCadProduto|E|Nenhum|Edição de Produto  |5|NOME C |Class Fisc  |Producao: ");

    // Consult shows the same pages, with "Gravar" and "Incluir" off and only "Cancelar" available,
    // and the stored name is unchanged afterwards.
    vaiAoCodigo("5");
    fo->BtnConsultar->click();
    EXPECT_EQ(paginas(), kPaginasProduto);
    EXPECT_EQ(fo->edNome->text(), "NOME C");
    EXPECT_FALSE(fo->BtnGravar->isEnabled());
    EXPECT_TRUE(fo->BtnCancelar->isEnabled());
    EXPECT_FALSE(fo->BtnIncluir->isEnabled());
    fo->BtnCancelar->click();
    EXPECT_EQ(paginas(), QStringList{"Lista"});
    EXPECT_EQ(produtoNaTabela(5, {"NOME1"}), (Campos{{"NOME1", "NOME C"}}));
}

// Depots 1 and 3 have Sldpr rows with Fisico 0.0 this month and an invoice item of quantity 2 for
// the product; saving it as inactive is refused, with one message for each of those depots.
TEST_F(FoCadProduto, InativarComSaldoEhRecusadoComOsDepositos) {
    produto(inst.motor, 5, "PORCA");
    const std::string mes = AnoMesDe(HojeIso());
    for (int deposito : {1, 3})
        gravaLinha(inst.motor, "Sldpr.DB",
                   {{"Filial", 1}, {"Ano_Mes", mes}, {"Cod_Reduz", 5}, {"Cod_Deposi", deposito}, {"Fisico", 0.0}});
    gravaLinha(inst.motor, "Notai.DB",
               {{"Filial", 1}, {"Num_Nota", 1}, {"Tipo_Nota", 1}, {"Num_Item", 1}, {"Cod_Reduz", 5}, {"ANO_MES", mes},
                {"Parametro", 1}, {"QUANTIDADE", 2.0}});
    abre();
    vaiAoCodigo("5");
    fo->BtnAlterar->click();
    escolhe(fo->cbSituacao, "Inativo");
    roteiro.esperaMensagem("Produto com saldo não pode ser desativato", TipoMensagem::Erro);
    roteiro.esperaMensagem("Saldo no deposito: 1", TipoMensagem::Informacao);
    roteiro.esperaMensagem("Saldo no deposito: 3", TipoMensagem::Informacao);
    fo->BtnGravar->click();
    // The refusal writes nothing (SITUACAO stays "1") and keeps the form in edit, so the test
    // cancels it.
    EXPECT_EQ(produtoNaTabela(5, {"SITUACAO"}), (Campos{{"SITUACAO", "1"}}));
    EXPECT_EQ(paginas(), kPaginasProduto);  // still in edit
    fo->BtnCancelar->click();
}

// Four Estproma rows: 5 active, 6 inactive with an invoice item in branch 2, and 7 inactive in
// branches 1 and 2, each of those with a size row.
TEST_F(FoCadProduto, ExcluirSoInativoComMotivoESemNotas) {
    produto(inst.motor, 5, "ATIVO");
    produto(inst.motor, 6, "COM NOTA", {{"SITUACAO", "0"}});
    produto(inst.motor, 7, "LIVRE", {{"SITUACAO", "0"}, {"CLAS_FISC", "73181500"}});
    produto(inst.motor, 7, "LIVRE NA FILIAL 2", {{"SITUACAO", "0"}}, 2);
    gravaLinha(inst.motor, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", 7}, {"TAMANHO", "40"}});
    gravaLinha(inst.motor, "Tamanho.DB", {{"Filial", 2}, {"Cod_Reduz", 7}, {"TAMANHO", "40"}});
    // An invoice item of another branch is enough to keep it.
    gravaLinha(inst.motor, "Notai.DB", {{"Filial", 2}, {"Num_Nota", 1}, {"Tipo_Nota", 1}, {"Num_Item", 1},
                                        {"Cod_Reduz", 6}, {"ANO_MES", "202401"}});
    abre();
    // Removes the list filter so the inactive 6 and 7 are listed, which vaiAoCodigo needs, since
    // the list opens showing only active ones.
    fo->btnSemFiltroClick();
    const std::string confirma =
        "Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão com no mínimo 10 caracteres...";

    // An active product is refused at once, with no question and no reason asked.
    vaiAoCodigo("5");
    roteiro.esperaMensagem("ATENÇÃO : primeiro inative o produto para poder excluir!", TipoMensagem::Erro);
    fo->BtnExcluir->click();

    // A reason of 9 characters is refused, one short of the 10 the question demands, and nothing
    // is deleted (still 4 rows).
    vaiAoCodigo("7");
    roteiro.esperaPergunta(confirma, Resposta::Sim);
    roteiro.esperaEntrada("Motivo :", "123456789", "Informe o motivo da exclusão :");
    roteiro.esperaMensagem(
        "ATENÇÃO : Produto não excluido, você precisa informar o motivo da exclusão... tente novamente!",
        TipoMensagem::Erro);
    fo->BtnExcluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 4);

    // The reason is accepted but the invoice item of branch 2 blocks the delete; the log line with
    // that reason is still expected.
    vaiAoCodigo("6");
    roteiro.esperaPergunta(confirma, Resposta::Sim);
    roteiro.esperaEntrada("Motivo :", "duplicado no cadastro", "Informe o motivo da exclusão :");
    roteiro.esperaMensagem("Item possui movimentação, impossível excluir!!!", TipoMensagem::Erro);
    fo->BtnExcluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 4);
    EXPECT_EQ(linhasLogDoMes(inst.motor).back(),
              "FoCadProduto|X|Nenhum|Exclusão de Produto  |6 |COM NOTA |Class Fisc |Motivo:duplicado no cadastro");

    // The delete removes only branch 1's rows of code 7: its Estproma row and its size row,
    // leaving branch 2's product and size row, and the list then shows 5 and 6.
    vaiAoCodigo("7");
    roteiro.esperaPergunta(confirma, Resposta::Sim);
    roteiro.esperaEntrada("Motivo :", "fora de linha", "Informe o motivo da exclusão :");
    roteiro.esperaMensagem("Produto excluido com sucesso!!!", TipoMensagem::Informacao);
    fo->BtnExcluir->click();
    EXPECT_TRUE(produtoNaTabela(7, {"NOME1"}).empty());
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {2, 7}, {"NOME1"}), (Campos{{"NOME1", "LIVRE NA FILIAL 2"}}));
    EXPECT_EQ(contaLinhas(inst.motor, "Tamanho.DB"), 1);
    EXPECT_EQ(colunaGrade(fo->Grade, 1), (QStringList{"5", "6"}));
}

}  // namespace
