#pragma once
// The totals of a document: its parts, its services (labour) and the general total, from the
// items as they stand.

#include "engine/conjunto_dados.h"
#include "session/valor_fixo.h"

struct TotaisDocumento {
    ValorFixo pecas;     // ValorPecas
    ValorFixo servicos;  // ValorMO
    ValorFixo total;     // ValorTotal
};

// Walks `itens` from the first row (a cursor that shows exactly the document's items) adding
// Quantidade × PrecoUniLiq of the parts and of the services apart; the stored TotalItem is not
// used. Each sum is rounded to cents on its own; the total is pecas + servicos − valorFranquia
// (negative when the deductible is larger). The cursor is left on the first item.
TotaisDocumento CalculaTotais(motor::ConjuntoDados& itens, ValorFixo valorFranquia);

// The same for the header in edit mode, from its ValorFranquia, writing ValorPecas, ValorMO and
// ValorTotal (each only when it changes).
void CalculaTotais(motor::ConjuntoDados& itens, motor::ConjuntoDados& cabecalho);
