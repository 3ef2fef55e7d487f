#pragma once

// The percentage of a price over a cost, at four places: (preco / custo - 1) x 100. 0 when
// either is 0 (a product without cost or without price has no markup).
double PercentualSobreCusto(double custo, double preco);
