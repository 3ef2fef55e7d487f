// The quote editor in the main menu: "Movimento > Orçamentos/O.S." and its tool-bar button open
// it once access point 166 lets them, and closing it frees it.
#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/janelas_documentos.h"
#include "app/menu_filial.h"
#include "engine/tabela.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "session/form_senha.h"
#include "tests/app/shell_teste.h"

namespace {

// Returns the first visible top-level quote editor, or nullptr when none is shown.
TfoCadOrcamentos* editorAberto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fo = dynamic_cast<TfoCadOrcamentos*>(w); fo && fo->isVisible()) return fo;
    return nullptr;
}

TEST(JanelaDocumentos, MenuAbreOEditorDepoisDoPontoDeAcesso166) {
    ShellTeste t;
    t.app->sessao.NomeFilial = "Oficina Modelo - Centro";
    t.app->sessao.FilialAtual = 1;
    t.app->sessao.FilialAtualTexto = "1";
    t.app->apontaAlias(t.pastaDaEmpresa(0));
    {
        // Gives access point 166 the password "chave", so the dialog accepts what the scripted
        // answer types. The block ends the table object before the menu is built.
        motor::Tabela acesso(t.motor, Sessao::kAlias, "Acesso.db");
        acesso.abre();
        ASSERT_TRUE(acesso.buscaChave({166}));
        acesso.edita();
        acesso.campo("Conteudo") = "chave";
        acesso.grava();
    }
    registraJanelasDocumentos(*t.app);
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    QAction* entrada = menu.entrada("TfoCadOrcamentos");
    ASSERT_NE(entrada, nullptr);
    EXPECT_TRUE(entrada->isEnabled());
    EXPECT_TRUE(menu.BotaoOrdemServico->isEnabled());

    // Queues one scripted answer for the next TFormSenha: it types the key and closes the dialog
    // with the given result.
    auto senha = [&](int resultado) {
        t.interacao.esperaDialogo("TFormSenha", [resultado](DialogoModal& d) {
            dynamic_cast<TFormSenha&>(d).EdSenha.define("chave");
            return resultado;
        });
    };
    // A cancelled dialog must leave no editor open.
    senha(TFormSenha::kResultadoCancelar);
    entrada->trigger();
    EXPECT_EQ(editorAberto(), nullptr);

    senha(TFormSenha::kResultadoOK);
    menu.BotaoOrdemServico->trigger();
    TfoCadOrcamentos* fo = editorAberto();
    ASSERT_NE(fo, nullptr);
    EXPECT_EQ(fo->windowTitle(), "Cadastro de Orçamentos e Ordens de Serviço");
    QPointer<TfoCadOrcamentos> vigia(fo);
    fo->btnFecharOrca->click();
    // The close only queues the deletion; delivering deferred deletes here lets the QPointer show
    // whether the window was really freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull()) << "closing frees the window";
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

}  // namespace
