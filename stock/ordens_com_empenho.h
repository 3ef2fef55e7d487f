#pragma once
// What "Peças empenhadas" lists for a product: the part items of the open service orders that
// hold it (a situation empty or "E"), with a total row after them.

#include <cstdint>
#include <memory>

#include "engine/consulta.h"
#include "engine/tabela_memoria.h"

// The Descr_Prod of the total row.
inline constexpr const char* kDescricaoTotal = "                                  TOTAL:";

// Runs the items query (Filial, NumOrca, Item, Quantidade, Cod_Vend, Descr_Prod) for the
// product on qrItens, and returns a copy of its rows followed by the total row (Descr_Prod
// kDescricaoTotal, Quantidade the sum, every other field blank). Only the copy gets the total:
// nothing is written to the tables.
std::unique_ptr<motor::TabelaMemoria> ListaOrdensComEmpenho(motor::Motor& motor, motor::Consulta& qrItens, int filial,
                                                            int64_t codReduz);
