#pragma once
// Whether a part of a service order may take the quantity it asks for: the branch that blocks
// negative stock refuses more than the month's balance less what open orders already hold.

#include <optional>
#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "stock/empenho.h"

// "Saldo insuficiente: " and the available quantity when the item may not be saved; nullopt
// when it may. Reads the product (Nivel1, QTD_EMP1) in `produtos` (any order), the balance of
// anoMes ("YYYYMM") for any size and depot 1, and BLOQSLDNEG of the session's branch. Quotes,
// services, products of Nivel1 "90" and products missing from the table are never refused.
std::optional<std::string> VerificaSaldoItem(Sessao& sessao, motor::Tabela& produtos, const ItemEmpenho& item,
                                             const std::string& anoMes);
