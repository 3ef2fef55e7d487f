#pragma once
// The quantity of a product still to be delivered by its orders ("Pdcpi.DB"), which the stock
// card shows beside the balance: "Vales" (sales orders of type "VAL"), "Pedidos" (every sales
// order, vouchers included) and "Compras" (purchase orders).

#include <string>

#include "engine/conjunto_dados.h"
#include "engine/tabela.h"

inline constexpr const char* kSistemaVendas = "0";
inline constexpr const char* kSistemaCompras = "1";

// Puts the caller's tables, still closed, in the arrangement SaldoPedidosPendentes walks:
// "Pdcpi.DB" on its index "Reduzido/Pedido/Clifor", and "Pdcps.DB" as a detail of it on
// (Filial, Sistema, Num_Pdcp, Cod_Clifor), so that it stands on the header of the current item.
void PreparaTabelasPedidos(motor::Tabela& pdcpi, motor::Tabela& pdcps);

// The sum over the items of the product (the branch and Cod_Reduz of the caller's product row)
// in orders of the given Sistema ("0" sales, "1" purchases) of ordered − delivered − cancelled,
// an item that has gone past its quantity counting 0. For sales orders only: with tipoPedido
// given, only orders of that Tipo count; without it, on variant 8 the orders of Tipo "ORC" do
// not. The walk moves pdcpi (and with it pdcps) from the product's first item to the first row
// past its last one.
double SaldoPedidosPendentes(const std::string& sistema, const std::string& tipoPedido, motor::Tabela& pdcpi,
                             const motor::ConjuntoDados& produto, const motor::ConjuntoDados& pdcps, int modeloFatNf);
