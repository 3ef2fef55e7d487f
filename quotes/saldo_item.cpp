/*
 * Reads the session branch's BLOQSLDNEG, finds the product, takes the month's physical balance for
 * depot 1 less what open orders hold, and lets RecusaSaldoInsuficiente decide.
 */
#include "quotes/saldo_item.h"

#include "quotes/tabelas_documento.h"
#include "stock/saldo_fisico.h"

using motor::Valor;

std::optional<std::string> VerificaSaldoItem(Sessao& sessao, motor::Tabela& produtos, const ItemEmpenho& item,
                                             const std::string& anoMes) {
    motor::Tabela filiais(sessao.motor, Sessao::kAlias, "Filial.DB");
    filiais.abre();
    const auto bloqSldNeg = ValorProcurado(filiais, "Filial", {sessao.FilialAtual}, "BLOQSLDNEG").comoTexto();
    // A product that is not found gives nullopt and is never refused; a found one leaves produtos'
    // cursor on it.
    if (!produtos.localiza("Filial;Cod_Reduz", {item.filial, static_cast<long long>(item.codReduz)})) return std::nullopt;

    motor::Tabela sldpr(sessao.motor, Sessao::kAlias, "Sldpr.DB");
    const double fisico = SaldoFisicoMes(sessao, sldpr, anoMes, static_cast<int>(item.codReduz), "", 1);
    const double disponivel = QuantidadeDisponivel(fisico, produtos.valor("QTD_EMP1").comoReal(), sessao.ModeloFatNf);
    return RecusaSaldoInsuficiente(item, bloqSldNeg, produtos.valor("Nivel1").comoTexto(), disponivel);
}
