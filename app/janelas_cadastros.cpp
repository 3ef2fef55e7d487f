#include "app/janelas_cadastros.h"

#include <memory>

#include "app/aplicacao.h"
#include "app/impressao_execucao.h"
#include "registers/qt_fo_cad_marcas.h"
#include "registers/qt_fo_cad_modelos.h"
#include "registers/qt_fo_cad_resptec.h"
#include "registers/qt_fo_cad_servicos.h"
#include "registers/qt_fo_cad_setores.h"
#include "registers/qt_fo_cad_veiculos.h"

namespace {

// Made on first use and shown without being modal; a second use while it is open brings it
// back, and closing it frees it.
template <typename Janela>
Aplicacao::JanelaDoMenu naoModal() {
    return {[](Aplicacao& a, QWidget* pai) -> QWidget* { return new Janela(a.sessao, pai); }, false, true, 0};
}

}  // namespace

void registraJanelasCadastros(Aplicacao& app) {
    app.janelas["TFoCadVeiculos"] = naoModal<TFoCadVeiculos>();
    app.janelas["TfoCadModelos"] = naoModal<TfoCadModelos>();
    app.janelas["TfoCadMarcas"] = naoModal<TfoCadMarcas>();
    app.janelas["TfoCadResptec"] = naoModal<TfoCadResptec>();
    app.janelas["TfoCadServicos"] = naoModal<TfoCadServicos>();

    // The registers' grid reports share one print state for the run.
    auto impressao = std::make_shared<ImpressaoDaExecucao>();
    app.janelas["TFoCadSetores"] = {[impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
                                        auto* fo = new TFoCadSetores(a.sessao, &impressao->para(a.sessao), pai);
                                        if (a.abreEndereco) fo->abreEndereco = a.abreEndereco;
                                        return fo;
                                    },
                                    true, false, 0};
}
