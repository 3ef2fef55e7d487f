/*
 * Registers the parameters window under TfoCadParametros, built on the session at each request.
 */
#include "app/janelas_sessao.h"

#include "app/aplicacao.h"
#include "session/qt_fo_cad_parametros.h"

void registraJanelasSessao(Aplicacao& app) {
    app.janelas["TfoCadParametros"] = {
        [](Aplicacao& a, QWidget* pai) -> QWidget* { return new TfoCadParametros(a.sessao, pai); },
        false, true, 0};
}
