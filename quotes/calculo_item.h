#pragma once
// The price of one document item: its discount per unit, net unit price and total, in the
// program's fixed point (each step rounded to the ten-thousandth).

#include "engine/conjunto_dados.h"
#include "session/valor_fixo.h"

struct PrecoItem {
    ValorFixo quantidade;
    ValorFixo precoUniBru;
    ValorFixo valDesc;  // discount per unit in money
    ValorFixo perDesc;  // discount per unit in percent; above 0 it wins over valDesc
};

struct ResultadoItem {
    ValorFixo desconto;  // per unit
    ValorFixo precoUniLiq;
    ValorFixo totalItem;
};

// A percentage discount is cut to whole cents (19.99 at 10% gives 1.99); ValDesc itself is never
// changed by it.
ResultadoItem CalculaItem(const PrecoItem& item);

// The same on the current item of an "OrcaOfii.DB" data set in edit or insert mode: reads
// Quantidade, PrecoUniBru, ValDesc and PerDesc, writes PrecoUniLiq and TotalItem.
void CalculaItem(motor::ConjuntoDados& itens);
