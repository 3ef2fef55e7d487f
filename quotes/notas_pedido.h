#pragma once
// "Consulta Notas Fiscais" of the list's pop-up menu: the invoices that the sales order generated
// from a document has been billed in.

#include <cstdint>
#include <optional>
#include <string>

#include "session/sessao.h"

// The distinct NotaFiscal numbers of the items of sales order numPdcp ("Pdcpi.DB", the branch,
// system "0"), in the order the items come, joined by ", "; items not billed yet (blank or 0)
// are left out. Empty when there is none, or when the document has no sales order (0).
std::string NotasFiscaisDoPedido(Sessao& sessao, int filial, int64_t numPdcp);

// What the pop-up shows: "Nota(s) desta Ordem de Serviço: " and the numbers; nullopt (nothing
// shown) when there are none.
std::optional<std::string> MensagemNotasFiscais(Sessao& sessao, int filial, int64_t numPdcp);
