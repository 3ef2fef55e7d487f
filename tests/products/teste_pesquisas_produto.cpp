// The searches by observation and by name: what each box keeps, every text bound (quotes and
// wildcards found literally), a product without observations still found, the code box refused
// when it is not a list of whole numbers.

#include <gtest/gtest.h>

#include "products/pesquisa_avancada_produtos.h"
#include "products/pesquisa_obs_produto.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;

namespace {

// Tests the observation search and the advanced name search. The six-text filter carries codes,
// name, brand and observation, then a fifth box that matches OBSERV1 and a sixth that matches the
// reference. SetUp adds three products to branch 1 and one to branch 2; products 1 and 3 get
// observation rows and product 2 gets none. achados opens the search for branch 1 and lists
// "code:observation" for each row.
struct Pesquisas : cadastro_teste::CadastroTeste {
    void SetUp() override {
        produto(inst.motor, 1, "PORCA M8", {{"MARCA", "ACME"}, {"REFERENCIA", "P-8"}, {"OBSERV1", "ZINCADA"}});
        produto(inst.motor, 2, "ARRUELA O'BRIEN", {{"MARCA", "100% ACO"}});
        produto(inst.motor, 3, "PARAFUSO", {{"MARCA", "ACME"}});
        produto(inst.motor, 4, "PORCA OUTRA FILIAL", {}, 2);
        obs(1, 1, "LADO ESQUERDO");
        obs(1, 2, "CAIXA COM 100");
        obs(3, 1, "lado direito");
    }
    // Writes one ObseProd row for branch 1 with the given sequence.
    void obs(int codigo, int sequencia, const std::string& texto) {
        cadastro_teste::gravaLinha(inst.motor, "ObseProd.db",
                                   {{"Filial", 1}, {"Cod_Reduz", codigo}, {"Sequencia", sequencia}, {"Observacao", texto}});
    }
    // "code:observation" of each row found.
    std::vector<std::string> achados(const FiltroObsProduto& f) {
        motor::Consulta q(inst.motor, Sessao::kAlias);
        AbrePesquisaObsProduto(q, 1, f);
        std::vector<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo())
            r.push_back(q.valor("Codigo").comoTexto() + ":" + q.valor("Observacao").comoTexto());
        return r;
    }
};

// An empty filter lists every observation, plus product 2 once with an empty observation. "lado"
// finds both cases of the word, boxes combine so that every filled one must match, and "%" finds
// nothing because no observation contains a literal percent sign.
TEST_F(Pesquisas, CadaCaixaDaPesquisaPorObservacaoGuardaOQueTemOTexto) {
    using V = std::vector<std::string>;
    const struct {
        FiltroObsProduto filtro;
        V esperado;
    } casos[] = {
        {{"", "", "", "", "", ""}, V{"1:LADO ESQUERDO", "1:CAIXA COM 100", "2:", "3:lado direito"}},
        {{"", "", "", "lado", "", ""}, V{"1:LADO ESQUERDO", "3:lado direito"}},
        {{"3, 1", "", "", "", "", ""}, V{"1:LADO ESQUERDO", "1:CAIXA COM 100", "3:lado direito"}},
        {{"", "porca", "", "", "", ""}, V{"1:LADO ESQUERDO", "1:CAIXA COM 100"}},
        {{"", "", "ACME", "DIREITO", "", ""}, V{"3:lado direito"}},
        {{"", "", "", "", "zinc", ""}, V{"1:LADO ESQUERDO", "1:CAIXA COM 100"}},
        {{"", "", "", "caixa", "", "P-8"}, V{"1:CAIXA COM 100"}},
        // Typed texts are values, never statement text: a quote and a wildcard are found as such.
        {{"", "O'BRIEN", "", "", "", ""}, V{"2:"}},
        {{"", "", "100%", "", "", ""}, V{"2:"}},
        {{"", "", "", "%", "", ""}, V{}},
        {{"", "' OR '1'='1", "", "", "", ""}, V{}},
    };
    for (const auto& c : casos) {
        // On failure, the first four boxes of the filter are printed.
        EXPECT_EQ(achados(c.filtro), c.esperado) << c.filtro.codigos << "|" << c.filtro.nome << "|" << c.filtro.marca
                                                 << "|" << c.filtro.observacao;
    }
}

TEST_F(Pesquisas, CaixaDeCodigosSoAceitaNumerosInteirosSeparadosPorVirgula) {
    // Accepted codes give a false result, and a refused box returns the message text. Spaces
    // around numbers are allowed, but a trailing comma, a semicolon or any other character is not.
    for (const char* aceito : {"", "1", "1,2", " 3 , 4"}) EXPECT_FALSE(RecusaFiltroObsProduto({aceito, "", "", "", "", ""})) << aceito;
    for (const char* recusado : {"1,a", "1;2", "1) OR (1=1", "1,"})
        EXPECT_EQ(RecusaFiltroObsProduto({recusado, "", "", "", "", ""}),
                  "O campo \"Código\" aceita apenas números inteiros separados por vírgula")
            << recusado;
}

// The advanced search covers every branch, so "porca" finds code 4 in branch 2 as well.
TEST_F(Pesquisas, PesquisaAvancadaAchaONomeEmTodasAsFiliaisComOTextoLigado) {
    auto achados = [&](const std::string& texto) {
        motor::Consulta q(inst.motor, Sessao::kAlias);
        AbrePesquisaAvancadaProdutos(q, texto);
        std::vector<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo())
            r.push_back(q.valor("FILIAL").comoTexto() + "/" + q.valor("COD_REDUZ").comoTexto());
        return r;
    };
    EXPECT_EQ(achados("porca"), (std::vector<std::string>{"1/1", "2/4"}));
    EXPECT_EQ(achados("O'BRIEN"), (std::vector<std::string>{"1/2"}));
    // "_" finds nothing, so an underscore is not taken as a one-character wildcard.
    EXPECT_EQ(achados("_"), (std::vector<std::string>{}));
}

}  // namespace
