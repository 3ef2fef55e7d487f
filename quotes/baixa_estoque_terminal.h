#pragma once
// The stock withdrawal of closed service orders run from a terminal (the administration
// command): the order being withdrawn on standard output, the routine's messages on standard
// error.

#include <string>

#include "quotes/baixa_estoque_os.h"

struct PedidoBaixaTerminal {
    std::string instalacao;
    int empresa = 1;
    int filial = 1;
    PedidoBaixaEstoque baixa;
};

// The orders of the period withdrawn; std::runtime_error when the withdrawal was refused or
// stopped (the routine's own message has been written on standard error), after which running
// it again completes it.
ResultadoBaixa baixaEstoqueNoTerminal(const PedidoBaixaTerminal& pedido);
