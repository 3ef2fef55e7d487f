// The start-up road through the real forms: company form, branch selection, main menu.
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/fo_menu_empresa.h"
#include "app/fo_menu_orc_trevik.h"
#include "app/menu_filial.h"
#include "tests/app/shell_teste.h"

namespace {

QStringList itens(const QComboBox& combo) {
    QStringList r;
    for (int i = 0; i < combo.count(); ++i) r << combo.itemText(i);
    return r;
}

TEST(Inicio, UmaEmpresaSemListaComFilialDepoisDoTimerEFecharEncerra) {
    ShellTeste t;
    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    EXPECT_EQ(fo.windowTitle(), QStringLiteral("Seleção da Empresa"));
    // The company form arms its timer on show; the tests call Timer1Timer directly instead of
    // waiting the 2000 ms.
    EXPECT_TRUE(fo.Timer1.isActive());
    EXPECT_EQ(fo.Timer1.interval(), 2000);
    // With one company the company list is never put on screen.
    EXPECT_FALSE(fo.naTela());

    // The handler runs when the branch selection is shown as a modal dialog, so every check of
    // that stage sits inside it, and concluido afterwards confirms that it ran.
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal& d) {
        auto& mf = dynamic_cast<TMenuFilial&>(d);
        EXPECT_FALSE(fo.isVisible());
        mf.show();
        EXPECT_EQ(mf.windowTitle(), QStringLiteral("Menu Empresa"));
        EXPECT_EQ(itens(*mf.ComboBox1),
                  (QStringList{"001-Oficina Modelo - Centro", "002-Oficina Modelo - Jardim"}));
        EXPECT_TRUE(mf.ComboBox1->isEnabled());
        EXPECT_EQ(t.app->sessao.DirDados, t.pastaDaEmpresa(0));
        EXPECT_EQ(t.app->sessao.NomeEmpresa, "OFICINA MODELO");
        EXPECT_EQ(t.motor.pastaAlias("Tarsel"), t.pastaDaEmpresa(0));

        // Index 1 is branch 002, which gives FilialAtual 2 and the branch name at the end of the
        // menu's title.
        mf.ComboBox1->setCurrentIndex(1);
        mf.BtnAcessar->click();
        TfoMenuOrcTrevik* menu = mf.menuPrincipal();
        if (!menu) {
            ADD_FAILURE() << "o menu principal não abriu";
            return 0;
        }
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(mf.isVisible());
        EXPECT_EQ(menu->windowTitle(),
                  QStringLiteral("Controle de Orçamentos e Ordens de Serviço - Oficina Modelo - Jardim"));
        EXPECT_EQ(t.app->sessao.FilialAtual, 2);
        EXPECT_EQ(t.app->sessao.FilialAtualTexto, "2");
        EXPECT_EQ(t.app->sessao.TituloSistema, "ORDEM DE SERVICO");
        EXPECT_EQ(t.app->sessao.CodigoPassoNormal, "\022");

        // Closing the main menu brings the branch selection back with its combo locked on the
        // branch that was chosen.
        menu->close();
        processaEventos();
        EXPECT_TRUE(mf.isVisible());
        EXPECT_FALSE(mf.ComboBox1->isEnabled());
        EXPECT_EQ(mf.ComboBox1->currentText(), QStringLiteral("002-Oficina Modelo - Jardim"));

        // A "Nao" answer keeps the selection open; the second close, answered "Sim", closes it and
        // also closes the branch table.
        t.interacao.esperaPergunta("Deseja encerrar do programa?", Resposta::Nao, {.botoes = Botoes::SimNao});
        mf.close();
        EXPECT_TRUE(mf.isVisible());
        t.interacao.esperaPergunta("Deseja encerrar do programa?", Resposta::Sim);
        mf.close();
        EXPECT_FALSE(mf.isVisible());
        EXPECT_FALSE(t.app->DMFilial.TFilial.ativo());
        return 0;
    });
    fo.Timer1Timer();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();

    // The company form comes back, and with one company its timer ends the program.
    processaEventos();
    EXPECT_TRUE(fo.isVisible());
    EXPECT_TRUE(fo.Timer1.isActive());
    EXPECT_FALSE(t.app->encerrado());
    // After returning, a second timer tick with a single company ends the program instead of
    // reopening the branch selection.
    fo.Timer1Timer();
    EXPECT_FALSE(fo.isVisible());
    EXPECT_TRUE(t.app->encerrado());
}

// Companies 1 and 2 in group 1, company 3 in group 2.
void doisGrupos(instalacao::OpcoesInstalacao& o) { o.empresas.at(2).grupo = 2; }

