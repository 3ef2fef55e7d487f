// Month keys, the markup percentage, the quantity on hand of a month and the recomputation of
// a balance row's quantities from the previous month and the month's items.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <stdexcept>

#include "engine/transacao.h"

#include "stock/atualiza_saldo_mes.h"
#include "stock/meses.h"
#include "stock/percentual_custo.h"
#include "stock/recalcula_custo_medio.h"
#include "stock/saldo_fisico.h"
#include "tests/stock/saldos_teste.h"

namespace {

using saldos_teste::SaldosTeste;

// Keys are YYYYMM. January steps back to December of the year before, year 0000 included, and a
// key with a non-digit throws invalid_argument.
TEST(Meses, MesAnteriorAtravessaOAno) {
    EXPECT_EQ(MesAnterior("200801"), "200712");
    EXPECT_EQ(MesAnterior("200803"), "200802");
    EXPECT_EQ(MesAnterior("200812"), "200811");
    EXPECT_EQ(MesAnterior("000101"), "000012");
    EXPECT_THROW(MesAnterior("2008-1"), std::invalid_argument);
}

// The text box gives MMYYYY or MM/YYYY with a month from 01 to 12. A month of 13 or 00, a
// one-digit month, another separator, an empty box or a year alone all throw.
TEST(Meses, MesDaCaixaDeTextoViraChave) {
    EXPECT_EQ(AnoMesDeMesAno("012008"), "200801");
    EXPECT_EQ(AnoMesDeMesAno("12/2007"), "200712");
    EXPECT_EQ(MesAnoDeAnoMes("200712"), "12/2007");
    for (const char* invalido : {"132008", "002008", "1/2008", "12-2007", "", "2008"})
        EXPECT_THROW(AnoMesDeMesAno(invalido), std::invalid_argument) << invalido;
}

TEST(PercentualSobreCusto, PrecoSobreCustoEmQuatroCasas) {
    struct Caso {
        double custo, preco, esperado;
    };
    for (const auto& c : std::vector<Caso>{{10, 15, 50}, {0, 15, 0}, {10, 0, 0}, {3, 10, 233.3333}, {8, 6, -25},
                                           {0.0003, 0.0004, 33.3333}}) {
        SCOPED_TRACE(std::to_string(c.custo) + " " + std::to_string(c.preco));
        EXPECT_DOUBLE_EQ(PercentualSobreCusto(c.custo, c.preco), c.esperado);
    }
}

// ---------------- SaldoFisicoMes ----------------

TEST_F(SaldosTeste, SaldoFisicoMesParaNaPrimeiraLinhaQueNaoServe) {
    // In key order, product 10's rows are ("",1)=2, (G,1)=3, (G,2)=5 and (M,1)=7. The sum starts
    // at the requested key and stops at the first row that fails. Trace for "" and depot 1: 2 + 3,
    // then (G,2) fails on the depot, giving 5 although (M,1) would fit. Depot 0 takes every depot:
    // 17, or 8 for size G. Products 9 and 11 and February catch a walk that strays.
    saldo("202403", 10, 2, 0, "", 1);
    saldo("202403", 10, 3, 0, "G", 1);
    saldo("202403", 10, 5, 0, "G", 2);
    saldo("202403", 10, 7, 0, "M", 1);
    saldo("202403", 9, 100);
    saldo("202403", 11, 100);
    saldo("202402", 10, 100);
    sldpr.abre();
    struct Caso {
        std::string tamanho;
        int deposito;
        double esperado;
    };
    for (const auto& c : std::vector<Caso>{{"", 1, 5}, {"", 0, 17}, {"G", 0, 8}, {"G", 2, 5}, {"M", 1, 7}, {"P", 0, 0},
                                           {"", 3, 0}}) {
        SCOPED_TRACE(c.tamanho + "/" + std::to_string(c.deposito));
        EXPECT_EQ(SaldoFisicoMes(sessao, sldpr, "202403", 10, c.tamanho, c.deposito), c.esperado);
    }
    // A month or product with no rows gives 0.
    EXPECT_EQ(SaldoFisicoMes(sessao, sldpr, "202404", 10, "", 1), 0);
    EXPECT_EQ(SaldoFisicoMes(sessao, sldpr, "202403", 12, "", 0), 0);
}

TEST_F(SaldosTeste, SaldoFisicoMesSomaEmQuatroCasas) {
    saldo("202403", 10, 0.1, 0, "", 1);
    saldo("202403", 10, 0.2, 0, "G", 1);
    // 0.1 + 0.2 compares equal to 0.3 exactly, so the sum is rounded to four places.
    EXPECT_EQ(SaldoFisicoMes(sessao, sldpr, "202403", 10, "", 0), 0.3);
}

// ---------------- AtualizaSaldoMes ----------------

class AtualizaSaldo : public SaldosTeste {
protected:
    TDMAS dmas{inst.motor, Sessao::kAlias};

