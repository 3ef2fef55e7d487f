#pragma once
// "Relatório de Histórico por Cliente": a client's or a vehicle's service orders with their texts
// and items, copied into the scratch tables Tmp297.db (items) and Tmp333.db (texts) and laid out
// as a graphic report grouped by client and vehicle.

#include <cstdint>
#include <optional>
#include <string>

#include "reports/rel_os.h"
#include "reports/relatorio_grafico.h"
#include "session/sessao.h"

inline constexpr const char* kEscolhaClienteOuVeiculo = "Você deve escolher um cliente ou um veículo.";

struct FiltroHistorico {
    std::optional<int64_t> cliente;
    std::string placa;  // empty: every vehicle
    Periodo entrada;
    SituacaoOS situacao = SituacaoOS::Todas;
    bool semValores = false;
};

// Fills the scratch tables and lays out the report. The caller refuses a filter with neither
// client nor vehicle (kEscolhaClienteOuVeiculo) before calling.
RelatorioGrafico MontaRelHistorico(Sessao& sessao, const FiltroHistorico& filtro, const std::string& data,
                                   const std::string& hora);
