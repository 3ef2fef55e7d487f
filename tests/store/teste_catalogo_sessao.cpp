// The registry, users, access points, permissions, parameters and audit tables: each in its
// folder with its key and fields, and the monthly tables made on demand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/catalogo.h"
#include "store/tabelas.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "verifica_catalogo.h"

using namespace motor;

namespace {

using PastaCriada = PastaCatalogo;

// Checks the session catalogue. Each folder kind, built through PastaCatalogo, must hold its own
// tables with the expected keys and field counts, none of the other folders' tables, and chosen
// fields with the type and size the program compares against. Monthly log tables must be absent
// from a fresh company folder. Their names come from catalogo::tabelaLogSys and tabelaLogAcesso
// for a month and year, and creating them in an empty temporary folder gives the listed fields in
// order. One test writes two rows with the same values through a Motor to show that the
// auto-increment column keeps them apart.
TEST(CatalogoSessao, CadaTabelaNaSuaPasta) {
    // Pairs a folder with the tables confereTabelas must find there and the names that must not
    // exist in it.
    struct Caso {
        catalogo::Pasta pasta;
        // Each entry gives a name, the key fields, an empty list and a number; the March log test
        // shows that the number equals the field count (nine names, nine).
        std::vector<TabelaEsperada> tabelas;
        std::vector<std::string> ausentes;  // tables of the other folders
    };
    // Names are matched exactly as the catalogue writes them, so mixed extensions such as ".DB",
    // ".db" and none, as in "permissoes", must stay as listed.
    const std::vector<Caso> casos = {
        {catalogo::Pasta::Instalacao,
         {{"Empresa.db", {"Codigo"}, {}, 15}},
         {"Usuarios.db", "Acesso.db", "GruposUsuarios.db"}},
        {catalogo::Pasta::Empresa,
         {{"Acesso.db", {"Codigo"}, {}, 6},
          {"Usuarios.db", {"Codigo"}, {}, 6},
          {"LogSys_Tipos.db", {}, {}, 2},
          {"ParametrosEmpresa", {"Filial", "NomeParametro"}, {}, 9},
          {"QuovantaCfg.db", {"Filial"}, {}, 2}},
         {"Empresa.db", "GruposUsuarios.db", "GruposPorUsuario.DB", "PermissoesPorGrupo.DB", "permissoes"}},
        {catalogo::Pasta::Login,
         {{"GruposUsuarios.db", {"CodigoGrupo"}, {}, 3},
          {"GruposPorUsuario.DB", {"CodFilGrupo", "CodUsuario", "CodGrupo"}, {}, 3},
          {"PermissoesPorGrupo.DB", {"CodGrupoUsuario", "NomePermissao"}, {}, 4},
          {"permissoes", {"NomePermissao"}, {}, 2}},
         {"Empresa.db", "Acesso.db", "ParametrosEmpresa"}},
    };
    // Each case builds a fresh folder, so tables made for one folder kind cannot satisfy the
    // checks of another.
    for (const auto& caso : casos) {
        PastaCriada p(caso.pasta);
        confereTabelas(p.banco, caso.tabelas);
        // The name goes into the failure message, which shows which table from another folder
        // turned up here.
        for (const auto& nome : caso.ausentes) EXPECT_FALSE(p.banco.existeTabela(nome)) << nome;
    }
}

TEST(CatalogoSessao, CamposQueOProgramaCompara) {
    // One field to look up, with the type and size expected; size is 0 for non-text types such as
    // SmallInt and Logico.
    struct Caso {
        catalogo::Pasta pasta;
        std::string tabela, campo;
        TipoCampo tipo;
        int tamanho;
    };
    const std::vector<Caso> casos = {
        {catalogo::Pasta::Instalacao, "Empresa.db", "Codigo", TipoCampo::SmallInt, 0},
        {catalogo::Pasta::Instalacao, "Empresa.db", "Diretorio", TipoCampo::Texto, 30},
        {catalogo::Pasta::Instalacao, "Empresa.db", "LOJA", TipoCampo::SmallInt, 0},
        {catalogo::Pasta::Instalacao, "Empresa.db", "DirFire", TipoCampo::Texto, 255},
        {catalogo::Pasta::Empresa, "Usuarios.db", "Codigo", TipoCampo::Texto, 6},
        {catalogo::Pasta::Empresa, "Usuarios.db", "Senha", TipoCampo::Texto, 8},
        {catalogo::Pasta::Empresa, "Usuarios.db", "Nivel", TipoCampo::Texto, 3},
        {catalogo::Pasta::Empresa, "Acesso.db", "LiberacaoEspecial", TipoCampo::Logico, 0},
        {catalogo::Pasta::Empresa, "QuovantaCfg.db", "NaoGeraMovEstoque", TipoCampo::Logico, 0},
        {catalogo::Pasta::Empresa, "LogSys_Tipos.db", "Campo", TipoCampo::Texto, 60},
        {catalogo::Pasta::Login, "GruposPorUsuario.DB", "CodUsuario", TipoCampo::Texto, 6},
    };
    for (const auto& c : casos) {
        // The loop covers many fields, so the trace labels each failure with its table and field.
        SCOPED_TRACE(c.tabela + "." + c.campo);
        PastaCriada p(c.pasta);
        // campo returns a pointer that the next assertion checks for null; ASSERT_NE ends the
        // whole test there, before the pointer is dereferenced.
        auto campo = p.banco.definicao(c.tabela).campo(c.campo);
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo->tipo, c.tipo);
        EXPECT_EQ(campo->tamanho, c.tamanho);
    }
}

