// The month's moving average cost: item costs, balance rows and the product's average cost,
// each case a small month of movements with the results worked out by hand.

#include <gtest/gtest.h>

#include <iomanip>

#include "stock/recalcula_custo_medio.h"
#include "tests/stock/saldos_teste.h"

namespace {

// Each case builds its month with the base helpers (products, balance rows, invoices and items),
// runs recalcula once and reads the results back through custoItem, le and custoMedioProduto.
class CustoMedio : public saldos_teste::SaldosTeste {
protected:
    // The month goes in as "MMYYYY" while rows are stored under "YYYYMM", so "012008" recomputes
    // the rows of "200801". de and ate bound the products recomputed, both ends included.
    bool recalcula(const std::string& mesAno, int de, int ate) {
        return RecalculaCustoMedio(sessao, mesAno, de, ate, notas, notai, estproma, sldpr, histest);
    }

    // One invoice per item, so each item carries its own movement type.
    void movimento(int numero, int estHist, int produto, double quantidade, const std::string& data,
                   saldos_teste::Campos outros = {}, int deposito = 1) {
        // The item is number 1 of invoice `numero`, which is why the checks read custoItem(numero,
        // 1).
        nota(numero, estHist, data);
        item({.nota = numero, .produto = produto, .quantidade = quantidade, .data = data, .deposito = deposito,
              .outros = std::move(outros)});
    }
};

TEST_F(CustoMedio, EntradasESaidasPelaMediaDoMomento) {
    produto(10);
    saldo("200712", 10, 10, 100, "", 1, 10);
    saldo("200801", 10, 0, 0);
    // The previous month holds 10 units worth 100. This entry of 10 at 300 brings it to 20 units
    // worth 400, so the item's average is 400 / 20 = 20.
    movimento(1, 1, 10, 10, "2008-01-03", {{"VLR_CUSTO", 300.0}, {"Quantidade2", 10.0}});
    // An exit of 5 out of 20 takes 5 × 400 / 20 = 100. It leaves 15 units worth 300, at the same
    // average of 20.
    movimento(2, 51, 10, 5, "2008-01-04", {{"Quantidade2", 5.0}});
    // Type 50 here and type 49 below move neither quantity nor value, so the costs already written
    // on these items are kept.
    movimento(3, 50, 10, 7, "2008-01-05", {{"VLR_CUSTO", 1.0}, {"VLR_MEDIO", 2.0}});
    movimento(4, 49, 10, 8, "2008-01-06", {{"VLR_CUSTO", 3.0}, {"VLR_MEDIO", 4.0}});
    // CUSTO_INF 90 takes the place of VLR_CUSTO 10 as the entry's cost. That gives 15 + 5 = 20
    // units worth 300 + 90 = 390, an average of 19.5.
    movimento(5, 1, 10, 5, "2008-01-07", {{"VLR_CUSTO", 10.0}, {"CUSTO_INF", 90.0}, {"Quantidade2", 5.0}});
    // Kept out of the monthly quantities, but not out of the cost.
    naoAtualiza(5, 1, "2008-01-07", "S");

    ASSERT_TRUE(recalcula("012008", 10, 10));
    struct Esperado {
        int nota;
        double custo, medio;
    };
    for (const auto& e : std::vector<Esperado>{{1, 300, 20}, {2, 100, 20}, {3, 1, 2}, {4, 3, 4}, {5, 90, 19.5}}) {
        SCOPED_TRACE(e.nota);
        const auto c = custoItem(e.nota, 1);
        EXPECT_DOUBLE_EQ(c.vlrCusto, e.custo);
        EXPECT_DOUBLE_EQ(c.vlrMedio, e.medio);
    }
    const auto s = le("200801", 10);
    // A row's medio holds the stock's total value, not a unit cost. The unit cost goes to the
    // product: 390 / 20 = 19.5.
    EXPECT_DOUBLE_EQ(s.medio, 390);
    EXPECT_DOUBLE_EQ(s.fisico, 20);
    // fisico2 follows Quantidade2: 10 + 10 − 5 + 5 = 20.
    EXPECT_DOUBLE_EQ(s.fisico2, 20);
    EXPECT_DOUBLE_EQ(custoMedioProduto(10), 19.5);
    // The month before is only read; it is not rewritten.
    EXPECT_DOUBLE_EQ(le("200712", 10).medio, 100);
}

TEST_F(CustoMedio, SaidaDeTodoOEstoqueLevaTodoOValor) {
    produto(10, 0, 7);
    saldo("202402", 10, 3, 10);
    saldo("202403", 10, 3, 10);
    // One of three units takes r4(10 / 3) = 3.3333, which leaves 6.6667 for the last two.
    movimento(1, 51, 10, 1, "2024-03-04");
    // These two units are all the stock left. The exit takes the whole remaining value rather than
    // 2 × 3.3333, and its unit is 6.6667 / 2 rounded to 3.3334.
    movimento(2, 51, 10, 2, "2024-03-05");
    ASSERT_TRUE(recalcula("032024", 10, 10));
    const auto primeira = custoItem(1, 1), ultima = custoItem(2, 1);
    EXPECT_DOUBLE_EQ(primeira.vlrCusto, 3.3333);
    EXPECT_DOUBLE_EQ(primeira.vlrMedio, 3.3333);
    EXPECT_NEAR(ultima.vlrCusto, 6.6667, 1e-12);
    EXPECT_DOUBLE_EQ(ultima.vlrMedio, 3.3334);
    // Together the two exits carry away exactly the 10 the month started with.
    EXPECT_NEAR(primeira.vlrCusto + ultima.vlrCusto, 10, 1e-12);
    const auto s = le("202403", 10);
    EXPECT_EQ(s.medio, 0);
    EXPECT_EQ(s.fisico, 0);
    // With no stock left there is nothing to divide, so the product keeps the average cost of 7 it
    // was created with.
    EXPECT_DOUBLE_EQ(custoMedioProduto(10), 7);
}

// Every cost an item is given is stored in four places: the whole value taken by an exit of the
// whole stock (a value that came unrounded from the month before, or a sum with a binary residue)
// and the value an entry at the average cost falls back on.
TEST_F(CustoMedio, CustosDoItemGuardadosEmQuatroCasas) {
    // Each case is one product: its costs, an optional previous month, entries of one unit each,
    // and a last item whose stored cost and average must equal the four-place literals.
    struct Caso {
        int produto;
        double ultimoCusto, custoMedio, fisicoAnterior, medioAnterior;
        std::vector<std::pair<int, double>> entradas;  // movement type and VLR_CUSTO, 1 unit each
        int estHist;                                     // of the last item, of `quantidade`
        double quantidade, custo, medio;
    };
    // Product 40 takes 10.123456 whole and stores 10.1235, with 10.123456 / 3 rounded to 3.3745.
    // Product 41's entries sum to a double just above 0.3, stored as 0.3. Product 42 enters 3 at
    // the last cost of 1.1, giving 3.3. Product 43 gives 3 × 0.33333 = 0.99999, stored as 1 with a
    // unit of 0.3333.
    const std::vector<Caso> casos{
        {40, 0, 0, 3, 10.123456, {}, 51, 3, 10.1235, 3.3745},
        {41, 0, 0, 0, 0, {{1, 0.1}, {1, 0.2}}, 51, 2, 0.3, 0.15},
        {42, 1.1, 0, 0, 0, {}, 2, 3, 3.3, 1.1},
        {43, 0, 0.33333, 0, 0, {}, 2, 3, 1, 0.3333},
    };
    int numero = 0;
    for (const auto& c : casos) {
        produto(c.produto, c.ultimoCusto, c.custoMedio);
        // A zero fisicoAnterior means there is no previous-month row at all.
        if (c.fisicoAnterior != 0) saldo("202402", c.produto, c.fisicoAnterior, c.medioAnterior);
        saldo("202403", c.produto, 0);
        // Invoice numbers run on across the cases. Each case's last item is found again by adding
        // its entries plus one, as the check loop does.
        for (const auto& [tipo, custo] : c.entradas) movimento(++numero, tipo, c.produto, 1, "2024-03-04", {{"VLR_CUSTO", custo}});
        movimento(++numero, c.estHist, c.produto, c.quantidade, "2024-03-05");
    }
    // One call over products 40 to 43 recomputes every case at once.
    ASSERT_TRUE(recalcula("032024", 40, 43));
    numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        numero += static_cast<int>(c.entradas.size()) + 1;
        const auto item = custoItem(numero, 1);
        // EXPECT_EQ is used rather than EXPECT_DOUBLE_EQ because the stored double must be
        // bit-equal to the literal. On failure, 17 digits are printed.
        EXPECT_EQ(item.vlrCusto, c.custo) << std::setprecision(17) << item.vlrCusto;
        EXPECT_EQ(item.vlrMedio, c.medio) << std::setprecision(17) << item.vlrMedio;
    }
}

