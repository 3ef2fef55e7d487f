#pragma once
// The workshop team register without its window: the roles, the numbering and the steps of
// "  Incluir", "Cancelar" and "Excluir".

#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr const char* kQualificacoes[] = {"Recepcionista", "Resp.Tecnico", "Mecanico", "Vendedor",
                                                 "Aux.Escritorio", "Aux.Mecanico", "Comprador"};
inline constexpr const char* kConfirmaEliminacaoEquipe = "Confirma eliminação deste registro ?";

// The code of the last member in code order, plus 1; 1 for the first member. The table is left
// on its last row.
int ProximoCodigoEquipe(motor::Tabela& equipe);

// "  Incluir": a member with the next code, saved at once and put in edit mode; false (and no row
// left in insert mode) when the save fails.
bool IncluiMembroEquipe(Sessao& sessao, motor::Tabela& equipe);

// "Cancelar": drops the changes; the member that "  Incluir" saved is deleted.
void CancelaMembroEquipe(motor::Tabela& equipe, bool incluindo);

// "Excluir" of the current member, after the question; false for an empty table or a "no".
bool ExcluiMembroEquipe(Sessao& sessao, motor::Tabela& equipe);
