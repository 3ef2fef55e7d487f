#pragma once
// Branches that order a document in parts choose, before anything is written, which items and
// how much of each go into the sales order: one row per item with something left to order, in
// the scratch table Tmp320.db of the desktop, where the user types the quantity of each.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/tabela.h"
#include "quotes/documento.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"
#include "ui/interacao.h"

inline constexpr const char* kTabelaEscolhaPedido = "Tmp320.db";
inline constexpr const char* kQuantidadeAcimaDoSaldo = "Quantidade não pode ser maior que o saldo.";
inline constexpr const char* kQuantidadeNegativa = "Quantidade não pode ser negativa.";

// Recreates Tmp320.db in the session's scratch folder and fills it with the document's items,
// parts and services in key order, whose Quantidade − QuantPedido is above 0, each offered in
// full (saldo and qtdped both that balance). The table is left open on its first row. The
// number of rows.
int PreparaEscolhaItensPedido(Sessao& sessao, const ChaveDocumento& documento, motor::Tabela& tbTmp320);

// The change of qtdped on the row being edited: a quantity above the row's saldo, or below 0,
// is told and becomes 0.
void ConfereQuantidadePedido(motor::ConjuntoDados& tbTmp320, Interacao& interacao);

// One item as the user saw it and chose it.
struct ItemEscolhidoPedido {
    int posicao = 0;  // 1 for the first row of the table, counting the rows not ordered
    std::string tipoItem;
    int64_t item = 0;
    int64_t codReduz = 0;
    std::string descricao;
    std::string unidade;
    ValorFixo saldo;  // what was left to order when the rows were made
    ValorFixo preco;  // net unit price
    ValorFixo quantidade;
};

// The rows whose qtdped is above 0, in the table's order.
std::vector<ItemEscolhidoPedido> ItensEscolhidosPedido(motor::Tabela& tbTmp320);
