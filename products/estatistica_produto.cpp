/*
 * Gathers one product's statistics for the current branch. The open sales-order balance comes from
 * Pdcpi, the month's physical balance from SaldoFisicoMes over the caller's sldpr table, and four
 * values straight from the product row. A second function writes a physical balance back into
 * QTD_FIS.
 */
#include "products/estatistica_produto.h"

#include "engine/consulta.h"
#include "session/registro.h"
#include "stock/saldo_fisico.h"
#include "stock/saldo_pedidos.h"

namespace {

// Only the items still flagged with a balance count, each as it stands (unlike the stock card's
// pending orders, which count an over-delivered item as zero).
double saldoPedidosAbertos(motor::Motor& motor, int filial, int codigo) {
    // Each counted item adds ordered minus cancelled minus delivered, nulls as 0, so 10, 2 and 3
    // give 5. Items whose Saldo is 0 or less are left out.
    motor::Consulta q(motor, Sessao::kAlias,
                      "SELECT SUM(COALESCE(Quantidade, 0) - COALESCE(Qt_Cancela, 0) - COALESCE(Qt_Entrege, 0))"
                      " FROM Pdcpi WHERE Filial = :Filial AND Sistema = :Sistema AND Cod_reduz = :Codigo AND Saldo > 0");
    q.defineParametro("Filial", filial);
    q.defineParametro("Sistema", kSistemaVendas);
    q.defineParametro("Codigo", codigo);
    q.abre();
    // SUM over no rows is null, which becomes 0.
    return q.valor(0).ehNulo() ? 0.0 : q.valor(0).comoReal();
}

}  // namespace

std::optional<EstatisticaProduto> LeEstatisticaProduto(Sessao& sessao, motor::Tabela& sldpr, int codigo,
                                                       const std::string& anoMes) {
    motor::Tabela produto(sessao.motor, Sessao::kAlias, "Estproma.DB");
    produto.usaTravas(false);
    produto.abre();
    // A missing product returns before any balance is computed.
    if (!produto.buscaChave({sessao.FilialAtual, codigo})) return std::nullopt;
    // Null product fields read as 0.
    auto real = [&](const char* campo) {
        const motor::Valor v = produto.valor(campo);
        return v.ehNulo() ? 0.0 : v.comoReal();
    };
    EstatisticaProduto e;
    e.saldoPedAberto = saldoPedidosAbertos(sessao.motor, sessao.FilialAtual, codigo);
    e.estqFisico = SaldoFisicoMes(sessao, sldpr, anoMes, codigo, "", 0);
    e.ultCusto = real("ULTIMOCUST");
    e.estqMinimo = real("QTD_MIN");
    e.estqPtoEncomenda = real("QTD_PTOENC");
    e.precoEntrada = real("PRECO_ENTR");
    return e;
}

bool GravaFisicoProduto(Sessao& sessao, int codigo, double fisico) {
    // Unlike the read above, this table keeps locks because the row is edited.
    motor::Tabela produto(sessao.motor, Sessao::kAlias, "Estproma.DB");
    produto.abre();
    if (!produto.buscaChave({sessao.FilialAtual, codigo})) return false;
    // When the row cannot be put in edit, QTD_FIS stays unchanged and false is returned.
    if (!EditaRegistro(produto, sessao.interacao)) return false;
    produto.campo("QTD_FIS") = fisico;
    produto.grava();
    return true;
}
