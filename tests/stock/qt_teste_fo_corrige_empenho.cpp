// "Corrige Empenho dos Produtos", headless: the recount through the window, its progress bar,
// and the engine's message when a product is held by another desktop.

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include "engine/tabela.h"
#include "stock/qt_fo_corrige_empenho.h"
#include "tests/session/instalacao_teste.h"
#include "tests/stock/empenho_teste.h"

using namespace empenho_teste;

namespace {

// The fixture has three branch-1 products committed at 99, 0 and blank, and a branch-2 product 10
// at 99. An open order holds 2 of product 10 and 1.5 of product 11, and an order with situation E
// holds 40 of product 10.
struct FoCorrigeEmpenho : ::testing::Test {
    InstalacaoTeste inst;

    void SetUp() override {
        gravaProduto(inst.motor, 1, 10, 99.0);
        gravaProduto(inst.motor, 1, 11, 0.0);
        gravaProduto(inst.motor, 1, 12, std::nullopt);
        gravaProduto(inst.motor, 2, 10, 99.0);
        gravaDocumento(inst.motor, 1, "Osv", 1);
        gravaItem(inst.motor, 1, "Osv", 1, "Peca", 1, 10, 2);
        gravaItem(inst.motor, 1, "Osv", 1, "Peca", 2, 11, 1.5);
        gravaDocumento(inst.motor, 1, "Osv", 2, "E", "2024-05-02");
        gravaItem(inst.motor, 1, "Osv", 2, "Peca", 1, 10, 40);
    }
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // Runs pending deleteLater calls, so a window that frees itself on close turns the QPointer
    // null.
    static void processaExclusoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(FoCorrigeEmpenho, IniciarCorrigeAFilialMostraOProgressoEFecha) {
    QPointer<TfoCorrigeEmpenho> fo = new TfoCorrigeEmpenho(inst.sessao);
    fo->show();
    EXPECT_EQ(fo->windowTitle(), "Corrige Empenho dos Produtos");
    EXPECT_EQ(fo->Label1->text(), "Clique em Iniciar para corrigir empenho dos produtos...");
    EXPECT_EQ(fo->BtnIniciar->text(), "Iniciar");
    EXPECT_EQ(fo->BtnFechar->text(), "Fechar");

    int maximo = -1, posicao = -1;
    // Records the bar's maximum and value on each change; the final state shows three branch-1
    // products counted.
    QObject::connect(fo->ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
        maximo = fo->ProgressBar1->maximum();
        posicao = v;
    });
    fo->BtnIniciar->click();
    EXPECT_EQ(maximo, 3);
    EXPECT_EQ(posicao, 3);
    processaExclusoes();
    // A finished recount closes and frees the window.
    EXPECT_TRUE(fo.isNull());

    // Only the open order counts. Product 10 gets 2, not 42, and product 11 gets 1.5. The blank
    // product 12 becomes 0, and branch 2 is left alone.
    EXPECT_EQ(empenho(inst.motor, 1, 10), 2.0);
    EXPECT_EQ(empenho(inst.motor, 1, 11), 1.5);
    EXPECT_EQ(empenho(inst.motor, 1, 12), 0.0);
    EXPECT_EQ(empenho(inst.motor, 2, 10), 99.0);
}

TEST_F(FoCorrigeEmpenho, ProdutoPresoMostraOErroDoMotorENadaMuda) {
    // A second table editing product 11 holds the lock that the recount runs into.
    motor::Tabela outraEstacao(inst.motor, Sessao::kAlias, "Estproma.DB");
    outraEstacao.abre();
    ASSERT_TRUE(outraEstacao.buscaChave({1, 11}));
    outraEstacao.edita();
    QPointer<TfoCorrigeEmpenho> fo = new TfoCorrigeEmpenho(inst.sessao);
    fo->show();
    inst.interacao.esperaMensagem("Registro bloqueado por outro usuário", TipoMensagem::Erro);
    fo->BtnIniciar->click();
    // After the error the window stays open with Iniciar enabled.
    processaExclusoes();
    ASSERT_FALSE(fo.isNull());
    EXPECT_TRUE(fo->isVisible());
    EXPECT_TRUE(fo->BtnIniciar->isEnabled());
    EXPECT_EQ(empenho(inst.motor, 1, 10), 99.0);  // corrected before the failure, then undone

    // Cancelling the other edit frees the lock, so a second Iniciar completes and closes the
    // window.
    outraEstacao.cancela();
    fo->BtnIniciar->click();
    processaExclusoes();
    EXPECT_TRUE(fo.isNull());
    EXPECT_EQ(empenho(inst.motor, 1, 10), 2.0);
}

// Fechar frees the window without recounting anything.
TEST_F(FoCorrigeEmpenho, FecharNaoMexeEmNada) {
    QPointer<TfoCorrigeEmpenho> fo = new TfoCorrigeEmpenho(inst.sessao);
    fo->show();
    fo->BtnFechar->click();
    processaExclusoes();
    EXPECT_TRUE(fo.isNull());
    EXPECT_EQ(empenho(inst.motor, 1, 10), 99.0);
}

}  // namespace
