#pragma once
// The filters typed into the report forms, read before anything is asked or printed: a value
// that is not what its box expects refuses the report with a message, and every value reaches
// the SQL as a bound parameter.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/consulta.h"

// A filter that cannot be read; what() is the message for the user.
class FiltroInvalido : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace filtro {

// "dd/mm/yyyy" to the stored ISO date; FiltroInvalido "'<texto>' não é uma data válida".
std::string Data(const std::string& digitado);
// A whole number (blanks around it allowed); FiltroInvalido "'<texto>' não é um valor inteiro válido".
int64_t Codigo(const std::string& digitado);
// Whole numbers separated by commas (blanks around each allowed); an empty box is an empty list.
// Anything else: FiltroInvalido naming the list's box and the piece that is not a number.
std::vector<int64_t> ListaCodigos(const std::string& digitado, const std::string& rotulo);
// The dates given as "dd/mm/yyyy" (today's date and offsets in days), for the forms' defaults.
std::string DataTexto(int ano, int mes, int dia);

// " IN (:<prefixo>0, :<prefixo>1, ...)" for the list, its values bound to the query.
std::string SqlEmLista(motor::Consulta& consulta, const std::string& prefixo, const std::vector<int64_t>& codigos);

}  // namespace filtro
