// The commitment events on QTD_EMP1, the quantity still available and how it is shown.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/tabela.h"
#include "stock/empenho.h"
#include "tests/session/instalacao_teste.h"
#include "tests/stock/empenho_teste.h"

using namespace empenho_teste;
using motor::Tabela;

namespace {

using Evento = std::function<bool(Tabela&, const ItemEmpenho&, Interacao&)>;

// Product 10 exists in branch 1 with commitment 2 and in branch 2 with 50. Events aimed at branch
// 1 must leave branch 2 at 50.
struct Empenho : ::testing::Test {
    InstalacaoTeste inst;
    Tabela produtos{inst.motor, Sessao::kAlias, "Estproma.DB"};

    void SetUp() override {
        gravaProduto(inst.motor, 1, 10, 2.0);
        gravaProduto(inst.motor, 2, 10, 50.0);  // the same code in the other branch
        produtos.abre();
        produtos.defineIndice("Nome");  // the routines must not rely on the caller's order
    }
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // Commitment of product 10 in the given branch, read through empenho() on the engine, not
    // through the produtos table.
    std::optional<double> emp(int filial = 1) { return empenho(inst.motor, filial, 10); }
};

// Takes type and item type first. The product defaults to 10 and the branch to 1, matching the
// fixture.
ItemEmpenho item(const std::string& tipo, const std::string& tipoItem, double quantidade, int codReduz = 10,
                 int filial = 1) {
    return {filial, tipo, tipoItem, codReduz, quantidade};
}

// Each case resets branch 1 to 2 before its event, so the cases do not affect one another.
// Committing 5 gives 7, and each release of 5 gives -3, since a release may take the value below
// zero. Budgets ("Orc"), services ("Serv"), absent products and other branches leave 2, and every
// event still returns true.
TEST_F(Empenho, CadaEventoMudaOEmpenhoDoProdutoDaFilialDoItem) {
    struct Caso {
        const char* nome;
        Evento evento;
        ItemEmpenho item;
        double esperado;  // QTD_EMP1 of branch 1, product 10, which starts at 2
    };
    const Caso casos[] = {
        {"item gravado", EmpenhaItemGravado, item("Osv", "Peca", 5), 7},
        {"item entra em alteração", LiberaItemEmAlteracao, item("Osv", "Peca", 5), -3},
        {"alteração cancelada", EmpenhaAlteracaoCancelada, item("Osv", "Peca", 5), 7},
        {"item excluído", LiberaItemExcluido, item("Osv", "Peca", 5), -3},
        {"item baixado", LiberaItemBaixado, item("Osv", "Peca", 5), -3},
        {"quantidade fracionada, sem resto binário", EmpenhaItemGravado, item("Osv", "Peca", 0.1), 2.1},
        {"orçamento nunca empenha", EmpenhaItemGravado, item("Orc", "Peca", 5), 2},
        {"orçamento excluído nada libera", LiberaItemExcluido, item("Orc", "Peca", 5), 2},
        {"serviço nunca empenha", EmpenhaItemGravado, item("Osv", "Serv", 5), 2},
        {"serviço baixado nada libera", LiberaItemBaixado, item("Osv", "Serv", 5), 2},
        {"produto ausente: nada muda", EmpenhaItemGravado, item("Osv", "Peca", 5, 99), 2},
        {"produto de outra filial", EmpenhaItemGravado, item("Osv", "Peca", 5, 10, 3), 2},
    };
    for (const auto& c : casos) {
        defineEmpenho(inst.motor, 1, 10, 2.0);
        EXPECT_TRUE(c.evento(produtos, c.item, inst.interacao)) << c.nome;
        // emp() returns std::optional, which equals a double only when it holds exactly that
        // value. So the fractional case needs 2 + 0.1 to come out as the same double as the
        // literal 2.1.
        EXPECT_EQ(emp(), c.esperado) << c.nome;
        EXPECT_EQ(emp(2), 50.0) << c.nome;
    }
}

// The caller's product table may hide the product: a range or a filter of its own. The event
// still changes the product, and leaves the caller's table showing what it showed.
TEST_F(Empenho, ProdutoEscondidoPelaTabelaDoChamadorMudaAssimMesmo) {
    // Gives the caller's table a visible branch-1 row other than product 10.
    gravaProduto(inst.motor, 1, 11, 0.0);
    struct Caso {
        const char* nome;
        std::function<void(Tabela&)> esconde;
    } casos[] = {
        {"faixa de outra filial", [](Tabela& t) { t.defineIndice(""); t.defineFaixa({2}, {2}); }},
        {"faixa de outros produtos", [](Tabela& t) { t.defineIndice(""); t.defineFaixa({1, 11}, {1, 11}); }},
        {"filtro", [](Tabela& t) { t.defineFiltro("Cod_Reduz = 11"); t.defineFiltrado(true); }},
    };
    // The branch-2 range shows only branch 2's product 10; the product-11 range and the filter
    // show only product 11. In every case branch 1's product 10 is hidden from chamador, yet 2 + 5
    // = 7 and 7 - 1.5 = 5.5 must still land on it.
    for (const auto& c : casos) {
        Tabela chamador(inst.motor, Sessao::kAlias, "Estproma.DB");
        c.esconde(chamador);
        chamador.abre();
        ASSERT_EQ(chamador.quantidadeRegistros(), 1) << c.nome;
        const int64_t visivel = chamador.campo("Cod_Reduz").comoInteiro();
        defineEmpenho(inst.motor, 1, 10, 2.0);

        EXPECT_TRUE(EmpenhaItemGravado(chamador, item("Osv", "Peca", 5), inst.interacao)) << c.nome;
        EXPECT_EQ(emp(), 7.0) << c.nome;
        EXPECT_TRUE(LiberaItemBaixado(chamador, item("Osv", "Peca", 1.5), inst.interacao)) << c.nome;
        EXPECT_EQ(emp(), 5.5) << c.nome;
        // An absent product changes nothing. The next checks confirm the caller's table still
        // shows the same single row and is back in browse state.
        EXPECT_TRUE(EmpenhaItemGravado(chamador, item("Osv", "Peca", 5, 99), inst.interacao)) << c.nome;
        EXPECT_EQ(chamador.quantidadeRegistros(), 1) << c.nome;
        EXPECT_EQ(chamador.campo("Cod_Reduz").comoInteiro(), visivel) << c.nome;
        EXPECT_EQ(chamador.estado(), motor::EstadoConjunto::Navegacao) << c.nome;
    }
    EXPECT_EQ(emp(2), 50.0);
    // No event targeted product 11, so it stays 0.
    EXPECT_EQ(empenho(inst.motor, 1, 11), 0.0);
}

// Restoring a posting adds back the old invoice quantity: 2 + 4 = 6. An absent product returns
// true and changes nothing.
TEST_F(Empenho, BaixaDesfeitaDevolveAQuantidadeDaNotaAntiga) {
    EXPECT_TRUE(EmpenhaBaixaDesfeita(produtos, 1, 10, 4, inst.interacao));
    EXPECT_EQ(emp(), 6.0);
    EXPECT_TRUE(EmpenhaBaixaDesfeita(produtos, 1, 77, 4, inst.interacao));  // product gone
    EXPECT_EQ(emp(), 6.0);
}

// A null QTD_EMP1 plus 3 gives 3.
TEST_F(Empenho, EmpenhoEmBrancoContaComoZero) {
    defineEmpenho(inst.motor, 1, 10, std::nullopt);
    EXPECT_TRUE(EmpenhaItemGravado(produtos, item("Osv", "Peca", 3), inst.interacao));
    EXPECT_EQ(emp(), 3.0);
}

// The editor's road: the item row read as it stands, in edit mode, after a cancel.
TEST_F(Empenho, AlterarDe5Para3MoveMenos2ECancelarDevolveOQueTirou) {
    gravaItem(inst.motor, 1, "Osv", 1, "Peca", 1, 10, 5);
    Tabela itens(inst.motor, Sessao::kAlias, "OrcaOfii.DB");
    itens.abre();
    ASSERT_TRUE(itens.buscaChave({1, "Osv", 1, "Peca", 1}));

    ASSERT_TRUE(LiberaItemEmAlteracao(produtos, ItemDoDocumento(itens), inst.interacao));
    itens.edita();
    itens.campo("Quantidade") = 3.0;
    EXPECT_EQ(emp(), -3.0);
    itens.grava();
    ASSERT_TRUE(EmpenhaItemGravado(produtos, ItemDoDocumento(itens), inst.interacao));
    EXPECT_EQ(emp(), 0.0);  // 2 − 2

    ASSERT_TRUE(LiberaItemEmAlteracao(produtos, ItemDoDocumento(itens), inst.interacao));
    itens.edita();
    itens.campo("Quantidade") = 8.0;
    EXPECT_EQ(ItemDoDocumento(itens).quantidade, 8.0);  // the edit buffer
    itens.cancela();
    ASSERT_TRUE(EmpenhaAlteracaoCancelada(produtos, ItemDoDocumento(itens), inst.interacao));
    EXPECT_EQ(emp(), 0.0);
}

// Product 10 holds 7.5 = 5 + 2.5 and product 11 holds 1, exactly what the order's parts commit.
// The service line of 9 must free nothing, or product 10 would end at -9.
TEST_F(Empenho, ExcluirAOrdemInteiraLiberaCadaPeca) {
    gravaProduto(inst.motor, 1, 11, 0.0);
    defineEmpenho(inst.motor, 1, 10, 7.5);
    defineEmpenho(inst.motor, 1, 11, 1.0);
    gravaItem(inst.motor, 1, "Osv", 4, "Peca", 1, 10, 5);
    gravaItem(inst.motor, 1, "Osv", 4, "Peca", 2, 10, 2.5);
    gravaItem(inst.motor, 1, "Osv", 4, "Peca", 3, 11, 1);
    gravaItem(inst.motor, 1, "Osv", 4, "Serv", 4, 10, 9);
    Tabela itens(inst.motor, Sessao::kAlias, "OrcaOfii.DB");
    itens.defineFaixa({1, "Osv", 4}, {1, "Osv", 4});
    itens.abre();
    // Each pass releases the current row and then deletes it, so the range empties. Releasing
    // after exclui would read a different row.
    while (!itens.vazio()) {
        ASSERT_TRUE(LiberaItemExcluido(produtos, ItemDoDocumento(itens), inst.interacao));
        itens.exclui();
    }
    EXPECT_EQ(emp(), 0.0);
    EXPECT_EQ(empenho(inst.motor, 1, 11), 0.0);
}

// produtos sits on product 10 having read 2, and the other table commits 5 first. The second
// commit must build on the stored 7, not on the 2 it read, giving 7 + 3 = 10.
TEST_F(Empenho, DuasEstacoesNoMesmoProdutoNaoPerdemAtualizacao) {
    Tabela outraEstacao(inst.motor, Sessao::kAlias, "Estproma.DB");
    outraEstacao.abre();
    ASSERT_TRUE(produtos.localiza("Filial;Cod_Reduz", {1, 10}));  // this one read 2 before
    ASSERT_TRUE(EmpenhaItemGravado(outraEstacao, item("Osv", "Peca", 5), inst.interacao));
    ASSERT_TRUE(EmpenhaItemGravado(produtos, item("Osv", "Peca", 3), inst.interacao));
    EXPECT_EQ(emp(), 10.0);
}

// The other table holds the row in edit. Answering Cancelar to the scripted lock question makes
// the event return false and leave 2. Once the lock is dropped, the same event commits 5.
TEST_F(Empenho, LinhaPresaPorOutraEstacaoPerguntaEDesistirNadaMuda) {
    Tabela outraEstacao(inst.motor, Sessao::kAlias, "Estproma.DB");
    outraEstacao.abre();
    ASSERT_TRUE(outraEstacao.buscaChave({1, 10}));
    outraEstacao.edita();
    inst.interacao.esperaPergunta("Existe outro usuário alterando este registro", Resposta::Cancelar,
                                  {Botoes::OKCancelar, "Registro bloqueado"});
    EXPECT_FALSE(EmpenhaItemGravado(produtos, item("Osv", "Peca", 5), inst.interacao));
    outraEstacao.cancela();
    EXPECT_EQ(emp(), 2.0);
    EXPECT_TRUE(EmpenhaItemGravado(produtos, item("Osv", "Peca", 5), inst.interacao));
    EXPECT_EQ(emp(), 7.0);
}

// Only a positive commitment is subtracted, and the result may go negative (2 - 5 = -3); model 158
// returns the physical quantity untouched. The comparison is exact, so 1.3 - 0.1 must equal the
// literal 1.2.
TEST(QuantidadeDisponivel, SubtraiSoEmpenhoPositivoEVariante158NaoSubtrai) {
    struct Caso {
        double fisico, empenho;
        int modelo;
        double esperado;
    } casos[] = {
        {10, 3, 0, 7},   {10, 0, 0, 10},    {10, -2, 0, 10},   {10, 3, 158, 10},
        {2, 5, 0, -3},   {1.3, 0.1, 8, 1.2}, {0, 0, 158, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QuantidadeDisponivel(c.fisico, c.empenho, c.modelo), c.esperado)
            << c.fisico << " " << c.empenho << " " << c.modelo;
}

// A refusal happens only for a part of a service order ("Osv", "Peca"), in a branch whose block
// flag is "S", outside level 1 "90", and when the quantity exceeds what is available; an equal
// quantity passes. The amount is right-aligned, so "7,00", "-3,00" and "1.234,50" all end at the
// same column.
TEST(SaldoInsuficiente, SoPecaDeOrdemComBloqueioEForaDoNivel90) {
    struct Caso {
        const char* nome;
        ItemEmpenho item;
        const char* bloqueio;
        const char* nivel1;
        double disponivel;
        std::optional<std::string> mensagem;
    } casos[] = {
        {"acima do disponível", item("Osv", "Peca", 8), "S", "01", 7, "Saldo insuficiente:         7,00"},
        {"igual é aceito", item("Osv", "Peca", 7), "S", "01", 7, std::nullopt},
        {"disponível negativo", item("Osv", "Peca", 1), "S", "01", -3, "Saldo insuficiente:        -3,00"},
        {"milhares", item("Osv", "Peca", 5000), "S", "01", 1234.5, "Saldo insuficiente:     1.234,50"},
        {"nível 90 nunca é recusado", item("Osv", "Peca", 8), "S", "90", 7, std::nullopt},
        {"filial sem bloqueio", item("Osv", "Peca", 8), "N", "01", 7, std::nullopt},
        {"bloqueio em branco", item("Osv", "Peca", 8), "", "01", 7, std::nullopt},
        {"serviço", item("Osv", "Serv", 8), "S", "01", 7, std::nullopt},
        {"orçamento", item("Orc", "Peca", 8), "S", "01", 7, std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RecusaSaldoInsuficiente(c.item, c.bloqueio, c.nivel1, c.disponivel), c.mensagem) << c.nome;
}

// The arguments are value, decimal places and minimum width. Padding goes on the left up to the
// width ("10,500" grows to 10 characters), and a longer result is kept whole. Zero places drops
// the comma, and a value that rounds to zero loses its minus sign.
TEST(FormataQuantidade, MilharesComPontoDecimaisComVirgulaAlinhadoADireita) {
    struct Caso {
        double valor;
        int casas, largura;
        const char* esperado;
    } casos[] = {
        {1234567.891, 3, 0, "1.234.567,891"},
        {999.5, 2, 0, "999,50"},
        {1000, 2, 0, "1.000,00"},
        {10.5, 3, 10, "    10,500"},
        {2.345, 2, 0, "2,35"},     // half away from zero, as written
        {-2.345, 2, 0, "-2,35"},
        {-0.001, 2, 0, "0,00"},    // no "-0,00"
        {123456.0, 2, 5, "123.456,00"},  // wider than the width: never cut
        {7, 0, 0, "7"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormataQuantidade(c.valor, c.casas, c.largura), c.esperado) << c.valor;
}

}  // namespace
