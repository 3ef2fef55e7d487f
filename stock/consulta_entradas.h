#pragma once
// The purchase entries of a product (items whose header's movement type is 1) from a start date
// up to today, newest first, with their unit cost and unit price.

#include <string>
#include <vector>

#include "session/sessao.h"

struct EntradaProduto {
    int clifor = 0;
    std::string nome;
    int nota = 0;
    std::string dataEntrada;  // ISO
    double quantidade = 0;
    double custo = 0;  // VLR_CUSTO / QUANTIDADE, 0 when either is not above 0
    double preco = 0;  // (BT + BI + BO) / QUANTIDADE, 0 likewise
};

// Items dated after `hoje` (ISO) are never listed; nor are those before `inicio` (ISO).
std::vector<EntradaProduto> LeEntradasProduto(Sessao& sessao, int produto, const std::string& inicio,
                                              const std::string& hoje);

// The start date the window opens with (ISO): the saved one, or today − 180 days when there is
// none or the variant is 160.
std::string InicioEntradas(const std::string& salvo, int modeloFatNf, const std::string& hoje);
