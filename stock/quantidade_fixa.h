#pragma once
// Stock quantities added and subtracted as whole ten-thousandths, so that a running balance of
// many movements never drifts from the sum of its parts.

#include <cmath>
#include <cstdint>

#include "engine/valor.h"

using QuantidadeFixa = int64_t;

// To the nearest ten-thousandth, ties to even, as a stored float becomes a four-place number.
inline QuantidadeFixa ParaQuantidadeFixa(double valor) { return static_cast<QuantidadeFixa>(std::nearbyint(valor * 10000.0)); }
inline QuantidadeFixa ParaQuantidadeFixa(const motor::Valor& valor) { return ParaQuantidadeFixa(valor.comoReal()); }
inline double DeQuantidadeFixa(QuantidadeFixa q) { return static_cast<double>(q) / 10000.0; }
