// The administration command with an installation on a PostgreSQL server: creating it there,
// migrating one from SQLite, and the setting in tarsel.ini that every program reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/definicao_tabela.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/arquivo_ini.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "store/servidor_instalacao.h"
#include "store/sessao_terminal.h"

#include "tests/app/administracao_teste.h"
#include "tests/engine/dois_bancos.h"
#include "tests/engine/pasta_temporaria.h"

namespace fs = std::filesystem;

namespace {

// These are the same small demo sizes the creation case uses.
const std::string kDemoPequena =
    " --demo pequena --clientes 6 --fornecedores 2 --veiculos 6 --produtos 15 --servicos 4 --equipe 3"
    " --setores 2 --meses 2 --notas-mes 4 --itens-nota 2 --documentos 4 --itens-documento 2 --semente 7";

// This is the path of the installation's tarsel.ini, where the [Servidor] Conexao setting is read
// and written.
std::string iniTarsel(const std::string& pasta) { return (fs::path(pasta) / "tarsel.ini").string(); }

// Every table of every folder of the installation, as the text of its rows in order.
using Conteudo = std::map<std::string, std::vector<std::string>>;

// Reads the company registry folder and every folder the registry lists. For each table it selects
// the defined columns in order and joins each row's values as text. Keys are "description: table",
// so two installations compare equal only if the same tables hold the same rows in the same order.
Conteudo conteudo(motor::Motor& m, const std::string& pasta) {
    const auto caminhos = instalacao::caminhosDaInstalacao(pasta);
    auto pastas = instalacao::pastasDoRegistro(m, caminhos);
    // The registry folder from pastaDoCadastro is read along with the folders the registry lists.
    pastas.insert(pastas.begin(), instalacao::pastaDoCadastro(caminhos));
    Conteudo r;
    for (const auto& p : pastas) {
        auto& banco = m.banco(p.pasta);
        for (const auto& tabela : banco.tabelas()) {
            const auto& def = banco.definicao(tabela);
            std::string colunas;
            // Each column name is quoted by the connection, so it is written the way that database
            // expects.
            for (const auto& c : def.campos) colunas += (colunas.empty() ? "" : ", ") + banco.conexao().citaIdentificador(c.nome);
            auto leitura = banco.conexao().prepara("SELECT " + colunas + " FROM " + banco.conexao().citaIdentificador(tabela) +
                                                   " ORDER BY " + banco.conexao().chaveInterna());
            auto& linhas = r[p.descricao + ": " + tabela];
            while (leitura->passo()) {
                std::string linha;
                // Every value is followed by '|', so an empty value still keeps its place: the
                // values "1" and "" read as "1||".
                for (int k = 0; k < leitura->colunas(); ++k) linha += leitura->coluna(k).comoTexto() + "|";
                linhas.push_back(linha);
            }
        }
    }
    return r;
}

// A plain Motor reads the installation's SQLite files.
Conteudo conteudoNoSqlite(const std::string& pasta) {
    motor::Motor m;
    return conteudo(m, pasta);
}

// defineServidor points the Motor at the server for this installation, so the same walk reads the
// server's copy.
Conteudo conteudoNoServidor(const std::string& pasta, const std::string& conexao) {
    motor::Motor m;
    m.defineServidor(conexao, instalacao::caminhosPadrao(pasta).instalacao);
    return conteudo(m, pasta);
}

size_t totalDeLinhas(const Conteudo& c) {
    size_t n = 0;
    for (const auto& [tabela, linhas] : c) n += linhas.size();
    return n;
}

// Each case's installation is on the test server, in a database of its own (InstalacaoDoCaso).
class InstalacaoNoServidor : public TesteNosDoisBancos {
protected:
    // This is optional because the installation is only built after SetUp has checked for a
    // server; emplace(true) then makes it.
    std::optional<InstalacaoDoCaso> instalacao;
    std::string pasta, conexao;

    // The case is skipped when the whole suite already runs on the server.
    void SetUp() override {
        if (testesNoServidor())
            GTEST_SKIP() << "já rodado no servidor pela execução no SQLite: o caso cria e migra instalações no servidor";
        exigeServidor();
        // A fatal failure or skip inside exigeServidor only returns from it, so SetUp checks again
        // before building the installation.
        if (HasFatalFailure() || IsSkipped()) return;
        instalacao.emplace(true);
        pasta = instalacao->pasta;
        conexao = instalacao->conexao();
    }