TEST_F(CustoMedio, SaidaDoZeroNaoMexeNoCustoDoItem) {
    produto(10);
    saldo("202403", 10, 0);
    // With nothing on hand there is no value to take from. The exit keeps the 9 and 8 written on
    // it and takes the quantity to −4.
    movimento(1, 51, 10, 4, "2024-03-04", {{"VLR_CUSTO", 9.0}, {"VLR_MEDIO", 8.0}});
    // −4 + 10 = 6 units worth the entry's 50, so the item's average is 50 / 6 = 8.3333.
    movimento(2, 1, 10, 10, "2024-03-05", {{"VLR_CUSTO", 50.0}});
    ASSERT_TRUE(recalcula("032024", 10, 10));
    EXPECT_DOUBLE_EQ(custoItem(1, 1).vlrCusto, 9);
    EXPECT_DOUBLE_EQ(custoItem(1, 1).vlrMedio, 8);
    EXPECT_DOUBLE_EQ(custoItem(2, 1).vlrMedio, 8.3333);
    const auto s = le("202403", 10);
    EXPECT_DOUBLE_EQ(s.fisico, 6);
    EXPECT_DOUBLE_EQ(s.medio, 50);
    EXPECT_DOUBLE_EQ(custoMedioProduto(10), 8.3333);
}

