// Creating an installation: the registry, the login folder and each company folder with the
// rows a new company needs; creating it again over an existing one; upgrading an older one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/consulta.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/arquivo_ini.h"
#include "session/codigo_utilitario.h"
#include "store/catalogo.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"

using namespace motor;
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

namespace fs = std::filesystem;

namespace {



// Opens the table afresh on each call, so the count reflects whatever the last write left on disk
// rather than a cursor kept from earlier.
int64_t linhas(Motor& m, const std::string& pasta, const std::string& tabela) {
    Tabela t(m, pasta, tabela);
    t.abre();
    return t.quantidadeRegistros();
}

// Every row of every table of the installation, counted per folder and table.
std::map<std::string, int64_t> contagem(Motor& m, const instalacao::OpcoesInstalacao& o) {
    // Each key is the folder path followed by the table name, so comparing two of these maps
    // compares every table of every folder in one step.
    std::map<std::string, int64_t> r;
    // The installation and login folders come first, then one folder per company built from the
    // options, so a company added to the options widens the count.
    std::vector<std::pair<std::string, catalogo::Pasta>> pastas{{o.caminhos.instalacao, catalogo::Pasta::Instalacao},
                                                               {o.caminhos.login, catalogo::Pasta::Login}};
    for (const auto& e : o.empresas) pastas.push_back({instalacao::pastaEmpresa(o.caminhos, e), catalogo::Pasta::Empresa});
    // A catalogue table is counted only in the kind of folder it belongs to, never in the other
    // two.
    for (const auto& [pasta, tipo] : pastas)
        for (const auto& t : catalogo::tabelas())
            if (t.pasta == tipo) r[pasta + t.definicao.nome] = linhas(m, pasta, t.definicao.nome);
    return r;
}

// Each test gets its own temporary folder, its own engine and default options rooted at that
// folder, so no test sees another's files.
class Instalacao : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the engine at the test server for this folder before any table is opened or
        // created.
        usaServidorDoTeste(m, pasta);
        opcoes = instalacao::opcoesPadrao(pasta.caminho().string());
        // Caches the first company's folder once; tests that later change the paths in opcoes do
        // not update it.
        empresa = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
    }
    void cria() {
        // Every progress report is recorded in order so a test can check that the steps end
        // complete and never go backwards.
        instalacao::criaInstalacao(m, opcoes, [this](const std::string& etapa, int64_t feito, int64_t total) {
            avisos.push_back({etapa, feito, total});
        });
    }
    // Rebuilt from opcoes on each call, so branches pushed into the options after SetUp are
    // included.
    std::set<int> filiais() const {
        std::set<int> r;
        for (const auto& f : opcoes.empresas.front().filiais) r.insert(f.numero);
        return r;
    }

    struct Aviso {
        std::string etapa;
        int64_t feito, total;
    };
    // Declared before the engine, so the engine is destroyed first and the folder is removed only
    // after it.
    PastaTemporaria pasta;
    Motor m;
    instalacao::OpcoesInstalacao opcoes;
    std::string empresa;
    std::vector<Aviso> avisos;
};

