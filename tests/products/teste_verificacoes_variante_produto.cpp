// The checks some variants add to saving a product, and the commitment recomputed from the open
// service orders on alteration.

#include <gtest/gtest.h>

#include <memory>

#include "engine/tabela.h"
#include "products/verificacoes_variante_produto.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;

namespace {

// Tests the extra checks of a product save and the commitment sum over open orders, each against
// rows written straight into the tables. produtoDe opens a new Estproma.DB table on the branch 1
// row of the given code and keeps it in tabela. The reference it returns stays valid until the
// next call replaces that table. Each check returns the refusal text, or no value when the product
// passes.
struct VerificacoesVariante : cadastro_teste::CadastroTeste {
    std::unique_ptr<motor::Tabela> tabela;
    const motor::Tabela& produtoDe(int codigo) {
        tabela = std::make_unique<motor::Tabela>(inst.motor, Sessao::kAlias, "Estproma.DB");
        tabela->abre();
        EXPECT_TRUE(tabela->buscaChave({1, codigo}));
        return *tabela;
    }
};

TEST_F(VerificacoesVariante, ProducaoERegiaoFiscalNessaOrdem) {
    produto(inst.motor, 1, "SEM NADA");
    produto(inst.motor, 2, "SEM REGIAO", {{"Producao", "P1"}});
    produto(inst.motor, 3, "COMPLETO", {{"Producao", "P1"}});
    cadastro_teste::gravaLinha(inst.motor, "ALIQBASE.DB", {{"Filial", 1}, {"Cod_Reduz", 3}, {"REGIAOFISC", "SP"}});
    cadastro_teste::gravaLinha(inst.motor, "ALIQBASE.DB", {{"Filial", 2}, {"Cod_Reduz", 2}, {"REGIAOFISC", "SP"}});
    EXPECT_EQ(RecusaProducaoERegiao(inst.motor, produtoDe(1), 1), kProducaoObrigatoria);
    // Production is checked first. The region must be on the same branch, so product 2's region on
    // branch 2 does not count.
    EXPECT_EQ(RecusaProducaoERegiao(inst.motor, produtoDe(2), 1), kRegiaoObrigatoria) << "another branch's region";
    EXPECT_EQ(RecusaProducaoERegiao(inst.motor, produtoDe(3), 1), std::nullopt);
}

TEST_F(VerificacoesVariante, PrimeiroParDeListasIguais) {
    const struct {
        double listas[6];
        std::optional<std::string> recusa;
    } casos[] = {
        {{0, 0, 0, 0, 0, 0}, std::nullopt},  // nothing priced: nothing to compare
        {{10, 20, 30, 40, 50, 50}, std::nullopt},  // list 6 is not compared
        {{10, 20, 10, 20, 50, 0}, "Lista1 igual a Lista3"},
        {{10, 20, 30, 40, 20, 0}, "Lista2 igual a Lista5"},
        {{10, 0, 30, 0, 50, 0}, "Lista2 igual a Lista4"},
    };
    // Each case is saved as a new product with its own code, so the cases do not overwrite one
    // another.
    int codigo = 0;
    for (const auto& c : casos) {
        cadastro_teste::Campos listas;
        for (int i = 0; i < 6; ++i) listas.emplace_back("LISTA" + std::to_string(i + 1), c.listas[i]);
        produto(inst.motor, ++codigo, "P", listas);
        // Lists 1 to 5 are compared and only the first equal pair is named: lists 1 and 3 are
        // reported although 2 and 4 also match. All lists at zero pass, yet zero lists 2 and 4
        // beside priced ones are refused.
        EXPECT_EQ(RecusaListasIguais(produtoDe(codigo)), c.recusa) << codigo;
    }
}

TEST_F(VerificacoesVariante, EmpenhoDasOrdensAbertasPorSituacao) {
    auto ordem = [&](int numero, const char* situacao, double quantidade, const char* tipoItem = "Peca",
                     const char* tipo = "Osv") {
        cadastro_teste::Campos c{{"Filial", 1}, {"Tipo", tipo}, {"Codigo", numero}};
        if (situacao) c.emplace_back("Situacao", situacao);
        cadastro_teste::gravaLinha(inst.motor, "OrcaOfic.DB", c);
        cadastro_teste::gravaLinha(inst.motor, "OrcaOfii.DB",
                                   {{"Filial", 1}, {"Tipo", tipo}, {"NumOrca", numero}, {"TipoItem", tipoItem},
                                    {"Item", 1}, {"Cod_Reduz", 5}, {"Quantidade", quantidade}});
    };
    ordem(1, nullptr, 1);
    ordem(2, "A", 2);
    ordem(3, "B", 4);
    ordem(4, "E", 8);
    ordem(5, "F", 16);
    ordem(6, "A", 32, "Serv");
    ordem(7, "A", 64, "Peca", "Orc");
    ordem(999999, "A", 128);
    // For product 5, orders 1 (no situation) and 2 give 1 + 2 = 3 when B, E and F are left out,
    // and letting E in adds order 4's 8 for 11. The service line of order 6, the Orc order 7 and
    // order 999999 count in neither sum. Product 6 has no order lines and sums 0.
    EXPECT_EQ(EmpenhoPorOrdensAbertas(inst.motor, 1, 5, "BEF"), 3.0);
    EXPECT_EQ(EmpenhoPorOrdensAbertas(inst.motor, 1, 5, "BF"), 11.0);
    EXPECT_EQ(EmpenhoPorOrdensAbertas(inst.motor, 1, 6, "BF"), 0.0);
}

}  // namespace
