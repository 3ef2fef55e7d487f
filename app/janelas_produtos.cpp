#include "app/janelas_produtos.h"

#include "app/aplicacao.h"
#include "products/qt_fo_cad_produto.h"

namespace {

constexpr int kPontoCadastroProdutos = 23;

}  // namespace

void registraJanelasProdutos(Aplicacao& app) {
    // Made again at each opening once closed; refused at access point 23, it never shows.
    app.janelas["TFoCadProduto"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return new TFoCadProduto(a.sessao, a.DMAS, pai); }, false, true,
        kPontoCadastroProdutos};
}