// An unknown group code, an empty answer and a non-numeric answer all lead to the same two
// messages and then to the end of the program.
TEST(Inicio, GrupoDesconhecidoOuVazioNegaOAcessoEEncerra) {
    for (const char* resposta : {"5", "", "x"}) {
        SCOPED_TRACE(resposta);
        ShellTeste t(3, {}, doisGrupos);
        TfoMenuEmpresa fo(*t.app);
        fo.show();
        processaEventos();
        // The chained expectations are consumed in order, and concluido fails if any of them was
        // not reached.
        t.interacao.esperaEntrada("Codigo", std::string(resposta), "Grupo")
            .esperaMensagem("Grupo não cadastrado", TipoMensagem::Informacao)
            .esperaMensagem("Acesso negado", TipoMensagem::Informacao);
        fo.Timer1Timer();
        EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
        EXPECT_TRUE(t.app->encerrado());
        EXPECT_FALSE(fo.isVisible());
    }
}

// Group 2 holds only company 3, so typing 2 skips the company list and opens that company's branch
// selection at once.
TEST(Inicio, GrupoComUmaEmpresaEscolheNaHora) {
    ShellTeste t(3, {}, doisGrupos);
    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    t.interacao.esperaEntrada("Codigo", "2", "Grupo").esperaDialogo("TMenuFilial", [&](DialogoModal& d) {
        auto& mf = dynamic_cast<TMenuFilial&>(d);
        mf.show();
        EXPECT_EQ(t.app->sessao.GrupoEmpresa, 2);
        EXPECT_EQ(t.app->sessao.QtdEmpresas, 1);
        EXPECT_EQ(t.app->sessao.DirDados, t.pastaDaEmpresa(2));
        EXPECT_EQ(itens(*mf.ComboBox1).value(0), QStringLiteral("001-Oficina Modelo Loja 3 - Centro"));
        // Only the group's companies are stores of this run.
        EXPECT_EQ(t.app->sessao.Lojas.size(), 1u);
        t.interacao.esperaPergunta("Deseja encerrar do programa?", Resposta::Sim);
        mf.close();
        return 0;
    });
    fo.Timer1Timer();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

// With two companies in group 1, the list is shown, and Login.ini, written before the form exists,
// makes the form start on the last base used.
TEST(Inicio, GrupoComVariasEmpresasMostraAListaNaUltimaUsada) {
    ShellTeste t(3, {}, doisGrupos);
    {
        std::ofstream login(t.opcoes.pastaPrograma + "Login.ini");
        login << "[BaseDadosUltLogin]\nBase=Oficina Modelo Loja 2\n";
    }
    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    t.interacao.esperaEntrada("Codigo", "1", "Grupo");
    fo.Timer1Timer();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
    EXPECT_TRUE(fo.naTela());
    EXPECT_EQ(fo.x(), TfoMenuEmpresa::kEsquerdaNaTela);
    EXPECT_EQ(fo.grade->model()->rowCount(), 2);
    // Row 1 holds code 002, the "Loja 2" company that Login.ini names, and it is both the current
    // table row and the grid's current index.
    EXPECT_EQ(fo.grade->model()->index(1, 0).data().toString(), QStringLiteral("002"));
    EXPECT_EQ(fo.tbEmpresa.campo("Codigo").comoInteiro(), 2);
    EXPECT_EQ(fo.grade->currentIndex().row(), 1);

    // "Localiza Empresa" finds by the start of the name, ignoring case.
    t.interacao.esperaEntrada("Nome", "oficina modelo", "Nome Empresa");
    // The lowercase prefix matches the first company's name, so the search moves both the table
    // and the grid back to code 1 at row 0.
    fo.LocalizaEmpresaClick();
    EXPECT_EQ(fo.tbEmpresa.campo("Codigo").comoInteiro(), 1);
    EXPECT_EQ(fo.grade->currentIndex().row(), 0);

    // From the keyboard: down to the second company and Enter chooses it.
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal&) {
        EXPECT_EQ(t.app->sessao.DirDados, t.pastaDaEmpresa(1));
        return 0;
    });
    // Down moves from row 0 to row 1, company 2, whose folder is pastaDaEmpresa(1); Return then
    // opens its branch selection.
    QTest::keyClick(fo.grade, Qt::Key_Down);
    QTest::keyClick(fo.grade, Qt::Key_Return);
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
    // The dialog handler leaves everything open, so the run is ended explicitly.
    t.app->encerraPrograma();
}

