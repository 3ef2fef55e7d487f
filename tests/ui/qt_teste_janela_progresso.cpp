/*
 * Tests the progress window: its caption and bar follow each update, totals too big for an int are
 * scaled to keep the proportion, and a zero total shows a busy bar. The callback it hands out
 * turns into a no-op once the window is gone, and the cancel button exists only when asked for.
 * atualiza() also pumps queued events, so a click can reach a running work loop. While a
 * transaction is open, that pump holds back every event except the window's own painting.
 */
#include "ui/qt_janela_progresso.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "engine/banco_dados.h"
#include "engine/transacao.h"

namespace {

// Counts the paint events that reach the object it watches, through a counter the test owns; it
// never stops an event.
class FiltroPinturas : public QObject {
public:
    explicit FiltroPinturas(int& pinturas) : pinturas_(pinturas) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) ++pinturas_;
        // The base filter returns false, so the event still reaches the window and painting
        // happens as usual.
        return QObject::eventFilter(objeto, evento);
    }

private:
    // A reference, so the counter must outlive the filter; in the test both are locals and the
    // filter is declared after the counter.
    int& pinturas_;
};

TEST(JanelaProgresso, MostraEtapaEQuantoFoiFeito) {
    JanelaProgresso janela("Reindexando");
    janela.show();
    EXPECT_EQ(janela.windowTitle(), "Reindexando");

    janela.atualiza("Clientes", 25, 200);
    EXPECT_EQ(janela.legenda(), "Clientes");
    EXPECT_EQ(janela.barra()->maximum(), 200);
    EXPECT_EQ(janela.barra()->value(), 25);

    // The value is clamped to the total: 300 against 200 shows 200.
    janela.atualiza("Produtos <novos>", 300, 200);  // beyond the total: shown as done
    EXPECT_EQ(janela.legenda(), "Produtos <novos>");
    EXPECT_EQ(janela.barra()->value(), 200);

    // With total 0 both ends become 0, which Qt draws as a busy indicator with no value.
    janela.atualiza("Contando", 10, 0);  // total unknown: a busy bar
    EXPECT_EQ(janela.barra()->minimum(), 0);
    EXPECT_EQ(janela.barra()->maximum(), 0);
}

TEST(JanelaProgresso, TotaisAlemDoIntSaoMostradosEmProporcao) {
    JanelaProgresso janela("Copiando");
    // 2^40 does not fit an int, so the bar's range cannot be the raw total; only the quarter
    // proportion is checked.
    const int64_t total = int64_t{1} << 40;
    janela.atualiza("Arquivo", total / 4, total);
    ASSERT_GT(janela.barra()->maximum(), 0);
    EXPECT_EQ(janela.barra()->value(), janela.barra()->maximum() / 4);
}

TEST(JanelaProgresso, ComoProgressoAtualizaAJanelaEDepoisDelaSumirNaoFazNada) {
    auto janela = std::make_unique<JanelaProgresso>("Importando");
    // The callback is kept apart from the window so it can be called after the window is
    // destroyed.
    auto progresso = janela->comoProgresso();
    progresso("Lendo", 3, 10);
    EXPECT_EQ(janela->legenda(), "Lendo");
    EXPECT_EQ(janela->barra()->value(), 3);
    janela.reset();
    // Called after the window is deleted; the test passes only if this does nothing and does not
    // crash.
    progresso("Lendo", 4, 10);
}

TEST(JanelaProgresso, CancelarSoExisteQuandoPedidoEMarcaACancelamento) {
    JanelaProgresso semCancelar("Gravando");
    // Without the second argument, no button reads "Cancelar".
    for (QPushButton* b : semCancelar.findChildren<QPushButton*>()) EXPECT_NE(b->text(), "Cancelar");

    JanelaProgresso janela("Gravando", true);
    janela.show();
    auto* cancelar = janela.findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    EXPECT_EQ(cancelar->text(), "Cancelar");
    EXPECT_FALSE(janela.cancelado());
    cancelar->click();
    EXPECT_TRUE(janela.cancelado());
    // Disabled after the first click, so the cancel cannot be pressed again.
    EXPECT_FALSE(cancelar->isEnabled());
}

// The work loop only sees the click because atualiza() lets queued events through.
TEST(JanelaProgresso, AtualizarDeixaPassarOCliqueEmCancelarDuranteOTrabalho) {
    JanelaProgresso janela("Gravando", true);
    janela.show();
    auto* cancelar = janela.findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    // A zero-delay timer only runs when events are processed; nothing else processes them here, so
    // only atualiza() can deliver the click.
    QTimer::singleShot(0, cancelar, &QPushButton::click);

    int64_t feito = 0;
    QElapsedTimer limite;
    limite.start();
    while (!janela.cancelado() && !limite.hasExpired(5000)) janela.atualiza("Registro", ++feito, 0);
    EXPECT_TRUE(janela.cancelado());
}

// While a transaction is open the pump lets no event through: a save made by another window
// would join the transaction and be undone with it. The work's own window is still painted, and
// the events wait for the transaction's end.
TEST(JanelaProgresso, ComTransacaoAbertaSoAPropriaJanelaSeRedesenha) {
    JanelaProgresso janela("Gravando");
    janela.show();
    janela.atualiza("Antes", 0, 0);
    int pinturas = 0;
    FiltroPinturas filtro(pinturas);
    janela.installEventFilter(&filtro);
    bool outraJanelaGravou = false;
    // A queued job standing for a save triggered by another window; it must not run while the
    // transaction is open.
    QTimer::singleShot(0, [&] { outraJanelaGravou = true; });

    motor::BancoDados banco("");
    {
        motor::Transacao transacao(banco);
        QElapsedTimer relogio;
        relogio.start();
        // Updates for about three event intervals, so a time-driven pump inside atualiza() becomes
        // due more than once.
        for (int64_t i = 1; !relogio.hasExpired(3 * JanelaProgresso::intervaloEventos); ++i)
            janela.atualiza("Dentro", i, 0);
        // Even an explicit pump inside the transaction must keep the queued job waiting.
        ProcessaEventosDoTrabalho();
        EXPECT_FALSE(outraJanelaGravou);
        // Paint events still got through, so the window kept redrawing during the work.
        EXPECT_GT(pinturas, 0);
        EXPECT_EQ(janela.legenda(), "Dentro");
        transacao.confirma();
    }
    // With the transaction ended, the same pump now delivers the job held back before.
    ProcessaEventosDoTrabalho();
    EXPECT_TRUE(outraJanelaGravou);
}

}  // namespace
