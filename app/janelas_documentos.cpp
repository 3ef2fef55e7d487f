#include "app/janelas_documentos.h"

#include <memory>

#include "app/aplicacao.h"
#include "quotes/qt_fo_cad_orcamentos.h"

namespace {

constexpr int kPontoOrcamentos = 166;

}  // namespace

void registraJanelasDocumentos(Aplicacao& app) {
    // The kind "Incluir" offers first is kept for the run, across the editor's openings.
    auto escolha = std::make_shared<EscolhaDocumento>();
    app.janelas["TfoCadOrcamentos"] = {
        [escolha](Aplicacao& a, QWidget* pai) -> QWidget* { return new TfoCadOrcamentos(a.sessao, escolha, pai); },
        false, true, kPontoOrcamentos};
}
