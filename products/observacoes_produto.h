#pragma once
// The free-text observations of a product ("ObseProd.db"): one row per line, numbered by
// `Sequencia` from 1.

#include <string>
#include <vector>

#include "session/sessao.h"

// The `Sequencia` a new line of the product takes: the last one's + 1, 1 for the first.
int ProximaSequenciaObservacao(motor::Motor& motor, int filial, int codigo);

// "Gravar Texto": one row per line of the memo, in order, after the last (70 characters kept),
// all in one transaction. Blank lines at the end of the memo are left out.
void IncluiTextoObservacoes(Sessao& sessao, int codigo, const std::vector<std::string>& linhas);

// Deletes one observation line (its sequence) of the product in the current branch.
void ExcluiObservacao(Sessao& sessao, int codigo, int sequencia);
