// The stock card gathered without a window: the opening balance and average, the running
// balance by movement type, the closing value, the filters, the pages of eleven lines, the
// recomputation of the month, an item without header and the months a variant keeps closed.

#include <gtest/gtest.h>

#include "stock/ficha_estoque.h"
#include "tests/stock/saldos_teste.h"

using saldos_teste::SaldosTeste;

namespace {

// The product of every card. The fixture registers it, and monta always writes it into the filter.
constexpr int kProduto = 7;

struct FichaEstoqueTeste : SaldosTeste {
    TabelasFicha tabelas{sessao};
    FichaEstoqueTeste() {
        produto(kProduto);
        // The client is named so that a line whose note has client kCliente can show its name, as
        // checked in the running-balance test.
        insere("Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", kCliente}, {"NOME", "AUTO PECAS LTDA"}});
    }

    // Defaults the month to 03/2024 and records a failed expectation, instead of stopping, when
    // MontaFichaEstoque returns nothing. It then returns an empty card, so callers check linhas'
    // size before indexing it.
    FichaEstoque monta(FiltroFicha f = {}) {
        f.produto = kProduto;
        if (f.mesAno.empty()) f.mesAno = "03/2024";
        auto r = MontaFichaEstoque(sessao, tabelas, f);
        EXPECT_TRUE(r.has_value());
        return r.value_or(FichaEstoque{});
    }
};

