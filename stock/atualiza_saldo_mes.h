#pragma once
// The quantities of a month's balance rows recomputed from the previous month's row and the
// month's invoice items.

#include <string>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "store/dm_as.h"
#include "stock/apoio_saldos.h"
#include "store/progresso.h"

// Recomputes `Fisico` and `Fisico2` of the session branch's balance row (month "YYYYMM",
// product, size (empty for none), depot), creating the row when it is missing: the previous
// month's row (only that one; none counts as zero) plus the month's items of that key, each in
// the direction of its movement type. Each item is reported to `progresso` with the caption
// "date number-type/item partner", so a window can show it and the desktop stays responsive: the
// items are shown while no transaction is open, then counted and the row written in one short
// transaction (a failure leaves the row as it was). Variants 73, 83, 221 and 304 are told
// "Produto sem saldo: " when the result is negative (it is stored all the same). False when the
// work failed; the reason has been shown through the session's port.
bool AtualizaSaldoMes(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int codReduz, const std::string& tamanho,
                      int deposito, motor::Tabela& sldpr, const Progresso& progresso = {});

// The same recomputation for every balance row of the month of the products from `de` to `ate`:
// the rows that exist and those that the month's items call for, in key order. The products are
// read a stretch at a time (each item with its header's movement type and extension row, in one
// query), each row as AtualizaSaldoMes gives it, and the month is written in one transaction
// with Sldpr locked whole (see TransacaoRecalculo): a failure leaves it untouched. `progresso`
// counts the rows.
bool AtualizaSaldosMes(Sessao& sessao, const std::string& anoMes, int de, int ate, motor::Tabela& sldpr,
                       const Progresso& progresso = {});

// The same recomputation of the given balance rows of one month, inside the caller's open
// transaction (rows locked one by one unless the caller holds Sldpr whole), for work that writes
// items and the balances they move as one (the stock withdrawal of service orders). Messages go to `porta`, which is to hold them until
// that transaction ends. False when a post failed (told through `porta`).
bool AtualizaSaldosDasChaves(Sessao& sessao, const std::string& anoMes, const std::vector<estoque::ChaveSaldo>& chaves,
                             motor::Tabela& sldpr, Interacao& porta);
