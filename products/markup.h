#pragma once
// The markup register without its window: the branch's next code, the steps of "Incluir",
// "Editar", "Gravar" and "Excluir" with their audit entries, and "Localiza". The register keeps
// the composition only; no price is computed from it.

#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr const char* kJanelaMarkup = "foCadMarkup";
inline constexpr const char* kConfirmaExclusaoMarkup = "Tem certeza que deseja remover o registro de markup deste produto?";
inline constexpr const char* kModeloCalculoMarkup = "Preco de Entrada - (Descontos) + Ipi + Icms Entr. + Frete + Margem";

// One more than the branch's highest code (1 for the first).
int ProximoCodigoMarkup(motor::Motor& motor, int filial);

// "Incluir": a row of the branch with the next code and today's dates, posted at once and left
// in edit.
void IncluiMarkup(Sessao& sessao, motor::Tabela& markup, const std::string& hojeIso);
// "Editar": the current row in edit with today's maintenance date; false when it could not.
bool EditaMarkup(Sessao& sessao, motor::Tabela& markup, const std::string& hojeIso);
// "Gravar": posts, then the audit entry of the inclusion ("I") or the change ("E").
bool GravaMarkup(Sessao& sessao, motor::Tabela& markup, bool incluindo);
// "Excluir": the question, the audit entry, the delete; false when nothing was deleted.
bool ExcluiMarkup(Sessao& sessao, motor::Tabela& markup);

// "Localiza": the code exactly when one is typed, else the first description that starts with
// the text, ignoring case. False when nothing was found (the cursor stays).
bool LocalizaMarkup(motor::Tabela& markup, const std::string& codigo, const std::string& descricao);