TEST_F(FichaEstoqueTeste, AberturaEFechamentoSemMovimentos) {
    struct Caso {
        const char* nome;
        double fisico, medio;
        double medioInicial, valorFinal;
    };
    // Worked values: 10 units worth 50 give an opening average of 50 / 10 = 5 and a closing value
    // of 10 × 5 = 50. With no quantity the average is the value itself, 30, while the closing
    // value is 0 × 30 = 0.
    const Caso casos[] = {
        {"quantidade e valor", 10, 50, 5, 50},
        {"valor sem quantidade: a média é o próprio valor", 0, 30, 30, 0},
        {"nada no mês anterior", 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied on each pass so an earlier case's February row cannot carry over. The last case
        // writes no row at all.
        inst.empresa().esvaziaTabela("Sldpr.DB");
        if (c.fisico != 0 || c.medio != 0) saldo("202402", kProduto, c.fisico, c.medio);
        const FichaEstoque f = monta();
        EXPECT_TRUE(f.linhas.empty());
        EXPECT_DOUBLE_EQ(f.quantidadeAnterior, c.fisico);
        EXPECT_DOUBLE_EQ(f.valorAnterior, c.medio);
        EXPECT_DOUBLE_EQ(f.medioInicial, c.medioInicial);
        EXPECT_DOUBLE_EQ(f.quantidadeFinal, c.fisico);
        EXPECT_DOUBLE_EQ(f.valorFinal, c.valorFinal);
    }
}

// Trace: February holds 10 units worth 100. The type 1 entry of 5 costs 60, a unit price of 60 / 5
// = 12, and the balance becomes 15. Type 50 leaves it at 15 and the type 51 exit of 3 leaves 12.
// The average is 160 / 15 = 10.6666…, rounded to four places.
TEST_F(FichaEstoqueTeste, SaldoCorrentePeloTipoDeMovimento) {
    saldo("202402", kProduto, 10, 100);
    // A March row has to exist to be rewritten; the last two checks read it back holding 12.
    saldo("202403", kProduto, 0, 0);  // the month's row, which the recomputation rewrites
    nota(1, 1, "2024-03-02");
    item({.nota = 1, .produto = kProduto, .quantidade = 5, .data = "2024-03-02",
          .outros = {{"BT_ICMS", 40.0}, {"BI_ICMS", 10.0}, {"BO_ICMS", 10.0}, {"VLR_CUSTO", 60.0}}});
    nota(2, 50, "2024-03-03");
    item({.nota = 2, .produto = kProduto, .quantidade = 2, .data = "2024-03-03"});
    nota(3, 51, "2024-03-04");
    item({.nota = 3, .produto = kProduto, .quantidade = 3, .data = "2024-03-04"});

    const FichaEstoque f = monta();
    ASSERT_EQ(f.linhas.size(), 3u);
    EXPECT_EQ(f.linhas[0].dia, 2);
    EXPECT_EQ(f.linhas[0].nomeClifor, "AUTO PECAS LTDA");
    EXPECT_DOUBLE_EQ(f.linhas[0].precoUnitario, 12);
    EXPECT_DOUBLE_EQ(f.linhas[0].saldo, 15);
    EXPECT_DOUBLE_EQ(f.linhas[1].saldo, 15);  // Param_Hist 50: listed, moves nothing
    EXPECT_EQ(f.linhas[1].estHist, 50);
    EXPECT_DOUBLE_EQ(f.linhas[2].saldo, 12);
    // The month was recomputed first: the entry's average is (100 + 60) / 15.
    EXPECT_DOUBLE_EQ(f.linhas[0].custoMedio, 10.6667);
    EXPECT_DOUBLE_EQ(f.linhas[2].custoMedio, 10.6667);
    EXPECT_DOUBLE_EQ(f.quantidadeFinal, 12);
    EXPECT_DOUBLE_EQ(f.valorFinal, 12 * 10.6667);
    EXPECT_TRUE(le("202403", kProduto).existe);
    EXPECT_DOUBLE_EQ(le("202403", kProduto).fisico, 12);
}

// Note 9 has no header, so the line has no movement type, the balance stays at February's 4 and
// the line carries two messages.
TEST_F(FichaEstoqueTeste, ItemSemCabecalhoListadoSemMoverOSaldo) {
    saldo("202402", kProduto, 4, 8);
    item({.nota = 9, .produto = kProduto, .quantidade = 3, .data = "2024-03-05"});  // no header
    const FichaEstoque f = monta();
    ASSERT_EQ(f.linhas.size(), 1u);
    EXPECT_FALSE(f.linhas[0].estHist.has_value());
    EXPECT_DOUBLE_EQ(f.linhas[0].saldo, 4);
    EXPECT_EQ(MensagensDaLinha(f.linhas[0]),
              (std::vector<std::string>{"Nota nao cadastrada: 9-1 500 05/03/2024", "Saldo incorreto"}));
}

TEST_F(FichaEstoqueTeste, FiltrosDeDepositoTamanhoESegundaUnidade) {
    // Rows: depot 1 holds 1, depot 2 holds 2, and depot 2 size G holds 4. The second-unit
    // quantities are 10, 20 and 40, so quant2 over depots 1 to 2 gives 70.
    saldo("202402", kProduto, 1, 0, "", 1, 10);
    saldo("202402", kProduto, 2, 0, "", 2, 20);
    saldo("202402", kProduto, 4, 0, "G", 2, 40);
    struct Caso {
        const char* de;
        const char* ate;
        const char* tamanho;
        bool quant2;
        double anterior;
    };
    const Caso casos[] = {
        {"1", "1", "", false, 1},  {"2", "1", "", false, 6},  // the "to" raised to the "from": 2 to 2
        {"", "2", "", false, 7},   {"0", "0", "", false, 7},  // an empty box: every depot
        {"2", "2", "G", false, 4}, {"1", "2", "", true, 70},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " a " + c.ate + " " + c.tamanho);
        const FaixaDepositos faixa = FaixaDosDepositos(c.de, c.ate);
        FiltroFicha filtro;
        // When the range does not filter, the depot bounds keep FiltroFicha's defaults, which take
        // all three rows (7).
        if (faixa.filtra()) {
            filtro.depositoDe = faixa.de;
            filtro.depositoAte = faixa.ate;
        }
        filtro.tamanho = c.tamanho;
        filtro.quant2 = c.quant2;
        EXPECT_DOUBLE_EQ(monta(filtro).quantidadeAnterior, c.anterior);
    }
    EXPECT_EQ(FaixaDosDepositos("2", "1").ate, 2);
}

