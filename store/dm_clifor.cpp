/*
 * Builds the partner data module: each table is bound to its file in the company alias and given
 * its index. TClifor gets a lookup of the concept name, and TClifor2 follows the current partner.
 * Opening and closing each go through the whole set in one pass.
 */
#include "store/dm_clifor.h"

TDMClifor::TDMClifor(motor::Motor& motor, const std::string& aliasEmpresa)
    : TConceito(motor, aliasEmpresa, "Conceito.DB"),
      TClifor(motor, aliasEmpresa, "CLIFOR.DB"),
      TClifor2(motor, aliasEmpresa, "CLIFOR2.DB"),
      TVendedor(motor, aliasEmpresa, "Vendedor.DB"),
      TPaises(motor, aliasEmpresa, "PAISES.DB"),
      TContas(motor, aliasEmpresa, "Contas.DB") {
    TConceito.defineCamposIndice("Cod_Conc");
    TClifor.defineCamposIndice("Filial;Cod_Clifor");
    // The looked-up field is 20 characters of text, taken from DESC_CONC of the TConceito row
    // whose Cod_Conc matches the partner's Cod_Conc.
    TClifor.adicionaCampoLookup({"DESC_CONC", motor::TipoCampo::Texto, 20}, "Cod_Conc", &TConceito, "Cod_Conc",
                                "DESC_CONC");
    TClifor2.defineCamposIndice("Filial;Cod_Clifor");
    // TClifor2 is a detail of TClifor on the same two key fields, so it shows only the current
    // partner's complementary row.
    TClifor2.defineMestre(&TClifor, "Filial;Cod_Clifor");
    TVendedor.defineCamposIndice("Filial;Cod_Vende");
    TPaises.defineIndice("ID_NOME");
}

void TDMClifor::abreTabelas() {
    for (motor::ConjuntoDados* c : {&TConceito, &TClifor, &TClifor2, &TVendedor, &TPaises, &TContas}) c->abre();
}

void TDMClifor::fechaTabelas() {
    // Closing starts with the detail TClifor2, then its master TClifor, then the lookup source
    // TConceito.
    for (motor::ConjuntoDados* c : {&TClifor2, &TClifor, &TConceito, &TVendedor, &TPaises, &TContas}) c->fecha();
}
