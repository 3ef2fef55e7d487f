#include "app/janelas_cadastros.h"

#include <memory>

#include "app/aplicacao.h"
#include "printing/impressao_texto.h"
#include "printing/qt_plataforma_impressao.h"
#include "registers/qt_fo_cad_marcas.h"
#include "registers/qt_fo_cad_modelos.h"
#include "registers/qt_fo_cad_resptec.h"
#include "registers/qt_fo_cad_servicos.h"
#include "registers/qt_fo_cad_setores.h"
#include "registers/qt_fo_cad_veiculos.h"

namespace {

// The print state of the registers' grid reports, made when the sectors window first opens and
// kept for the run, so the choices of the print-type dialog stay from one report to the next.
struct ImpressaoCadastros {
    std::unique_ptr<PlataformaImpressaoQt> plataforma;
    std::unique_ptr<ImpressaoTexto> impressao;

    ImpressaoTexto& para(Sessao& sessao) {
        if (!impressao) {
            plataforma = std::make_unique<PlataformaImpressaoQt>();
            impressao = std::make_unique<ImpressaoTexto>(sessao, *plataforma);
        }
        return *impressao;
    }
};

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

    auto impressao = std::make_shared<ImpressaoCadastros>();
    app.janelas["TFoCadSetores"] = {[impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
                                        auto* fo = new TFoCadSetores(a.sessao, &impressao->para(a.sessao), pai);
                                        if (a.abreEndereco) fo->abreEndereco = a.abreEndereco;
                                        return fo;
                                    },
                                    true, false, 0};
}
