#pragma once
// Permissions by user group: named permissions that the login folder grants to groups of users
// per branch. A name beginning with "Bloqueia(o)" is a block: holding it takes something away.

#include <string>

struct Sessao;

// Whether the user's active groups in the branch hold the permission `nome`. The first check of
// the run loads the user's permissions and the catalogue of names from the folder `base` into
// the session's caches, which then answer every check (whatever branch and user it names) until
// LiberaPermissoes. A name the groups do not hold is granted to the level "SUP" alone, blocks
// included. With mostraMensagem, a refused permission or a held block is explained to the user.
// A failure to read (a branch that is not a number, say) is shown and answers false.
bool TemPermissao(Sessao& sessao, const std::string& base, const std::string& filial, const std::string& usuario,
                  const std::string& nome, const std::string& nivel, bool mostraMensagem);

// Discards both caches; the next check loads them again.
void LiberaPermissoes(Sessao& sessao);
