#pragma once
// Which field each named parameter of a local SQL statement meets: the field it is compared with
// (=, <>, <, >, <=, >=, BETWEEN, IN) or stored into (SET campo = :p, the field list of INSERT).
// A text given for a date, time or date-time field is bound as that field stores it, so that it
// compares as a date; a text anywhere else (a password, a search text) goes as it is, even when
// it looks like a date.

#include <functional>
#include <map>
#include <string>

#include "engine/definicao_tabela.h"
#include "engine/valor.h"

namespace motor {

// The definition of a table named as the statement writes it ("Notai.DB", Notai, a full path);
// nullptr when there is no such table.
using DefinicaoDaTabela = std::function<const DefinicaoTabela*(const std::string& nomeTabela)>;

// Parameter name (as written after ':', upper case) -> the field it meets; parameters met by no
// field of a known table are left out.
std::map<std::string, DefinicaoCampo> camposDosParametros(const std::string& sql, const DefinicaoDaTabela& definicao);

// The value bound for a parameter that meets `campo` (nullptr: none): a text (not blank) for a
// date, time or date-time field becomes its stored form, or raises ErroBanco as assigning it to
// the field would.
Valor valorDoParametro(const Valor& valor, const DefinicaoCampo* campo);

}  // namespace motor
