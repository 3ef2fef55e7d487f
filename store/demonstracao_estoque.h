#pragma once
// Stock movements of the demo data: invoices ("Notas.DB" and "Notai.DB") that bring parts in
// and take them out, each product's running balance kept in memory, and the monthly balance
// rows ("Sldpr.DB") written when a month ends.
//
// Costs follow the moving average the stock card recomputes: an entry adds its cost to the
// stock value, an exit takes out its share at the average of the moment (the whole value when
// it takes the whole stock). Within a day entries come first, and an exit only uses stock that
// was there when the day began, so in whatever order a day's items are walked the stock never
// goes below zero.
//
// A product gets a month's balance row when it moved in that month or still has stock, so its
// rows run unbroken to the current month; once its stock is gone it gets no rows until it moves
// again, which reads the same, since a month without a row counts as zero. Items get no
// "NOTAI3.DB" row: none of them is kept out of the balances.

#include <deque>
#include <string>
#include <vector>

#include "store/demonstracao_contexto.h"

namespace demonstracao {

struct ItemNota {
    size_t produto = 0;  // index into Contexto::produtos
    Quantidade quantidade = 0;
    double precoUnitario = 0;
    double desconto = 0;  // per line, in money
    double valorLinha = -1;  // when given, the line value (a withdrawal carries the item's total)
};

struct CabecalhoNota {
    int numero = 0;
    int tipoNota = 0;  // 1 entry, 2 exit, 3 service-order withdrawal
    const Parceiro* parceiro = nullptr;
    int dia = 0;
    TipoMovimento tipo;
    int vendedor = 0;
    int prazo = 0;
    int ordemServico = 0;  // withdrawal: the service order
};

class Estoque {
public:
    explicit Estoque(Contexto& c);

    // The month (index from 0) that the following invoices belong to.
    void defineMes(int indiceMes) { mes_ = indiceMes; }
    // What an exit or a new commitment may take: the stock at the start of the day that is not
    // committed to open service orders.
    Quantidade disponivel(const Produto& p, int dia) const;
    // Writes the header and its items and moves each item's product.
    void gravaNota(const CabecalhoNota& cabecalho, const std::vector<ItemNota>& itens);
    // Balance rows of the month for every product that moved in it or still has stock.
    void fechaMes(int indiceMes, int primeiroDia);
    // Products below their minimum, in the order they ran short; purchases take them first.
    std::deque<size_t>& emFalta() { return faltas_; }
    void verificaFalta(size_t produto);

private:
    Contexto& c_;
    Gravador notas_, notai_, sldpr_;
    int mes_ = 0;
    std::deque<size_t> faltas_;
};

}  // namespace demonstracao
