#include "app/janelas_produtos.h"

#include "app/aplicacao.h"
#include "app/impressao_execucao.h"
#include "products/qt_fo_cad_produto.h"

namespace {

constexpr int kPontoCadastroProdutos = 23;

}  // namespace

void registraJanelasProdutos(Aplicacao& app) {
    // Made again at each opening once closed; refused at access point 23, it never shows.
    auto impressao = std::make_shared<ImpressaoDaExecucao>();
    app.janelas["TFoCadProduto"] = {[impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
                                        auto* fo = new TFoCadProduto(a.sessao, a.DMAS, pai);
                                        fo->impressao = &impressao->para(a.sessao);
                                        if (a.abreEndereco) fo->abreEndereco = a.abreEndereco;
                                        return fo;
                                    },
                                    false, true, kPontoCadastroProdutos};
}
