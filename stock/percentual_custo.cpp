/*
 * Computes a price's markup over cost: a cost of 80 and a price of 100 give 25.
 */
#include "stock/percentual_custo.h"

#include "session/arredonda.h"

double PercentualSobreCusto(double custo, double preco) {
    if (custo == 0 || preco == 0) return 0;
    return Arredonda(4, (preco / custo - 1) * 100);
}
