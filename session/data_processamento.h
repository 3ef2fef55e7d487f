#pragma once
// The processing dates of the branch and of each module, which close the period before (or
// after) them to new entries.

#include <string>

#include "session/sessao.h"

// Whether an entry of the module ("ESTOQUE", "FATURAMENTO", "PEDIDO", "FINANCEIRO", "ESCRITA",
// "CONTABILIDADE", "ORDEM DE PRODUCAO" or any other name) may carry the date, for the
// session's current branch. The branch's date applies to every module but "CONTABILIDADE" and
// "PEDIDO"; a listed module's own date applies as well. Each refusal shows its message, so one
// entry may get two. The date is ISO "YYYY-MM-DD" (dd/mm/yyyy is read too; anything else
// raises std::invalid_argument).
bool VerificaDataProcessamento(Sessao& sessao, const std::string& modulo, const std::string& dataIso);
