#pragma once
// Money as the registers show it, "#,###,##0.00": a dot between thousands, a comma before the
// two decimals ("1.234,50", "0,00", "-12,30").

#include <optional>
#include <string>

std::string FormataValor(double valor);
// The same with another number of decimals ("###,##0.000" for quantities with three).
std::string FormataValor(double valor, int casas);

// What the user typed back as a number. A comma is the decimal separator and dots group
// thousands; a text without a comma reads a single dot followed by anything but three digits as
// the decimal point ("12.5"), since that is how a number pasted from elsewhere looks. Blank is
// nullopt; so is anything that is not a number.
std::optional<double> LeValor(const std::string& texto);