TEST_F(Instalacao, NovaTemCadastroIniELoginCompletos) {
    // existeInstalacao looks for the installation that tarsel.ini names; the run on the test server
    // keeps the folders there without naming it (AdministracaoServidor covers an installation that does).
    if (testesNoServidor()) GTEST_SKIP() << "instalação no servidor sem [Servidor] no tarsel.ini";
    // The same check must answer no on the empty folder and yes right after creation.
    ASSERT_FALSE(instalacao::existeInstalacao(pasta.caminho().string()));
    cria();
    ASSERT_TRUE(instalacao::existeInstalacao(pasta.caminho().string()));

    // Compared byte for byte: both ini files must use CRLF line ends and hold exactly these keys,
    // so an extra key or another line end fails.
    EXPECT_EQ(leArquivo(pasta.caminho() / "tarsel.ini"),
              "[Tarsel]\r\nPATH=" + opcoes.caminhos.raizDados + "\r\nRaiz=" + opcoes.caminhos.raizDados + "\r\n");
    EXPECT_EQ(leArquivo(pasta.caminho() / "newlogin.ini"), "[BaseLogin]\r\nBase=" + opcoes.caminhos.login + "\r\n");
    const auto lidos = instalacao::caminhosDaInstalacao(pasta.caminho().string());
    EXPECT_EQ(lidos.raizDados, opcoes.caminhos.raizDados);
    EXPECT_EQ(lidos.login, opcoes.caminhos.login);

    {
        Tabela registro(m, opcoes.caminhos.instalacao, "Empresa.db");
        registro.abre();
        // The registry in the installation folder holds one row per company, and the single
        // default company has code 1.
        ASSERT_EQ(registro.quantidadeRegistros(), 1);
        ASSERT_TRUE(registro.buscaChave({1}));
        EXPECT_EQ(registro.campo("Nome").comoTexto(), "Oficina Modelo");
        EXPECT_EQ(registro.campo("Diretorio").comoTexto(), "oficina/");
        EXPECT_EQ(registro.campo("LOJA").comoInteiro(), 0);
        // These flags must be written, not left null, though the test does not fix their values.
        for (const char* campo : {"MULTIEMPRESAS", "CLIENTEUNICO", "PRODUTOUNICO", "TransporUnico", "CfopUnico"})
            EXPECT_FALSE(registro.campo(campo).ehNulo()) << campo;
    }
    // Reading back from disk must give the branches in the order the options listed them, which
    // the name of the second branch checks.
    auto empresas = instalacao::empresasDaInstalacao(m, pasta.caminho().string());
    ASSERT_EQ(empresas.size(), 1u);
    ASSERT_EQ(empresas[0].filiais.size(), 2u);
    EXPECT_EQ(empresas[0].filiais[1].nome, opcoes.empresas[0].filiais[1].nome);

    // The names the program checks, each in the catalogue.
    const auto& login = opcoes.caminhos.login;
    // Names starting with "Bloqueia(o)" are blocks rather than grants, so further down the
    // supervisors must hold none of those and every other name.
    const std::vector<std::string> verificadas{
        "IncProdutos", "EditarProduto", "ExcluirProduto", "AcessoAltPrecoCadProd", "AcessoCadMarkup",
        "AcessoConsMovProduto", "AcessoConsultaEntradasECustos", "AcessoConsultaFichaEstoque",
        "AcessoConsultaLogAlteraProduto", "AcessoConsultaSaldoProduto", "EditPrecoEntradaCadProduto",
        "AcessoCnsSldProdTodasLjs", "Bloqueia(o)AbaEsttistcProd", "Bloqueia(o)AltListaPrCadProd",
        "Bloqueia(o)AltPercComissCadProd", "IncSetores", "EditarSetor", "ExcluirSetor"};
    Tabela catalogoPermissoes(m, login, "permissoes");
    catalogoPermissoes.abre();
    for (const auto& nome : verificadas) EXPECT_TRUE(catalogoPermissoes.buscaChave({nome})) << nome;

    // What each user holds on a branch, through the same join the permission check runs.
    auto permissoes = [&](const std::string& usuario, int filial) {
        // Joins user membership, group permissions and groups, keeping only active groups on the
        // given branch for the given user; a permission reached through two groups lands once in
        // the set.
        Consulta q(m, login,
                   "SELECT P.NomePermissao FROM \"GruposPorUsuario.DB\" U, \"PermissoesPorGrupo.DB\" P, "
                   "\"GruposUsuarios.db\" G WHERE P.CodGrupoUsuario = U.CodGrupo AND G.CodigoGrupo = U.CodGrupo "
                   "AND G.Ativo = 'S' AND U.CodFilGrupo = :Filial AND U.CodUsuario = :Usuario");
        q.defineParametro("Filial", filial);
        q.defineParametro("Usuario", usuario);
        q.abre();
        std::set<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo()) r.insert(q.campo("NomePermissao").comoTexto());
        return r;
    };
    for (int filial : filiais()) {
        SCOPED_TRACE(filial);
        for (const char* usuario : {"SUPERV", "ADMIN"}) {
            auto tem = permissoes(usuario, filial);
            for (const auto& nome : verificadas)
                EXPECT_EQ(tem.count(nome), nome.starts_with("Bloqueia(o)") ? 0u : 1u) << usuario << " " << nome;
        }
        // BALCAO is the restricted profile: it may add products, may not delete them, and carries
        // the block on changing the commission percentage.
        auto balcao = permissoes("BALCAO", filial);
        EXPECT_TRUE(balcao.count("IncProdutos"));
        EXPECT_FALSE(balcao.count("ExcluirProduto"));
        EXPECT_TRUE(balcao.count("Bloqueia(o)AltPercComissCadProd"));
    }
    // Branch 99 is not among the installation's branches, so no membership exists there and the
    // join returns an empty set.
    EXPECT_TRUE(permissoes("SUPERV", 99).empty()) << "groups are given only on the installation's branches";

    // The users table exists both in the login folder and in the company folder, and each copy
    // must hold the same three users.
    for (const char* pastaUsuarios : {"login", "empresa"}) {
        Tabela u(m, std::string(pastaUsuarios) == "login" ? login : empresa, "Usuarios.db");
        u.abre();
        EXPECT_EQ(u.quantidadeRegistros(), 3) << pastaUsuarios;
        ASSERT_TRUE(u.buscaChave({"SUPERV"}));
        // The password is stored exactly as typed, with no transformation.
        EXPECT_EQ(u.campo("Senha").comoTexto(), "super") << "kept as the back-office system compares it";
        EXPECT_EQ(u.campo("Nivel").comoTexto(), "SUP");
    }

    // The last report must have done equal to total, and done must never drop between two
    // consecutive reports.
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.back().feito, avisos.back().total);
    for (size_t i = 1; i < avisos.size(); ++i) EXPECT_GE(avisos[i].feito, avisos[i - 1].feito);
}

