// "Cadastro de Produtos" in the main menu: access point 23 asked before the window opens, or, in
// the variant that keeps it open read-only, by the window itself once it is up.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/janelas_produtos.h"
#include "app/menu_filial.h"
#include "engine/tabela.h"
#include "products/qt_fo_cad_produto.h"
#include "session/form_senha.h"
#include "tests/app/shell_teste.h"

namespace {

// Returns the first visible top-level product register, or nullptr when none is shown.
TFoCadProduto* cadastroAberto() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fo = dynamic_cast<TFoCadProduto*>(w); fo && fo->isVisible()) return fo;
    return nullptr;
}

TEST(JanelaProdutos, Ponto23RecusadoSoNaVariante8DeixaAJanelaAbertaSoParaConsulta) {
    ShellTeste t;
    t.app->sessao.FilialAtual = 1;
    t.app->sessao.FilialAtualTexto = "1";
    t.app->apontaAlias(t.pastaDaEmpresa(0));
    t.app->sessao.DirDados = t.pastaDaEmpresa(0);  // where the window's opening is logged
    {
        motor::Tabela acesso(t.motor, Sessao::kAlias, "Acesso.db");
        acesso.abre();
        ASSERT_TRUE(acesso.buscaChave({23}));
        acesso.edita();
        acesso.campo("Conteudo") = "chave";
        acesso.grava();
    }
    registraJanelasProdutos(*t.app);
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    QAction* entrada = menu.entrada("TFoCadProduto");
    ASSERT_NE(entrada, nullptr);

    // variante goes into ModeloFatNf; abre and podeAlterar are the expected window and edit
    // rights.
    struct Caso {
        int variante;
        int resposta;
        bool abre, podeAlterar;
    };
    // Refusal in variant 0 keeps the window shut; in variant 8 it opens read-only, with
    // lPodeAlterar false and BtnIncluir disabled. Granting gives an editable window in both.
    const Caso casos[] = {
        {0, TFormSenha::kResultadoCancelar, false, false},
        {0, TFormSenha::kResultadoOK, true, true},
        {8, TFormSenha::kResultadoCancelar, true, false},
        {8, TFormSenha::kResultadoOK, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.variante) + (c.resposta == TFormSenha::kResultadoOK ? " concedido" : " recusado"));
        t.app->sessao.ModeloFatNf = c.variante;
        // Exactly one answer is queued per case, so concluido below fails if the password is asked
        // twice or never, whether before the window opens or by the window itself.
        t.interacao.esperaDialogo("TFormSenha", [r = c.resposta](DialogoModal& d) {
            dynamic_cast<TFormSenha&>(d).EdSenha.define("chave");
            return r;
        });
        entrada->trigger();
        EXPECT_TRUE(t.interacao.concluido()) << "asked once: " << t.interacao.resumo();
        TFoCadProduto* fo = cadastroAberto();
        ASSERT_EQ(fo != nullptr, c.abre);
        // A case that opens nothing has no window to check or close.
        if (!fo) continue;
        EXPECT_EQ(fo->lPodeAlterar, c.podeAlterar);
        EXPECT_EQ(fo->BtnIncluir->isEnabled(), c.podeAlterar);
        fo->BtnFechar->click();
        // Freeing the window before the next case keeps cadastroAberto from finding a leftover.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
