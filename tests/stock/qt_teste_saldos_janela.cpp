// The desktop's balance recomputation shows the item being counted in a small "Andamento..."
// window, except for variant 135, and frees the window at the end.

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

#include "stock/qt_atualiza_saldo_mes.h"
#include "tests/stock/saldos_teste.h"
#include "ui/qt_janela_progresso.h"

namespace {

std::vector<JanelaProgresso*> janelasVisiveis() {
    std::vector<JanelaProgresso*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = dynamic_cast<JanelaProgresso*>(w); j && j->isVisible()) r.push_back(j);
    return r;
}

class JanelaSaldo : public saldos_teste::SaldosTeste {
protected:
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::vector<std::pair<QString, QString>> vistas;  // title and caption at the row's last post

    JanelaSaldo() {
        nota(1, 1, "2024-03-05");
        item({.nota = 1, .item = 1, .produto = 10, .quantidade = 2, .data = "2024-03-05"});
        item({.nota = 1, .item = 2, .produto = 10, .quantidade = 3, .data = "2024-03-05"});
        sldpr.antesGravar = [this](motor::ConjuntoDados&) {
            for (auto* j : janelasVisiveis()) vistas.emplace_back(j->windowTitle(), j->legenda());
        };
    }
};

TEST_F(JanelaSaldo, MostraCadaItemNaJanelaAndamento) {
    ASSERT_TRUE(AtualizaSaldoMesComJanela(sessao, dmas, "202403", 10, "", 1, sldpr));
    EXPECT_EQ(le("202403", 10).fisico, 5);
    // One post creates the row, the other stores the quantities.
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas.back().first, QStringLiteral("Andamento..."));
    EXPECT_EQ(vistas.back().second, QStringLiteral("05/03/2024 1-1/2 500"));
    EXPECT_TRUE(janelasVisiveis().empty());
}

TEST_F(JanelaSaldo, Variante135TrabalhaSemJanela) {
    sessao.ModeloFatNf = 135;
    ASSERT_TRUE(AtualizaSaldoMesComJanela(sessao, dmas, "202403", 10, "", 1, sldpr));
    EXPECT_EQ(le("202403", 10).fisico, 5);
    EXPECT_TRUE(vistas.empty());
}

// Another window of the desktop saves while the items are shown: that save is its own, and it
// stays when the recomputation then fails.
TEST_F(JanelaSaldo, GravacaoDeOutraJanelaDuranteOsItensNaoEntraNaTransacao) {
    bool outraJanelaGravou = false;
    QTimer::singleShot(0, [&] {
        nota(9, 1, "2024-03-09");
        outraJanelaGravou = true;
    });
    sldpr.antesGravar = [](motor::ConjuntoDados& t) {
        if (t.estado() == motor::EstadoConjunto::Edicao) throw std::runtime_error("disco cheio");
    };
    roteiro.esperaMensagem("disco cheio", TipoMensagem::Erro);
    EXPECT_FALSE(AtualizaSaldoMesComJanela(sessao, dmas, "202403", 10, "", 1, sldpr));
    ASSERT_TRUE(outraJanelaGravou);
    EXPECT_FALSE(le("202403", 10).existe);
    notas.abre();
    EXPECT_TRUE(notas.buscaChave({1, 9, 1, kCliente, "2024-03-09"}));
}

}  // namespace
