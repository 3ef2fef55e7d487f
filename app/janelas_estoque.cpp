#include "app/janelas_estoque.h"

#include <memory>

#include "app/aplicacao.h"
#include "app/impressao_execucao.h"
#include "stock/qt_abre_consultas_estoque.h"
#include "stock/qt_fo_cons_ord_serv_com_empenho.h"
#include "stock/qt_fo_corrige_empenho.h"

void registraJanelasEstoque(Aplicacao& app) {
    // The menu asks for the utility access code before it opens this one.
    app.janelas["TfoCorrigeEmpenho"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return new TfoCorrigeEmpenho(a.sessao, pai); },
        false, true, 0};
    app.janelas["TfoConsOrdServComEmpenho"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return new TfoConsOrdServComEmpenho(a.sessao, pai); },
        false, false, 0};
    // From the menu the consults open on no product: the user types its code in the window.
    app.janelas["TFoFichadeEstoque"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return NovaFichaEstoque(a.sessao, 0, pai); }, false, true, 0};
    app.janelas["TfoConsSaldosPorProduto"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return NovaConsultaSaldosPorProduto(a.sessao, 0, pai); }, false,
        true, 0};
    auto impressao = std::make_shared<ImpressaoDaExecucao>();
    app.janelas["TfoConsultaMovProduto"] = {
        [impressao](Aplicacao& a, QWidget* pai) -> QWidget* {
            return NovaConsultaMovProduto(a.sessao, &impressao->para(a.sessao), a.abreEndereco, 0, pai);
        },
        true, false, 0};
    app.janelas["TfoConsultaEntradasProdutos"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return NovaConsultaEntradasProdutos(a.sessao, 0, pai); }, true,
        false, 0};
}
