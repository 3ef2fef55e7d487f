#pragma once
// How every form edits and saves a row, and switches a table's active index.

#include <string>

#include "engine/conjunto_dados.h"
#include "engine/tabela.h"
#include "ui/interacao.h"

// Puts the current row in edit mode, asking "Registro bloqueado" while another desktop holds
// it; false when the user gives up (the caller abandons the change), or after showing any other
// reason the edit failed (the row is gone, the lock file cannot be used).
bool EditaRegistro(motor::Tabela& tabela, Interacao& interacao);

// Posts the pending row (durable before it returns). A duplicate key is shown as information,
// any other failure as an error; false after an error, with the row still in edit or insert.
bool GravaRegistro(motor::ConjuntoDados& conjunto, Interacao& interacao);

// Switches the table to a named secondary index, retrying as the user asks.
bool MudaIndice(motor::Tabela& tabela, const std::string& nomeIndice, Interacao& interacao);
