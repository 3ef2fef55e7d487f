// The main menu's "&Relatórios" as the program installs it: every entry enabled, in the menu's
// order, each opening its own report form.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/janelas_relatorios.h"
#include "app/menu_filial.h"
#include "tests/app/shell_teste.h"

namespace {

// Finds a top-level menu by its exact text, mnemonic ampersand included, or nullptr if there is
// none.
QMenu* menuDaBarra(QMainWindow& janela, const QString& titulo) {
    for (QAction* a : janela.menuBar()->actions())
        if (a->text() == titulo) return a->menu();
    return nullptr;
}

// Finds a visible top-level window by object name, or nullptr.
QWidget* janelaVisivel(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

TEST(MenuRelatorios, CadaEntradaHabilitadaAbreSeuFormulario) {
    ShellTeste t;
    t.app->apontaAlias(t.pastaDaEmpresa(0));
    t.app->sessao.FilialAtual = 1;
    t.app->sessao.FilialAtualTexto = "1";
    t.app->sessao.NomeFilial = "Oficina Modelo - Centro";
    registraJanelasRelatorios(*t.app);
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);

    struct Entrada {
        const char* texto;
        const char* formulario;  // its window's object name is the class name without the "T"
        const char* titulo;
    };
    // Listed in the menu's own order; the loop pairs them with the actions by index.
    const Entrada esperadas[] = {
        {"Clientes com Contrato Manut.", "TfoRelClientesComContrato", "Relatório de Clientes com Contrato"},
        {"Histórico por Cliente", "TfoRelHistoricoPorCliente", "Relatório de Histórico por Cliente"},
        {"Horas Trabalhadas e Cobradas por OS", "TfoRelHorasPorOS", "Horas Trabalhadas e Cobradas por O.S."},
        {"Monitoramento de Trocas", "TfoRelProximasTrocas", "Relatório de Controle de Próximas Trocas"},
        {"Movimento por Nível 2 e 3", "TfoRelMovimentoOSPorNiveis", "Movimento Por Niveis"},
        {"Ordens de Serviço", "TfoRelOS", "Relatório de Ordens de Serviço"},
        {"Resultado Financeiro", "TfoRelResultadoFinanceiroOS", "Relatório do resultado financeiro"},
        {"Resultado Financeiro por Classificação", "TfoRelResultadoFinanceiroOSPorClassif",
         "Relatório do resultado financeiro por classificação"},
        {"Resultado Financeiro por Grupo de Produtos", "TfoRelResultadoFinanceiroOSPorGrupo",
         "Relatório do resultado financeiro por grupo"},
        {"Vendas por vendedor", "TfoRelVendasPorVendedor", "Vendas por vendedor"},
    };

    QMenu* relatorios = menuDaBarra(menu, QStringLiteral("&Relatórios"));
    ASSERT_NE(relatorios, nullptr);
    const auto acoes = relatorios->actions();
    // Equal counts mean the menu holds no entry beyond those listed.
    ASSERT_EQ(acoes.size(), static_cast<qsizetype>(std::size(esperadas)));
    for (qsizetype i = 0; i < acoes.size(); ++i) {
        const auto& e = esperadas[i];
        SCOPED_TRACE(e.texto);
        QAction* acao = acoes[i];
        EXPECT_EQ(acao->text().toStdString(), e.texto);
        // The action must be the same object the menu registers under the form's name.
        EXPECT_EQ(acao, menu.entrada(e.formulario));
        ASSERT_TRUE(acao->isEnabled());
        // Skipping the first character drops the leading "T": "TfoRelOS" gives "foRelOS".
        const QString nome = QString::fromLatin1(e.formulario + 1);
        // No such window may be open before the trigger, so the one found after it is new.
        ASSERT_EQ(janelaVisivel(nome), nullptr);
        acao->trigger();
        QPointer<QWidget> aberta = janelaVisivel(nome);
        ASSERT_NE(aberta, nullptr);
        EXPECT_EQ(aberta->windowTitle().toStdString(), e.titulo);
        // Its own "Fechar" frees it; the entry opens a fresh one next time.
        aberta->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Null only once the deferred deletion has run, which shows the window was freed.
        EXPECT_TRUE(aberta.isNull());
    }
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

}  // namespace
