/*
 * Sums a document's items into parts and services totals and subtracts the deductible. The header
 * overload reads ValorFranquia from the header and writes the three totals back, skipping fields
 * that already hold the same amount.
 */
#include "quotes/calculo_totais.h"

#include "quotes/documento.h"

namespace {

void defineSeMudou(motor::ConjuntoDados& conjunto, const char* campo, ValorFixo valor) {
    const auto& atual = conjunto.valor(campo);
    // A null field is always written, even when the new amount is zero, so the header never keeps
    // a null total.
    if (!atual.ehNulo() && ValorFixo::deValor(atual) == valor) return;
    conjunto.defineValor(campo, valor.valor());
}

}  // namespace

TotaisDocumento CalculaTotais(motor::ConjuntoDados& itens, ValorFixo valorFranquia) {
    ValorFixo pecas, servicos;
    for (itens.primeiro(); !itens.eof(); itens.proximo()) {
        const auto total = ValorFixo::deValor(itens.valor("Quantidade")) * ValorFixo::deValor(itens.valor("PrecoUniLiq"));
        const auto tipoItem = itens.valor("TipoItem").comoTexto();
        // Items whose TipoItem is neither a part nor a service count in neither sum nor in the
        // total.
        if (tipoItem == documento::kPeca) pecas += total;
        else if (tipoItem == documento::kServico) servicos += total;
    }
    itens.primeiro();
    TotaisDocumento r;
    r.pecas = pecas.arredondado(2);
    r.servicos = servicos.arredondado(2);
    // Example: parts 120.00 and services 80.00 with a deductible of 250.00 give a total of -50.00.
    r.total = r.pecas + r.servicos - valorFranquia;
    return r;
}

void CalculaTotais(motor::ConjuntoDados& itens, motor::ConjuntoDados& cabecalho) {
    const auto t = CalculaTotais(itens, ValorFixo::deValor(cabecalho.valor("ValorFranquia")));
    defineSeMudou(cabecalho, "ValorPecas", t.pecas);
    defineSeMudou(cabecalho, "ValorMO", t.servicos);
    defineSeMudou(cabecalho, "ValorTotal", t.total);
}
