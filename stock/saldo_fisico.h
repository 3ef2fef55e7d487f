#pragma once
// The quantity on hand of a product in a month, read from the monthly balance rows.

#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"

// The sum of `Fisico` of the session branch's rows of the month and product, walking forward
// from the nearest key: all sizes when `tamanho` is empty, else that size; all depots when
// `deposito` is 0, else that depot. The walk stops at the first row that does not match, so
// with an empty size and depot 1 it adds the depot-1 rows of consecutive sizes from the empty
// size on. Four decimals. Opens the table when closed and leaves it on the row after the walk.
double SaldoFisicoMes(Sessao& sessao, motor::Tabela& sldpr, const std::string& anoMes, int codReduz,
                      const std::string& tamanho, int deposito);
