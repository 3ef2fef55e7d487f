// The three notions of an open service order: the correction counts orders without an end date,
// the consult lists those whose situation is empty or "E", the recount of variants 8 and 160
// those whose situation is empty or none of the variant's letters.

#include <gtest/gtest.h>

#include <set>

#include "engine/consulta.h"
#include "stock/corrige_empenho.h"
#include "stock/empenho.h"
#include "stock/ordens_com_empenho.h"
#include "tests/session/instalacao_teste.h"
#include "tests/stock/empenho_teste.h"

using namespace empenho_teste;

namespace {

struct OrdensAbertas : ::testing::Test {
    InstalacaoTeste inst;

    // One part item of product 10 per order, of a quantity that tells the orders apart in a sum.
    void SetUp() override {
        gravaProduto(inst.motor, 1, 10, 0.0);
        const struct {
            int codigo;
            std::optional<std::string> situacao, fim;
            double quantidade;
        } ordens[] = {
            {1, std::nullopt, std::nullopt, 1},        // just opened
            {2, "A", std::nullopt, 2},                 // open
            {3, "E", "2024-03-01", 4},                 // closed with an end date, not yet withdrawn
            {4, "B", "2024-03-02", 8},                 // withdrawn
            {5, "F", std::nullopt, 16},
            {6, "E", std::nullopt, 32},
            {999999, std::nullopt, std::nullopt, 64},  // beyond the numbers the variants' recount reads
        };
        for (const auto& o : ordens) {
            gravaDocumento(inst.motor, 1, "Osv", o.codigo, o.situacao, o.fim);
            gravaItem(inst.motor, 1, "Osv", o.codigo, "Peca", 1, 10, o.quantidade);
        }
        // Never counted: a quote, a service item, another product, another branch.
        gravaDocumento(inst.motor, 1, "Orc", 1);
        gravaItem(inst.motor, 1, "Orc", 1, "Peca", 1, 10, 128);
        gravaItem(inst.motor, 1, "Osv", 1, "Serv", 2, 10, 256);
        gravaItem(inst.motor, 1, "Osv", 2, "Peca", 3, 11, 512);
        gravaDocumento(inst.motor, 2, "Osv", 1);
        gravaItem(inst.motor, 2, "Osv", 1, "Peca", 1, 10, 1024);
    }
};

TEST_F(OrdensAbertas, CorrecaoContaAsOrdensSemDataDeFim) {
    CorrigeEmpenhoProdutos(inst.motor, Sessao::kAlias, 1);
    EXPECT_EQ(empenho(inst.motor, 1, 10), 1 + 2 + 16 + 32 + 64);
}

TEST_F(OrdensAbertas, ConsultaListaSituacaoVaziaOuEComTotalNoFim) {
    motor::Consulta qr(inst.motor, Sessao::kAlias);
    auto copia = ListaOrdensComEmpenho(inst.motor, qr, 1, 10);
    std::set<int64_t> ordens;
    for (copia->primeiro(); !copia->eof(); copia->proximo())
        if (!copia->campo("NumOrca").ehNulo()) ordens.insert(copia->campo("NumOrca").comoInteiro());
    // An order with an end date and situation "E" is listed here, though the correction no
    // longer counts it.
    EXPECT_EQ(ordens, (std::set<int64_t>{1, 3, 6, 999999}));
    copia->ultimo();
    EXPECT_EQ(copia->campo("Descr_Prod").comoTexto(), std::string(34, ' ') + "TOTAL:");
    EXPECT_EQ(copia->campo("Quantidade").comoReal(), 1 + 4 + 32 + 64);
    EXPECT_EQ(copia->quantidadeRegistros(), 5);
    EXPECT_EQ(qr.quantidadeRegistros(), 4);  // the query itself has no total row
}

TEST_F(OrdensAbertas, RecontaDasVariantes8E160) {
    struct Caso {
        int modelo;
        std::optional<double> esperado;
    } casos[] = {
        {8, 1 + 2},           // situations "B", "E" and "F" are closed
        {160, 1 + 2 + 4 + 32},  // "E" still counts
        {0, std::nullopt},
        {158, std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RecontaEmpenhoProduto(inst.motor, Sessao::kAlias, 1, 10, c.modelo), c.esperado) << c.modelo;
    EXPECT_EQ(RecontaEmpenhoProduto(inst.motor, Sessao::kAlias, 1, 12, 8), 0.0);  // no items at all
}

}  // namespace
