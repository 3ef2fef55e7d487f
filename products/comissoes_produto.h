#pragma once
// The names of the price lists and the commissions of a product: the external sellers' in the
// product row (PER_COMIS1..10), the internal sellers' in "ComissaoProduto.DB", with the defaults
// of lists 1-5 that "NOMLISTA.DB" keeps for new products.

#include <array>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/valor_fixo.h"

struct NomesListas {
    std::array<std::string, 10> descricao;  // empty keeps the caption "Lista k"
    std::array<ValorFixo, 5> comissaoExterna{};  // nPerComExtL1..5
    std::array<ValorFixo, 5> comissaoInterna{};  // nPerComIntL1..5
};

NomesListas LeNomesListas(motor::Motor& motor, int filial);

// The caption of list k (1-10): its name from "NOMLISTA.DB" for lists 1-9, else "Lista k".
std::string RotuloLista(const NomesListas& nomes, int k);

// The new product's external commissions of lists 1-5 from the defaults.
void AplicaComissoesExternasPadrao(motor::ConjuntoDados& produto, const NomesListas& nomes);

// Puts the product's row of internal commissions in edit, or in insertion with the defaults of
// lists 1-5 when the product has none. Posted by the caller with the product, or cancelled.
void AbreComissaoInterna(motor::Tabela& comissoes, int filial, int codigo, const NomesListas& nomes);
