#pragma once
// "... Informações adicionais do item (Estatístico)": the one-row statistics of the list's
// current product, and the product's QTD_FIS brought up to the physical balance it shows.

#include <optional>
#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"

struct EstatisticaProduto {
    double estqFisico = 0;        // the month's Fisico over every depot and size
    double saldoPedAberto = 0;    // ordered − cancelled − delivered of its open sales order items
    double ultCusto = 0;          // ULTIMOCUST
    double estqMinimo = 0;        // QTD_MIN
    double estqPtoEncomenda = 0;  // QTD_PTOENC
    double precoEntrada = 0;      // PRECO_ENTR
};

// The statistics of the product (FilialAtual, codigo) for the month "YYYYMM", whose balance the
// caller has recomputed; nullopt when the product is not there.
std::optional<EstatisticaProduto> LeEstatisticaProduto(Sessao& sessao, motor::Tabela& sldpr, int codigo,
                                                       const std::string& anoMes);

// Writes the physical balance into the product's QTD_FIS (the row as it is now, through
// EditaRegistro); false (told) when the row could not be edited.
bool GravaFisicoProduto(Sessao& sessao, int codigo, double fisico);