TEST_F(Instalacao, EmpresaTemTodasAsTabelasEUmaLinhaPorFilialEmCadaConfiguracao) {
    cria();
    auto& banco = m.banco(empresa);
    // Every company-folder table in the catalogue must exist, including the ones creation leaves
    // empty.
    for (const auto& t : catalogo::tabelas())
        if (t.pasta == catalogo::Pasta::Empresa) {
            EXPECT_TRUE(banco.existeTabela(t.definicao.nome)) << t.definicao.nome;
        }

    // Each of these per-branch configuration tables must hold exactly one row per branch, and the
    // set of Filial values must equal the set of branches, so neither a duplicate nor a gap
    // passes.
    for (const char* nome : {"Filial.DB", "Filial2.DB", "Escricfg.DB", "Estoqcfg.DB", "CRECFG.DB", "FATURCFG.DB",
                             "PEDIDCFG.DB", "CONTCFG.DB", "OrdemProdCFG.DB", "LIMITCOD.DB"}) {
        SCOPED_TRACE(nome);
        Tabela t(m, empresa, nome);
        t.abre();
        std::set<int> vistas;
        for (t.primeiro(); !t.eof(); t.proximo()) vistas.insert(static_cast<int>(t.campo("Filial").comoInteiro()));
        EXPECT_EQ(t.quantidadeRegistros(), static_cast<int64_t>(filiais().size()));
        EXPECT_EQ(vistas, filiais());
        // Only tables that have a TipoData field are checked for the "<" value it is given.
        if (t.temCampo("TipoData")) {
            for (t.primeiro(); !t.eof(); t.proximo()) EXPECT_EQ(t.campo("TipoData").comoTexto(), "<");
        }
    }

    Tabela filial(m, empresa, "Filial.DB");
    filial.abre();
    ASSERT_TRUE(filial.buscaChave({2}));
    EXPECT_EQ(filial.campo("NOME").comoTexto(), opcoes.empresas[0].filiais[1].nome);
    for (const char* campo : {"FIL_ENDERE", "FIL_NUMERO", "FIL_CIDADE", "FIL_BAIRRO", "FIL_ESTADO", "FIL_CEP",
                              "FIL_FONE", "DATAPROCES", "CGC", "FATMODNF"})
        EXPECT_FALSE(filial.campo(campo).ehNulo()) << campo;
    // CGC must be filled to its full 18 characters, not just present.
    EXPECT_EQ(filial.campo("CGC").comoTexto().size(), 18u);

    // Every parameter the program reads, on every branch, with the value a missing one reads as.
    Tabela parametros(m, empresa, "ParametrosEmpresa");
    parametros.abre();
    // Each parameter row, keyed by branch and name, must exist with false, 0 and empty text, the
    // same values a missing row reads as, so seeding these rows changes no behaviour.
    for (int f : filiais())
        for (const char* nome : {"PermiteInatvProdSaldo", "NaoAtualizaSaldoProdAltProd", "PermiteExcluirProdutos",
                                 "CopiaClassFiscCadNovoProduto", "PermiteCadProdMesmaRef", "CodSetorItemOs",
                                 "DirImpTmp"}) {
            ASSERT_TRUE(parametros.buscaChave({f, nome})) << f << " " << nome;
            EXPECT_FALSE(parametros.campo("ValorBoolean").comoBool());
            EXPECT_EQ(parametros.campo("ValorNumerico").comoReal(), 0.0);
            EXPECT_EQ(parametros.campo("ValorStr").comoTexto(), "");
        }
    EXPECT_EQ(linhas(m, empresa, "QuovantaCfg.db"), 1);
    EXPECT_EQ(linhas(m, empresa, "ESTADO.DB"), 28);
    for (const char* nome : {"Cores.DB", "Conceito.DB", "LogSys_Tipos.db"}) EXPECT_GT(linhas(m, empresa, nome), 0) << nome;
}

