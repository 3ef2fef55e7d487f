#pragma once
// The moving average cost of a month: every item's cost, every balance row's value and
// quantities, and the products' average cost, recomputed from the previous month's rows.

#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "store/progresso.h"

// Recomputes the month `mesAno` ("MMYYYY", a month box without its slash) for the session
// branch's balance rows of the products from `de` to `ate` that exist in that month (none is
// created). Each row starts from the previous month's row of the same key (nothing when it is
// missing) and takes the month's items of its key in the order of the "AnoMes" index: entries
// (movement types below 49) add their cost, exits (above 50) take out their share at the average
// of the moment, and each item's VLR_CUSTO and VLR_MEDIO are rewritten. A depot-1 row with stock
// and value gives its product its CustoMedio. Items without a header are reported ("Nota nao
// cadastrada:…") and skipped.
//
// The products are read a stretch at a time, each item with its header's movement type in the
// same query, and walked; then what changes is written through the caller's Notai, Sldpr and
// Estproma tables (their hooks run), in the order the rows are stored. Rows, items and products
// whose values come out the same are not rewritten. The work is one transaction, so a failure
// leaves the month untouched, and no event is processed while it is open: one product's is
// short; a range of products, month-wide work that locks Notai, Sldpr and Estproma whole for its
// time (see TransacaoRecalculo), runs from the administration command, where no window can post
// into it.
//
// Variant 121 refuses the months up to 12/2004 ("Periodo indisponível"); 74 and 131 silently
// skip those up to 12/2003. False when the month was refused or the work failed (the reason
// shown through the session's port).
bool RecalculaCustoMedio(Sessao& sessao, const std::string& mesAno, int de, int ate, motor::Tabela& notas,
                         motor::Tabela& notai, motor::Tabela& estproma, motor::Tabela& sldpr, motor::Tabela& histest,
                         const Progresso& progresso = {});
