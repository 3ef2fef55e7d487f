#pragma once
// "Corrige Empenho": QTD_EMP1 of every product of a branch counted again from the part items of
// its service orders that have no end date yet.

#include <cstdint>
#include <string>

#include "engine/motor.h"
#include "store/progresso.h"

struct ResultadoCorrecaoEmpenho {
    int64_t produtos = 0;    // products of the branch walked
    int64_t corrigidos = 0;  // of those, the ones whose commitment was wrong and was rewritten
};

// Walks the branch's products of "Estproma.DB" in the database nomeBanco (an alias or a folder),
// telling progresso one step per product (total: the number of products). Everything is written
// in one transaction: any failure (a product held by another desktop, say) raises the engine's
// error and leaves every product as it was.
ResultadoCorrecaoEmpenho CorrigeEmpenhoProdutos(motor::Motor& motor, const std::string& nomeBanco, int filial,
                                                const Progresso& progresso = {});
