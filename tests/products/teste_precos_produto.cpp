// The product's prices without the window: lists 2-6 from list 1, the markup rules of each
// variant, the margins of the lists, the substitution simulation and the client prices.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "products/precos_produto.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;

namespace {

// Tests the price rules on PrecosProduto values, with no window: DerivaListas, AplicaRegrasPreco
// by trigger and variant, CalculaMargensListas, and SimulaSubstituicao with its texts, followed by
// the functions that read and write the database. v() makes the ValorFixo each expected value is
// compared with exactly. In the rule cases, index 5 holds the list-1 markup and index 6 the markup
// for list 2.
ValorFixo v(double x) { return ValorFixo::deReal(x); }

// The five percentages go to lists 2 to 6, which are indexes 1 to 5.
std::array<ValorFixo, 5> percentuais(double l2, double l3, double l4, double l5, double l6) {
    return {v(l2), v(l3), v(l4), v(l5), v(l6)};
}

// Each derived list is list 1 times (1 + p/100): 9.99 at 12.5 % is 11.23875, kept as 11.2388 in
// variant 1 and truncated to 11.23 in variant 47. A zero percentage leaves that list as it was.
TEST(ListasDerivadas, PercentuaisDaFilialSobreALista1) {
    struct Caso {
        const char* nome;
        int variante;
        double lista1;
        std::array<ValorFixo, 5> percentuais;
        std::array<double, 5> esperado;  // lists 2-6; each starts at 7.77
    } casos[] = {
        {"12,5 % em quatro casas", 1, 10.00, percentuais(12.5, 0, 0, 0, 0), {11.25, 7.77, 7.77, 7.77, 7.77}},
        {"variante 47 trunca ao centavo", 47, 10.00, percentuais(12.5, 0, 0, 0, 0), {11.25, 7.77, 7.77, 7.77, 7.77}},
        {"quatro casas sem truncar", 1, 9.99, percentuais(12.5, 0, 0, 0, 0), {11.2388, 7.77, 7.77, 7.77, 7.77}},
        {"truncar não arredonda", 47, 9.99, percentuais(12.5, 0, 0, 0, 0), {11.23, 7.77, 7.77, 7.77, 7.77}},
        {"Percent_L3 zero deixa a lista 3", 1, 10.00, percentuais(-5, 0, 10, 20, 1), {9.5, 7.77, 11, 12, 10.1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PrecosProduto p;
        // Every list starts at 7.77, so a list that is left untouched shows up.
        p.lista.fill(v(7.77));
        p.lista[0] = v(c.lista1);
        DerivaListas(p, c.percentuais, RegrasPrecoDaVariante(c.variante).truncaListasDerivadas);
        EXPECT_EQ(p.lista[0], v(c.lista1));
        for (int k = 2; k <= 6; ++k) EXPECT_EQ(p.lista[k - 1], v(c.esperado[k - 2])) << "lista " << k;
        // Index 6 is never derived.
        EXPECT_EQ(p.lista[6], v(7.77));
    }
}

// Prices by the fields the rules read and write; what a case leaves out is zero.
struct Precos {
    double l1 = 0, l2 = 0, l3 = 0, l4 = 0, l6 = 0, l7 = 0, custo = 0, intermediario = 0, kg = 0, densidade = 0;

    // Index 4 has no field here and is never set.
    PrecosProduto produto() const {
        PrecosProduto p;
        p.lista[0] = v(l1), p.lista[1] = v(l2), p.lista[2] = v(l3), p.lista[3] = v(l4), p.lista[5] = v(l6);
        p.lista[6] = v(l7);
        p.ultimoCusto = v(custo), p.custoIntermediario = v(intermediario), p.precoKg = v(kg), p.densidade = v(densidade);
        return p;
    }
};

// Markup is (price − cost) / cost: 10 over 6 is 66.6667, or 66.67 in 170. A zero cost or zero
// price sets it to 0. Price from markup is cost × (1 + markup): 3.333 at 10 % is 3.6663, rounded
// to 3.67 in 170. Variant 81 only raises list 1 (a 10 % markup on 100 is below 150) and fills
// lists 2 to 4. Variant 519 gives percentualLista1 as (125 − 100) / 100 = 25. Variant 121 sets
// list 2 to kg × factor, 2.5 × 1.333 = 3.3325, giving 3.33.
TEST(RegrasMarkup, CadaRegraDaTabelaPorVariante) {
    using G = GatilhoPreco;
    struct Caso {
        const char* nome;
        G gatilho;
        std::vector<int> variantes;
        Precos antes, depois;
        std::optional<double> percentualLista1 = std::nullopt;
    } casos[] = {
        {"markup sobre o custo intermediário", G::SaiPrecoVenda, {150}, {.l1 = 150, .intermediario = 100},
         {.l1 = 150, .l6 = 50, .intermediario = 100}},
        {"markup sobre o último custo", G::SaiPrecoVenda, {160, 8, 418}, {.l1 = 10, .custo = 6},
         {.l1 = 10, .l6 = 66.6667, .custo = 6}},
        {"170 leva o markup ao centavo", G::SaiPrecoVenda, {170}, {.l1 = 10, .custo = 6}, {.l1 = 10, .l6 = 66.67, .custo = 6}},
        {"custo zero dá markup zero", G::SaiPrecoVenda, {160}, {.l1 = 10, .l6 = 40}, {.l1 = 10}},
        {"preço zero dá markup zero", G::SaiPrecoVenda, {160}, {.l6 = 40, .custo = 6}, {.custo = 6}},
        {"outra variante não muda nada", G::SaiPrecoVenda, {1, 171, 81}, {.l1 = 10, .custo = 6}, {.l1 = 10, .custo = 6}},
        {"alteração e gravação em 150", G::AlteraOuGrava, {150}, {.l1 = 120, .intermediario = 100},
         {.l1 = 120, .l6 = 20, .intermediario = 100}},
        {"alteração e gravação em 8", G::AlteraOuGrava, {8}, {.l1 = 120, .custo = 100}, {.l1 = 120, .l6 = 20, .custo = 100}},
        {"alteração não vale em 160", G::AlteraOuGrava, {160}, {.l1 = 120, .custo = 100}, {.l1 = 120, .custo = 100}},
        {"Estatísticos em 8", G::EntraEstatisticos, {8}, {.l1 = 120, .custo = 100}, {.l1 = 120, .l6 = 20, .custo = 100}},
        {"preço pelo markup", G::SaiMarkupOuCusto, {160, 171}, {.l6 = 30, .custo = 100}, {.l1 = 130, .l6 = 30, .custo = 100}},
        {"170 leva o preço ao centavo", G::SaiMarkupOuCusto, {170}, {.l6 = 10, .custo = 3.333},
         {.l1 = 3.67, .l6 = 10, .custo = 3.333}},
        {"último custo em 160 refaz as listas 1 e 2", G::SaiUltimoCusto, {160}, {.l6 = 30, .l7 = 10, .custo = 100},
         {.l1 = 130, .l2 = 110, .l6 = 30, .l7 = 10, .custo = 100}},
        {"último custo em 171 só a lista 1", G::SaiUltimoCusto, {171}, {.l6 = 30, .l7 = 10, .custo = 100},
         {.l1 = 130, .l6 = 30, .l7 = 10, .custo = 100}},
        {"markup 2", G::SaiMarkup2, {160}, {.l7 = 15, .custo = 100}, {.l2 = 115, .l7 = 15, .custo = 100}},
        {"preço de venda 2", G::SaiPrecoVenda2, {160}, {.l2 = 120, .custo = 100}, {.l2 = 120, .l7 = 20, .custo = 100}},
        {"81 sobe a lista 1 e deriva 2 a 4", G::SaiMarkupOuCusto, {81}, {.l1 = 120, .l6 = 50, .custo = 100},
         {.l1 = 150, .l2 = 142.5, .l3 = 187.5, .l4 = 178.13, .l6 = 50, .custo = 100}},
        {"81 nunca baixa a lista 1", G::SaiUltimoCusto, {81}, {.l1 = 150, .l6 = 10, .custo = 100},
         {.l1 = 150, .l2 = 142.5, .l3 = 187.5, .l4 = 178.13, .l6 = 10, .custo = 100}},
        {"81 arredonda as quatro ao centavo", G::SaiMarkupOuCusto, {81}, {.l6 = 0, .custo = 3.3333},
         {.l1 = 3.33, .l2 = 3.17, .l3 = 4.17, .l4 = 3.96, .custo = 3.3333}},
        {"percentual da lista 1", G::SaiPrecoVenda, {519}, {.l1 = 125, .custo = 100}, {.l1 = 125, .custo = 100}, 25},
        {"percentual sem custo", G::MostraEstatisticos, {519}, {.l1 = 125}, {.l1 = 125}, 0},
        {"preço por kg e fator", G::SaiPrecoKgOuFator, {121}, {.kg = 2.5, .densidade = 1.333},
         {.l2 = 3.33, .kg = 2.5, .densidade = 1.333}},
        {"fator zero deixa a lista 2", G::SaiPrecoKgOuFator, {121}, {.l2 = 9, .kg = 2.5}, {.l2 = 9, .kg = 2.5}},
    };
    for (const auto& c : casos)
        for (int variante : c.variantes) {
            SCOPED_TRACE(std::string(c.nome) + ", variante " + std::to_string(variante));
            PrecosProduto p = c.antes.produto();
            AplicaRegrasPreco(c.gatilho, variante, p);
            PrecosProduto esperado = c.depois.produto();
            // Only cases that name a percentage expect one; every other case expects the value
            // produto() leaves.
            if (c.percentualLista1) esperado.percentualLista1 = v(*c.percentualLista1);
            EXPECT_EQ(p.lista, esperado.lista);
            EXPECT_EQ(p.percentualLista1, esperado.percentualLista1);
        }
}

TEST(RegrasMarkup, PercentualDaLista1ComoOMostra) {
    // Two decimals with a decimal comma and a dot for thousands, padded to at least six characters
    // before " %"; -3.456 rounds to -3,46.
    EXPECT_EQ(TextoPercentualLista1(v(25)), " 25,00 %");
    EXPECT_EQ(TextoPercentualLista1(v(-3.456)), " -3,46 %");
    EXPECT_EQ(TextoPercentualLista1(v(1234.5)), "1.234,50 %");
}

// Margin is (list − cost) / cost: 150 gives 50 and 80 gives −20. A zero list gives 0, not −100,
// and a zero cost makes every margin 0.
TEST(CalculaMargensListas, SobreOUltimoCustoSoComOsDoisPositivos) {
    PrecosProduto p = Precos{.l1 = 150, .l2 = 0, .l3 = 80, .custo = 100}.produto();
    auto m = CalculaMargensListas(p);
    EXPECT_EQ(m[0], v(50));
    EXPECT_EQ(m[1], v(0));
    EXPECT_EQ(m[2], v(-20));
    p.ultimoCusto = v(0);
    m = CalculaMargensListas(p);
    EXPECT_EQ(m[0], v(0));
}

TEST(SimulacaoSubstituicao, PassosEMensagem) {
    // From price 100, rate 18 and MVA 40: base 140, tax on the base 25.2, own tax 18, ST 25.2 − 18
    // = 7.2, price with ST 107.2, an increase of 7.2 %.
    const auto s = SimulaSubstituicao(v(100), v(18), v(40));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->base, v(140));
    EXPECT_EQ(s->icmsBase, v(25.2));
    EXPECT_EQ(s->icmsProprio, v(18));
    EXPECT_EQ(s->substituicao, v(7.2));
    EXPECT_EQ(s->precoComSt, v(107.2));
    EXPECT_EQ(s->aumento, v(7.2));
    EXPECT_EQ(MensagemSimulacao(v(40), *s), "MVA: 40 - ST: 107,2 - %: 7,2");

    // Any of the three inputs at zero gives no simulation.
    for (auto [preco, aliquota, mva] : {std::tuple{0.0, 18.0, 40.0}, {100.0, 0.0, 40.0}, {100.0, 18.0, 0.0}})
        EXPECT_FALSE(SimulaSubstituicao(v(preco), v(aliquota), v(mva))) << preco << " " << aliquota << " " << mva;
}

TEST(SimulacaoSubstituicao, NumerosSemZerosADireita) {
    // No trailing zeros, a decimal comma and no thousands separator.
    for (auto [valor, texto] : {std::pair{40.0, "40"}, {107.2, "107,2"}, {0.0001, "0,0001"}, {-1.5, "-1,5"},
                                {0.0, "0"}, {1234.56, "1234,56"}})
        EXPECT_EQ(TextoNumero(v(valor)), texto);
}

struct PrecosNoBanco : cadastro_teste::CadastroTeste {};

TEST_F(PrecosNoBanco, SimulacaoLeARegiaoFiscal1DoProduto) {
    cadastro_teste::gravaLinha(inst.motor, "ALIQBASE.DB",
                               {{"Filial", 1}, {"Cod_Reduz", 5}, {"REGIAOFISC", "1"}, {"ALIQUOTA", 18.0}, {"PercSubst", 40.0}});
    cadastro_teste::gravaLinha(inst.motor, "ALIQBASE.DB",
                               {{"Filial", 1}, {"Cod_Reduz", 6}, {"REGIAOFISC", "2"}, {"ALIQUOTA", 18.0}, {"PercSubst", 40.0}});
    // The price arrives as money text. Only the product's region "1" row is used, so product 6,
    // which has only region 2, gets nothing, and an empty price gets nothing too.
    EXPECT_EQ(RelListaPreco(inst.motor, 1, 5, "100,00"), "MVA: 40 - ST: 107,2 - %: 7,2");
    EXPECT_FALSE(RelListaPreco(inst.motor, 1, 5, ""));
    EXPECT_FALSE(RelListaPreco(inst.motor, 1, 6, "100,00")) << "sem a região 1";
}

TEST_F(PrecosNoBanco, PercentuaisDaFilialLidosDoCadastroDaFilial) {
    // Percentages missing from the branch row read as zero, and so do all five for a branch with
    // no row.
    cadastro_teste::gravaLinha(inst.motor, "Filial.DB", {{"Filial", 9}, {"PERCENT_L2", 12.5}, {"PERCENT_L6", -3.0}});
    const auto p = PercentuaisDaFilial(inst.motor, 9);
    EXPECT_EQ(p, percentuais(12.5, 0, 0, 0, -3));
    EXPECT_EQ(PercentuaisDaFilial(inst.motor, 77), percentuais(0, 0, 0, 0, 0));
}

TEST_F(PrecosNoBanco, PrecoDoClienteSegueSoAListaDoProduto) {
    for (auto [cliente, produto, lista] : {std::tuple{1, 5, "1"}, {2, 5, "1"}, {3, 5, "2"}, {4, 6, "1"}})
        cadastro_teste::gravaLinha(inst.motor, "PRECOCLI.DB", {{"FILIAL", 1}, {"COD_CLIFOR", cliente}, {"COD_REDUZ", produto},
                                                               {"LISTA", lista}, {"PRECO", 1.0}});
    // A price with thousands: as money text it reads "1.234,56", which no statement can take.
    AtualizaPrecoCliente(inst.motor, 1, 5, 1, v(1234.56));
    motor::Consulta q(inst.motor, Sessao::kAlias, "SELECT COD_CLIFOR, PRECO FROM PRECOCLI ORDER BY COD_CLIFOR");
    q.abre();
    std::vector<std::pair<int64_t, double>> precos;
    for (q.primeiro(); !q.eof(); q.proximo()) precos.emplace_back(q.valor(0).comoInteiro(), q.valor(1).comoReal());
    EXPECT_EQ(precos, (std::vector<std::pair<int64_t, double>>{{1, 1234.56}, {2, 1234.56}, {3, 1.0}, {4, 1.0}}));
}

}  // namespace
