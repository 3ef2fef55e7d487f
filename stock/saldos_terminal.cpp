/*
 * Runs the month's cost and balance recomputations for the administration command. Each opens a
 * terminal session on the requested installation, company and branch and passes a progress
 * callback that records the last count reported. After the run it ends the progress line and turns
 * a false result into an exception.
 */
#include "stock/saldos_terminal.h"

#include <stdexcept>

#include "engine/tabela.h"
#include "stock/atualiza_saldo_mes.h"
#include "stock/meses.h"
#include "stock/recalcula_custo_medio.h"
#include "store/sessao_terminal.h"
#include "store/instalacao_terminal.h"

namespace estoque {

namespace {

// The terminal's progress, remembering how far the work went.
struct Andamento {
    instalacao::ProgressoTerminal terminal{stdout};
    int64_t feito = 0;
    Progresso progresso() {
        auto mostra = terminal.progresso();
        // The callback captures this, so the Andamento must outlive it; both callers keep theirs
        // for the whole routine.
        return [this, mostra](const std::string& etapa, int64_t n, int64_t total) {
            feito = n;
            mostra(etapa, n, total);
        };
    }
};

}  // namespace

int64_t recalculaCustoMedioNoTerminal(const PedidoSaldos& p) {
    SessaoTerminal t(p.instalacao, p.empresa, p.filial);
    Andamento andamento;
    // Ending the progress line before any message keeps the message from landing in the middle of
    // it.
    t.interacao.antesDeEscrever = [&] { andamento.terminal.encerraLinha(); };
    const auto alias = Sessao::kAlias;
    motor::Tabela notas(t.motor, alias, "Notas.DB"), notai(t.motor, alias, "Notai.DB"),
        estproma(t.motor, alias, "Estproma.DB"), sldpr(t.motor, alias, "Sldpr.DB"), histest(t.motor, alias, "Histest.DB");
    const auto mesAno = MesAnoDeAnoMes(p.anoMes);
    // The routine wants "MMYYYY". For example, "202403" becomes "03/2024", and "03" + "2024" gives
    // "032024".
    const bool ok = RecalculaCustoMedio(t.sessao, mesAno.substr(0, 2) + mesAno.substr(3), p.de, p.ate, notas, notai,
                                        estproma, sldpr, histest, andamento.progresso());
    andamento.terminal.encerraLinha();
    if (!ok) throw std::runtime_error("o custo médio de " + mesAno + " não foi recalculado");
    // The count is the last n the routine reported through the progress callback.
    return andamento.feito;
}

int64_t atualizaSaldosNoTerminal(const PedidoSaldos& p) {
    SessaoTerminal t(p.instalacao, p.empresa, p.filial);
    Andamento andamento;
    t.interacao.antesDeEscrever = [&] { andamento.terminal.encerraLinha(); };
    motor::Tabela sldpr(t.motor, Sessao::kAlias, "Sldpr.DB");
    const bool ok = AtualizaSaldosMes(t.sessao, p.anoMes, p.de, p.ate, sldpr, andamento.progresso());
    andamento.terminal.encerraLinha();
    if (!ok) throw std::runtime_error("os saldos de " + MesAnoDeAnoMes(p.anoMes) + " não foram atualizados");
    return andamento.feito;
}

}  // namespace estoque
