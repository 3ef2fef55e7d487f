// The administration command run as a script runs it: exit codes, messages and what it leaves
// on disk.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/codigo_utilitario.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"

#include "tests/app/administracao_teste.h"
#include "tests/engine/pasta_temporaria.h"

namespace fs = std::filesystem;

namespace {

// Creating twice must succeed both times. The second run reports a completed installation instead
// of a new one, and the atualiza that follows finds nothing to add to company 1.
TEST(Administracao, CriaInstalacaoCompletaEAtualiza) {
    InstalacaoDoCaso i;
    const auto& pasta = i.pasta;

    auto r = i.cria();
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    // These counts (1 company, 2 branches, 3 users) are what a creation without demo options
    // reports. The check is a substring match, so text after the counts on the same line is
    // allowed.
    EXPECT_TRUE(contem(r.saida, "Instalação criada em " + pasta + ": 1 empresa, 2 filiais, 3 usuários")) << r.saida;
    // Both ini files are expected in either mode, since tarsel.ini is also where a server
    // connection is read from.
    for (const char* arquivo : {"tarsel.ini", "newlogin.ini"}) EXPECT_TRUE(fs::is_regular_file(fs::path(pasta) / arquivo)) << arquivo;
    // The tables are in the folders, or else all on the server.
    for (const char* arquivo : {"dados.sqlite", "login/dados.sqlite", "empresas/oficina/dados.sqlite"})
        EXPECT_EQ(fs::is_regular_file(fs::path(pasta) / arquivo), !i.noServidor()) << arquivo;
    EXPECT_TRUE(instalacao::existeInstalacao(pasta));

    // A second cria on the same folder still exits 0 and reports the installation as completed
    // rather than created.
    r = i.cria();
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Instalação completada em")) << r.saida;

    // The folder is wrapped in single quotes so it stays one argument on the command line.
    r = executa("atualiza --instalacao '" + pasta + "'");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Empresa 1 - Oficina Modelo: nada a acrescentar")) << r.saida;
    EXPECT_TRUE(contem(r.saida, "atualizada em")) << r.saida;
}

// One table is removed behind the command's back, and atualiza is expected to recreate exactly
// that table and nothing else.
TEST(Administracao, AtualizaMostraOQueAcrescentou) {
    InstalacaoDoCaso i;
    const auto& pasta = i.pasta;
    ASSERT_EQ(i.cria().codigo, 0);
    {
        // The block ends the Motor's scope before the external command runs against the same
        // installation.
        motor::Motor m;
        i.abre(m);
        // Cores.DB is dropped from the company folder empresas/oficina. The report below must then
        // read 1 tabela criada, 0 campos and 0 índices for empresa 1.
        m.banco((fs::path(pasta) / "empresas" / "oficina").string()).excluiTabela("Cores.DB");
    }
    auto r = executa("atualiza --instalacao '" + pasta + "'");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Empresa 1 - Oficina Modelo: 1 tabela criada, 0 campos acrescentados, 0 índices criados"))
        << r.saida;
}

// A folder without an installation must fail with exit 1 and a message naming that folder.
// fs::is_empty then shows that the command left no ini or database file behind.
TEST(Administracao, AtualizaSemInstalacaoFalhaComMensagemClara) {
    PastaTemporaria p;
    auto r = executa("atualiza --instalacao '" + p.caminho().string() + "'");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "orcamentos-admin atualiza: erro: Não há instalação em " + p.caminho().string())) << r.erro;
    EXPECT_TRUE(fs::is_empty(p.caminho()));
}

