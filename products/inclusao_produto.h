#pragma once
// "  Incluir" of the product register: the code proposed and the new row, posted at once so
// that two desktops can never take the same code.

#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr const char* kProdutoJaExiste = "Produto ja existe";

// Today as "YYYY-MM-DD", and the month "YYYYMM" of such a date.
std::string HojeIso();
std::string AnoMesDe(const std::string& dataIso);

// The code proposed for a new product of the branch: the highest code + 1 (1 on an empty
// branch). With a limit, the highest code below it + 1 when a product has the limit's code, and
// otherwise the lowest code of the branch + 1.
int PropostaCodigoProduto(motor::Motor& motor, int filial, int limite = 0);

// The new product with the typed code, posted at once with its defaults (`unidade` into
// UNID_PAD when not empty; "999" into CodEnquadIPI when the branch is under the simplified tax
// regime). A text that is not a whole number creates nothing; a code in use shows
// "Produto ja existe". False, with the reason told, when nothing was created; `produtos` is then
// in navigation mode.
bool IncluiProduto(Sessao& sessao, motor::Tabela& produtos, const std::string& codigoDigitado,
                   const std::string& unidade, const std::string& hojeIso);
