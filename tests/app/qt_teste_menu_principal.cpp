// The main menu's entries: installed windows open, the others stay disabled; the utility code;
// the help page; where the menu opens.
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/menu_filial.h"
#include "session/codigo_utilitario.h"
#include "tests/app/shell_teste.h"

namespace {

// SetUp swaps the TfoCorrigeEmpenho factory for one that returns a plain QWidget and counts, in
// abertas, each window it makes.
struct MenuPrincipal : ::testing::Test {
    ShellTeste t;
    int abertas = 0;

    void SetUp() override {
        t.app->sessao.NomeFilial = "Oficina Modelo - Centro";
        t.app->apontaAlias(t.pastaDaEmpresa(0));
        t.app->janelas["TfoCorrigeEmpenho"] = {[this](Aplicacao&, QWidget* pai) {
                                                   ++abertas;
                                                   return new QWidget(pai);
                                               },
                                               false, false, 0};
    }
};

// Products, quotes and reports have no windows registered in this fixture, so their entries must
// stay disabled.
TEST_F(MenuPrincipal, EntradasSemJanelaFicamDesabilitadas) {
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    for (const char* formulario : {"TFoCadProduto", "TfoCadOrcamentos", "TfoRelOS", "TfoRelVendasPorVendedor"}) {
        ASSERT_NE(menu.entrada(formulario), nullptr) << formulario;
        EXPECT_FALSE(menu.entrada(formulario)->isEnabled()) << formulario;
    }
    EXPECT_TRUE(menu.Parametros->isEnabled());
    // CorrigeEmpenho has a window from SetUp, so it is enabled.
    EXPECT_TRUE(menu.CorrigeEmpenho->isEnabled());
    EXPECT_FALSE(menu.BotaoProdutos->isEnabled());
    EXPECT_TRUE(menu.BotaoSairSistema->isEnabled());
    menu.BotaoSairSistema->trigger();
    // Leaving through the exit button must end the application.
    EXPECT_TRUE(t.app->encerrado());
}

TEST_F(MenuPrincipal, CorrigeEmpenhoSoAbreComOCodigoDaInstalacao) {
    GravaCodigoUtilitario(t.opcoes.pastaInstalacao, HashCodigoUtilitario("EMPENHO", 1000));
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    // A wrong code, a cancelled dialog and an empty answer open nothing; "empenho" makes the
    // window once, showing the match ignores case; "EMPENHO" then shows the kept window, so the
    // count stays 1.
    const std::pair<std::optional<std::string>, int> casos[] = {
        {"errado", 0}, {std::nullopt, 0}, {"", 0}, {"empenho", 1}, {"EMPENHO", 1},  // kept, shown again
    };
    for (const auto& [resposta, abertasDepois] : casos) {
        t.interacao.esperaEntrada("Senha", resposta, "Informe Senha");
        menu.CorrigeEmpenho->trigger();
        EXPECT_EQ(abertas, abertasDepois) << resposta.value_or("(cancelado)");
    }
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

// With no code stored in the installation, even the right word opens nothing.
TEST_F(MenuPrincipal, SemCodigoConfiguradoNadaAbre) {
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    t.interacao.esperaEntrada("Senha", "EMPENHO", "Informe Senha");
    menu.CorrigeEmpenho->trigger();
    EXPECT_EQ(abertas, 0);
}

TEST_F(MenuPrincipal, AjudaAbreOEnderecoConfigurado) {
    std::string aberto;
    t.app->abreEndereco = [&](const std::string& e) { aberto = e; };
    {
        TMenuFilial mf(*t.app);
        TfoMenuOrcTrevik menu(*t.app, mf);
        // An empty help address leaves the button disabled.
        EXPECT_FALSE(menu.BotaoAjuda->isEnabled());
    }
    t.app->enderecoAjuda = "https://ajuda.exemplo/orcamentos";
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    EXPECT_EQ(menu.BotaoAjuda->toolTip(), QStringLiteral("Central de Ajuda - Tarsel"));
    menu.BotaoAjuda->trigger();
    EXPECT_EQ(aberto, "https://ajuda.exemplo/orcamentos");
}

}  // namespace

namespace {

// A non-numeric Esquerda must raise this error message and remove the file while the menu is
// built; the "\r" is part of the expected text.
TEST_F(MenuPrincipal, ArquivoDePosicaoDanificadoEApagadoComAviso) {
    std::filesystem::create_directories(t.app->sessao.DirIni);
    const auto arquivo = t.app->sessao.DirIni + "foMenuOrcTrevik.ini";
    std::ofstream(arquivo) << "[Posicao]\nEsquerda=abc\nTopo=0\nLargura=800\nAltura=108\nMaximizado=0\n";
    t.interacao.esperaMensagem("Erro na leitura do arquivo foMenuOrcTrevik.ini\rValor inválido em Esquerda: 'abc'",
                               TipoMensagem::Erro);
    {
        TMenuFilial mf(*t.app);
        TfoMenuOrcTrevik menu(*t.app, mf);
        EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
        EXPECT_FALSE(std::filesystem::exists(arquivo));
        // Showing and then closing the menu is what writes a new position file.
        menu.show();
        menu.close();
    }
    // Closing wrote a good file, which the next menu reads without a word.
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik menu(*t.app, mf);
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

TEST_F(MenuPrincipal, AbreNaPosicaoGuardadaOuNoCantoDaTela) {
    const auto arquivo = t.app->sessao.DirIni + "foMenuOrcTrevik.ini";
    // The available geometry excludes panels, so the expected corner is the usable top-left of the
    // screen.
    const QPoint canto = QApplication::primaryScreen()->availableGeometry().topLeft();
    struct Caso {
        const char* nome;
        const char* guardado;  // nullptr: no file
        QRect esperado;
    };
    // With no file the frame's corner sits at that point with an 800 by 108 inner size; a stored
    // file gives exactly its left, top, width and height.
    const Caso casos[] = {
        {"sem arquivo", nullptr, QRect(canto, QSize(800, 108))},
        {"posição guardada", "[Posicao]\nEsquerda=120\nTopo=90\nLargura=640\nAltura=150\nMaximizado=0\n",
         QRect(120, 90, 640, 150)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from no file, so the first case is not fed the second's.
        std::filesystem::remove(arquivo);
        if (c.guardado) std::ofstream(arquivo) << c.guardado;
        TMenuFilial mf(*t.app);
        mf.show();
        // The menu is built the way the branch window builds it, through its access button.
        mf.BtnAcessar->click();
        ASSERT_NE(mf.menuPrincipal(), nullptr);
        EXPECT_TRUE(mf.menuPrincipal()->isVisible());
        // The file keeps the inner geometry; the corner is the frame's.
        const TfoMenuOrcTrevik& menu = *mf.menuPrincipal();
        // With no file, position and size are compared as pos and size, which hold the frame's
        // corner; a stored file is compared to the inner geometry.
        EXPECT_EQ(c.guardado ? menu.geometry() : QRect(menu.pos(), menu.size()), c.esperado);
    }
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

}  // namespace