// Exit code 2 marks a command-line error, as against 1 for a failure while running. In every case
// nothing is printed to standard output and nothing is written, even where the options name a
// valid target x inside the folder.
TEST(Administracao, LinhaDeComandoIncorretaSai2SemGravarNada) {
    PastaTemporaria p;
    const auto pasta = "'" + (p.caminho() / "x").string() + "'";
    struct Caso {
        std::string argumentos, mensagem;
    };
    // The cases cover an unknown subcommand, a missing option, an option without a value, a bad
    // choice value, a non-numeric count, a repeated option, a stray positional argument, an option
    // the subcommand does not take, and a bad help format.
    const Caso casos[] = {
        {"instala", "orcamentos-admin: subcomando desconhecido: instala"},
        {"cria-instalacao", "falta a opção --instalacao"},
        {"cria-instalacao --instalacao", "falta o valor de --instalacao"},
        {"cria-instalacao --instalacao " + pasta + " --demo media", "--demo espera pequena ou grande: media"},
        {"cria-instalacao --instalacao " + pasta + " --clientes muitos", "--clientes espera um número"},
        {"cria-instalacao --instalacao " + pasta + " --instalacao " + pasta, "opção repetida: --instalacao"},
        {"cria-instalacao " + pasta, "argumento inesperado"},
        {"atualiza --instalacao " + pasta + " --demo pequena", "opção desconhecida para atualiza: --demo"},
        {"ajuda --formato pdf", "--formato espera texto ou man: pdf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.argumentos);
        auto r = executa(c.argumentos);
        EXPECT_EQ(r.codigo, 2);
        EXPECT_TRUE(contem(r.erro, c.mensagem)) << r.erro;
        EXPECT_EQ(r.saida, "");
    }
    // This is checked once after all cases: the folder x was never created by any of them.
    EXPECT_TRUE(fs::is_empty(p.caminho()));
}

// No arguments, ajuda, --help and a subcommand's --help all print the general usage with every
// subcommand and the option examples. Each exits 0 with standard error empty.
TEST(Administracao, AjudaMostraOsSubcomandos) {
    for (const char* argumentos : {"", "ajuda", "--help", "cria-instalacao --help"}) {
        SCOPED_TRACE(argumentos);
        auto r = executa(argumentos);
        EXPECT_EQ(r.codigo, 0);
        EXPECT_TRUE(contem(r.saida, "Uso: orcamentos-admin <subcomando> [opções]")) << r.saida;
        for (const char* sub : {"cria-instalacao", "atualiza", "define-codigo-utilitario", "ajuda",
                                "--demo pequena|grande", "--itens-nota"})
            EXPECT_TRUE(contem(r.saida, sub)) << sub;
        EXPECT_EQ(r.erro, "");
    }
}

// The access code is read from standard input; an option carrying it is refused further down.
TEST(Administracao, DefineCodigoUtilitarioLidoDaEntradaPadrao) {
    InstalacaoDoCaso i;
    const auto& pasta = i.pasta;
    const auto opcao = "define-codigo-utilitario --instalacao '" + pasta + "'";
    // Before the installation exists, the command fails with exit 1 and names the folder.
    auto r = executa(opcao, "Segredo42\n");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "orcamentos-admin define-codigo-utilitario: erro: Não há instalação em " + pasta))
        << r.erro;

    ASSERT_EQ(i.cria().codigo, 0);
    // This snapshot of tarsel.ini is taken before any code is set. Each refused case below must
    // leave the file byte for byte the same.
    const auto tarsel = leArquivo(fs::path(pasta) / "tarsel.ini");
    // A fresh installation has no code stored, so LeCodigoUtilitario returns an empty string.
    EXPECT_EQ(LeCodigoUtilitario(pasta), "");

    struct Caso {
        std::string argumentos, entrada;
        int codigo;
        std::string mensagem;
    };
    // Empty input and a bare newline both count as no code read (exit 1). Passing the code with
    // --codigo is a command-line error (exit 2).
    const Caso recusados[] = {
        {opcao, "", 1, "erro: nenhum código lido da entrada padrão"},
        {opcao, "\n", 1, "erro: nenhum código lido da entrada padrão"},
        {opcao + " --codigo Segredo42", "", 2, "opção desconhecida para define-codigo-utilitario: --codigo"},
    };
    for (const auto& c : recusados) {
        SCOPED_TRACE(c.argumentos);
        r = executa(c.argumentos, c.entrada);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(contem(r.erro, c.mensagem)) << r.erro;
        EXPECT_EQ(leArquivo(fs::path(pasta) / "tarsel.ini"), tarsel);
    }

    // The trailing CR LF is not part of the code: the checks below accept the code without it.
    r = executa(opcao, "Segredo42\r\n");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Código de acesso dos utilitários gravado em")) << r.saida;
    const auto gravado = leArquivo(fs::path(pasta) / "tarsel.ini");
    // The code is appended: the old contents remain as the prefix of the new file.
    EXPECT_TRUE(gravado.starts_with(tarsel)) << gravado;
    // Neither the code as typed nor its upper-case form appears in the file. What is stored is
    // only something ConfereCodigoUtilitario can check against.
    EXPECT_FALSE(contem(gravado, "Segredo42") || contem(gravado, "SEGREDO42")) << gravado;
    // The all-lower-case entry is accepted, so the check ignores case. The same code with its last
    // character dropped is refused.
    EXPECT_TRUE(ConfereCodigoUtilitario(LeCodigoUtilitario(pasta), "segredo42"));
    EXPECT_FALSE(ConfereCodigoUtilitario(LeCodigoUtilitario(pasta), "Segredo4"));
    EXPECT_TRUE(instalacao::existeInstalacao(pasta));
}

// Last: it needs the demo generator.
TEST(Administracao, CriaInstalacaoComDemonstracaoEmCadaFilial) {
    InstalacaoDoCaso i;
    const auto& pasta = i.pasta;
    // These small sizes keep the demo generation quick while still filling every kind of table the
    // demo writes.
    const std::string tamanhos =
        " --demo pequena --clientes 6 --fornecedores 2 --veiculos 6 --produtos 15 --servicos 4 --equipe 3"
        " --setores 2 --meses 2 --notas-mes 4 --itens-nota 2 --documentos 4 --itens-documento 2 --semente 7";
    auto r = i.cria(tamanhos);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // The demo goes into both branches of the company.
    EXPECT_TRUE(contem(r.saida, "demonstração em 2 filiais")) << r.saida;
    {
        motor::Motor m;
        i.abre(m);
        const auto empresa = (fs::path(pasta) / "empresas" / "oficina").string();
        motor::Tabela clientes(m, empresa, "CLIFOR.DB");
        clientes.abre();
        // A key search on the branch number alone finds at least one CLIFOR.DB row for each of
        // branches 1 and 2.
        for (int filial : {1, 2}) EXPECT_TRUE(clientes.buscaChave({filial})) << filial;
    }
    // A demo creation also sets the utilities access code, checked here against the value the demo
    // uses.
    EXPECT_TRUE(ConfereCodigoUtilitario(LeCodigoUtilitario(pasta), "empenho"));

    // Creating again with the same sizes finds data already in branch 1 and adds demo data to no
    // branch, so demo rows are never duplicated.
    r = i.cria(tamanhos);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "A filial 1 da empresa 1 já tinha dados")) << r.saida;
    EXPECT_TRUE(contem(r.saida, "demonstração em 0 filiais")) << r.saida;
}

}  // namespace
