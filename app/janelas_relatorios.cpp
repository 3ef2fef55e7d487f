/*
 * Registers the report windows under their class names in the application's window table. Each
 * entry comes from the relatorio template, and all of them share one print state made in
 * registraJanelasRelatorios.
 */
#include "app/janelas_relatorios.h"

#include <memory>

#include "app/aplicacao.h"
#include "app/impressao_execucao.h"
#include "reports/qt_fo_relatorios.h"

namespace {

// Made on each use with the run's print state, and freed when it closes.
template <typename Janela>
Aplicacao::JanelaDoMenu relatorio(std::shared_ptr<ImpressaoDaExecucao> impressao) {
    // The lambda holds its own copy of the shared pointer, so the print state lives as long as any
    // entry that uses it; para builds it on the first opening of any report.
    return {[impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
                return new Janela(a.sessao, &impressao->para(a.sessao), pai);
            },
            false, true, 0};
}

}  // namespace

// The ten reports below share a single ImpressaoDaExecucao, so a print-type choice made in one
// report carries over to the next one opened.
void registraJanelasRelatorios(Aplicacao& app) {
    // The reports share the choices of the print-type dialog for the run.
    auto impressao = std::make_shared<ImpressaoDaExecucao>();
    app.janelas["TfoRelOS"] = relatorio<TfoRelOS>(impressao);
    app.janelas["TfoRelProximasTrocas"] = relatorio<TfoRelProximasTrocas>(impressao);
    app.janelas["TfoRelClientesComContrato"] = relatorio<TfoRelClientesComContrato>(impressao);
    app.janelas["TfoRelHorasPorOS"] = relatorio<TfoRelHorasPorOS>(impressao);
    app.janelas["TfoRelMovimentoOSPorNiveis"] = relatorio<TfoRelMovimentoOSPorNiveis>(impressao);
    app.janelas["TfoRelResultadoFinanceiroOS"] = relatorio<TfoRelResultadoFinanceiroOS>(impressao);
    app.janelas["TfoRelResultadoFinanceiroOSPorGrupo"] = relatorio<TfoRelResultadoFinanceiroOSPorGrupo>(impressao);
    app.janelas["TfoRelResultadoFinanceiroOSPorClassif"] = relatorio<TfoRelResultadoFinanceiroOSPorClassif>(impressao);
    app.janelas["TfoRelVendasPorVendedor"] = relatorio<TfoRelVendasPorVendedor>(impressao);
    app.janelas["TfoRelHistoricoPorCliente"] = relatorio<TfoRelHistoricoPorCliente>(impressao);
}
