#pragma once
// The register of clients, suppliers and other partners and its companion tables. Partner rows
// belong to the back-office system; this program reads them.

#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"

class TDMClifor {
public:
    TDMClifor(motor::Motor& motor, const std::string& aliasEmpresa);
    TDMClifor(const TDMClifor&) = delete;
    TDMClifor& operator=(const TDMClifor&) = delete;

    void abreTabelas();
    void fechaTabelas();

    // Source of the concept name shown with a partner; declared before the register that
    // looks it up.
    motor::Tabela TConceito;
    // "CLIFOR.DB" on "Filial;Cod_Clifor", with the lookup DESC_CONC (the name of the
    // partner's credit concept, empty when Cod_Conc has no row).
    motor::Tabela TClifor;
    // The complementary data of the current partner.
    motor::Tabela TClifor2;
    motor::Tabela TVendedor;
    motor::Tabela TPaises;
    motor::Tabela TContas;
};