TEST_F(CustoMedio, EntradaPeloCustoMedioDoMomento) {
    struct Caso {
        int produto;
        double ultimoCusto, custoMedio;
        bool temAnterior;
        double fisicoAnterior, medioAnterior;
        double custoGravado;
        // These are the expected item cost and unit, followed by the row's quantity and total
        // value.
        double custo, medio, fisico, valor;
    };
    const std::vector<Caso> casos{
        // Into an empty stock without value: the last cost, or else the average cost.
        {20, 12, 9, false, 0, 0, 0, 36, 12, 3, 36},
        {21, 0, 9, false, 0, 0, 0, 27, 9, 3, 27},
        // With stock: the average of the moment, whatever the invoice says.
        {22, 12, 9, true, 10, 100, 999, 50, 10, 15, 150},
        // Below zero the stock loses its value and the item keeps its cost.
        {23, 12, 9, true, -2, 30, 40, 40, 0, 3, 0},
    };
    int numero = 0;
    for (const auto& c : casos) {
        produto(c.produto, c.ultimoCusto, c.custoMedio);
        if (c.temAnterior) saldo("202402", c.produto, c.fisicoAnterior, c.medioAnterior);
        saldo("202403", c.produto, 0);
        // The entry is 5 units when a previous row exists and 3 otherwise. custoGravado is the
        // cost the item carried before. In case 22, 10 units worth 100 give 10 each, so 5 cost 50
        // and the row holds 15 worth 150.
        movimento(++numero, 2, c.produto, c.temAnterior ? 5 : 3, "2024-03-04", {{"VLR_CUSTO", c.custoGravado}});
    }
    ASSERT_TRUE(recalcula("032024", 20, 23));
    numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        const auto item = custoItem(++numero, 1);
        EXPECT_DOUBLE_EQ(item.vlrCusto, c.custo);
        EXPECT_DOUBLE_EQ(item.vlrMedio, c.medio);
        const auto s = le("202403", c.produto);
        EXPECT_DOUBLE_EQ(s.fisico, c.fisico);
        EXPECT_DOUBLE_EQ(s.medio, c.valor);
    }
}

