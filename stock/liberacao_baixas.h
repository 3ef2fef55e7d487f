#pragma once
// The commitment event of the stock withdrawal for the parts of several orders of one
// transaction (see LiberaItemBaixado in empenho.h, whose rule it follows).

#include <cstdint>
#include <map>
#include <utility>

#include "engine/tabela.h"
#include "stock/empenho.h"
#include "stock/quantidade_fixa.h"

// The parts of the withdrawn orders, gathered as their invoice lines are written and taken out
// of the commitment at the end of the transaction: − each one's quantity, as LiberaItemBaixado
// takes it, in one change of each product's row however many orders use it.
class LiberacaoDeBaixas {
public:
    void acrescenta(const ItemEmpenho& item);  // items that commit nothing are left out
    void junta(const LiberacaoDeBaixas& outra);
    // Takes out what was gathered, in product order, and forgets it; false as the events say.
    bool libera(motor::Tabela& produtos, Interacao& interacao);

private:
    std::map<std::pair<int, int64_t>, QuantidadeFixa> porProduto_;  // (branch, Cod_Reduz)
};