    bool atualiza(const std::string& anoMes, int produto, const std::string& tamanho = "", int deposito = 1,
                  const Progresso& progresso = {}) {
        // Defaults to size "" and depot 1, the key of most rows these tests read.
        return AtualizaSaldoMes(sessao, dmas, anoMes, produto, tamanho, deposito, sldpr, progresso);
    }

    // January 2008 of product 10: an entry of 5, an exit of 3, a type 50 and a type 49 item, an
    // entry kept out of the balances, an item without header, and items of other keys and months.
    void janeiro() {
        // Notes: 1 and 5 are type 1, 2 is type 51, 3 is type 50, 4 is type 49, and 7 falls in
        // December. Note 6 has no header. The items of other sizes, depots and products, and the
        // December item, each fall under another key or month.
        nota(1, 1, "2008-01-05");
        nota(2, 51, "2008-01-07");
        nota(3, 50, "2008-01-08");
        nota(4, 49, "2008-01-09");
        nota(5, 1, "2008-01-10");
        nota(7, 1, "2007-12-20");
        item({.nota = 1, .item = 1, .produto = 10, .quantidade = 5, .data = "2008-01-05", .outros = {{"Quantidade2", 6.0}}});
        item({.nota = 2, .item = 1, .produto = 10, .quantidade = 3, .data = "2008-01-07", .outros = {{"Quantidade2", 1.0}}});
        item({.nota = 3, .item = 1, .produto = 10, .quantidade = 100, .data = "2008-01-08"});
        item({.nota = 4, .item = 1, .produto = 10, .quantidade = 2, .data = "2008-01-09"});
        item({.nota = 5, .item = 1, .produto = 10, .quantidade = 1000, .data = "2008-01-10"});
        item({.nota = 6, .item = 1, .produto = 10, .quantidade = 7, .data = "2008-01-11"});
        item({.nota = 1, .item = 2, .produto = 10, .quantidade = 40, .data = "2008-01-05", .tamanho = "G"});
        item({.nota = 1, .item = 3, .produto = 10, .quantidade = 50, .data = "2008-01-05", .deposito = 2});
        item({.nota = 1, .item = 4, .produto = 11, .quantidade = 60, .data = "2008-01-05"});
        item({.nota = 7, .item = 1, .produto = 10, .quantidade = 80, .data = "2007-12-20"});
        // The "S" mark keeps note 5's 1000 out of the balance. Note 2 is marked "N" and still
        // subtracts its 3.
        naoAtualiza(5, 1, "2008-01-10", "S");
        naoAtualiza(2, 1, "2008-01-07", "N");
    }
};

// Trace: December's 10 + 5 − 3 + 2 (type 49 enters) = 14; type 50's 100, note 5 and headerless
// note 6 add nothing. The second unit gives 20 + 6 − 1 = 25. A new row gets medio, financeiro and
// dolar 0, and November's 999 is never read.
TEST_F(AtualizaSaldo, JaneiroPartDeDezembroDoAnoAnteriorECriaALinha) {
    janeiro();
    saldo("200712", 10, 10, 55, "", 1, 20);
    saldo("200711", 10, 999, 0, "", 1, 999);
    std::vector<std::string> legendas;
    ASSERT_TRUE(atualiza("200801", 10, "", 1, [&](const std::string& etapa, int64_t, int64_t) { legendas.push_back(etapa); }));

    const auto s = le("200801", 10);
    ASSERT_TRUE(s.existe);
    EXPECT_EQ(s.fisico, 10 + 5 - 3 + 2);
    EXPECT_EQ(s.fisico2, 20 + 6 - 1);
    EXPECT_EQ(s.medio, 0);
    EXPECT_EQ(s.financeiro, 0);
    EXPECT_EQ(s.dolar, 0);
    // Only the requested key is written: the G row of the same month is not created.
    EXPECT_FALSE(le("200801", 10, "G").existe);
    EXPECT_EQ(le("200712", 10).fisico, 10);

    // Every item of the key is shown, and the first of the next key, where the walk stops.
    EXPECT_EQ(legendas, (std::vector<std::string>{"05/01/2008 1-1/1 500", "07/01/2008 2-1/1 500", "08/01/2008 3-1/1 500",
                                                  "09/01/2008 4-1/1 500", "10/01/2008 5-1/1 500", "11/01/2008 6-1/1 500",
                                                  "05/01/2008 1-1/3 500"}));

    // Each other key is recomputed by its own call and starts at zero, since December has no row
    // for it: 50 for depot 2, 40 for size G.
    ASSERT_TRUE(atualiza("200801", 10, "", 2));
    EXPECT_EQ(le("200801", 10, "", 2).fisico, 50);
    ASSERT_TRUE(atualiza("200801", 10, "G", 1));
    EXPECT_EQ(le("200801", 10, "G", 1).fisico, 40);
}

// With November missing, December starts at 0 in spite of October's 999 and holds note 7's 80.
// January then starts from that new row: 80 + 4.
TEST_F(AtualizaSaldo, SemOMesAnteriorComecaDoZero) {
    janeiro();
    saldo("200710", 10, 999);
    ASSERT_TRUE(atualiza("200712", 10));
    EXPECT_EQ(le("200712", 10).fisico, 80);
    ASSERT_TRUE(atualiza("200801", 10));
    EXPECT_EQ(le("200801", 10).fisico, 80 + 5 - 3 + 2);
}

// The existing March row's fisico 1 and second quantity are replaced from February, while medio,
// financeiro and dolar keep their values.
TEST_F(AtualizaSaldo, MesSemItensGuardaOMesAnteriorEMantemOsOutrosCampos) {
    saldo("202402", 10, 12.5, 0, "", 1, 3);
    insere("Sldpr.DB", {{"Filial", 1}, {"Ano_Mes", "202403"}, {"Cod_Reduz", 10}, {"Cod_Deposi", 1}, {"Fisico", 1.0},
                        {"Medio", 123.45}, {"Financeiro", 7.0}, {"Dolar", 8.0}});
    ASSERT_TRUE(atualiza("202403", 10));
    const auto s = le("202403", 10);
    EXPECT_EQ(s.fisico, 12.5);
    EXPECT_EQ(s.fisico2, 3);
    EXPECT_EQ(s.medio, 123.45);
    EXPECT_EQ(s.financeiro, 7);
    EXPECT_EQ(s.dolar, 8);

    // Product 11 has no row in March or April, so an April row is created at 0.
    ASSERT_TRUE(atualiza("202404", 11));
    EXPECT_TRUE(le("202404", 11).existe);
    EXPECT_EQ(le("202404", 11).fisico, 0);
}

TEST_F(AtualizaSaldo, QuantidadesSomamEmPontoFixo) {
    nota(1, 1, "2024-03-01");
    item({.nota = 1, .item = 1, .produto = 10, .quantidade = 0.1, .data = "2024-03-01"});
    item({.nota = 1, .item = 2, .produto = 10, .quantidade = 0.2, .data = "2024-03-01"});
    ASSERT_TRUE(atualiza("202403", 10));
    EXPECT_EQ(le("202403", 10).fisico, 0.3);
}

// Under variant 131 the item of 2003-12-30 is skipped and that of 2003-12-31 kept: 6. Variants 0
// and 74 count both: 4 + 6.
TEST_F(AtualizaSaldo, Variante131IgnoraItensAntesDoFimDe2003) {
    nota(1, 1, "2003-12-30");
    nota(2, 1, "2003-12-31");
    item({.nota = 1, .produto = 10, .quantidade = 4, .data = "2003-12-30"});
    item({.nota = 2, .produto = 10, .quantidade = 6, .data = "2003-12-31"});
    for (auto [modelo, esperado] : {std::pair{131, 6.0}, std::pair{0, 10.0}, std::pair{74, 10.0}}) {
        SCOPED_TRACE(modelo);
        sessao.ModeloFatNf = modelo;
        ASSERT_TRUE(atualiza("200312", 10));
        EXPECT_EQ(le("200312", 10).fisico, esperado);
    }
}

// The direction of an item, the same in the three recomputations: a movement type whose
// Param_Hist is blank is an entry (a blank number reads as 0); a type that is not registered,
// or an item without header, moves nothing.
TEST_F(AtualizaSaldo, TipoSemParametroEntraETipoAusenteNaoMoveNasTresRotinas) {
    // Type 48 with a blank parameter enters its 4. Type 77 and the headerless note 3 move nothing.
    // Each routine must therefore reach 1 + 4 = 5; the ranges are 10 to 10 and 0 to 20.
    insere("Histest.DB", {{"Est_Hist", 48}, {"DESCR_HIST", "Sem parametro"}});
    produto(10);
    nota(1, 48, "2024-03-05");
    nota(2, 77, "2024-03-06");  // no such movement type
    item({.nota = 1, .produto = 10, .quantidade = 4, .data = "2024-03-05", .outros = {{"VLR_CUSTO", 20.0}}});
    item({.nota = 2, .produto = 10, .quantidade = 100, .data = "2024-03-06", .outros = {{"VLR_CUSTO", 1.0}}});
    item({.nota = 3, .produto = 10, .quantidade = 1000, .data = "2024-03-07"});  // no header
    saldo("202402", 10, 1, 5);
    const std::function<bool()> rotinas[] = {
        [&] { return atualiza("202403", 10); },
        [&] { return AtualizaSaldosMes(sessao, "202403", 10, 10, sldpr); },
        [&] { return AtualizaSaldosMes(sessao, "202403", 0, 20, sldpr); },
        [&] { return RecalculaCustoMedio(sessao, "032024", 10, 10, notas, notai, estproma, sldpr, histest); },
    };
    for (size_t i = 0; i < std::size(rotinas); ++i) {
        SCOPED_TRACE(i);
        // Only RecalculaCustoMedio reports the headerless note.
        if (i == 3) roteiro.esperaMensagem("Nota nao cadastrada:3-1-500-07/03/2024", TipoMensagem::Informacao);
        {
            motor::Tabela t(inst.motor, Sessao::kAlias, "Sldpr.DB");
            t.abre();
            // Before each routine the March row is set to −1, so one that skipped the row would
            // leave −1 instead of 5.
            if (t.buscaChave({1, "202403", 10, "", 1})) {
                t.edita();
                t.campo("Fisico") = -1.0;
                t.grava();
            }
        }
        ASSERT_TRUE(rotinas[i]());
        EXPECT_EQ(le("202403", 10).fisico, 5);
    }
    // February's value 5 plus the entry's cost 20 gives 25. The item's vlrMedio of 5 equals 25 / 5
    // units. Note 2's own cost stays 1.
    EXPECT_EQ(le("202403", 10).medio, 25);
    EXPECT_EQ(custoItem(1, 1).vlrMedio, 5);
    EXPECT_EQ(custoItem(2, 1).vlrCusto, 1);
}

TEST_F(AtualizaSaldo, SaldoNegativoAvisaAsVariantesQueOPedem) {
    nota(1, 51, "2024-03-05");
    item({.nota = 1, .produto = 10, .quantidade = 3, .data = "2024-03-05"});
    saldo("202402", 11, 3);
    for (int modelo : {73, 83, 221, 304, 0, 135}) {
        SCOPED_TRACE(modelo);
        sessao.ModeloFatNf = modelo;
        if (modelo && modelo != 135) roteiro.esperaMensagem("Produto sem saldo:        -3,00", TipoMensagem::Informacao);
        ASSERT_TRUE(atualiza("202403", 10));
        EXPECT_EQ(le("202403", 10).fisico, -3);
        ASSERT_TRUE(atualiza("202403", 11));
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    }
}

// While another table holds the March row in edit, the call returns false with an error and the
// row keeps 1. Once that edit is cancelled, it is rewritten from February's 4.
TEST_F(AtualizaSaldo, LinhaPresaPorOutroUsuarioNaoMuda) {
    saldo("202402", 10, 4);
    saldo("202403", 10, 1);
    motor::Tabela outro(inst.motor, Sessao::kAlias, "Sldpr.DB");
    outro.abre();
    ASSERT_TRUE(outro.buscaChave({1, "202403", 10, "", 1}));
    outro.edita();
    roteiro.esperaMensagem("Registro bloqueado por outro usuário", TipoMensagem::Erro);
    EXPECT_FALSE(atualiza("202403", 10));
    EXPECT_EQ(le("202403", 10).fisico, 1);
    outro.cancela();
    ASSERT_TRUE(atualiza("202403", 10));
    EXPECT_EQ(le("202403", 10).fisico, 4);
}

// ---------------- AtualizaSaldosMes ----------------

TEST_F(AtualizaSaldo, SaldosDoMesDasLinhasQueExistemEDosItens) {
    // Trace over products 10 to 19: product 10 gives 1 + 2 = 3, and March's 100 is replaced. Size
    // G of product 12 is created from its item, with 3. Product 13 keeps February's 6, and product
    // 14, with no February row, goes to 0. Product 15 has February alone and product 20 is outside
    // the range, so neither gets a row. The four rows written end the progress count at 4.
    nota(1, 1, "2024-03-05");
    item({.nota = 1, .item = 1, .produto = 10, .quantidade = 2, .data = "2024-03-05"});
    item({.nota = 1, .item = 2, .produto = 12, .quantidade = 3, .data = "2024-03-05", .tamanho = "G"});
    item({.nota = 1, .item = 3, .produto = 20, .quantidade = 9, .data = "2024-03-05"});
    saldo("202402", 10, 1);
    saldo("202402", 13, 6);
    saldo("202402", 15, 6);
    saldo("202403", 10, 100);
    saldo("202403", 13, 100);
    saldo("202403", 14, 100);

    int64_t ultimo = 0;
    ASSERT_TRUE(AtualizaSaldosMes(sessao, "202403", 10, 19, sldpr, [&](const std::string& etapa, int64_t f, int64_t) {
        EXPECT_EQ(etapa, "Saldos de 03/2024");
        ultimo = f;
    }));
    EXPECT_EQ(ultimo, 4);
    EXPECT_EQ(le("202403", 10).fisico, 3);
    EXPECT_EQ(le("202403", 12, "G").fisico, 3);
    EXPECT_EQ(le("202403", 12, "G").financeiro, 0);
    EXPECT_EQ(le("202403", 13).fisico, 6);
    EXPECT_EQ(le("202403", 14).fisico, 0);
    EXPECT_FALSE(le("202403", 15).existe);  // a row of the month before alone makes none
    EXPECT_FALSE(le("202403", 20).existe);
}

// The month read a stretch at a time counts the items as the row-by-row walk does.
TEST_F(AtualizaSaldo, SaldosDoMesContamComoOSaldoDeCadaLinha) {
    // Same totals as the one-row-at-a-time January test, for both variants, plus product 11's 60
    // from note 1.
    janeiro();
    saldo("200712", 10, 10, 55, "", 1, 20);
    for (int modelo : {0, 131}) {
        SCOPED_TRACE(modelo);
        sessao.ModeloFatNf = modelo;
        ASSERT_TRUE(AtualizaSaldosMes(sessao, "200801", 0, 2147483647, sldpr));
        EXPECT_EQ(le("200801", 10).fisico, 14);
        EXPECT_EQ(le("200801", 10).fisico2, 25);
        EXPECT_EQ(le("200801", 10, "G").fisico, 40);
        EXPECT_EQ(le("200801", 10, "", 2).fisico, 50);
        EXPECT_EQ(le("200801", 11).fisico, 60);
    }
}

// Many products read a stretch at a time: each row once.
TEST_F(AtualizaSaldo, SaldosDoMesVisitamCadaLinhaUmaVez) {
    {
        // 700 products written in one transaction. The range 1 to 650 must report 650 rows and
        // leave product 651 at 0.
        motor::Transacao t(inst.empresa());
        for (int p = 1; p <= 700; ++p) {
            saldo("202402", p, p);
            saldo("202403", p, 0);
        }
        t.confirma();
    }
    int64_t vistas = 0;
    ASSERT_TRUE(AtualizaSaldosMes(sessao, "202403", 1, 650, sldpr, [&](const std::string&, int64_t f, int64_t) { vistas = f; }));
    EXPECT_EQ(vistas, 650);
    EXPECT_EQ(le("202403", 650).fisico, 650);
    EXPECT_EQ(le("202403", 651).fisico, 0);
}

// Products far apart, beyond one stretch, and a range that reaches the last code.
TEST_F(AtualizaSaldo, SaldosDoMesAtravessamTrechosEsparsos) {
    // Codes lie far apart and include the largest int, as a product and as the range's upper
    // bound. The second call's range 2 to 299999 must still find product 500 between them.
    for (int p : {1, 300, 299999, 2147483647}) {
        saldo("202402", p, 7);
        saldo("202403", p, 0);
    }
    ASSERT_TRUE(AtualizaSaldosMes(sessao, "202403", 0, 2147483647, sldpr));
    for (int p : {1, 300, 299999, 2147483647}) EXPECT_EQ(le("202403", p).fisico, 7) << p;
    saldo("202402", 500, 3);
    saldo("202403", 500, 0);
    ASSERT_TRUE(AtualizaSaldosMes(sessao, "202403", 2, 299999, sldpr));
    EXPECT_EQ(le("202403", 500).fisico, 3);
}

}  // namespace