    // Quotes the folder and the connection with aspas. extra is appended as given, so it must
    // start with a space.
    Execucao migra(const std::string& extra = "") {
        return executa("migra-para-servidor --instalacao " + aspas(pasta) + " --servidor " + aspas(conexao) + extra);
    }
};

TEST_P(InstalacaoNoServidor, CriaNoServidorEUmaSessaoLeDele) {
    const auto cria = "cria-instalacao --instalacao " + aspas(pasta) + " --servidor " + aspas(conexao) + kDemoPequena;
    auto r = executa(cria);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Instalação criada em " + pasta)) << r.saida;
    // The output names the server through conexaoSemSenha, while tarsel.ini stores the connection
    // exactly as given.
    EXPECT_TRUE(contem(r.saida, "no servidor " + motor::conexaoSemSenha(conexao))) << r.saida;
    EXPECT_EQ(LeIni(iniTarsel(pasta), "Servidor", "Conexao"), conexao);
    // No dados.sqlite exists anywhere under the folder, so every table went to the server.
    for (const auto& f : fs::recursive_directory_iterator(pasta))
        EXPECT_NE(f.path().filename().string(), "dados.sqlite") << "a table left on this machine: " << f.path();

    // This snapshot of the server after the first creation must equal the one after a second
    // creation, so neither the creation nor the demo repeated rows.
    const auto criada = conteudoNoServidor(pasta, conexao);
    EXPECT_GT(criada.at("Empresa 1 - Oficina Modelo: clifor").size(), 0u);
    r = executa(cria);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Instalação completada em")) << r.saida;
    EXPECT_EQ(conteudoNoServidor(pasta, conexao), criada) << "created again, it repeated something";
    r = executa("atualiza --instalacao " + aspas(pasta));
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Empresa 1 - Oficina Modelo: nada a acrescentar")) << r.saida;

    // Another desktop that has only the ini files: the folders are made, the rows come from the server.
    fs::remove_all(fs::path(pasta) / "empresas");
    // After this, only the ini files are left on disk.
    fs::remove_all(fs::path(pasta) / "login");
    {
        motor::Motor m;
        // With only tarsel.ini to go on, usaServidorDaInstalacao switches the Motor to the server.
        EXPECT_TRUE(instalacao::usaServidorDaInstalacao(m, pasta));
        EXPECT_TRUE(m.usaServidor());
    }
    // A session for company 1, branch 2 finds the branch's name and its client rows on the server,
    // and still no SQLite file appears.
    SessaoTerminal sessao(pasta, 1, 2);
    EXPECT_EQ(sessao.sessao.NomeFilial, "Oficina Modelo - Jardim");
    motor::Tabela clientes(sessao.motor, Sessao::kAlias, "CLIFOR.DB");
    clientes.abre();
    EXPECT_TRUE(clientes.buscaChave({2}));
    for (const auto& f : fs::recursive_directory_iterator(pasta)) EXPECT_NE(f.path().filename().string(), "dados.sqlite");
}

TEST_P(InstalacaoNoServidor, MigraCadaTabelaRecusaServidorComLinhasESubstitui) {
    ASSERT_EQ(executa("cria-instalacao --instalacao " + aspas(pasta) + kDemoPequena).codigo, 0);
    {
        // A table the catalogue does not know, as a later version or another program may leave.
        motor::Motor m;
        // Extra.DB has an integer, a text of 20, a currency and a date, with one index on Codigo.
        // Three rows are written and row 2's date is left unset, so the copy must also carry an
        // empty date.
        motor::DefinicaoTabela def;
        def.nome = "Extra.DB";
        def.campos = {{"Codigo", motor::TipoCampo::Inteiro, 0}, {"Nome", motor::TipoCampo::Texto, 20},
                      {"Valor", motor::TipoCampo::Moeda, 0}, {"Data", motor::TipoCampo::Data, 0}};
        def.indices = {{"", {"Codigo"}, true, true}};
        const auto empresa = (fs::path(pasta) / "empresas" / "oficina").string();
        m.banco(empresa).criaTabela(def);
        motor::Tabela t(m, empresa, "Extra.DB");
        t.abre();
        for (int i = 1; i <= 3; ++i) {
            t.insere();
            t.campo("Codigo") = motor::Valor(i);
            t.campo("Nome") = motor::Valor("Ação " + std::to_string(i));
            t.campo("Valor") = motor::Valor(i * 10.25);
            if (i != 2) t.campo("Data") = motor::Valor("2026-01-0" + std::to_string(i));
            t.grava();
        }
    }
    const auto noSqlite = conteudoNoSqlite(pasta);
    // The demo gives over 100 rows, so the totals below cover more than a handful of tables.
    ASSERT_GT(totalDeLinhas(noSqlite), 100u);

    // The first migration exits 0 with standard error empty. It prints a line per table with its
    // row count, in the singular for 1, then a total equal to the rows and tables read from
    // SQLite. Afterwards tarsel.ini points at the server and the SQLite files are unchanged.
    auto r = migra();
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    EXPECT_TRUE(contem(r.saida, "Cadastro de empresas: empresa: 1 linha copiada\n")) << r.saida;
    EXPECT_TRUE(contem(r.saida, "Empresa 1 - Oficina Modelo: extra: 3 linhas copiadas\n")) << r.saida;
    EXPECT_TRUE(contem(r.saida, "Total: " + std::to_string(totalDeLinhas(noSqlite)) + " linhas copiadas em " +
                                    std::to_string(noSqlite.size()) + " tabelas"))
        << r.saida;
    EXPECT_TRUE(contem(r.saida, "passa a usar o servidor")) << r.saida;
    EXPECT_EQ(conteudoNoServidor(pasta, conexao), noSqlite);
    EXPECT_EQ(LeIni(iniTarsel(pasta), "Servidor", "Conexao"), conexao);
    EXPECT_EQ(conteudoNoSqlite(pasta), noSqlite) << "the SQLite files changed";

    // A second run without --substitui is refused because the server already has rows: exit 1, the
    // tables with rows counted, and nothing copied.
    r = migra();
    EXPECT_EQ(r.codigo, 1);
    // Only tables with at least one row are counted; empty tables are not reported.
    const auto comLinhas = std::count_if(noSqlite.begin(), noSqlite.end(), [](const auto& t) { return !t.second.empty(); });
    EXPECT_TRUE(contem(r.erro, "O servidor já tem linhas em " + std::to_string(comLinhas) + " tabelas")) << r.erro;
    EXPECT_TRUE(contem(r.erro, "nada foi copiado")) << r.erro;
    EXPECT_FALSE(contem(r.saida, "linhas copiadas")) << r.saida;

    // --substitui replaces the server's rows, and the result again equals SQLite, so nothing was
    // doubled.
    r = migra(" --substitui");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(conteudoNoServidor(pasta, conexao), noSqlite) << "copied again, it is not the same";

    // The installation now runs on the server: a session reads the server's rows.
    motor::Motor m;
    // The row is changed on the server only. The session opened next must read that value, which
    // it can only do by reading from the server rather than from the SQLite files still on disk.
    m.defineServidor(conexao, instalacao::caminhosPadrao(pasta).instalacao);
    motor::Tabela extra(m, (fs::path(pasta) / "empresas" / "oficina").string(), "Extra.DB");
    extra.abre();
    extra.primeiro();
    extra.edita();
    extra.campo("Nome") = motor::Valor("só no servidor");
    extra.grava();
    SessaoTerminal sessao(pasta, 1, 1);
    motor::Tabela lida(sessao.motor, Sessao::kAlias, "Extra.DB");
    lida.abre();
    // lida is read right after abre, at the row it opens on.
    EXPECT_EQ(lida.campo("Nome").comoTexto(), "só no servidor");
}

// A table the server refuses is left there as it was, the others are copied, and the
// installation stays on SQLite until a run copies everything.
TEST_P(InstalacaoNoServidor, TabelaRecusadaFicaComoEstavaEAInstalacaoNoSqlite) {
    ASSERT_EQ(executa("cria-instalacao --instalacao " + aspas(pasta)).codigo, 0);
    const auto empresa = (fs::path(pasta) / "empresas" / "oficina").string();
    {
        motor::Motor m;
        motor::DefinicaoTabela def;
        def.nome = "Velha.DB";
        def.campos = {{"Codigo", motor::TipoCampo::Inteiro, 0}};
        // Velha.DB has a single integer column; in the database it is named velha, the form the
        // messages use.
        m.banco(empresa).criaTabela(def);
        // SQLite keeps a text in a number column; the server does not.
        auto insere = m.banco(empresa).conexao().prepara("INSERT INTO velha (Codigo) VALUES (?)");
        insere->liga(1, motor::Valor("não é número"));
        insere->passo();
    }
    // The migration exits 1, names the refused table and the count, and still copies the other
    // tables. tarsel.ini gets no server, so the installation stays on SQLite.
    auto r = migra();
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "Empresa 1 - Oficina Modelo: velha: não foi copiada: ")) << r.erro;
    EXPECT_TRUE(contem(r.erro, "1 tabela não foi copiada")) << r.erro;
    EXPECT_TRUE(contem(r.saida, "Cadastro de empresas: empresa: 1 linha copiada")) << r.saida;
    EXPECT_EQ(LeIni(iniTarsel(pasta), "Servidor", "Conexao"), "");
    {
        motor::Motor m;
        m.defineServidor(conexao, instalacao::caminhosPadrao(pasta).instalacao);
        // On the server the refused table is absent, while Filial.DB was copied.
        EXPECT_FALSE(m.banco(empresa).existeTabela("Velha.DB"));
        EXPECT_TRUE(m.banco(empresa).existeTabela("Filial.DB"));
    }

    {
        motor::Motor m;
        // Once the value on SQLite is changed to 7, the --substitui run copies everything. Only
        // then does tarsel.ini receive the connection.
        auto corrige = m.banco(empresa).conexao().prepara("UPDATE velha SET Codigo = ?");
        corrige->liga(1, motor::Valor(7));
        corrige->passo();
    }
    r = migra(" --substitui");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(conteudoNoServidor(pasta, conexao), conteudoNoSqlite(pasta));
    EXPECT_EQ(LeIni(iniTarsel(pasta), "Servidor", "Conexao"), conexao);
}

