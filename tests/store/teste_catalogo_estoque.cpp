// Stock tables: monthly balances, movement types and colours in a fresh company folder.

#include <gtest/gtest.h>

#include "engine/motor.h"
#include "store/catalogo.h"
#include "tests/engine/pasta_temporaria.h"
#include "tests/store/verifica_catalogo.h"

using namespace motor;

namespace {

TEST(CatalogoEstoque, TabelasDeEstoque) {
    PastaCatalogo empresa;
    auto& banco = empresa.banco;
    confereTabelas(banco, {
        {"Sldpr.DB", {"Filial", "Ano_Mes", "Cod_Reduz", "Tamanho", "Cod_Deposi"}, {}, 10},
        {"Histest.DB", {"Est_Hist"}, {}, 7},
        {"Cores.DB", {"Codigo"}, {}, 2},
    });
    EXPECT_EQ(banco.definicao("Sldpr.DB").campo("Ano_Mes")->tamanho, 6);
    EXPECT_EQ(banco.definicao("Histest.DB").campo("DESCR_HIST")->tamanho, 30);
}

}  // namespace
