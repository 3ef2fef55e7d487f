#pragma once
// The button "!" beside the CEST: the CEST given to every product of the company that shares
// the NCM, in every branch, and, when the group keeps one product register, in every store of
// the group.
//
// Each store is updated in one transaction of its own folder: all its products of that NCM get
// the CEST, or, when anything fails there (a product another desktop is editing, a folder that
// cannot be reached), none does. The other stores are still updated; the stores that failed are
// named in one message, and applying the CEST again completes them.

#include <functional>
#include <string>
#include <vector>

#include "products/replicacao_produto.h"
#include "session/sessao.h"

inline constexpr const char* kCestAplicado = "Ok, procedimento concluído!";
inline constexpr const char* kCestSemNcm = "Informe o NCM do produto antes de aplicar o CEST a todos os produtos dele.";

std::string ConfirmacaoCestNoNcm(const std::string& ncm);

// Asks "Confirma aplicar este CEST em todos os produtos com o NCM <ncm>?" and applies it.
// A blank NCM is refused before anything is asked. The stores that failed are returned (and
// shown in one error message); "Ok, procedimento concluído!" when none did. Nothing happens
// when the user says no, or when `antesDeAplicar` (run once the user said yes) answers false.
// A product held in edit anywhere in a store makes that store fail: the register posts its own
// product in `antesDeAplicar`.
std::vector<FalhaReplicacao> AplicaCestAoNcm(Sessao& sessao, const std::string& cest, const std::string& ncm,
                                             const std::function<bool()>& antesDeAplicar = {});
