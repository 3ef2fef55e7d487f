#pragma once
// The services register: its list in code or description order and its numbering.

#include <string>

#include "registers/operacoes_cadastro.h"

std::string SqlListaServicos(OrdemPesquisa ordem);

inline constexpr const char* kSqlUltimoServico = "SELECT MAX(COD_SERV) ULTIMO FROM SERVICO";
