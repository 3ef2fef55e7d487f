/*
 * Collects the invoice numbers of a sales order's items. It positions on the first "Pdcpi.DB" row
 * at or after (filial, "0", numPdcp), walks forward while the key still matches, and keeps each
 * nonzero NotaFiscal once, in order of first appearance. MensagemNotasFiscais wraps the result in
 * the pop-up's text.
 */
#include "quotes/notas_pedido.h"

#include <set>

#include "engine/tabela.h"

namespace {

constexpr const char* kSistemaVendas = "0";

}  // namespace

std::string NotasFiscaisDoPedido(Sessao& sessao, int filial, int64_t numPdcp) {
    // 0 means there is no sales order, so no table is opened.
    if (numPdcp == 0) return {};
    motor::Tabela itens(sessao.motor, Sessao::kAlias, "Pdcpi.DB");
    itens.abre();
    itens.buscaProxima({filial, kSistemaVendas, static_cast<long long>(numPdcp)});
    std::set<int64_t> vistas;
    std::string notas;
    for (; !itens.eof() && !itens.vazio(); itens.proximo()) {
        // buscaProxima can land on another order's rows, or no match may exist at all; the first
        // row with a different key ends the walk.
        if (itens.valor("Filial").comoInteiro() != filial || itens.valor("Sistema").comoTexto() != kSistemaVendas ||
            itens.valor("Num_Pdcp").comoInteiro() != numPdcp)
            break;
        const int64_t nota = itens.valor("NotaFiscal").comoInteiro();
        // insert's second member is false for a number already listed, so repeats are skipped.
        if (nota == 0 || !vistas.insert(nota).second) continue;
        if (!notas.empty()) notas += ", ";
        notas += std::to_string(nota);
    }
    return notas;
}

std::optional<std::string> MensagemNotasFiscais(Sessao& sessao, int filial, int64_t numPdcp) {
    const auto notas = NotasFiscaisDoPedido(sessao, filial, numPdcp);
    if (notas.empty()) return std::nullopt;
    return "Nota(s) desta Ordem de Serviço: " + notas;
}
