#pragma once
// The product movement consult: invoice items of a date range filtered by what the user typed,
// their totals, and, on request, the invoices involved with their receivables and payments.
//
// Every value the user typed reaches the database as a bound parameter; the list boxes hold
// whole numbers separated by commas and anything else is refused before a query runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "engine/valor.h"
#include "session/sessao.h"

struct FiltrosMovimento {
    std::string dataInicial, dataFinal;  // dd/mm/yyyy
    std::string historicos, produtos, clientes, parametros;  // lists of whole numbers
    std::string marca, referencia, refFornecedor, cfop, unidade, descricao;
    std::array<std::string, 5> niveis{"00", "000", "0000", "000", "000000"};  // Nivel1 to Nivel5
};

// "1, 2,3" -> {1, 2, 3}; an empty text is an empty list; nullopt for anything else.
std::optional<std::vector<int64_t>> ListaDeInteiros(const std::string& texto);

// The first refusal of the boxes: missing dates ("Selecione intervalo de datas!") or a list box
// that is not a list of whole numbers. nullopt when the consult may run.
std::optional<std::string> RecusaFiltros(const FiltrosMovimento& f);

struct SqlMovimento {
    std::string itens;  // ends with the ORDER BY of the sort field
    std::string notas;
    std::vector<std::pair<std::string, motor::Valor>> parametros;
    void liga(motor::Consulta& q) const;
};

// The two queries with the filters given. The sort field must be one of the item result's
// fields (a column title clicked); anything else sorts by DT_ENTRADA.
SqlMovimento MontaSqlMovimento(const FiltrosMovimento& f, int filial, const std::string& campoOrdem);

// Sums over the item result: QUANTIDADE and the items' totals (BT + BI + BO), four decimals.
struct TotaisMovimento {
    double quantidade = 0, valor = 0;
};
TotaisMovimento SomaMovimento(motor::ConjuntoDados& itens);

// "Quantidade : 1.234,50" and "Valor : R$ 1.234,50".
std::string TextoQuantidade(double quantidade);
std::string TextoValor(double valor);

// The invoices of the invoice query, each once (key Filial, Num_Nota, Cod_Clifor, DT_ENTRADA),
// and in `receber` ("Tmp303.db", recreated in the desktop's scratch folder) their receivables,
// each with the sum of its payments and the date of the last one.
std::unique_ptr<motor::TabelaMemoria> LeNotasEFinanceiro(Sessao& sessao, motor::Consulta& qrNotas,
                                                         motor::Tabela& receber);
inline constexpr const char* kTabelaReceber = "Tmp303.db";
