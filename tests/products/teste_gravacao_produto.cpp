// Saving a product: the code proposal, the required fields in their order, the inactivation
// check, the description log, and the save as one transaction.

#include <gtest/gtest.h>

#include "engine/tabela.h"
#include "products/gravacao_produto.h"
#include "products/inclusao_produto.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;
using cadastro_teste::contaLinhas;
using cadastro_teste::leLinha;
using motor::Valor;

namespace {

// Each test uses one cursor on the product table, edited and saved through the helpers below.
struct GravacaoProduto : cadastro_teste::CadastroTeste {
    motor::Tabela produtos{inst.motor, Sessao::kAlias, "Estproma.DB"};

    // All products and saves here are in branch 1.
    void SetUp() override { inst.sessao.FilialAtual = 1; }

    // The product must already exist at (1, codigo); a failed lookup ends the test through the
    // assertion.
    void editaProduto(int codigo) {
        produtos.abre();
        ASSERT_TRUE(produtos.buscaChave({1, codigo}));
        produtos.edita();
    }

    // The whole log table is scanned and kept only for the code asked, each row as "date
    // description".
    std::vector<std::string> logDescricao(int codigo) {
        motor::Tabela t(inst.motor, Sessao::kAlias, "Sped_AlteraProduto.DB");
        t.abre();
        std::vector<std::string> r;
        for (t.primeiro(); !t.eof(); t.proximo())
            if (t.valor("Cod_Reduz").comoInteiro() == codigo)
                r.push_back(t.valor("DataAlteracao").comoTexto() + " " + t.valor("Descricao").comoTexto());
        return r;
    }
};

// An empty branch proposes 1 with or without a limit.
TEST_F(GravacaoProduto, PropostaDeCodigoComESemLimite) {
    EXPECT_EQ(PropostaCodigoProduto(inst.motor, 1), 1);  // an empty branch
    EXPECT_EQ(PropostaCodigoProduto(inst.motor, 1, 20001), 1);
    produto(inst.motor, 5, "A");
    produto(inst.motor, 19000, "B");
    produto(inst.motor, 20001, "C");
    produto(inst.motor, 30000, "D");
    // This product is in branch 2, so it never counts for branch 1's proposal; without a limit,
    // 30000 + 1 gives 30001.
    produto(inst.motor, 70000, "E", {}, 2);
    EXPECT_EQ(PropostaCodigoProduto(inst.motor, 1), 30001);
    EXPECT_EQ(PropostaCodigoProduto(inst.motor, 1, 20001), 19001);  // the code before the limit
    EXPECT_EQ(PropostaCodigoProduto(inst.motor, 1, 4014510), 6);    // no product has the limit: the lowest
}

// A freshly written product passes every check, so each blanked field is the only new gap.
TEST_F(GravacaoProduto, CamposObrigatoriosNaOrdem) {
    produto(inst.motor, 1, "PORCA");
    editaProduto(1);
    struct Caso {
        const char* campo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"UNID_PAD", "Campo unidade padrão do produto deve ser preenchido!"},
        {"SUBST_TRIB", "Campo substituição tributária de preenchimento obrigatório!"},
        {"CONVERSAO", "Campo Conversão deve ser preenchido! Caso não exista conversão preencha com 1"},
        {"SIT_TRIBUT", "Campo origem do produto deve ser preenchido!"},
        {"TipoItemSped", "Campo tipo do produto deve ser preenchido!"},
        {"NOME1", "Campo nome do produto deve ser preenchido!"},
    };
    // Blanked from the last to the first, each refusal names the first blank field.
    for (auto c = std::rbegin(casos); c != std::rend(casos); ++c) {
        // Valor() is the empty value, which counts as an unfilled field.
        produtos.campo(c->campo) = Valor();
        // The refusal comes back as the message and the field to focus; no message is scripted, so
        // the refusal is not shown here.
        const auto recusa = RecusaCamposProduto(roteiro, produtos);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->mensagem, c->mensagem);
        EXPECT_EQ(recusa->campo, c->campo);
    }
    // Cancelling and editing again restores the stored, complete row, so only SUBST_TRIB differs
    // below.
    produtos.cancela();
    editaProduto(1);
    // "S" fills the field and passes, but it triggers an informational reminder about CEST.
    produtos.campo("SUBST_TRIB") = "S";
    roteiro.esperaMensagem(
        "Para produto com Substituição Tributária, favor preencher o campo CEST que será obrigatório a partir de "
        "01/04/2016!",
        TipoMensagem::Informacao);
    EXPECT_FALSE(RecusaCamposProduto(roteiro, produtos));
}

