#pragma once
// The text reports over the branch's service orders: upcoming replacements, clients with a
// maintenance contract, hours worked and charged per order, and the eight-month movement by
// product levels. Each prints through the text print engine; the print-type dialog and the
// confirmation come first and are the form's. Dates are stored ISO texts ("2024-06-15").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/tabela.h"

#include "printing/impressao_texto.h"
#include "session/sessao.h"

struct Periodo {
    std::string de, ate;  // ISO dates
};

// "Relatório de Controle de Próximas Trocas": the service items due for replacement in the period.
void ImprimeRelProximasTrocas(Sessao& sessao, ImpressaoTexto& impressao, const Periodo& periodo);

enum class OrdemContratos { Contrato, Cliente };
// "Relatório de Clientes com Contrato": the branch's vehicles with a contract between the two
// contract texts.
void ImprimeRelClientesComContrato(Sessao& sessao, ImpressaoTexto& impressao, const std::string& contratoDe,
                                   const std::string& contratoAte, OrdemContratos ordem);

// "Horas por O.S.": the hours of the orders closed in the period. `progresso` is told the
// position and count of the orders as they are read.
void ImprimeRelHorasPorOS(Sessao& sessao, ImpressaoTexto& impressao, const Periodo& encerramento,
                          const std::function<void(int64_t, int64_t)>& progresso = {});

inline constexpr const char* kPeriodoMaiorQue8Meses = "O período não pode ser superior a 8 meses!";

// The eight months of "Movimento Por Niveis" as YYYYMM numbers, from the month of `de`.
std::vector<int> MesesMovimento(const std::string& de);
// Whether the period fits the eight months (the end's month at most seven after the start's).
bool PeriodoMovimentoValido(const Periodo& periodo);

// "Movimento Por Niveis": fills the company folder's TMP107.DB with the period's closed orders'
// item values by product level 1, level-2 and level-3 description and month, in one transaction.
// The table must be held by the caller (AbreTabelaExclusiva) from before filling to after printing.
void PreencheMovimentoPorNiveis(Sessao& sessao, motor::Tabela& tmp107, const Periodo& periodo,
                                const std::function<void(int64_t, int64_t)>& progresso = {});
// Prints the filled table; `resumido` prints only the level headings and the total lines.
void ImprimeRelMovimentoPorNiveis(ImpressaoTexto& impressao, motor::Tabela& tmp107, const Periodo& periodo,
                                  bool resumido);
