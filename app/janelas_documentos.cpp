#include "app/janelas_documentos.h"

#include <memory>

#include "app/aplicacao.h"
#include "app/impressao_execucao.h"
#include "quotes/qt_fo_cad_orcamentos.h"

namespace {

constexpr int kPontoOrcamentos = 166;

}  // namespace

void registraJanelasDocumentos(Aplicacao& app) {
    // The kind "Incluir" offers first is kept for the run, across the editor's openings.
    auto escolha = std::make_shared<EscolhaDocumento>();
    // So are the choices of the print-type dialog of its printouts.
    auto impressao = std::make_shared<ImpressaoDaExecucao>();
    app.janelas["TfoCadOrcamentos"] = {
        [escolha, impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
            auto* fo = new TfoCadOrcamentos(a.sessao, escolha, pai);
            fo->impressao = &impressao->para(a.sessao);
            return fo;
        },
        false, true, kPontoOrcamentos};
}