TEST_F(CustoMedio, CustoDoProdutoVemDoDeposito1DeCadaProduto) {
    produto(30, 0, 1);
    produto(31, 0, 1);
    produto(32, 0, 1);
    saldo("202402", 30, 10, 50);
    // Depot 2's 4 units worth 100 would give 25. The product's cost comes from depot 1 alone: 50 /
    // 10 = 5.
    saldo("202402", 30, 4, 100, "", 2);
    saldo("202402", 31, 8, 4);
    saldo("202402", 32, 2, 4);
    for (int p : {30, 31, 32}) saldo("202403", p, 0);
    saldo("202403", 30, 0, 0, "", 2);
    // Product 31 sends all 8 of its units out, leaving no quantity.
    movimento(1, 51, 31, 8, "2024-03-04");
    // The caller's product table may stand on any product: each row goes to its own product.
    estproma.abre();
    ASSERT_TRUE(estproma.buscaChave({1, 32}));
    ASSERT_TRUE(recalcula("032024", 30, 31));
    EXPECT_DOUBLE_EQ(custoMedioProduto(30), 5);
    EXPECT_DOUBLE_EQ(custoMedioProduto(31), 1);  // its stock went out: nothing to divide
    EXPECT_DOUBLE_EQ(custoMedioProduto(32), 1);  // out of the range
    // Depot 2 of product 30 has no items in March, so its row is copied from February.
    EXPECT_DOUBLE_EQ(le("202403", 30, "", 2).medio, 100);
    // Product 32 is outside the range 30 to 31, so its March row keeps its zero instead of taking
    // February's 2.
    EXPECT_EQ(le("202403", 32).fisico, 0);
}

// Tables of a form may show only some rows: the rows they do not reach are written all the same.
TEST_F(CustoMedio, TabelasDoChamadorFiltradasNaoImpedem) {
    produto(10);
    saldo("202402", 10, 10, 100);
    saldo("202403", 10, 0);
    // 10 units are worth 100, so the exit of 5 takes 50. The remaining 5 units worth 50 give the
    // product a cost of 10.
    movimento(1, 51, 10, 5, "2024-03-04");
    // Every caller table gets a filter that matches no product here, with filtering switched on.
    for (motor::Tabela* t : {&notai, &sldpr, &estproma}) {
        t->abre();
        t->defineFiltro("Cod_Reduz = 999");
        t->defineFiltrado(true);
    }
    ASSERT_TRUE(recalcula("032024", 10, 10));
    EXPECT_DOUBLE_EQ(custoItem(1, 1).vlrCusto, 50);
    EXPECT_DOUBLE_EQ(le("202403", 10).medio, 50);
    EXPECT_DOUBLE_EQ(custoMedioProduto(10), 10);
}

TEST_F(CustoMedio, ItemSemNotaEAvisadoEPulado) {
    produto(10);
    saldo("200801", 10, 0);
    // This item has no invoice header. It keeps its cost of 9 and average of 0, and none of its 4
    // units are counted.
    item({.nota = 123, .produto = 10, .quantidade = 4, .data = "2008-01-05", .outros = {{"VLR_CUSTO", 9.0}}});
    movimento(124, 1, 10, 2, "2008-01-06", {{"VLR_CUSTO", 10.0}});
    roteiro.esperaMensagem("Nota nao cadastrada:123-1-500-05/01/2008", TipoMensagem::Informacao);
    ASSERT_TRUE(recalcula("012008", 10, 10));
    EXPECT_DOUBLE_EQ(custoItem(123, 1).vlrCusto, 9);
    EXPECT_DOUBLE_EQ(custoItem(123, 1).vlrMedio, 0);
    // Only the 2 units of invoice 124 reach the row, worth its 10.
    EXPECT_DOUBLE_EQ(le("200801", 10).fisico, 2);
    EXPECT_DOUBLE_EQ(le("200801", 10).medio, 10);
}

TEST_F(CustoMedio, VariantesRecusamMesesAntigos) {
    // One product per month, none with a previous month: a recomputed row goes from 5 to 0.
    const std::pair<const char*, int> linhas[] = {{"200312", 10}, {"200401", 11}, {"200412", 12}, {"200501", 13}};
    // Each case's row starts at 5 units; the product number tells the rows apart.
    for (const auto& [mes, p] : linhas) saldo(mes, p, 5, 5);
    struct Caso {
        int modelo;
        const char* mesAno;
        int produto;
        bool recalcula;
        const char* mensagem;
    };
    // Model 121 refuses December 2004 with a message and accepts January 2005. Models 74 and 131
    // refuse December 2003 silently and accept January 2004. Model 0 accepts December 2003.
    const Caso casos[] = {
        {121, "122004", 12, false, "Periodo indisponível"},
        {121, "012005", 13, true, nullptr},
        {74, "122003", 10, false, nullptr},
        {131, "122003", 10, false, nullptr},
        {74, "012004", 11, true, nullptr},
        {131, "012004", 11, true, nullptr},
        {0, "122003", 10, true, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " " + c.mesAno);
        sessao.ModeloFatNf = c.modelo;
        if (c.mensagem) roteiro.esperaMensagem(c.mensagem, TipoMensagem::Informacao);
        // The range 0 to 99 takes in every product of the cases.
        EXPECT_EQ(recalcula(c.mesAno, 0, 99), c.recalcula);
        const std::string mesAno = c.mesAno;
        // Turns "MMYYYY" into the row's "YYYYMM", so "122003" reads "200312". A refused month
        // keeps its 5; a recomputed one drops to 0, since it has no earlier row or items.
        EXPECT_EQ(le(mesAno.substr(2) + mesAno.substr(0, 2), c.produto).fisico, c.recalcula ? 0 : 5);
        // Each case must use up the messages it expected before the next one begins.
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    }
}

