#pragma once
// The sectors register without its window: the permissions asked in external-call mode, the
// code typed for a new sector, the audit entries, and the steps of "  Incluir", "Alterar",
// "Gravar" and "Excluir".

#include <optional>
#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr const char* kSetorJaExiste = "Setor ja existe";
inline constexpr const char* kPromptCodigoSetor = "Codigo";
inline constexpr const char* kConfirmaEliminacaoSetor = "Confirma eliminação deste negócio ?";
inline constexpr const char* kJanelaLogSetores = "FoCadSetores";

inline constexpr const char* kPermissaoIncluirSetor = "IncSetores";
inline constexpr const char* kPermissaoEditarSetor = "EditarSetor";
inline constexpr const char* kPermissaoExcluirSetor = "ExcluirSetor";

// Outside external-call mode every action is allowed; in it, the user's groups must hold the
// permission, and a refusal is explained to the user.
bool PermiteAcaoSetores(Sessao& sessao, const std::string& permissao);

// The code typed in the "Incluir Novo" box; std::invalid_argument with the message for the user
// when it is not a whole number.
int LeCodigoSetor(const std::string& digitado);

// The audit text of an action: "I" (saving a new sector), "E" (saving a changed one) or "X"
// (deleting one).
std::string TextoLogSetor(const std::string& acao, const motor::Valor& codigo, const motor::Valor& descricao);

// "  Incluir": the permission, the code, "Setor ja existe" for a code in use; otherwise the row
// with that code is saved at once and put in edit mode: true then.
bool IncluiSetor(Sessao& sessao, motor::Tabela& setores);
// "Alterar": the permission, then the current sector in edit mode.
bool AlteraSetor(Sessao& sessao, motor::Tabela& setores);
// "Gravar": GravaRegistro, then the audit entry of the inclusion or the change.
bool GravaSetor(Sessao& sessao, motor::Tabela& setores, bool incluindo);
// "Excluir": the permission, the question, the audit entry, the delete; false when nothing was
// deleted.
bool ExcluiSetor(Sessao& sessao, motor::Tabela& setores);

// The help page of a register window on the configured help site (tarsel.ini, [Ajuda] Site):
// the site + "/Help/Cadastros/Hlp_" + the window's name + ".html". Empty when no site is set.
std::string PaginaAjudaCadastro(const Sessao& sessao, const std::string& nomeJanela);
// The same for a window of another part of the help site ("Faturamento", say).
std::string PaginaAjuda(const Sessao& sessao, const std::string& parte, const std::string& nomeJanela);
