#pragma once
// The month's balance recomputations run from a terminal (the administration command): progress
// on standard output, the routines' messages on standard error.

#include <cstdint>
#include <string>

namespace estoque {

struct PedidoSaldos {
    std::string instalacao;
    int empresa = 1;
    int filial = 1;
    std::string anoMes;  // "YYYYMM"
    int de = 0;
    int ate = 2147483647;
};

// Each returns how many balance rows it went through; std::runtime_error when the work was
// refused or failed (the routine's own message has been written on standard error).
int64_t recalculaCustoMedioNoTerminal(const PedidoSaldos& pedido);
int64_t atualizaSaldosNoTerminal(const PedidoSaldos& pedido);

}  // namespace estoque
