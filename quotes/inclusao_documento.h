#pragma once
// "Incluir": a new quote or service order of the session's branch, stored at once with its
// defaults and the next free number of its kind.

#include <cstdint>
#include <optional>
#include <string>

#include "quotes/documento.h"
#include "session/sessao.h"

struct NovoDocumento {
    std::string tipo;    // documento::kOrcamento or documento::kOrdemServico
    int64_t codClifor = 0;  // the client and vehicle of the list's current row (0 and empty when
    std::string placa;      // the list is empty); variant 363 starts without either
};

// Stores the header (today and the time "hh:nn" of `agora` as arrival, job kind "Mecânica",
// active, insured party "Segurado" with insurer 700000, situation "A", classification "CLI",
// every flag false) numbered from `candidato` (CandidatoNumero with kTetoInclusao, read when the
// user chose the kind) on by GravaNumerado. The stored number; nullopt after an error other than a
// taken number, which was shown, with nothing stored.
std::optional<int64_t> IncluiDocumento(Sessao& sessao, const NovoDocumento& novo, int64_t candidato,
                                       const Momento& agora);
