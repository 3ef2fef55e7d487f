// The stock windows from the main menu: both entries enabled once installed, the consult kept
// and shown again, the correction utility behind the access code and freed when it closes.

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/menu_filial.h"
#include "session/codigo_utilitario.h"
#include "stock/qt_fo_cons_ord_serv_com_empenho.h"
#include "stock/qt_fo_corrige_empenho.h"
#include "tests/app/shell_teste.h"

namespace {

// Returns every visible top-level window of the given type, so a test can count copies.
template <typename Janela>
std::vector<Janela*> abertas() {
    std::vector<Janela*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = dynamic_cast<Janela*>(w); j && j->isVisible()) r.push_back(j);
    return r;
}

// SetUp points the alias at the first company and selects branch 1; TearDown fails the test if any
// scripted interaction was left unused.
struct JanelasEstoque : ::testing::Test {
    ShellTeste t;

    void SetUp() override {
        t.app->apontaAlias(t.pastaDaEmpresa(0));
        t.app->sessao.FilialAtual = 1;
        t.app->sessao.FilialAtualTexto = "1";
    }
    void TearDown() override { EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo(); }
};

TEST_F(JanelasEstoque, PecasEmpenhadasAbreAMesmaJanelaACadaVez) {
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    QAction* pecas = menu.entrada("TfoConsOrdServComEmpenho");
    ASSERT_NE(pecas, nullptr);
    EXPECT_TRUE(pecas->isEnabled());
    EXPECT_TRUE(menu.CorrigeEmpenho->isEnabled());

    pecas->trigger();
    const auto primeira = abertas<TfoConsOrdServComEmpenho>();
    ASSERT_EQ(primeira.size(), 1u);
    QPointer<TfoConsOrdServComEmpenho> consulta = primeira.front();
    consulta->BtnFechar->click();
    // Closing hides the consult but keeps the object, so the QPointer must still be live below.
    EXPECT_FALSE(consulta->isVisible());
    pecas->trigger();
    ASSERT_FALSE(consulta.isNull());
    // The same kept object is shown again, with no second copy.
    EXPECT_TRUE(consulta->isVisible());
    EXPECT_EQ(abertas<TfoConsOrdServComEmpenho>().size(), 1u);
}

TEST_F(JanelasEstoque, CorrigeEmpenhoComOCodigoAbreUmaNovaJanelaQueSeLiberaAoFechar) {
    // Stores the hash of "EMPENHO" with 1000 in the installation folder; the lowercase answer
    // below is still accepted.
    GravaCodigoUtilitario(t.opcoes.pastaInstalacao, HashCodigoUtilitario("EMPENHO", 1000));
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    // Each round asks the code again, makes a new window and frees it on close.
    for (int vez = 0; vez < 2; ++vez) {
        t.interacao.esperaEntrada("Senha", "empenho", "Informe Senha");
        menu.CorrigeEmpenho->trigger();
        const auto janelas = abertas<TfoCorrigeEmpenho>();
        ASSERT_EQ(janelas.size(), 1u) << vez;
        QPointer<TfoCorrigeEmpenho> corrige = janelas.front();
        corrige->BtnFechar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(corrige.isNull()) << vez;
    }
}

}  // namespace