TEST_F(Instalacao, TiposDeMovimentoComODirecaoCerta) {
    cria();
    Tabela h(m, empresa, "Histest.DB");
    h.abre();
    // Histest.DB holds one row per default movement type, no more and no fewer.
    EXPECT_EQ(h.quantidadeRegistros(), static_cast<int64_t>(instalacao::tiposMovimentoPadrao().size()));
    std::map<int, int> parametro;
    for (h.primeiro(); !h.eof(); h.proximo())
        parametro[static_cast<int>(h.campo("Est_Hist").comoInteiro())] =
            static_cast<int>(h.campo("Param_Hist").comoInteiro());
    // A parameter above 50 marks goods going out and one below 50 marks goods coming in; 50 itself
    // is neither. For example, 51 counts as out, 49 as in. The count test comes first so a missing
    // code never reaches operator[] and never inserts a zero entry.
    auto sai = [&](int codigo) { return parametro.count(codigo) && parametro[codigo] > 50; };
    auto entra = [&](int codigo) { return parametro.count(codigo) && parametro[codigo] < 50; };
    EXPECT_TRUE(entra(1)) << "purchase";
    EXPECT_TRUE(sai(51)) << "sale";
    EXPECT_TRUE(sai(54) && sai(55)) << "goods out on approval";
    EXPECT_TRUE(sai(75)) << "withdrawal of service-order parts";
    // At least one type must carry parameter 2 and at least one exactly 50.
    EXPECT_TRUE(std::any_of(parametro.begin(), parametro.end(), [](auto p) { return p.second == 2; }))
        << "an entry valued at the average cost";
    EXPECT_TRUE(std::any_of(parametro.begin(), parametro.end(), [](auto p) { return p.second == 50; }));

    Tabela f(m, empresa, "Filial.DB");
    f.abre();
    // The invoicing movement type of every branch must be an outgoing one.
    for (f.primeiro(); !f.eof(); f.proximo()) EXPECT_TRUE(sai(static_cast<int>(f.campo("FATHISTEST").comoInteiro())));
}

