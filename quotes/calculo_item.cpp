/*
 * Prices one item (its per-unit discount, net unit price and total) from plain fixed-point values,
 * or from the current row of a data set whose results are written back.
 */
#include "quotes/calculo_item.h"

ResultadoItem CalculaItem(const PrecoItem& item) {
    ResultadoItem r;
    // The percentage wins only above zero: 50.00 at 15% gives 7.50. At zero or below, the stored
    // ValDesc is taken as it stands.
    r.desconto = item.perDesc > ValorFixo()
                     ? (item.precoUniBru * item.perDesc / ValorFixo::unidades(100)).truncadoCentavos()
                     : item.valDesc;
    r.precoUniLiq = item.precoUniBru - r.desconto;
    r.totalItem = item.quantidade * r.precoUniLiq;
    return r;
}

void CalculaItem(motor::ConjuntoDados& itens) {
    const auto r = CalculaItem({ValorFixo::deValor(itens.valor("Quantidade")), ValorFixo::deValor(itens.valor("PrecoUniBru")),
                                ValorFixo::deValor(itens.valor("ValDesc")), ValorFixo::deValor(itens.valor("PerDesc"))});
    itens.defineValor("PrecoUniLiq", r.precoUniLiq.valor());
    itens.defineValor("TotalItem", r.totalItem.valor());
}
