// The registers of a new company folder: vehicles, models and brands, services, team, sectors
// and the equipment list of the search dialog, with the statements their windows run.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "engine/motor.h"
#include "store/catalogo.h"
#include "tests/engine/pasta_temporaria.h"
#include "tests/store/verifica_catalogo.h"

using namespace motor;

namespace {

struct CatalogoCadastros : TestePastaEmpresa {};

TEST_F(CatalogoCadastros, TabelasComChaveIndicesECampos) {
    confereTabelas(banco, {
        {"MarcVeic.db", {"Codigo"}, {}, 2},
        {"ModeVeic.db", {"Codigo"}, {"Modelo"}, 6},
        {"Veiculos.db", {"Filial", "Placa"}, {}, 23},
        {"SERVICO.DB", {"Cod_Serv"}, {}, 5},
        {"Resptec.db", {"Codigo"}, {}, 6},
        {"Setores.DB", {"Codigo"}, {}, 3},
        {"ManutEquip.DB", {"Codigo"}, {}, 5},
    });
    // The models list of the vehicle form is ordered by name on this index.
    auto modelo = banco.definicao("ModeVeic.db").indice("Modelo");
    ASSERT_NE(modelo, nullptr);
    ASSERT_EQ(modelo->campos.size(), 1u);
    EXPECT_TRUE(mesmoNome(modelo->campos[0], "Descricao"));
}

TEST_F(CatalogoCadastros, ComandosDasJanelasAbremNaPastaNova) {
    const char* casos[] = {
        "SELECT * FROM MARCVEIC ORDER BY DESCRICAO",
        "SELECT MAX(CODIGO) ULTIMO FROM MARCVEIC",
        "SELECT A.*, B.DESCRICAO AS MARCA FROM MODEVEIC A, MARCVEIC B WHERE B.CODIGO = A.COD_MARCA ORDER BY MARCA",
        "SELECT MAX(CODIGO) ULTIMO FROM MODEVEIC",
        "SELECT A.*, B.DESCRICAO FROM VEICULOS A, MODEVEIC B where B.CODIGO = A.COD_MODELO ORDER BY DESCRICAO, PLACA",
        "SELECT * FROM SERVICO ORDER BY DESC_SERV",
        "SELECT MAX(COD_SERV) ULTIMO FROM SERVICO",
        " SELECT Codigo as Codigo, Descricao as Descricao, Modelo, Referencia, Cod_Reduz FROM \"ManutEquip.DB\" ManutEquip",
    };
    for (const char* sql : casos) {
        SCOPED_TRACE(sql);
        Consulta q(motor, "Tarsel", sql);
        EXPECT_NO_THROW(q.abre());
    }
}

}  // namespace
