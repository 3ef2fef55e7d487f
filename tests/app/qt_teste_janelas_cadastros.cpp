// The register windows from the main menu: made on first use, brought back by a second use while
// open, freed when closed, and made anew by the next use.

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/menu_filial.h"
#include "registers/qt_fo_cad_marcas.h"
#include "registers/qt_fo_cad_modelos.h"
#include "registers/qt_fo_cad_resptec.h"
#include "registers/qt_fo_cad_servicos.h"
#include "registers/qt_fo_cad_veiculos.h"
#include "tests/app/shell_teste.h"

namespace {

// Keeps visible windows whose dynamic type name equals the given one, so a window of another
// register class never counts.
std::vector<JanelaCadastro*> abertas(const char* classe) {
    std::vector<JanelaCadastro*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = dynamic_cast<JanelaCadastro*>(w); j && j->isVisible() && typeid(*j).name() == std::string(classe))
            r.push_back(j);
    return r;
}

TEST(JanelasCadastros, AbertasNoMenuSaoLiberadasAoFechar) {
    ShellTeste t;
    t.app->apontaAlias(t.pastaDaEmpresa(0));
    t.app->sessao.FilialAtual = 1;
    t.app->sessao.FilialAtualTexto = "1";
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    // Each pair is the menu entry's key and the type name of the window it must open.
    const std::pair<const char*, const char*> janelas[] = {
        {"TFoCadVeiculos", typeid(TFoCadVeiculos).name()}, {"TfoCadModelos", typeid(TfoCadModelos).name()},
        {"TfoCadMarcas", typeid(TfoCadMarcas).name()},     {"TfoCadResptec", typeid(TfoCadResptec).name()},
        {"TfoCadServicos", typeid(TfoCadServicos).name()},
    };
    for (const auto& [entrada, classe] : janelas) {
        SCOPED_TRACE(entrada);
        QAction* acao = menu.entrada(entrada);
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isEnabled());
        acao->trigger();
        // The second trigger, while the first window is open, must not make a second one.
        acao->trigger();
        auto primeira = abertas(classe);
        ASSERT_EQ(primeira.size(), 1u) << "a second use brings the open window back";
        QPointer<JanelaCadastro> janela = primeira.front();
        janela->BtnFechar->click();
        // Delivers the queued deletion so the QPointer can show the window was freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull()) << "closing frees it";
        // After the free, the entry must make a new window.
        acao->trigger();
        ASSERT_EQ(abertas(classe).size(), 1u) << "made anew";
        // Closes and frees it so the next entry starts with no window open.
        abertas(classe).front()->BtnFechar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

}  // namespace