// The first log of a month is what creates the month's table.
TEST(CatalogoSessao, PastaNovaNaoTemTabelasDoMes) {
    PastaCriada p(catalogo::Pasta::Empresa);
    for (const auto& nome : p.banco.tabelas()) {
        // The checks compare lowercase names without extension, so the fixed LogSys_Tipos.db table
        // appears here as "logsys_tipos".
        auto n = nomeArmazenado(nome);
        // Any other name starting with "logsys_" is a monthly system log, such as logsys_03_2024.
        bool logSys = n.rfind("logsys_", 0) == 0 && n != "logsys_tipos";
        // An access log is "log" followed by four digits: "log2403" has 7 characters, and from
        // position 3 on there are only digits.
        bool logAcesso = n.size() == 7 && n.rfind("log", 0) == 0 && n.find_first_not_of("0123456789", 3) == n.npos;
        EXPECT_FALSE(logSys || logAcesso) << nome;
    }
}

TEST(CatalogoSessao, NomesDasTabelasDoMes) {
    struct Caso {
        int mes, ano;
        std::string logSys, logAcesso;
    };
    // The system log uses month then four-digit year, and the access log uses a two-digit year
    // then month: 3/2024 gives Log2403, and 12/2009 gives Log0912 with the leading zero kept.
    for (const auto& c : std::vector<Caso>{{5, 2024, "LogSys_05_2024.db", "Log2405"},
                                           {3, 2024, "LogSys_03_2024.db", "Log2403"},
                                           {12, 2009, "LogSys_12_2009.db", "Log0912"}}) {
        EXPECT_EQ(catalogo::tabelaLogSys(c.mes, c.ano).nome, c.logSys);
        EXPECT_EQ(catalogo::tabelaLogAcesso(c.mes, c.ano).nome, c.logAcesso);
    }
}

// Keeps definition order, so the comparisons below also check that fields appear in the listed
// order.
std::vector<std::string> nomesCampos(const DefinicaoTabela& d) {
    std::vector<std::string> r;
    for (const auto& c : d.campos) r.push_back(c.nome);
    return r;
}

TEST(CatalogoSessao, LogDoSistemaDeMarco) {
    PastaTemporaria pasta;
    BancoDados banco(pasta.path());
    // Uses BancoDados directly on an empty folder, with no Motor, so only the table made here
    // exists.
    banco.criaTabela(catalogo::tabelaLogSys(3, 2024));
    // Seven key fields out of nine; Tabela and Log are fields but not part of the key.
    confereTabelas(banco, {{"LogSys_03_2024.db",
                            {"Filial", "Data", "Hora", "Janela", "Acao", "Usuario", "AutoInc"}, {}, 9}});
    const auto& d = banco.definicao("LogSys_03_2024.db");
    EXPECT_EQ(nomesCampos(d), (std::vector<std::string>{"Filial", "Data", "Hora", "Janela", "Acao", "Usuario",
                                                        "AutoInc", "Tabela", "Log"}));
    EXPECT_EQ(d.campo("Hora")->tipo, TipoCampo::Hora);
    EXPECT_EQ(d.campo("AutoInc")->tipo, TipoCampo::AutoIncremento);
    EXPECT_EQ(d.campo("Janela")->tamanho, 60);
    EXPECT_EQ(d.campo("Log")->tamanho, 250);
}

// Two desktops may log the same window, action and user in the same second.
TEST(CatalogoSessao, LogDoSistemaAceitaLinhasIguaisNoMesmoSegundo) {
    PastaTemporaria pasta;
    Motor m;
    // Connects the Motor to the test server for this folder before any table is created or opened
    // through it.
    usaServidorDoTeste(m, pasta);
    // The table must exist before Tabela opens it by name.
    m.banco(pasta.path()).criaTabela(catalogo::tabelaLogSys(3, 2024));
    Tabela log(m, pasta.path(), "LogSys_03_2024.db");
    log.abre();
    // Both rows get the same values in every field set here; AutoInc is in the key, so each grava
    // still gets a distinct key and must not throw.
    for (int i = 0; i < 2; ++i) {
        log.insere();
        log.campo("Filial") = Valor(1);
        log.campo("Data") = Valor("15/03/2024");
        log.campo("Hora") = Valor("10:20:30");
        log.campo("Janela") = Valor("FoCadProduto");
        log.campo("Acao") = Valor("E");
        log.campo("Usuario") = Valor("Nenhum");
        ASSERT_NO_THROW(log.grava());
    }
    EXPECT_EQ(log.quantidadeRegistros(), 2);
    log.primeiro();
    auto primeiro = log.campo("AutoInc").comoInteiro();
    log.proximo();
    // Two different auto-increment values show the rows were stored apart and not merged.
    EXPECT_NE(log.campo("AutoInc").comoInteiro(), primeiro);
}

TEST(CatalogoSessao, LogDeAcessoDeMarco) {
    PastaTemporaria pasta;
    BancoDados banco(pasta.path());
    banco.criaTabela(catalogo::tabelaLogAcesso(3, 2024));
    // The access log has an empty key list and six fields.
    confereTabelas(banco, {{"Log2403", {}, {}, 6}});
    const auto& d = banco.definicao("Log2403");
    EXPECT_EQ(nomesCampos(d),
              (std::vector<std::string>{"DataHora", "Tabela", "Acesso", "Registro", "Operacao", "Usuario"}));
    EXPECT_EQ(d.campo("DataHora")->tipo, TipoCampo::DataHora);
    EXPECT_EQ(d.campo("Registro")->tamanho, 100);
}

}  // namespace