TEST_F(CustoMedio, SoReescreveLinhasQueExistemNoMes) {
    produto(10);
    produto(40);
    saldo("202403", 10, 0);
    // The April row comes after the month being recomputed and must come through untouched.
    saldo("202404", 10, 99, 99);
    movimento(1, 1, 10, 2, "2024-03-04", {{"VLR_CUSTO", 8.0}});
    // Product 40 has no March row, so none is created. Its item keeps the VLR_MEDIO of 1 it was
    // written with.
    movimento(2, 1, 40, 2, "2024-03-04", {{"VLR_CUSTO", 8.0}, {"VLR_MEDIO", 1.0}});
    ASSERT_TRUE(recalcula("032024", 0, 99));
    EXPECT_DOUBLE_EQ(le("202403", 10).medio, 8);
    EXPECT_FALSE(le("202403", 40).existe);
    EXPECT_DOUBLE_EQ(custoItem(2, 1).vlrMedio, 1);
    EXPECT_DOUBLE_EQ(le("202404", 10).fisico, 99);
}

TEST_F(CustoMedio, MesSemItensCopiaOAnteriorELimpaOValorSemQuantidade) {
    produto(10);
    produto(11);
    // The arguments after the month are product, quantity, total value, size, depot and fisico2.
    saldo("202402", 10, 4, 20, "", 1, 8);
    // Product 11 has a value of 5 with no quantity. Once fisico is zero, the copied row clears
    // both value and fisico2.
    saldo("202402", 11, 0, 5, "", 1, 3);
    // The March rows start at 1 each, so the checks show they were overwritten from February.
    saldo("202403", 10, 1, 1);
    saldo("202403", 11, 1, 1, "", 1, 1);
    ASSERT_TRUE(recalcula("032024", 10, 11));
    const auto a = le("202403", 10), b = le("202403", 11);
    EXPECT_EQ(a.fisico, 4);
    EXPECT_EQ(a.medio, 20);
    EXPECT_EQ(a.fisico2, 8);
    EXPECT_EQ(b.fisico, 0);
    EXPECT_EQ(b.medio, 0);
    EXPECT_EQ(b.fisico2, 0);
    // 20 / 4 = 5.
    EXPECT_DOUBLE_EQ(custoMedioProduto(10), 5);
}

TEST_F(CustoMedio, CustoUnitarioNuncaNegativo) {
    produto(10);
    produto(11);
    saldo("202402", 10, -10, 0);
    saldo("202402", 11, -2, 10);
    saldo("202403", 10, 0);
    saldo("202403", 11, 0);
    // −10 + 5 = −5 units worth 50. The unit cost 50 / −5 = −10 is clamped to 0.
    movimento(1, 1, 10, 5, "2024-03-04", {{"VLR_CUSTO", 50.0}});
    // The stock is −2 units worth 10. One unit out takes 1 × 10 / −2 = −5, its unit becomes 0, and
    // the row goes to −3 units worth 10 − (−5) = 15.
    movimento(2, 51, 11, 1, "2024-03-04");
    ASSERT_TRUE(recalcula("032024", 10, 11));
    EXPECT_EQ(custoItem(1, 1).vlrMedio, 0);
    EXPECT_EQ(custoItem(2, 1).vlrMedio, 0);
    EXPECT_DOUBLE_EQ(custoItem(2, 1).vlrCusto, -5);
    EXPECT_DOUBLE_EQ(le("202403", 11).medio, 15);
    EXPECT_DOUBLE_EQ(le("202403", 11).fisico, -3);
}

}  // namespace
