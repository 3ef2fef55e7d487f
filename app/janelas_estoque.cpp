#include "app/janelas_estoque.h"

#include "app/aplicacao.h"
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
}
