#pragma once
// The brands register: its list in code or name order and its numbering.

#include <string>

#include "registers/operacoes_cadastro.h"

// "SELECT * FROM MARCVEIC" in the order of the search box last entered.
std::string SqlListaMarcas(OrdemPesquisa ordem);

inline constexpr const char* kSqlUltimaMarca = "SELECT MAX(CODIGO) ULTIMO FROM MARCVEIC";
