#pragma once
// What the balance recomputations share: the key of a balance row within a month, and the care
// of the cursors around a transaction.

#include <string>
#include <tuple>

#include "engine/conjunto_dados.h"
#include "engine/tabela.h"

namespace estoque {

// Product, size ("" for none) and depot: a balance row within a branch and month. Orders as the
// tables' keys do (a blank size first, texts by their bytes).
struct ChaveSaldo {
    int produto = 0;
    std::string tamanho;
    int deposito = 0;
    bool operator<(const ChaveSaldo& o) const {
        return std::tie(produto, tamanho, deposito) < std::tie(o.produto, o.tamanho, o.deposito);
    }
    bool operator==(const ChaveSaldo& o) const = default;
};

// Whether a stored number must be rewritten to hold `novo` (a blank reads as 0).
inline bool difere(const motor::Valor& atual, double novo) { return atual.comoReal() != novo; }

// Drops a pending edit after a failure; the failure itself has already been reported.
inline void cancelaEdicao(motor::ConjuntoDados& t) {
    try {
        if (t.ativo()) t.cancela();
    } catch (...) {
    }
}

// Rows read before an undone transaction show what was undone: read them again.
inline void releLinhas(motor::Tabela& t) {
    try {
        if (t.ativo()) t.atualiza();
    } catch (...) {
    }
}

}  // namespace estoque
