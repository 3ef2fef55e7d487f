#pragma once
// "Consulta de Saldos por Produto": one product's closing balances of a month as a grid of
// colours (the depot of the balance rows read as a colour code) by sizes, up to ten sizes, with
// beside each size the goods out on approval ("Con": items of movement types 54 and 55 not yet
// sold) and, on request, the rows of the other stores of the company group.

#include <array>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr int kMaximoTamanhos = 10;
inline constexpr const char* kTabelaSaldosProduto = "Tmp019.db";

struct LinhaSaldosProduto {
    std::string cor;  // colour label: "<Descricao> (<code>)", empty for a code without colour
    int loja = 0;
    std::array<double, kMaximoTamanhos> tamanhos{};
    std::array<bool, kMaximoTamanhos> comSaldo{};  // a balance row filled the column (0 included)
    std::array<double, kMaximoTamanhos> condicionais{};
    std::string nomeLoja;
};

struct SaldosPorProduto {
    // The titles of the size columns: the product's sizes, or "Qtd" alone when it has none.
    std::vector<std::string> titulos;
    std::vector<LinhaSaldosProduto> linhas;  // in the order they were started
};

struct OpcoesSaldosProduto {
    std::string mesAno;  // "MM/YYYY"
    int produto = 0;
    bool todasAsLojas = false;  // checked and visible
};

// Whether "Todas as Lojas" is offered: variants 207 and 329, and 51 for the levels "ADM" and
// "SUP"; when the host system started the session, only with "AcessoCnsSldProdTodasLjs".
bool MostraTodasAsLojas(Sessao& sessao);

// Gathers the grid. A balance of a size the product does not have shows a message (own store
// only) and is left out. Rows of one colour label and store are one grid row, whatever their
// depot: two codes without a colour in one store share a row and their quantities are added.
// A store folder that cannot be read ends the gathering with the engine's error (thrown).
// std::invalid_argument when the month is not a month.
SaldosPorProduto LeSaldosPorProduto(Sessao& sessao, const OpcoesSaldosProduto& opcoes);

// Recreates "Tmp019.db" in the desktop's scratch folder and writes the grid into it.
void GravaSaldosPorProduto(Sessao& sessao, const SaldosPorProduto& saldos, motor::Tabela& tmp019);
