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

inline constexpr const char* kObservacaoMudou =
    "Esta observação foi alterada ou excluída em outro terminal. Confira-a e altere de novo.";

// "Alterar" then "Gravar": the line `sequencia` becomes `nova` (70 characters kept), only while
// it still reads `vista`, the text the user started from; otherwise kObservacaoMudou is told and
// nothing changes. False (told) when nothing was written.
bool AlteraObservacao(Sessao& sessao, int codigo, int sequencia, const std::string& vista, const std::string& nova);

// Deletes one observation line (its sequence) of the product in the current branch.
void ExcluiObservacao(Sessao& sessao, int codigo, int sequencia);
