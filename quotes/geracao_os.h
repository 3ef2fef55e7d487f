#pragma once
// "Gerar OS": a quote becomes a service order. The order copies the quote's header and items,
// commits its parts like any open order, and the quote records that it generated it, all in one
// transaction.

#include <cstdint>
#include <optional>

#include "quotes/documento.h"
#include "session/sessao.h"

enum class SituacaoGeracaoOS {
    Pronta,              // ask "Confirma Geração da Ordem de Serviço?"
    NaoEOrcamento,       // nothing happens
    OrcamentoNaoExiste,  // "Orcamento não existe" was shown
    JaGerada,            // GerouOS: nothing happens, nothing is shown
};

// What the window checks before asking for the confirmation.
SituacaoGeracaoOS VerificaGeracaoOS(Sessao& sessao, const ChaveDocumento& orcamento);

// Once confirmed, in one transaction: the order's header (Filial of the quote, Tipo "Osv", the
// quote's header fields that an order carries, DataEntrOS and HoraEntrOS from `agora`, no
// DataPrevSai, situation "A") numbered from `candidato` (CandidatoNumero with kTetoGeracaoOS) on;
// every item copied in key order (same kind and number; product, quantity, prices, discounts,
// total, unit and description) with its part's quantity committed; the quote's GerouOS true and
// NumOS the order's number. The quote is checked again as VerificaGeracaoOS does. The order's
// number; nullopt when nothing was generated (the reason, when there is one, was told).
std::optional<int64_t> GeraOrdemServico(Sessao& sessao, const ChaveDocumento& orcamento, int64_t candidato,
                                        const Momento& agora);