// Arguments after "Os_Exec": company 3, branch 1, user " JOAO " (trimmed to JOAO) and level SUP;
// the company is chosen during show itself, so the handler is registered before fo.show.
TEST(Inicio, ChamadaExternaEscolheEmpresaEFilialDaLinhaDeComando) {
    ShellTeste t(3, {"Os_Exec", "3", "1", " JOAO ", "SUP"});
    TfoMenuEmpresa fo(*t.app);
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal& d) {
        auto& mf = dynamic_cast<TMenuFilial&>(d);
        mf.show();
        const auto& s = t.app->sessao;
        EXPECT_TRUE(s.ChamadaExterna);
        EXPECT_EQ(s.UsuarioAtual, "JOAO");
        EXPECT_EQ(s.NivelUsuario, "SUP");
        EXPECT_EQ(s.DirDados, t.pastaDaEmpresa(2));
        EXPECT_EQ(s.LojaAtual, 2);
        // An external call neither lists the companies nor arms the timer, and the branch combo is
        // locked to the single branch.
        EXPECT_FALSE(fo.naTela());
        EXPECT_FALSE(fo.Timer1.isActive());
        EXPECT_EQ(itens(*mf.ComboBox1), QStringList{"001-Oficina Modelo Loja 3 - Centro"});
        EXPECT_FALSE(mf.ComboBox1->isEnabled());
        // "Sair" ends the program at once, without a question.
        mf.BtnSair->click();
        EXPECT_TRUE(t.app->encerrado());
        return 0;
    });
    fo.show();
    processaEventos();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

TEST(Inicio, ChamadaExternaFecharOMenuEmpresaEncerraComoSair) {
    ShellTeste t(1, {"Os_Exec", "1", "1", "JOAO", "SUP"});
    TfoMenuEmpresa fo(*t.app);
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal& d) {
        auto& mf = dynamic_cast<TMenuFilial&>(d);
        mf.show();
        mf.close();  // from the title bar: no question, the run ends
        EXPECT_FALSE(mf.isVisible());
        EXPECT_TRUE(t.app->encerrado());
        return 0;
    });
    fo.show();
    processaEventos();
    // Nothing chooses the company again and opens the branch selection anew.
    processaEventos();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

// Branch 9 does not exist, so the combo is empty and Acessar opens no main menu.
TEST(Inicio, ChamadaExternaComFilialInexistenteNaoAcessaNada) {
    ShellTeste t(1, {"Os_Exec", "1", "9", "JOAO", "USU"});
    TfoMenuEmpresa fo(*t.app);
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal& d) {
        auto& mf = dynamic_cast<TMenuFilial&>(d);
        mf.show();
        EXPECT_EQ(mf.ComboBox1->count(), 0);
        mf.BtnAcessar->click();
        EXPECT_EQ(mf.menuPrincipal(), nullptr);
        t.app->encerraPrograma();
        return 0;
    });
    fo.show();
    processaEventos();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

// With arguments, a single main-menu close ends the whole run.
TEST(Inicio, FecharOMenuPrincipalComArgumentosEncerra) {
    ShellTeste t(1, {"qualquer"});
    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal& d) {
        auto& mf = dynamic_cast<TMenuFilial&>(d);
        mf.show();
        EXPECT_TRUE(fo.isVisible());  // with arguments the company form is not hidden
        mf.BtnAcessar->click();
        if (mf.menuPrincipal()) mf.menuPrincipal()->close();
        EXPECT_TRUE(t.app->encerrado());
        return 0;
    });
    fo.Timer1Timer();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

// Codes 2 to 55 are added with LOJA set to code minus one, giving 55 companies in all, which the
// form counts in QtdEmpresas.
TEST(Inicio, LojasGuardaAsCinquentaPrimeirasDoRegistro) {
    ShellTeste t;
    {
        motor::Tabela registro(t.motor, t.opcoes.pastaInstalacao, "Empresa.db");
        registro.abre();
        for (int codigo = 2; codigo <= 55; ++codigo) {
            registro.insere();
            registro.campo("Codigo") = motor::Valor(int64_t{codigo});
            registro.campo("Nome") = motor::Valor("Loja " + std::to_string(codigo));
            registro.campo("Diretorio") = motor::Valor("loja" + std::to_string(codigo) + "/");
            registro.campo("LOJA") = motor::Valor(int64_t{codigo - 1});
            registro.campo("Grupo") = motor::Valor(int64_t{1});
            registro.grava();
        }
    }
    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    fo.Timer1Timer();
    ASSERT_TRUE(fo.naTela());
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal&) { return 0; });
    // BtnOkClick chooses the current company, which fills sessao.Lojas.
    fo.BtnOkClick();
    const auto& lojas = t.app->sessao.Lojas;
    // Lojas stops at 50: the last entry is LOJA 49, which is the row with code 50, and its folder
    // is therefore loja50/.
    ASSERT_EQ(lojas.size(), 50u);
    EXPECT_EQ(lojas.front().codigo, "00");
    EXPECT_EQ(lojas.front().nome, "Oficina Modelo");
    EXPECT_EQ(lojas.back().codigo, "49");
    EXPECT_EQ(lojas.back().diretorio, "loja50/");
    EXPECT_EQ(t.app->sessao.DirLojaPrincipal, "oficina/");
    EXPECT_EQ(t.app->sessao.QtdEmpresas, 55);
    t.app->encerraPrograma();
}

}  // namespace

