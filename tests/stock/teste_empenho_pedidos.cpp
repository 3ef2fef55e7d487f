// SaldoPedidosPendentes: what is still to be delivered of a product, by order kind.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/tabela.h"
#include "stock/saldo_pedidos.h"
#include "tests/session/instalacao_teste.h"
#include "tests/stock/empenho_teste.h"

using motor::Tabela;

namespace {

// Fixture whose three tables are handed to SaldoPedidosPendentes. Every order written through
// pedido uses supplier 7 and one item with Num_Item and Sequencia 1, so the orders differ only in
// branch, sistema, header type, product and quantities.
struct PedidosPendentes : ::testing::Test {
    InstalacaoTeste inst;
    Tabela pdcpi{inst.motor, Sessao::kAlias, "Pdcpi.DB"};
    Tabela pdcps{inst.motor, Sessao::kAlias, "Pdcps.DB"};
    Tabela produto{inst.motor, Sessao::kAlias, "Estproma.DB"};
    int proximoPedido = 1;

    // An order with one item; no header when tipo is nullopt.
    void pedido(int filial, const std::string& sistema, std::optional<std::string> tipo, int codReduz,
                double quantidade, double entregue = 0, double cancelada = 0) {
        // The number is taken before the header check, so an order without a header still uses up
        // a number, and its item can never match another order's header.
        const int numero = proximoPedido++;
        if (tipo) {
            Tabela t(inst.motor, Sessao::kAlias, "Pdcps.DB");
            t.abre();
            t.insere();
            t.campo("Filial") = filial;
            t.campo("Sistema") = sistema;
            t.campo("Num_Pdcp") = numero;
            t.campo("Cod_Clifor") = 7;
            t.campo("Tipo") = *tipo;
            t.grava();
        }
        Tabela t(inst.motor, Sessao::kAlias, "Pdcpi.DB");
        t.abre();
        t.insere();
        t.campo("Filial") = filial;
        t.campo("Sistema") = sistema;
        t.campo("Num_Pdcp") = numero;
        t.campo("Cod_Clifor") = 7;
        t.campo("Num_Item") = 1;
        t.campo("Sequencia") = 1;
        t.campo("Cod_Reduz") = codReduz;
        t.campo("Quantidade") = quantidade;
        t.campo("Qt_Entrege") = entregue;
        t.campo("Qt_Cancela") = cancelada;
        t.grava();
    }

    void SetUp() override {
        empenho_teste::gravaProduto(inst.motor, 1, 10, 0.0);
        // Sistema "0" of product 10 leaves quantity − delivered − cancelled, floored at 0: 4, 3,
        // 2, 0, 0 (4 − 2 − 3 = −1), 1.25 and 0.5. Sistema "1" leaves 7 − 2 − 1 = 4 plus 1, which
        // is 5.
        pedido(1, "0", "VAL", 10, 5, 1);        // 4 to deliver
        pedido(1, "0", "PED", 10, 3);           // 3
        pedido(1, "0", "ORC", 10, 2);           // 2
        pedido(1, "0", "PED", 10, 2, 3);        // delivered past the order: 0, not −1
        pedido(1, "0", "PED", 10, 4, 2, 3);     // delivered and cancelled past it: 0
        pedido(1, "0", "PED", 10, 1.5, 0.25);   // 1.25
        // The 0.5 is counted whenever the type is empty, including under variant 8, but not when a
        // type such as "VAL" is given.
        pedido(1, "0", std::nullopt, 10, 0.5);  // an item whose header is gone
        pedido(1, "1", "COM", 10, 7, 2, 1);     // purchase: 4
        pedido(1, "1", "VAL", 10, 1);           // purchase: 1, whatever its type
        // Never counted: the neighbouring products and the other branch.
        pedido(1, "0", "VAL", 9, 100);
        pedido(1, "0", "VAL", 11, 100);
        pedido(1, "1", "COM", 11, 100);
        pedido(2, "0", "VAL", 10, 100);

        // The tables are prepared and opened only after every order is written. produto must then
        // sit on branch 1, product 10, because the function is given the table and not a code.
        PreparaTabelasPedidos(pdcpi, pdcps);
        pdcpi.abre();
        pdcps.abre();
        produto.abre();
        ASSERT_TRUE(produto.buscaChave({1, 10}));
    }
};

// An empty tipo takes every header type, and variant 8 then drops ORC. A given tipo picks that
// type whatever the variant. For sistema "1" the tipo is not read.
TEST_F(PedidosPendentes, PorSistemaTipoEVariante) {
    struct Caso {
        const char* nome;
        const char* sistema;
        const char* tipo;
        int modelo;
        double esperado;
    } casos[] = {
        {"vales", "0", "VAL", 0, 4},
        {"pedidos: todos os de venda, vales incluídos", "0", "", 0, 4 + 3 + 2 + 1.25 + 0.5},
        {"pedidos na variante 8: sem os de tipo ORC", "0", "", 8, 4 + 3 + 1.25 + 0.5},
        {"tipo dado vale também na variante 8", "0", "ORC", 8, 2},
        {"tipo sem pedidos", "0", "XYZ", 0, 0},
        {"compras", "1", "", 0, 5},
        {"compras não filtram pelo tipo", "1", "VAL", 8, 5},
        {"sistema sem pedidos", "2", "", 0, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SaldoPedidosPendentes(c.sistema, c.tipo, pdcpi, produto, pdcps, c.modelo), c.esperado) << c.nome;
}

// Both ends of the item table are tried, with sistema "0" and then "1". Each must give 0 instead
// of a neighbouring product's balance.
TEST_F(PedidosPendentes, ProdutoSemPedidosNoFimDaTabela) {
    empenho_teste::gravaProduto(inst.motor, 3, 1, 0.0);  // its key comes after every item
    ASSERT_TRUE(produto.buscaChave({3, 1}));
    EXPECT_EQ(SaldoPedidosPendentes("0", "", pdcpi, produto, pdcps, 0), 0.0);
    empenho_teste::gravaProduto(inst.motor, 0, 1, 0.0);  // and before every item
    ASSERT_TRUE(produto.buscaChave({0, 1}));
    EXPECT_EQ(SaldoPedidosPendentes("1", "", pdcpi, produto, pdcps, 0), 0.0);
}

}  // namespace