TEST_F(Instalacao, LimitesDeCodigoSemSobreposicao) {
    cria();
    Tabela t(m, empresa, "LIMITCOD.DB");
    t.abre();
    // Each LIMITCOD row belongs to one branch and gives a start, an end and a last-issued code for
    // seven kinds of code.
    for (t.primeiro(); !t.eof(); t.proximo()) {
        std::vector<std::pair<int64_t, int64_t>> faixas;
        for (const char* tipo : {"Cli", "Ven", "For", "Ban", "Tra", "Out", "Div"}) {
            const auto ini = t.campo(std::string("Cod_Ini") + tipo).comoInteiro();
            const auto fim = t.campo(std::string("Cod_Fim") + tipo).comoInteiro();
            EXPECT_GT(ini, 0) << tipo;
            EXPECT_LT(ini, fim) << tipo;
            // The last issued code sits one below the range start, so the next code handed out is
            // the start itself: a range starting at 1000 must show 999.
            EXPECT_EQ(t.campo(std::string("UltCod_") + tipo).comoInteiro(), ini - 1) << "no code given yet: " << tipo;
            faixas.push_back({ini, fim});
        }
        // After sorting by start, each end must lie strictly below the next start, which rules out
        // both overlap and a shared endpoint: [1,999] followed by [999,2000] fails.
        std::sort(faixas.begin(), faixas.end());
        for (size_t i = 1; i < faixas.size(); ++i) EXPECT_LT(faixas[i - 1].second, faixas[i].first);
        // The bank range must contain 700000, so that number falls inside the range and does not
        // clash with another kind of code.
        EXPECT_LE(t.campo("Cod_IniBan").comoInteiro(), 700000) << "a new quote proposes insurer 700000";
        EXPECT_GE(t.campo("Cod_FimBan").comoInteiro(), 700000);
    }
}

TEST_F(Instalacao, PrazosEPontosDeAcesso) {
    cria();
    Tabela v(m, empresa, "Vencto.DB");
    v.abre();
    // Four payment terms are seeded for each branch.
    EXPECT_EQ(v.quantidadeRegistros(), 4 * static_cast<int64_t>(filiais().size()));
    for (v.primeiro(); !v.eof(); v.proximo()) {
        SCOPED_TRACE(v.campo("Descricao").comoTexto());
        double soma = 0;
        int parcelas = 0;
        // Up to 12 instalments are checked; an instalment with a null due day is skipped. The
        // percentages of the remaining instalments must add up to 100 within 1e-9.
        for (int i = 1; i <= 12; ++i) {
            if (v.campo("VCT_VENC" + std::to_string(i)).ehNulo()) continue;
            ++parcelas;
            soma += v.campo("VCT_PERC" + std::to_string(i)).comoReal();
        }
        EXPECT_GE(parcelas, 1);
        EXPECT_NEAR(soma, 100.0, 1e-9);
    }
    // The term keyed (1,1) is cash: a single instalment due on day 0, with no second one.
    ASSERT_TRUE(v.buscaChave({1, 1}));
    EXPECT_EQ(v.campo("VCT_VENC1").comoInteiro(), 0) << "cash: due at once";
    EXPECT_TRUE(v.campo("VCT_VENC2").ehNulo());

    Tabela a(m, empresa, "Acesso.db");
    a.abre();
    // Each listed access point must have a row; 153 and 166 are then checked for their contents.
    for (int ponto : {23, 58, 128, 142, 153, 154, 165, 166, 171, 195, 196, 210})
        EXPECT_TRUE(a.buscaChave({ponto})) << ponto;
    ASSERT_TRUE(a.buscaChave({153}));
    // Point 153 has non-empty content and special release for SUPERV and ADMIN, while point 166
    // has empty content and stays open.
    EXPECT_FALSE(a.campo("Conteudo").comoTexto().empty()) << "deleting a document asks for a password";
    EXPECT_TRUE(a.campo("LiberacaoEspecial").comoBool());
    EXPECT_EQ(a.campo("UsuariosLiberacao").comoTexto(), "SUPERV,ADMIN");
    ASSERT_TRUE(a.buscaChave({166}));
    EXPECT_TRUE(a.campo("Conteudo").comoTexto().empty()) << "opening the editor stays open";
}

TEST_F(Instalacao, CriarDeNovoNaoDuplicaEGuardaAsAlteracoes) {
    cria();
    // Counts every table before the edit, so creating again can be compared against it row for
    // row.
    const auto antes = contagem(m, opcoes);
    {
        Tabela f(m, empresa, "Filial.DB");
        f.abre();
        ASSERT_TRUE(f.buscaChave({1}));
        f.edita();
        f.campo("NOME") = "Nome dado pelo usuário";
        f.grava();
    }
    // Creates again with the fixture's options and once more with fresh defaults. Neither call may
    // throw or change any count, and the name the user gave branch 1 must survive both, so
    // creation only adds what is missing and never overwrites an existing row.
    ASSERT_NO_THROW(cria());
    ASSERT_NO_THROW(instalacao::criaInstalacao(m, instalacao::opcoesPadrao(pasta.caminho().string())));
    EXPECT_EQ(contagem(m, opcoes), antes);
    Tabela f(m, empresa, "Filial.DB");
    f.abre();
    ASSERT_TRUE(f.buscaChave({1}));
    EXPECT_EQ(f.campo("NOME").comoTexto(), "Nome dado pelo usuário");
}

