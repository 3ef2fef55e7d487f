// The entries consult without its window: purchases only, newest first, never after today nor
// before the start date, unit cost and price per unit; and the start date it opens with.

#include <gtest/gtest.h>

#include "stock/consulta_entradas.h"
#include "tests/stock/saldos_teste.h"

using saldos_teste::SaldosTeste;

namespace {

constexpr int kProduto = 7;

struct ConsultaEntradasTeste : SaldosTeste {
    ConsultaEntradasTeste() {
        insere("Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", kCliente}, {"NOME", "DISTRIBUIDORA"}});
        const struct {
            int nota, estHist;
            const char* data;
            double qtd, custo, valor;
        } itens[] = {
            {1, 1, "2024-01-10", 2, 20, 30},  {2, 1, "2024-03-05", 4, 0, 50},  {3, 51, "2024-03-06", 1, 9, 9},
            {4, 1, "2024-03-07", 0, 10, 10},  {5, 1, "2024-03-09", 5, 50, 60}, {6, 1, "2023-12-31", 1, 1, 1},
        };
        for (const auto& i : itens) {
            nota(i.nota, i.estHist, i.data);
            item({.nota = i.nota, .produto = kProduto, .quantidade = i.qtd, .data = i.data,
                  .outros = {{"VLR_CUSTO", i.custo}, {"BT_ICMS", i.valor}}});
        }
        item({.nota = 2, .item = 2, .produto = kProduto + 1, .quantidade = 1, .data = "2024-03-05"});
    }
};

TEST_F(ConsultaEntradasTeste, SoComprasDaMaisNovaAteOInicioNuncaDepoisDeHoje) {
    const auto e = LeEntradasProduto(sessao, kProduto, "2024-01-01", "2024-03-08");  // "today" is 08/03
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].nota, 4);  // 09/03 is after today; 06/03 is a sale
    EXPECT_EQ(e[1].nota, 2);
    EXPECT_EQ(e[2].nota, 1);
    EXPECT_EQ(e[0].nome, "DISTRIBUIDORA");
    EXPECT_EQ(e[2].dataEntrada, "2024-01-10");
    EXPECT_DOUBLE_EQ(e[0].custo, 0);  // no quantity: no unit values
    EXPECT_DOUBLE_EQ(e[0].preco, 0);
    EXPECT_DOUBLE_EQ(e[1].custo, 0);  // no cost
    EXPECT_DOUBLE_EQ(e[1].preco, 12.5);
    EXPECT_DOUBLE_EQ(e[2].custo, 10);
    EXPECT_DOUBLE_EQ(e[2].preco, 15);
}

TEST(InicioEntradas, SalvoOuCentoEOitentaDiasAtras) {
    EXPECT_EQ(InicioEntradas("2024-02-01", 0, "2024-03-08"), "2024-02-01");
    EXPECT_EQ(InicioEntradas("", 0, "2024-03-08"), "2023-09-10");
    EXPECT_EQ(InicioEntradas("2024-02-01", 160, "2024-03-08"), "2023-09-10");
}

}  // namespace
