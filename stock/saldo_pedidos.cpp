/*
 * Pairs the order-item and order-header tables as master and detail, then totals what a product's
 * order items still owe. Because the header follows each item the walk moves to, the Tipo read
 * inside the loop is the Tipo of that item's own order.
 */
#include "stock/saldo_pedidos.h"

#include <algorithm>

#include "stock/quantidade_fixa.h"

using motor::Valor;

void PreparaTabelasPedidos(motor::Tabela& pdcpi, motor::Tabela& pdcps) {
    pdcpi.defineIndice("Reduzido/Pedido/Clifor");
    pdcps.defineMestre(&pdcpi, "Filial;Sistema;Num_Pdcp;Cod_Clifor");
}

double SaldoPedidosPendentes(const std::string& sistema, const std::string& tipoPedido, motor::Tabela& pdcpi,
                             const motor::ConjuntoDados& produto, const motor::ConjuntoDados& pdcps, int modeloFatNf) {
    const Valor filial = produto.valor("Filial");
    const Valor codReduz = produto.valor("Cod_Reduz");
    const bool vendas = sistema == kSistemaVendas;
    // On variant 8, a sales total asked for without a type leaves quotations out; any given type
    // is matched exactly instead.
    const bool semOrcamentos = vendas && tipoPedido.empty() && modeloFatNf == 8;

    QuantidadeFixa pendente = 0;
    pdcpi.buscaProxima({filial, Valor(sistema), codReduz});
    for (; !pdcpi.eof(); pdcpi.proximo()) {
        if (pdcpi.valor("Filial") != filial || pdcpi.valor("Sistema").comoTexto() != sistema ||
            pdcpi.valor("Cod_Reduz") != codReduz)
            break;
        if (vendas) {
            const auto tipo = pdcps.valor("Tipo").comoTexto();
            if (!tipoPedido.empty() && tipo != tipoPedido) continue;
            if (semOrcamentos && tipo == "ORC") continue;
        }
        const QuantidadeFixa falta = ParaQuantidadeFixa(pdcpi.valor("Quantidade")) -
                                     ParaQuantidadeFixa(pdcpi.valor("Qt_Entrege")) -
                                     ParaQuantidadeFixa(pdcpi.valor("Qt_Cancela"));
        // An item delivered or cancelled beyond its quantity counts 0 rather than lowering the
        // other items' total. For example, 10 ordered and 12 delivered gives −2, which adds 0.
        pendente += std::max<QuantidadeFixa>(falta, 0);
    }
    return DeQuantidadeFixa(pendente);
}
