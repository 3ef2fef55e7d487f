#pragma once
// The date of the next replacement of a maintenance service (oil, filters, ...), counted from the
// day the vehicle came in.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/conjunto_dados.h"

// From dataEntrada (ISO) by validade units of tipoValidade: "D" days; "M" months and "A" years
// keep the day of the month, and a day the target month lacks (31 into a 30-day month, 29
// February into a common year) becomes that month's last day. nullopt when validade is not above
// 0, the unit is none of those or dataEntrada is not a date.
std::optional<std::string> DataProximaTroca(const std::string& dataEntrada, int64_t validade,
                                            const std::string& tipoValidade);

// Sets DtProxTroca of the item being saved (edit or insert mode) when it is a service of a service
// order whose product has Nivel2 "900", with a Validade above 0 and a TipoValidade; otherwise
// the item is left as it is.
void DefineProximaTroca(motor::ConjuntoDados& item, const std::string& nivel2Produto, const std::string& dataEntrada);