namespace {

// The registry is rebuilt with only four columns, as an older layout, to check that opening the
// form adds the missing columns.
TEST(Inicio, RegistroAntigoGanhaAsColunasNovasEArquivosVelhosSomem) {
    ShellTeste t;
    auto& banco = t.motor.banco(t.opcoes.pastaInstalacao);
    banco.excluiTabela("Empresa.db");
    using motor::TipoCampo;
    banco.criaTabela({"Empresa.db",
                      {{"Codigo", TipoCampo::SmallInt, 0}, {"Nome", TipoCampo::Texto, 30},
                       {"Diretorio", TipoCampo::Texto, 30}, {"Grupo", TipoCampo::SmallInt, 0}},
                      {{"", {"Codigo"}, true, true, false}}});
    {
        motor::Tabela registro(t.motor, t.opcoes.pastaInstalacao, "Empresa.db");
        registro.abre();
        registro.insere();
        registro.campo("Codigo") = motor::Valor(int64_t{7});
        registro.campo("Nome") = motor::Valor(std::string("Oficina Antiga"));
        registro.campo("Diretorio") = motor::Valor(std::string("oficina/"));
        registro.campo("Grupo") = motor::Valor(int64_t{1});
        registro.grava();
    }
    // Files are placed in the program folder: the lock file and the "_qsq" files, with or without
    // an extension, must be removed, while manter.txt must survive.
    for (const char* nome : {"PARADOX.lck", "_qsq123.tmp", "manter.txt", "_qsqsemponto"})
        std::ofstream(t.opcoes.pastaPrograma + nome) << "x";

    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    ASSERT_TRUE(fo.registroDisponivel());
    for (const char* campo : {"LOJA", "MULTIEMPRESAS", "CLIENTEUNICO", "PRODUTOUNICO"})
        EXPECT_TRUE(fo.tbEmpresa.temCampo(campo)) << campo;
    // The added LOJA column is filled from the row's Codigo, 7.
    EXPECT_EQ(fo.tbEmpresa.campo("LOJA").comoInteiro(), 7);
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(t.opcoes.pastaPrograma + "PARADOX.lck"));
    EXPECT_FALSE(fs::exists(t.opcoes.pastaPrograma + "_qsq123.tmp"));
    EXPECT_TRUE(fs::exists(t.opcoes.pastaPrograma + "manter.txt"));
    EXPECT_FALSE(fs::exists(t.opcoes.pastaPrograma + "_qsqsemponto"));

    // Showing the form again runs the upgrade again; the existing columns are no error.
    fo.hide();
    fo.show();
    processaEventos();
    EXPECT_TRUE(fo.registroDisponivel());
    t.app->encerraPrograma();
}

// With no Empresa.db, no company is counted, and the timer goes straight to the branch selection
// with no data folder and with the alias left as it was.
TEST(Inicio, SemRegistroEscolheNaHoraSemPastaDeEmpresa) {
    ShellTeste t;
    t.motor.banco(t.opcoes.pastaInstalacao).excluiTabela("Empresa.db");
    const auto caminhoAntes = t.motor.pastaAlias("Tarsel");
    TfoMenuEmpresa fo(*t.app);
    fo.show();
    processaEventos();
    EXPECT_FALSE(fo.registroDisponivel());
    EXPECT_EQ(fo.nQtdEmpresas, 0);
    t.interacao.esperaDialogo("TMenuFilial", [&](DialogoModal&) {
        EXPECT_EQ(t.app->sessao.DirDados, "");
        EXPECT_EQ(t.motor.pastaAlias("Tarsel"), caminhoAntes);
        EXPECT_EQ(t.app->sessao.CaminhoAlias, caminhoAntes);
        EXPECT_FALSE(t.app->sessao.MultiEmpresas);
        return 0;
    });
    fo.Timer1Timer();
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
    t.app->encerraPrograma();
}

}  // namespace
