// The arithmetic of items and totals, and the date of the next replacement.

#include <gtest/gtest.h>

#include "engine/tabela_memoria.h"
#include "quotes/calculo_item.h"
#include "quotes/calculo_totais.h"
#include "quotes/proxima_troca.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;

namespace {

// Builds the fixed-point value from a double, so that each case below can be written with plain
// numbers and compared as ValorFixo on both sides of each expectation.
ValorFixo v(double x) { return ValorFixo::deReal(x); }

// By the expected results, each PrecoItem reads as quantity, gross unit price, money discount and
// percent discount, in that order.
TEST(CalculaItem, DescontoPercentualTruncadoAosCentavosOuDescontoEmDinheiro) {
    struct Caso {
        const char* nome;
        PrecoItem item;
        double desconto, liquido, total;
    };
    // Traces: 10% of 19.99 is 1.999, cut to 1.99, so net 18.00 and 3 × 18.00 = 54.00. A 5%
    // discount is applied even though the 7.50 money discount is larger. 1.5 × 3.335 = 5.0025
    // keeps four decimals. 0.5 × 0.0003 = 0.00015 becomes 0.0002, the even neighbour. A negative
    // percent is ignored, so the money discount of 1 applies.
    const Caso casos[] = {
        {"percentual truncado (1,999 vira 1,99)", {v(3), v(19.99), v(0), v(10)}, 1.99, 18.00, 54.00},
        {"desconto em dinheiro", {v(2), v(100), v(7.50), v(0)}, 7.50, 92.50, 185.00},
        {"percentual vence o dinheiro", {v(2), v(100), v(7.50), v(5)}, 5.00, 95.00, 190.00},
        {"sem desconto", {v(1.5), v(3.335), v(0), v(0)}, 0, 3.335, 5.0025},
        {"quantidade fracionada arredonda ao par", {v(0.5), v(0.0003), v(0), v(0)}, 0, 0.0003, 0.0002},
        {"percentual negativo não conta", {v(1), v(10), v(1), v(-5)}, 1, 9, 9},
    };
    for (const auto& c : casos) {
        const auto r = CalculaItem(c.item);
        // Streaming the case name into each expectation identifies the failing row.
        EXPECT_EQ(r.desconto, v(c.desconto)) << c.nome;
        EXPECT_EQ(r.precoUniLiq, v(c.liquido)) << c.nome;
        EXPECT_EQ(r.totalItem, v(c.total)) << c.nome;
    }
}

// A document's items in a cursor of the item table's fields.
struct ItensEmMemoria {
    motor::Motor m;
    // Only the item fields that CalculaItem and CalculaTotais read or write; four characters are
    // enough for "Peca" and "Serv".
    motor::TabelaMemoria t{m, motor::DefinicaoTabela{"Itens",
                                                     {{"TipoItem", motor::TipoCampo::Texto, 4},
                                                      {"Quantidade", motor::TipoCampo::Real, 0},
                                                      {"PrecoUniBru", motor::TipoCampo::Real, 0},
                                                      {"ValDesc", motor::TipoCampo::Real, 0},
                                                      {"PerDesc", motor::TipoCampo::Real, 0},
                                                      {"PrecoUniLiq", motor::TipoCampo::Real, 0},
                                                      {"TotalItem", motor::TipoCampo::Real, 0}},
                                                     {}}};
    // Opening at construction lets tests call insere at once.
    ItensEmMemoria() { t.abre(); }
    // totalGravado stores a TotalItem that can disagree with quantity × net price, to show the
    // totals do not read it.
    void item(const char* tipoItem, double quantidade, double liquido, double totalGravado = 0) {
        t.insere();
        t.defineValor("TipoItem", tipoItem);
        t.defineValor("Quantidade", quantidade);
        t.defineValor("PrecoUniLiq", liquido);
        t.defineValor("TotalItem", totalGravado);
        t.grava();
    }
};

// Same numbers as the third case, run on the table's pending record (inserted, never saved): the
// 5% wins, giving 95 net and 190 total, but ValDesc keeps the typed 7.5 rather than the 5 actually
// applied.
TEST(CalculaItem, NosCamposDoItemNaoMudaValDesc) {
    ItensEmMemoria itens;
    itens.t.insere();
    itens.t.defineValor("Quantidade", 2.0);
    itens.t.defineValor("PrecoUniBru", 100.0);
    itens.t.defineValor("ValDesc", 7.5);
    itens.t.defineValor("PerDesc", 5.0);
    CalculaItem(itens.t);
    EXPECT_EQ(itens.t.valor("PrecoUniLiq").comoReal(), 95.0);
    EXPECT_EQ(itens.t.valor("TotalItem").comoReal(), 190.0);
    EXPECT_EQ(itens.t.valor("ValDesc").comoReal(), 7.5);
}

// Part totals and service totals are summed apart, each sum is rounded to cents, and the
// deductible is subtracted from their sum.
TEST(CalculaTotais, PecasEServicosArredondadosCadaUmMenosAFranquia) {
    struct Caso {
        const char* nome;
        std::vector<std::tuple<const char*, double, double>> itens;  // kind, quantity, net price
        double franquia, pecas, servicos, total;
    };
    // Traces: 3 × 3.335 = 10.005 becomes 10.01. Two sums of 0.004 each round to 0, where one joint
    // sum of 0.008 would give 0.01. 100 + 2 × 25 − 500 = −350, so the total may go negative.
    const Caso casos[] = {
        {"10,005 sobe para 10,01; serviços à parte", {{"Peca", 3, 3.335}, {"Serv", 1, 50}}, 0, 10.01, 50, 60.01},
        {"somas arredondadas separadas, nunca juntas", {{"Peca", 1, 0.004}, {"Serv", 1, 0.004}}, 0, 0, 0, 0},
        {"franquia maior que as somas", {{"Peca", 1, 100}, {"Serv", 2, 25}}, 500, 100, 50, -350},
        {"documento sem itens", {}, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        ItensEmMemoria itens;
        // The 999 stored in TotalItem never shows in the results, so totals come from quantity ×
        // net price.
        for (const auto& [tipo, q, liquido] : c.itens) itens.item(tipo, q, liquido, 999);  // stored total ignored
        const auto t = CalculaTotais(itens.t, v(c.franquia));
        EXPECT_EQ(t.pecas, v(c.pecas)) << c.nome;
        EXPECT_EQ(t.servicos, v(c.servicos)) << c.nome;
        EXPECT_EQ(t.total, v(c.total)) << c.nome;
        // The cursor check is made only when there were items to walk.
        if (!c.itens.empty()) {
            EXPECT_TRUE(itens.t.bof()) << c.nome << ": o cursor volta ao primeiro item";
        }
    }
}

// "M" adds months, "A" years, "D" days. A day missing from the target month falls back to that
// month's last day. A zero or negative validity, an empty or unknown kind, an empty date, or a
// validity of two billion years yields no date. 2024-02-01 + 30 days passes 29 February and gives
// 2024-03-02.
TEST(DataProximaTroca, DiasMesesEAnosComOUltimoDiaDoMesQuandoFalta) {
    struct Caso {
        const char* entrada;
        int validade;
        const char* tipo;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {"2023-12-15", 13, "M", "2025-01-15"},
        {"2024-03-10", 2, "A", "2026-03-10"},
        {"2024-02-01", 30, "D", "2024-03-02"},
        {"2024-01-31", 1, "M", "2024-02-29"},  // day 31 into February of a leap year
        {"2023-01-31", 1, "M", "2023-02-28"},
        {"2024-03-31", 1, "M", "2024-04-30"},
        {"2024-02-29", 1, "A", "2025-02-28"},  // 29 February into a common year
        {"2024-02-29", 4, "A", "2028-02-29"},
        {"2024-12-31", 12, "M", "2025-12-31"},
        {"2024-01-10", 0, "M", std::nullopt},
        {"2024-01-10", -3, "D", std::nullopt},
        {"2024-01-10", 3, "", std::nullopt},
        {"2024-01-10", 3, "S", std::nullopt},
        {"", 3, "D", std::nullopt},
        {"2024-01-10", 2000000000, "A", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataProximaTroca(c.entrada, c.validade, c.tipo), c.esperado) << c.entrada << " + " << c.validade << c.tipo;
}

// Only an "Osv" document with a "Serv" item and "900" as the second argument gets a date.
// 2024-03-10 plus the item's 6 "M" gives 2024-09-10.
TEST(DataProximaTroca, SoServicosDeManutencaoDeOrdensDeServico) {
    struct Caso {
        const char* tipo;
        const char* tipoItem;
        const char* nivel2;
        bool define;
    };
    const Caso casos[] = {
        {"Osv", "Serv", "900", true},
        {"Orc", "Serv", "900", false},
        {"Osv", "Peca", "900", false},
        {"Osv", "Serv", "901", false},
    };
    for (const auto& c : casos) {
        motor::Motor m;
        motor::TabelaMemoria t(m, motor::DefinicaoTabela{"Item",
                                                         {{"Tipo", motor::TipoCampo::Texto, 3},
                                                          {"TipoItem", motor::TipoCampo::Texto, 4},
                                                          {"Validade", motor::TipoCampo::Inteiro, 0},
                                                          {"TipoValidade", motor::TipoCampo::Texto, 1},
                                                          {"DtProxTroca", motor::TipoCampo::Data, 0}},
                                                         {}});
        t.abre();
        t.insere();
        t.defineValor("Tipo", c.tipo);
        t.defineValor("TipoItem", c.tipoItem);
        t.defineValor("Validade", 6);
        t.defineValor("TipoValidade", "M");
        DefineProximaTroca(t, c.nivel2, "2024-03-10");
        // In every other case DtProxTroca stays empty.
        EXPECT_EQ(t.valor("DtProxTroca").comoTexto(), c.define ? "2024-09-10" : "") << c.tipo << c.tipoItem << c.nivel2;
    }
}

}  // namespace