TEST_F(GravacaoProduto, InativacaoComSaldoNoMesAnteriorOuItensNoMes) {
    produto(inst.motor, 1, "SEM SALDO");
    produto(inst.motor, 2, "SALDO ANTERIOR");
    produto(inst.motor, 3, "ITENS QUE SE ANULAM");
    auto saldo = [&](int codigo, const char* mes, int deposito, double fisico) {
        cadastro_teste::gravaLinha(inst.motor, "Sldpr.DB",
                                   {{"Filial", 1}, {"Ano_Mes", mes}, {"Cod_Reduz", codigo}, {"Cod_Deposi", deposito},
                                    {"Fisico", fisico}});
    };
    auto item = [&](int codigo, int nota, int parametro, double quantidade) {
        cadastro_teste::gravaLinha(inst.motor, "Notai.DB",
                                   {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", 1}, {"Num_Item", 1},
                                    {"Cod_Reduz", codigo}, {"ANO_MES", "202405"}, {"Parametro", parametro},
                                    {"QUANTIDADE", quantidade}});
    };
    // Product 1 has only a zero balance in the month before, so its inactivation is allowed.
    saldo(1, "202404", 1, 0);
    // Product 2 has nonzero balances in 202404; the depots named are those with a 202405 row (1
    // and 4), not depot 2, which appears only in 202404.
    saldo(2, "202404", 1, 3);
    saldo(2, "202404", 2, -1);
    saldo(2, "202405", 1, 2);
    saldo(2, "202405", 4, 0);
    item(3, 10, 1, 5);
    item(3, 11, 60, 5);

    EXPECT_TRUE(RecusaInativacao(inst.sessao, 1, "202405").empty());
    EXPECT_EQ(RecusaInativacao(inst.sessao, 2, "202405"),
              (std::vector<std::string>{"Produto com saldo não pode ser desativato", "Saldo no deposito: 1",
                                        "Saldo no deposito: 4"}));
    // The month's items add up to nothing, but the product moved: it has stock all the same.
    EXPECT_EQ(RecusaInativacao(inst.sessao, 3, "202405"),
              (std::vector<std::string>{"Produto com saldo não pode ser desativato"}));
}

// The log row holds the old name passed, keyed by day: on 2024-05-10 "NOME A" is written and then
// overwritten by "NOME B"; on 2024-05-11 "NOME C" is written; the unchanged save writes nothing.
TEST_F(GravacaoProduto, DuasTrocasDeNomeNoDiaDeixamUmaLinha) {
    produto(inst.motor, 7, "NOME A");
    editaProduto(7);
    produtos.campo("NOME1") = "NOME B";
    ASSERT_TRUE(GravaProduto(inst.sessao, produtos, "", std::string("NOME A"), "2024-05-10"));
    produtos.edita();
    produtos.campo("NOME1") = "NOME C";
    ASSERT_TRUE(GravaProduto(inst.sessao, produtos, "", std::string("NOME B"), "2024-05-10"));
    produtos.edita();
    produtos.campo("NOME1") = "NOME D";
    ASSERT_TRUE(GravaProduto(inst.sessao, produtos, "", std::string("NOME C"), "2024-05-11"));
    produtos.edita();
    ASSERT_TRUE(GravaProduto(inst.sessao, produtos, "", std::string("NOME D"), "2024-05-11"));  // unchanged
    EXPECT_EQ(logDescricao(7), (std::vector<std::string>{"2024-05-10 NOME B", "2024-05-11 NOME C"}));
    // With no size row for 1/7, GRADE reads "0", against "1" in the next test, where a size
    // exists.
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 7}, {"NOME1", "Nivel6", "GRADE"}),
              (Campos{{"NOME1", "NOME D"}, {"Nivel6", "000007"}, {"GRADE", "0"}}));
}

// The log row of the day is being edited on another cursor (another desktop): the save fails
// whole, and the product keeps its name and stays in edit to be saved again.
TEST_F(GravacaoProduto, GravacaoEhTudoOuNada) {
    produto(inst.motor, 7, "NOME A");
    cadastro_teste::gravaLinha(inst.motor, "Sped_AlteraProduto.DB",
                               {{"Filial", 1}, {"Cod_Reduz", 7}, {"DataAlteracao", "2024-05-10"}, {"Descricao", "X"}});
    cadastro_teste::gravaLinha(inst.motor, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", 7}, {"TAMANHO", "40"}});
    // A second cursor holds the day's log row in edit, so the save cannot update that row.
    motor::Tabela outro(inst.motor, Sessao::kAlias, "Sped_AlteraProduto.DB");
    outro.abre();
    ASSERT_TRUE(outro.buscaChave({1, 7, "2024-05-10"}));
    outro.edita();

    editaProduto(7);
    produtos.campo("NOME1") = "NOME B";
    roteiro.esperaMensagem("Registro bloqueado por outro usuário", TipoMensagem::Erro);
    // The lock fails the whole save: the stored name and GRADE are untouched, and the cursor stays
    // in edit with its changes.
    EXPECT_FALSE(GravaProduto(inst.sessao, produtos, "REF", std::string("NOME A"), "2024-05-10"));
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 7}, {"NOME1", "GRADE"}), (Campos{{"NOME1", "NOME A"}, {"GRADE", Valor()}}));
    EXPECT_EQ(produtos.estado(), motor::EstadoConjunto::Edicao);

    // With the lock released, the same call succeeds: the new name, GRADE "1" from the size row,
    // REFERENCIA from the third argument, and the day's log row overwritten from "X" with the old
    // name.
    outro.cancela();
    ASSERT_TRUE(GravaProduto(inst.sessao, produtos, "REF", std::string("NOME A"), "2024-05-10"));
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 7}, {"NOME1", "GRADE", "REFERENCIA"}),
              (Campos{{"NOME1", "NOME B"}, {"GRADE", "1"}, {"REFERENCIA", "REF"}}));
    EXPECT_EQ(logDescricao(7), (std::vector<std::string>{"2024-05-10 NOME A"}));
}

}  // namespace
