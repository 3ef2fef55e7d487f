#pragma once
// The arithmetic of the two recomputations of a month's balance, one movement at a time,
// without any table: the quantities of a balance row (fixed point) and the moving average
// cost (floating point, each stored result rounded to four places).

#include <optional>
#include <string>

#include "engine/valor.h"
#include "stock/quantidade_fixa.h"

namespace estoque {

// ---------------- the movement type of an item ----------------

// The Param_Hist that gives an item its direction, from its header's row in Histest (`estHist`
// and `paramHist` of that row, both blank when there is none): nothing when the item has no
// header or its type is not registered, and the item then moves nothing. A blank Param_Hist
// reads as 0, an entry, as every blank number does.
std::optional<int> paramHistDoTipo(const motor::Valor& estHist, const motor::Valor& paramHist);

// ---------------- quantities of a balance row ----------------

struct QuantidadesSaldo {
    QuantidadeFixa fisico = 0;
    QuantidadeFixa fisico2 = 0;
    QuantidadesSaldo& operator+=(const QuantidadesSaldo& o) {
        fisico += o.fisico;
        fisico2 += o.fisico2;
        return *this;
    }
};

// Whether an item counts in the month's quantities at all: variant 131 ignores the movements
// dated before the last day of 2003, and an item can be kept out by its "NaoAtualizaSaldos" flag.
// dataIso is the item's entry date, "YYYY-MM-DD".
bool contaNoSaldo(int modeloFatNf, const std::string& dataIso, const std::string& naoAtualizaSaldos);

// Below 50 the movement type is an entry, above 50 an exit, and 50 moves nothing.
void aplicaMovimentoSaldo(QuantidadesSaldo& saldo, int paramHist, double quantidade, double quantidade2);

// ---------------- moving average cost ----------------

// The running state of one balance row: the value of the stock and its two quantities.
struct EstadoCustoMedio {
    double valor = 0;
    double quantidade = 0;
    double quantidade2 = 0;
};

// What the walk reads of an item, and the two cost fields it rewrites.
struct ItemCustoMedio {
    double quantidade = 0;
    double quantidade2 = 0;
    double custoInformado = 0;  // CUSTO_INF: a cost typed on the invoice replaces the computed one
    double vlrCusto = 0;        // VLR_CUSTO, in and out
    double vlrMedio = 0;        // VLR_MEDIO, in and out
};

// The product's costs an entry valued at the average cost falls back on.
struct CustosProduto {
    double ultimoCusto = 0;
    double custoMedio = 0;
};

// Applies one item of the movement type `paramHist`: below 49 an entry (2: valued at the
// average of the moment), above 50 an exit at the average of the moment (the whole value when
// it takes the whole stock). 49 and 50 change nothing, and the answer is then false. Every cost
// the item is given is rounded to four places.
bool aplicaItemCustoMedio(EstadoCustoMedio& estado, int paramHist, ItemCustoMedio& item, const CustosProduto& produto);

// The values stored in the balance row after its last item.
struct SaldoCustoMedio {
    double medio = 0;  // value of the stock, not a unit cost
    double fisico = 0;
    double fisico2 = 0;
};
SaldoCustoMedio fechaSaldoCustoMedio(const EstadoCustoMedio& estado);

// The product's unit average cost from a depot-1 row; nothing for other depots and for a row
// without quantity or value.
std::optional<double> custoMedioProduto(const SaldoCustoMedio& saldo, int deposito);

}  // namespace estoque