// There is one instance, for the postgres backend, named by nomeDoBanco.
INSTANTIATE_TEST_SUITE_P(Bancos, InstalacaoNoServidor, ::testing::Values(std::string("postgres")), nomeDoBanco);

// What needs no server: a password is refused wherever it comes from and never shown, and a
// server out of reach is named in a clear message.
TEST(AdministracaoServidor, SenhaRecusadaSemAparecerEServidorForaDoAr) {
    PastaTemporaria p;
    const auto pasta = (p.caminho() / "instalacao").string();
    const std::string senha = "Segredo123";
    // Both connection forms, key=value and URL, carry a password. For both subcommands this is a
    // command-line error (exit 2) that points to ~/.pgpass, and the password appears in neither
    // output.
    for (const std::string& conexao : {"host=servidor dbname=orcamentos password=" + senha,
                                      "postgresql://oficina:" + senha + "@servidor/orcamentos"})
        for (const std::string sub : {"cria-instalacao", "migra-para-servidor"}) {
            SCOPED_TRACE(sub + " " + conexao);
            auto r = executa(sub + " --instalacao " + aspas(pasta) + " --servidor " + aspas(conexao));
            EXPECT_EQ(r.codigo, 2);
            EXPECT_TRUE(contem(r.erro, "arquivo de senhas do PostgreSQL (~/.pgpass")) << r.erro;
            EXPECT_FALSE(contem(r.saida + r.erro, senha)) << r.saida << r.erro;
        }
    // None of the refused runs created the installation folder.
    EXPECT_FALSE(fs::exists(pasta));

    // This connection's host path has no server behind it. Creation fails at run time with exit 1
    // and names the connection.
    const std::string foraDoAr = "host=/pasta/sem/servidor port=1 dbname=orcamentos user=oficina";
    auto r = executa("cria-instalacao --instalacao " + aspas(pasta) + " --servidor " + aspas(foraDoAr));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "erro: Não foi possível conectar ao servidor " + foraDoAr + ": ")) << r.erro;
    // A failed connection leaves no tarsel.ini behind.
    EXPECT_FALSE(fs::exists(iniTarsel(pasta)));

    // The setting as every program reads it.
    fs::create_directories(pasta);
    // Without a [Servidor] Conexao setting, servidorDaInstalacao returns an empty string.
    EXPECT_EQ(instalacao::servidorDaInstalacao(pasta), "");
    GravaIni(iniTarsel(pasta), "Servidor", {{"Conexao", foraDoAr}});
    EXPECT_EQ(instalacao::servidorDaInstalacao(pasta), foraDoAr);
    // Once the ini names a server, existeInstalacao throws when it cannot connect instead of
    // returning false.
    EXPECT_THROW(instalacao::existeInstalacao(pasta), std::exception) << "a server out of reach is no missing installation";
    r = executa("atualiza --instalacao " + aspas(pasta));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "Não foi possível conectar ao servidor " + foraDoAr)) << r.erro;

    // A password written into tarsel.ini is refused when a Motor is switched to the server. The
    // runtime_error names the setting but not the password.
    GravaIni(iniTarsel(pasta), "Servidor", {{"Conexao", foraDoAr + " password=" + senha}});
    try {
        motor::Motor m;
        instalacao::usaServidorDaInstalacao(m, pasta);
        // This line is reached only when no exception was thrown.
        ADD_FAILURE() << "a password in tarsel.ini was used";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(contem(e.what(), "[Servidor] Conexao: a conexão com o servidor não pode trazer a senha")) << e.what();
        EXPECT_FALSE(contem(e.what(), senha));
    }
    // The command also fails with exit 1 and keeps the password out of both outputs.
    r = executa("atualiza --instalacao " + aspas(pasta));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_FALSE(contem(r.saida + r.erro, senha)) << r.erro;
}

}  // namespace