TEST_F(Instalacao, CriarDeNovoGuardaAsOutrasConfiguracoesDoTarselIni) {
    cria();
    const auto tarsel = pasta.caminho() / "tarsel.ini";
    // A utility code and a help section are added to the ini file; creating again must leave the
    // file identical byte for byte.
    const auto hash = HashCodigoUtilitario("EMPENHO", 1000);
    GravaCodigoUtilitario(pasta.path(), hash);
    GravaIni(tarsel.string(), "Ajuda", {{"Endereco", "http://ajuda.local/"}});
    const auto antes = leArquivo(tarsel);

    cria();
    EXPECT_EQ(leArquivo(tarsel), antes);
    EXPECT_EQ(LeCodigoUtilitario(pasta.path()), hash);
    EXPECT_EQ(LeIni(tarsel.string(), "Ajuda", "Endereco"), "http://ajuda.local/");

    // New folders replace the old keys where they stand and leave the others alone.
    opcoes.caminhos.raizDados = (pasta.caminho() / "outra_raiz").string() + "/";
    cria();
    const auto depois = leArquivo(tarsel);
    EXPECT_TRUE(depois.starts_with("[Tarsel]\r\nPATH=" + opcoes.caminhos.raizDados + "\r\nRaiz=" +
                                   opcoes.caminhos.raizDados + "\r\n\r\n[Utilitarios]\r\n"))
        << depois;
    EXPECT_EQ(instalacao::caminhosDaInstalacao(pasta.path()).raizDados, opcoes.caminhos.raizDados);
    EXPECT_EQ(LeCodigoUtilitario(pasta.path()), hash);
    EXPECT_EQ(LeIni(tarsel.string(), "Ajuda", "Endereco"), "http://ajuda.local/");
}

TEST_F(Instalacao, NovaFilialNasOpcoesGanhaSuasLinhas) {
    cria();
    // Adding branch 7 to the options and creating again must give it rows in the per-branch tables
    // and a group membership for each user.
    opcoes.empresas[0].filiais.push_back({7, "Oficina Modelo - Posto", 0});
    cria();
    for (const char* nome : {"Filial.DB", "Estoqcfg.DB", "LIMITCOD.DB", "PEDIDCFG.DB"}) {
        Tabela t(m, empresa, nome);
        t.abre();
        EXPECT_TRUE(t.buscaChave({7})) << nome;
    }
    Consulta q(m, opcoes.caminhos.login, "SELECT CodUsuario FROM \"GruposPorUsuario.DB\" WHERE CodFilGrupo = 7");
    q.abre();
    // Three memberships on branch 7, one for each default user.
    EXPECT_EQ(q.quantidadeRegistros(), 3);
}

