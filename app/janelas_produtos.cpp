#include "app/janelas_produtos.h"

#include "app/aplicacao.h"
#include "app/impressao_execucao.h"
#include "products/qt_fo_cad_produto.h"
#include "products/regras_variante_produto.h"

void registraJanelasProdutos(Aplicacao& app) {
    // Made again at each opening once closed. The branch's variant says whether the menu asks the
    // register's access point (refused, it never shows) or the window asks it itself.
    auto impressao = std::make_shared<ImpressaoDaExecucao>();
    app.janelas["TFoCadProduto"] = {[impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
                                        auto* fo = new TFoCadProduto(a.sessao, a.DMAS, pai);
                                        fo->impressao = &impressao->para(a.sessao);
                                        if (a.abreEndereco) fo->abreEndereco = a.abreEndereco;
                                        return fo;
                                    },
                                    false, true, 0,
                                    [](const Sessao& s) { return RegrasDaVariante(s.ModeloFatNf).pontoAoAbrir; }};
}
