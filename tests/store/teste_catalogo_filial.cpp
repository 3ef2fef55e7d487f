// The branch table and the per-branch configuration tables of a company folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/banco_dados.h"
#include "store/catalogo.h"
#include "tests/engine/pasta_temporaria.h"
#include "verifica_catalogo.h"

using namespace motor;

namespace {

// Checks the branch table and the per-branch configuration tables of a fresh company folder. It
// checks each table's key, secondary indexes and field count, and the position, type and width of
// selected fields. Both cases only read definitions from the fixture's banco and write no rows.
struct CatalogoFilial : TestePastaEmpresa {};

TEST_F(CatalogoFilial, TabelasDaFilial) {
    // Every table here except ESTADO.DB is keyed on Filial alone, so each branch can hold at most
    // one row per configuration table.
    confereTabelas(banco, {
        {"Filial.DB", {"Filial"}, {}, 119},
        {"Escricfg.DB", {"Filial"}, {}, 5},
        {"Estoqcfg.DB", {"Filial"}, {}, 7},
        {"CRECFG.DB", {"Filial"}, {}, 20},
        {"FATURCFG.DB", {"Filial"}, {}, 9},
        {"PEDIDCFG.DB", {"Filial"}, {}, 8},
        {"CONTCFG.DB", {"Filial"}, {}, 3},
        {"OrdemProdCFG.DB", {"Filial"}, {}, 3},
        {"LIMITCOD.DB", {"Filial"}, {}, 22},
        {"Filial2.DB", {"Filial"}, {}, 71},
        {"ESTADO.DB", {"ESTADO"}, {}, 4},
    });
}

// Position, type and size of fields that mark the order of a long table or that other parts
// compare, sum or link on.
TEST_F(CatalogoFilial, CamposNaOrdemETipoDados) {
    // Filial is an Inteiro in Filial.DB and Filial2.DB but a SmallInt in LIMITCOD.DB, and both
    // types are pinned here. Position 118 is the last of Filial.DB's 119 fields, so DataUltimaNF
    // must stay at the end.
    confereCampos(banco, {
        {"Filial.DB", 0, "Filial", TipoCampo::Inteiro, 0},
        {"Filial.DB", 1, "FATMODNF", TipoCampo::SmallInt, 0},
        {"Filial.DB", 2, "NOME", TipoCampo::Texto, 60},
        {"Filial.DB", 8, "FIL_ESTADO", TipoCampo::Texto, 2},
        {"Filial.DB", 12, "PERCENT_L2", TipoCampo::Real, 0},
        {"Filial.DB", 42, "BLOQSLDNEG", TipoCampo::Texto, 1},
        {"Filial.DB", 67, "DATAPROCES", TipoCampo::Data, 0},
        {"Filial.DB", 89, "TermServ", TipoCampo::Logico, 0},
        {"Filial.DB", 93, "Simples", TipoCampo::Logico, 0},
        {"Filial.DB", 100, "Logomarca", TipoCampo::Binario, 0},
        {"Filial.DB", 117, "TipoData", TipoCampo::Texto, 1},
        {"Filial.DB", 118, "DataUltimaNF", TipoCampo::Data, 0},
        {"Estoqcfg.DB", 3, "Data", TipoCampo::Data, 0},
        {"Estoqcfg.DB", 6, "TipoData", TipoCampo::Texto, 1},
        {"CRECFG.DB", 18, "Data", TipoCampo::Data, 0},
        {"PEDIDCFG.DB", 3, "UltPedido", TipoCampo::Inteiro, 0},
        {"FATURCFG.DB", 6, "TEF", TipoCampo::Logico, 0},
        {"LIMITCOD.DB", 0, "Filial", TipoCampo::SmallInt, 0},
        {"LIMITCOD.DB", 10, "Cod_IniBan", TipoCampo::Inteiro, 0},
        {"LIMITCOD.DB", 21, "UltCod_Div", TipoCampo::Inteiro, 0},
        {"Filial2.DB", 0, "Filial", TipoCampo::Inteiro, 0},
        {"Filial2.DB", 70, "CodigoGLN", TipoCampo::Texto, 15},
        {"ESTADO.DB", 2, "ICMS_SAI", TipoCampo::Real, 0},
        {"ESTADO.DB", 3, "REGIAOFISC", TipoCampo::Texto, 1},
    });
}

}  // namespace
