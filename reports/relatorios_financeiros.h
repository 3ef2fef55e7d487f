#pragma once
// The margin reports over closed service orders (by closing date, by product group, by order
// classification) and the sales and charged hours per salesperson or mechanic. They print through
// the text print engine; the confirmation and the print-type dialog come first and are the form's.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/tabela.h"
#include "printing/impressao_texto.h"
#include "reports/relatorios_os.h"
#include "session/sessao.h"

struct FiltroResultadoFinanceiro {
    Periodo periodo;  // closing dates
    int64_t clienteDe = 0, clienteAte = 999999;
    int64_t produtoDe = 0, produtoAte = 999999;
    bool soComContrato = false;  // "Só clientes com contrato" (not offered by the classification report)
};

// "Relatório do resultado financeiro": each item of each order, by closing date.
void ImprimeRelResultadoFinanceiro(Sessao& sessao, ImpressaoTexto& impressao, const FiltroResultadoFinanceiro& filtro);
// "... por grupo": the items by product group, with the group and general totals.
void ImprimeRelResultadoFinanceiroPorGrupo(Sessao& sessao, ImpressaoTexto& impressao,
                                           const FiltroResultadoFinanceiro& filtro);
// "... por classificação": the parts by the order's origin (client, contract, staff, warranty).
void ImprimeRelResultadoFinanceiroPorClassif(Sessao& sessao, ImpressaoTexto& impressao,
                                             const FiltroResultadoFinanceiro& filtro);

inline constexpr int64_t kTodosVendedores = 999999;

struct FiltroVendasPorVendedor {
    Periodo periodo;
    int64_t vendedor = kTodosVendedores;  // 999999: every salesperson and mechanic
    std::optional<int64_t> setor;         // "Setor de Origem"
    std::string textoSetor;               // its description, for the page header
    bool somenteResumo = false;
};

// Fills TMP061.db (held by the caller with AbreTabelaExclusiva) with the period's hours and parts
// sales per salesperson and order, in one transaction: a failure leaves it as it was.
void PreencheVendasPorVendedor(Sessao& sessao, motor::Tabela& tmp061, const FiltroVendasPorVendedor& filtro);
void ImprimeRelVendasPorVendedor(Sessao& sessao, ImpressaoTexto& impressao, motor::Tabela& tmp061,
                                 const FiltroVendasPorVendedor& filtro);
