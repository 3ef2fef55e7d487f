#pragma once
// How a value given by the program becomes the stored value of a field of a given type,
// and how a stored value reads as text on screen.

#include <string>

#include "engine/definicao_tabela.h"
#include "engine/valor.h"

namespace motor {

// Blank text becomes null, text is cut to the field's size, dates given as dd/mm/yyyy become
// ISO, numbers given as text become numbers. A value that cannot be converted raises
// ErroBanco naming the value and the field.
Valor normalizaValor(const DefinicaoCampo& campo, const Valor& valor);

// The text shown for a stored value: dates as dd/mm/yyyy, decimals with a comma.
std::string textoExibido(const DefinicaoCampo& campo, const Valor& valor);

}  // namespace motor
