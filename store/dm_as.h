#pragma once
// The invoice items in stock order (branch, month, product, size, depot), each with its
// header, movement type and extension row at hand, for recomputing monthly balances.

#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"

class TDMAS {
public:
    TDMAS(motor::Motor& motor, const std::string& aliasEmpresa);
    TDMAS(const TDMAS&) = delete;
    TDMAS& operator=(const TDMAS&) = delete;

    // Opens the tables that are closed and re-reads the extension rows, which other programs
    // write after the item. The tables stay open for the session.
    void abreTabelas();
    // Before the alias moves to another company.
    void fechaTabelas();

    motor::Tabela TNotai;    // on index "AnoMes"
    motor::Tabela TNotas;    // header of the current item
    motor::Tabela THistEst;  // movement type of that header
    motor::Tabela TNotai3;   // extension row of the current item
};
