#pragma once
// Numbers of new documents, one sequence per branch and kind: a candidate read from the table,
// then the post itself decides. Two desktops that read the same candidate both succeed: the one
// that posts second finds the key taken and moves on to the next number.

#include <cstdint>
#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"

// Where the candidate is read from: "Incluir" looks below six nines, "Gerar OS" below seven.
inline constexpr int64_t kTetoInclusao = 999999;
inline constexpr int64_t kTetoGeracaoOS = 9999999;

// The last row of "OrcaOfic.DB" at or before (filial, tipo, teto) in key order: its Codigo + 1,
// or 1 when that row is of another branch or there is none. A branch with quotes and no
// service order thus proposes, for its first order, the number after its last quote.
int64_t CandidatoNumero(Sessao& sessao, int filial, const std::string& tipo, int64_t teto);

// Posts the header that `cabecalhos` is inserting with Codigo = candidato, and again with the
// next number each time the engine answers exactly "Key violation.". Any other error abandons
// the pending insert (the cursor is cancelled, so no later post can store it) and is thrown.
// Returns the number stored.
int64_t GravaNumerado(motor::Tabela& cabecalhos, int64_t candidato);
