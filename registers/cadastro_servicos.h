#pragma once
// The services register: its list in code or description order and its numbering.

#include <string>

enum class OrdemServicos { Codigo, Descricao };

std::string SqlListaServicos(OrdemServicos ordem);

inline constexpr const char* kSqlUltimoServico = "SELECT MAX(COD_SERV) ULTIMO FROM SERVICO";