TEST_F(Instalacao, PastaAntigaECompletadaPelaAtualizacaoEPelaCriacao) {
    // existeInstalacao looks for the installation that tarsel.ini names; the run on the test server
    // keeps the folders there without naming it (AdministracaoServidor covers an installation that does).
    if (testesNoServidor()) GTEST_SKIP() << "instalação no servidor sem [Servidor] no tarsel.ini";
    cria();
    {
        // An older company folder: no colour table, and payment terms without their last field.
        auto& banco = m.banco(empresa);
        // Mimics an older company folder: one table is dropped, and Vencto.DB is recreated from
        // its catalogue definition minus the last field.
        banco.excluiTabela("Cores.DB");
        auto antiga = catalogo::definicao("Vencto.DB");
        antiga.campos.pop_back();
        banco.excluiTabela("Vencto.DB");
        banco.criaTabela(antiga);
    }
    // Upgrade returns one entry per folder, installation and login first and then each company, so
    // three entries here.
    auto pastas = instalacao::atualizaInstalacao(m, pasta.caminho().string());
    ASSERT_EQ(pastas.size(), 3u);
    for (const auto& p : pastas) EXPECT_TRUE(p.erro.empty()) << p.descricao << ": " << p.erro;
    const auto& daEmpresa = pastas.back();
    EXPECT_EQ(daEmpresa.pasta, empresa);
    // Upgrade must restore exactly the dropped table and the removed field, and must find nothing
    // to do in the installation folder.
    EXPECT_EQ(daEmpresa.resultado.tabelasCriadas, 1);
    EXPECT_EQ(daEmpresa.resultado.camposAdicionados, 1);
    EXPECT_EQ(pastas.front().resultado.tabelasCriadas + pastas.front().resultado.camposAdicionados, 0);
    EXPECT_TRUE(m.banco(empresa).definicao("Vencto.DB").campo("VCT_PDESC"));
    // Upgrade restores structure only; the following creation is what fills the rows back in.
    EXPECT_EQ(linhas(m, empresa, "Cores.DB"), 0) << "upgrading adds tables, not rows";

    cria();
    EXPECT_GT(linhas(m, empresa, "Cores.DB"), 0);
    EXPECT_EQ(linhas(m, empresa, "Vencto.DB"), 4 * static_cast<int64_t>(filiais().size()));
}

TEST_F(Instalacao, AtualizacaoApontaPastaDeEmpresaQueFaltaESegueComAsOutras) {
    // existeInstalacao looks for the installation that tarsel.ini names; the run on the test server
    // keeps the folders there without naming it (AdministracaoServidor covers an installation that does).
    if (testesNoServidor()) GTEST_SKIP() << "instalação no servidor sem [Servidor] no tarsel.ini";
    // Adds a second company with its own folder and a single branch, so upgrade will report four
    // folders.
    opcoes.empresas.push_back({2, "Auto Peças Irmãos", "pecas/", 1, 1, {{1, "Auto Peças - Loja", 0}}});
    cria();
    // With the second company's folder deleted, upgrade must still repair the first company (entry
    // 2) and report the missing folder as an error on entry 3 instead of stopping.
    fs::remove_all(instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas[1]));
    m.banco(empresa).excluiTabela("Cores.DB");

    auto pastas = instalacao::atualizaInstalacao(m, pasta.caminho().string());
    ASSERT_EQ(pastas.size(), 4u);
    EXPECT_TRUE(pastas[2].erro.empty());
    EXPECT_EQ(pastas[2].resultado.tabelasCriadas, 1);
    EXPECT_NE(pastas[3].erro.find("não existe"), std::string::npos) << pastas[3].erro;
}

TEST_F(Instalacao, CriacaoInterrompidaNaoPassaPorInstalacaoECriarDeNovoCompleta) {
    // existeInstalacao looks for the installation that tarsel.ini names; the run on the test server
    // keeps the folders there without naming it (AdministracaoServidor covers an installation that does).
    if (testesNoServidor()) GTEST_SKIP() << "instalação no servidor sem [Servidor] no tarsel.ini";
    const auto login = opcoes.caminhos.login;
    const auto estorvo = pasta.caminho() / "estorvo";
    // A plain file stands where the login path needs a directory, so creating the login folder
    // must fail and creation must throw.
    std::ofstream(estorvo) << "um arquivo onde deveria haver uma pasta";
    opcoes.caminhos.login = estorvo.string() + "/login/";
    EXPECT_ANY_THROW(cria());
    EXPECT_FALSE(instalacao::existeInstalacao(pasta.caminho().string()));
    // After the failure neither the installation check nor the ini file may exist, so a
    // half-finished creation is never taken for an installation.
    EXPECT_FALSE(fs::exists(pasta.caminho() / "tarsel.ini"));

    // With the login path restored, creating again must complete: both branches and the three
    // groups are present.
    opcoes.caminhos.login = login;
    cria();
    EXPECT_TRUE(instalacao::existeInstalacao(pasta.caminho().string()));
    EXPECT_EQ(linhas(m, empresa, "Filial.DB"), 2);
    EXPECT_EQ(linhas(m, login, "GruposUsuarios.db"), 3);
}

