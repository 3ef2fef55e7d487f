#pragma once
// "Clonar Produto": a new product of the branch with every field of an existing one (not its
// sizes, fiscal regions or observations, nor the stock, commitment, orders and average cost that
// its own movements gave it), under the branch's next code. The register then opens
// the clone for alteration, so that the user completes it and saves.

#include <cstdint>
#include <optional>

#include "session/sessao.h"

// Asks for confirmation (and, when called by the back-office system, the permissions to include
// and to edit products), then stores the clone of the product (FilialAtual, codigo) of the
// current store in one transaction: its code is the highest of the branch plus 1, or the next free
// one when another desktop takes that code first. Tells the user the outcome through the session's
// port. The clone's code, or nullopt when nothing was stored.
std::optional<int64_t> ClonaProduto(Sessao& sessao, int64_t codigo);