// Twelve lines of quantity 1 with no opening balance end at a balance of 12. At eleven lines per
// page that makes 2 pages. proxima fails on the last page and leaves the index at 1, counted from
// 0. An empty card still has one page, which is the last.
TEST_F(FichaEstoqueTeste, PaginasDeOnzeLinhas) {
    nota(1, 1, "2024-03-01");
    for (int i = 1; i <= 12; ++i)
        item({.nota = 1, .item = i, .produto = kProduto, .quantidade = 1, .data = "2024-03-01"});
    PaginasFicha p;
    p.inicia(monta());
    EXPECT_EQ(p.paginas(), 2);
    EXPECT_EQ(p.linhasDaPagina().size(), 11u);
    EXPECT_FALSE(p.ultima());
    EXPECT_TRUE(p.proxima());
    ASSERT_EQ(p.linhasDaPagina().size(), 1u);
    EXPECT_DOUBLE_EQ(p.linhasDaPagina()[0]->saldo, 12);
    EXPECT_TRUE(p.ultima());
    EXPECT_FALSE(p.proxima());
    EXPECT_EQ(p.pagina(), 1);

    PaginasFicha vazia;
    vazia.inicia(FichaEstoque{});
    EXPECT_EQ(vazia.paginas(), 1);
    EXPECT_TRUE(vazia.ultima());
}

TEST_F(FichaEstoqueTeste, MesesFechadosPelaVariante) {
    struct Caso {
        int modelo;
        FiltroFicha::Janela janela;
        const char* mes;
        bool recusa;
    };
    // Geral refuses variant 177 up to 12/2003 and variant 160 up to 12/2007. Reduzida refuses
    // variant 51 at 12/2003, which Geral lets through, and lets variant 177 through.
    const Caso casos[] = {
        {177, FiltroFicha::Janela::Geral, "12/2003", true},    {177, FiltroFicha::Janela::Geral, "01/2004", false},
        {160, FiltroFicha::Janela::Geral, "12/2007", true},    {160, FiltroFicha::Janela::Geral, "01/2008", false},
        {51, FiltroFicha::Janela::Reduzida, "12/2003", true},  {51, FiltroFicha::Janela::Geral, "12/2003", false},
        {177, FiltroFicha::Janela::Reduzida, "12/2003", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " " + c.mes);
        // The session is shared across cases, so each one sets its own variant. Refusal shows one
        // message and returns no card; otherwise two informational messages are expected in order
        // and a card is returned.
        sessao.ModeloFatNf = c.modelo;
        if (c.recusa) roteiro.esperaMensagem("Periodo Sem Acesso", TipoMensagem::Informacao);
        // A month this old is closed for postings: the card lists it without recomputing.
        else
            roteiro.esperaMensagem("Lancamento menor que a data de processamento", TipoMensagem::Informacao)
                .esperaMensagem("Lançamento no ESTOQUE menor que a data de processamento", TipoMensagem::Informacao);
        FiltroFicha f;
        f.janela = c.janela;
        f.produto = kProduto;
        f.mesAno = c.mes;
        EXPECT_EQ(MontaFichaEstoque(sessao, tabelas, f).has_value(), !c.recusa);
    }
}

// Arguments are value, decimals and width: a comma as the decimal mark, right-aligned with spaces.
// "12,5000" takes 7 characters, so 5 spaces pad it to 12. "1234567,89" fills all 10, so it gets no
// padding.
TEST(FormataFixo, VirgulaDecimalEAlinhamento) {
    EXPECT_EQ(FormataFixo(12.5, 4, 12), "     12,5000");
    EXPECT_EQ(FormataFixo(-3.25, 3, 12), "      -3,250");
    EXPECT_EQ(FormataFixo(1234567.891, 2, 10), "1234567,89");
}

}  // namespace
