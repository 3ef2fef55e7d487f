#pragma once
// "Relatório de Ordens de Serviço": the branch's service orders with their labour, parts and
// discounts, gathered into the scratch table Tmp279.db and laid out as a graphic report.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/definicao_tabela.h"
#include "engine/tabela.h"
#include "reports/relatorio_grafico.h"
#include "reports/relatorios_os.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"

enum class SituacaoOS { EmAberto, Encerradas, Todas };
enum class OrdemRelOS { NumOS, DataEntrada, DataSaida };

// "Em Aberto", "Encerradas", "Todas".
std::string TextoSituacao(SituacaoOS situacao);

struct FiltroRelOS {
    std::vector<int64_t> clientes;  // empty: every client
    std::vector<int64_t> itens;     // empty: every item
    Periodo entrada, saida;
    SituacaoOS situacao = SituacaoOS::Todas;
    OrdemRelOS ordem = OrdemRelOS::NumOS;
};

inline constexpr int kMaximoClientesRelOS = 999;

struct TotaisRelOS {
    bool temPecas = false;     // some order of the report had a part item
    ValorFixo quantServicos;   // the services' quantities
};

motor::DefinicaoTabela DefinicaoTmp279();

// Recreates Tmp279.db in the scratch folder and fills it with one row per order that has parts or
// labour, in the order chosen.
TotaisRelOS PreencheRelOS(Sessao& sessao, motor::Tabela& tmp279, const FiltroRelOS& filtro);

// The report over the filled table: one line per order, "Totais do Relatório" and, when no order
// had a part, "Quant.Serviços".
RelatorioGrafico MontaRelOS(Sessao& sessao, motor::Tabela& tmp279, const FiltroRelOS& filtro,
                            const TotaisRelOS& totais, const std::string& data, const std::string& hora);