TEST(InstalacaoSemPasta, AtualizarOuLerOndeNaoHaInstalacaoFalha) {
    PastaTemporaria vazia;
    Motor m;
    usaServidorDoTeste(m, vazia);
    // Neither an empty folder nor a path that does not exist counts as an installation.
    EXPECT_FALSE(instalacao::existeInstalacao(vazia.caminho().string()));
    EXPECT_FALSE(instalacao::existeInstalacao((vazia.caminho() / "nao-existe").string()));
    // Upgrade must throw a runtime_error whose message starts the way the installation-missing
    // error does; returning normally fails the test.
    try {
        instalacao::atualizaInstalacao(m, vazia.caminho().string());
        FAIL() << "no installation to upgrade";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Não há instalação em"), std::string::npos) << e.what();
    }
    EXPECT_THROW(instalacao::empresasDaInstalacao(m, vazia.caminho().string()), std::runtime_error);
    // None of these reads or failed calls may create any file or folder.
    EXPECT_TRUE(fs::is_empty(vazia.caminho())) << "looking creates nothing";
}

TEST(InstalacaoSemPasta, OpcoesInvalidasSaoRecusadasAntesDeGravar) {
    // Each case breaks one rule on top of the defaults; creation must throw runtime_error before
    // writing anything, so each fresh folder must stay empty.
    struct Caso {
        const char* nome;
        void (*estraga)(instalacao::OpcoesInstalacao&);
    };
    const Caso casos[] = {
        {"sem empresas", [](auto& o) { o.empresas.clear(); }},
        {"código repetido", [](auto& o) { o.empresas.push_back(o.empresas[0]); }},
        {"pasta longa demais", [](auto& o) { o.empresas[0].diretorio = std::string(40, 'x') + "/"; }},
        {"pasta absoluta", [](auto& o) { o.empresas[0].diretorio = "/tmp/empresa/"; }},
        {"sem filiais", [](auto& o) { o.empresas[0].filiais.clear(); }},
        {"filial repetida", [](auto& o) { o.empresas[0].filiais[1].numero = o.empresas[0].filiais[0].numero; }},
        {"nível desconhecido", [](auto& o) { o.usuarios[0].nivel = "XYZ"; }},
        {"código de usuário longo", [](auto& o) { o.usuarios[0].codigo = "SUPERVISOR"; }},
        {"senha longa", [](auto& o) { o.usuarios[0].senha = "123456789"; }},
    };
    // A new folder and engine per case, so a case that wrongly wrote files cannot affect the next
    // one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria p;
        Motor m;
        usaServidorDoTeste(m, p);
        auto o = instalacao::opcoesPadrao(p.caminho().string());
        c.estraga(o);
        EXPECT_THROW(instalacao::criaInstalacao(m, o), std::runtime_error);
        EXPECT_TRUE(fs::is_empty(p.caminho()));
    }
}

}  // namespace

namespace {

// A group of stores: one registry row per store, one folder each, the first the principal.
TEST(InstalacaoLojas, GrupoDeLojasComUmaPastaPorLoja) {
    PastaTemporaria p;
    motor::Motor m;
    usaServidorDoTeste(m, p);
    // Asks for three stores: registry codes 1 to 3, each with LOJA equal to its code minus 1 (so
    // the first store has 0), all in group 1.
    auto opcoes = instalacao::opcoesPadrao(p.path(), 3);
    instalacao::criaInstalacao(m, opcoes);
    motor::Tabela registro(m, p.path(), "Empresa.db");
    registro.abre();
    ASSERT_EQ(registro.quantidadeRegistros(), 3);
    std::set<std::string> pastas;
    for (registro.primeiro(); !registro.eof(); registro.proximo()) {
        const auto codigo = registro.campo("Codigo").comoInteiro();
        EXPECT_EQ(registro.campo("LOJA").comoInteiro(), codigo - 1);
        EXPECT_EQ(registro.campo("Grupo").comoInteiro(), 1);
        pastas.insert(registro.campo("Diretorio").comoTexto());
    }
    // Three distinct folders, each holding a created company database with Filial.DB.
    EXPECT_EQ(pastas.size(), 3u);
    for (const auto& e : opcoes.empresas)
        EXPECT_TRUE(m.banco(instalacao::pastaEmpresa(opcoes.caminhos, e)).existeTabela("Filial.DB")) << e.nome;
}

}  // namespace
