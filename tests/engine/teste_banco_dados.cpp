#include "engine/banco_dados.h"

#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "dois_bancos.h"
#include "pasta_temporaria.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using motor::BancoDados;
using motor::DefinicaoCampo;
using motor::DefinicaoIndice;
using motor::DefinicaoTabela;
using motor::ErroBanco;
using motor::Motor;
using motor::Tabela;
using motor::TipoCampo;
using motor::Valor;

DefinicaoTabela clientes() {
    DefinicaoTabela d;
    d.nome = "Clifor.DB";
    d.campos = {{"Filial", TipoCampo::SmallInt, 0},
                {"Cod_Clifor", TipoCampo::Inteiro, 0},
                {"Nome", TipoCampo::Texto, 40},
                {"Data", TipoCampo::Data, 0},
                {"CodBarras", TipoCampo::Texto, 13}};
    DefinicaoIndice pk;
    pk.campos = {"Filial", "Cod_Clifor"};
    pk.primario = pk.unico = true;
    DefinicaoIndice nome;
    nome.nome = "Nome do Cliente/Fornecedo";
    nome.campos = {"Nome"};
    DefinicaoIndice ref;
    ref.nome = "Data Nome Desc";
    ref.campos = {"Data", "Nome"};
    ref.descendente = true;
    DefinicaoIndice barras;
    barras.nome = "CodBarras";
    barras.campos = {"CodBarras"};
    barras.unico = true;
    d.indices = {pk, nome, ref, barras};
    return d;
}

class BancoDadosTeste : public TesteNosDoisBancos {
protected:
    void SetUp() override {
        if (!usaBanco(motor_, pasta_.path(), "Dados")) return;
    }
    BancoDados& banco() { return motor_.banco("Dados"); }

    void acrescenta(Tabela& t, const std::vector<Valor>& valores) {
        t.insere();
        for (size_t i = 0; i < valores.size(); ++i) t.defineValor(static_cast<int>(i), valores[i]);
        t.grava();
    }

    int64_t conta(const std::string& tabela) {
        Tabela t(motor_, "Dados", tabela);
        t.abre();
        return t.quantidadeRegistros();
    }

    PastaTemporaria pasta_;
    Motor motor_;
};

TEST_P(BancoDadosTeste, CriaVerificaEExcluiPeloNomeDoArquivo) {
    banco().criaTabela(clientes());
    for (const char* nome : {"Clifor.DB", "clifor.db", "CLIFOR", "Clifor", "cLiFoR.Db"})
        EXPECT_TRUE(banco().existeTabela(nome)) << nome;
    for (const char* nome : {"Clifo", "Clifor2.DB", "Clifor.DB.DB", ""}) EXPECT_FALSE(banco().existeTabela(nome)) << nome;
    EXPECT_EQ(banco().tabelas(), std::vector<std::string>{"clifor"});
    EXPECT_THROW(banco().criaTabela(clientes()), ErroBanco);

    {
        Tabela a(motor_, "Dados", "CLIFOR.db");
        a.abre();
        acrescenta(a, {1, 10, "Ana"});
    }
    Tabela b(motor_, "dados", "Clifor.DB");  // aliases are matched without regard to case too
    b.abre();
    EXPECT_EQ(b.campo("nome").comoTexto(), "Ana") << "one table under every spelling of its name";
    EXPECT_EQ(b.campo("NOME").nome(), "Nome");

    b.abre();
    EXPECT_THROW(b.excluiTabela(), ErroBanco) << "open tables are not dropped";
    b.fecha();
    banco().excluiTabela("clifor.db");
    EXPECT_FALSE(banco().existeTabela("Clifor.DB"));
    EXPECT_THROW(banco().excluiTabela("Clifor.DB"), ErroBanco);
    EXPECT_THROW(b.abre(), ErroBanco);
    EXPECT_FALSE(b.ativo());

    // Created again from the definition the cursor carries, as scratch tables are.
    b.defineDefinicao(clientes());
    b.criaTabela();
    EXPECT_TRUE(b.existe());
    b.abre();
    EXPECT_TRUE(b.vazio());
}

TEST_P(BancoDadosTeste, TabelaPorCaminhoCompletoAbreNaPastaDele) {
    PastaTemporaria outra;
    const std::string caminho = outra.path() + "/Empresas.DB";
    Tabela t(motor_, "Dados", caminho);
    auto d = clientes();
    d.nome = "Empresas.DB";
    t.defineDefinicao(d);
    t.criaTabela();
    t.abre();
    acrescenta(t, {1, 1, "Matriz"});
    t.fecha();

    if (!noServidor()) {
        EXPECT_TRUE(std::filesystem::exists(outra.path() + "/" + BancoDados::kArquivoBanco));
    }
    EXPECT_TRUE(motor_.banco(outra.path()).existeTabela("empresas"));
    EXPECT_FALSE(banco().existeTabela("Empresas.DB"));

    Tabela semBanco(motor_, "", caminho);
    semBanco.abre();
    EXPECT_EQ(semBanco.campo("Nome").comoTexto(), "Matriz");
    EXPECT_EQ(semBanco.nomeArquivo(), caminho);

    Tabela pastaInexistente(motor_, "", outra.path() + "/nada/Empresas.DB");
    EXPECT_THROW(pastaInexistente.abre(), ErroBanco);
}

// A folder text names its database from its first use on, without asking the disk again; a
// folder missing then is looked for again at the next use, and one removed is forgotten when
// the remover says so.
TEST_P(BancoDadosTeste, PastaLembradaPeloTextoAteSerEsquecida) {
    PastaTemporaria outra;
    const std::string nova = outra.path() + "/nova";
    EXPECT_THROW(motor_.banco(nova), ErroBanco);
    std::filesystem::create_directory(nova);
    auto& banco = motor_.banco(nova);
    EXPECT_EQ(&motor_.banco(nova + "/"), &banco) << "one database under every spelling of the folder";
    EXPECT_EQ(&motor_.banco(outra.path() + "/./nova"), &banco);
    EXPECT_EQ(&motor_.banco(nova), &banco);

    std::filesystem::remove_all(nova);
    motor_.esquecePastas();
    try {
        motor_.banco(nova);
        ADD_FAILURE() << "a removed folder was still taken for a data folder";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), "Pasta de dados não encontrada: " + nova);
    }
}

// Every field type keeps its type, size and value through the database, read back by a new
// engine (another desktop).
TEST_P(BancoDadosTeste, TodosOsTiposDeCampo) {
    DefinicaoTabela d;
    d.nome = "Tipos.DB";
    d.campos = {{"Id", TipoCampo::AutoIncremento, 0}, {"Texto", TipoCampo::Texto, 10},
                {"Pequeno", TipoCampo::SmallInt, 0},  {"Inteiro", TipoCampo::Inteiro, 0},
                {"Real", TipoCampo::Real, 0},         {"Moeda", TipoCampo::Moeda, 0},
                {"Data", TipoCampo::Data, 0},         {"Hora", TipoCampo::Hora, 0},
                {"DataHora", TipoCampo::DataHora, 0}, {"Logico", TipoCampo::Logico, 0},
                {"Memo", TipoCampo::Memo, 0},         {"Foto", TipoCampo::Binario, 0}};
    DefinicaoIndice pk;
    pk.campos = {"Id"};
    pk.primario = pk.unico = true;
    d.indices = {pk};
    banco().criaTabela(d);

    const std::string memo = "linha 1\r\nlinha 2 com acentuação: ÁÉÍÓÚ ç\n" + std::string(5000, 'x');
    const motor::Binario foto{0, 1, 2, 255, 0, 128};
    {
        Tabela t(motor_, "Dados", "Tipos.DB");
        t.abre();
        acrescenta(t, {Valor(), "abc", 32000, 5000000000LL, 1.25, 1234.56, "31/12/2023", "9:05", "05/01/2024 10:30:15",
                       true, memo, foto});
        acrescenta(t, {});
    }

    Motor outro;
    usaBanco(outro, pasta_.path(), "Dados");
    Tabela t(outro, "Dados", "tipos");
    t.abre();
    const auto& lida = t.definicao();
    ASSERT_EQ(lida.campos.size(), d.campos.size());
    for (size_t i = 0; i < d.campos.size(); ++i) {
        EXPECT_EQ(lida.campos[i].nome, d.campos[i].nome);
        EXPECT_EQ(lida.campos[i].tipo, d.campos[i].tipo) << d.campos[i].nome;
        EXPECT_EQ(lida.campos[i].tamanho, d.campos[i].tamanho) << d.campos[i].nome;
    }
    ASSERT_NE(lida.chavePrimaria(), nullptr);
    EXPECT_EQ(lida.chavePrimaria()->campos, std::vector<std::string>{"Id"});

    const std::vector<Valor> esperados{1,          "abc",        32000,        5000000000LL, 1.25,
                                       1234.56,    "2023-12-31", "09:05:00",   "2024-01-05 10:30:15",
                                       1,          memo,         Valor(foto)};
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(t.valor(static_cast<int>(i)), esperados[i]) << d.campos[i].nome;
        EXPECT_EQ(t.valor(static_cast<int>(i)).tipo(), esperados[i].tipo()) << d.campos[i].nome;
    }
    EXPECT_TRUE(t.campo("Logico").comoBool());
    EXPECT_EQ(t.campo("DataHora").comoTexto(), "05/01/2024 10:30:15");
    EXPECT_EQ(t.campo("Moeda").comoTexto(), "1234,56");

    t.proximo();
    EXPECT_EQ(t.campo("Id").comoInteiro(), 2);
    for (int i = 1; i < t.quantidadeCampos(); ++i) EXPECT_TRUE(t.valor(i).ehNulo()) << d.campos[static_cast<size_t>(i)].nome;
}

// A single-row INSERT gives back no rows, and the identity of the row it wrote is known after it
// (and after a read), also in a table made by plain SQL without the engine's row identity.
TEST_P(BancoDadosTeste, InsercaoDaAIdentidadeDaLinhaESemLinhas) {
    banco().criaTabela(clientes());
    auto& cx = banco().conexao();
    cx.executa("CREATE TABLE avulsa (a integer)");
    const struct {
        const char* sql;
        bool comIdentidade;
    } casos[] = {
        {"INSERT INTO Clifor (Filial, Cod_Clifor, Nome) VALUES (?, ?, 'A')", true},
        {"INSERT INTO avulsa (a) VALUES (?)", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        for (int i = 1; i <= 2; ++i) {
            auto insere = cx.prepara(c.sql);
            insere->liga(1, Valor(i));
            if (insere->quantidadeParametros() > 1) insere->liga(2, Valor(10 * i));
            EXPECT_FALSE(insere->passo());
            EXPECT_EQ(insere->colunas(), 0);
            EXPECT_EQ(cx.linhasAlteradas(), 1);
            if (!c.comIdentidade) continue;
            const auto id = cx.ultimoIdInserido();
            auto le = cx.prepara("SELECT Cod_Clifor FROM Clifor WHERE rowid = ?");
            le->liga(1, Valor(static_cast<long long>(id)));
            ASSERT_TRUE(le->passo());
            EXPECT_EQ(le->coluna(0).comoInteiro(), 10 * i);
            EXPECT_EQ(cx.ultimoIdInserido(), id);
        }
    }
}

TEST_P(BancoDadosTeste, IndicesNomeadosComoDeclarados) {
    banco().criaTabela(clientes());
    Motor outro;
    usaBanco(outro, pasta_.path());
    const auto& d = outro.banco(pasta_.path()).definicao("CLIFOR.DB");
    struct Caso {
        const char* nome;
        std::vector<std::string> campos;
        bool descendente, unico;
    };
    for (const auto& c : {Caso{"Nome do Cliente/Fornecedo", {"Nome"}, false, false},
                          Caso{"nome do cliente/fornecedo", {"Nome"}, false, false},
                          Caso{"Data Nome Desc", {"Data", "Nome"}, true, false},
                          Caso{"CodBarras", {"CodBarras"}, false, true}}) {
        auto ind = d.indice(c.nome);
        ASSERT_NE(ind, nullptr) << c.nome;
        EXPECT_EQ(ind->campos, c.campos) << c.nome;
        EXPECT_EQ(ind->descendente, c.descendente) << c.nome;
        EXPECT_EQ(ind->unico, c.unico) << c.nome;
        EXPECT_FALSE(ind->primario);
    }
    EXPECT_EQ(d.indice("Nome"), nullptr);
    EXPECT_EQ(d.indices.size(), 4u);

    Tabela t(motor_, "Dados", "Clifor.DB");
    t.abre();
    acrescenta(t, {1, 1, "Zeca", "01/01/2024"});
    acrescenta(t, {1, 2, "Ana", "01/01/2024"});
    acrescenta(t, {1, 3, "Bia", "02/01/2024"});
    t.defineIndice("Nome do Cliente/Fornecedo");
    EXPECT_EQ(t.camposOrdem(), std::vector<std::string>{"Nome"});
    EXPECT_EQ(t.campo("Nome").comoTexto(), "Bia") << "the current row is kept";
    t.primeiro();
    EXPECT_EQ(t.campo("Nome").comoTexto(), "Ana");
    t.defineIndice("Data Nome Desc");
    EXPECT_EQ(t.camposOrdem(), (std::vector<std::string>{"Data", "Nome"}));
    t.primeiro();
    EXPECT_EQ(t.campo("Nome").comoTexto(), "Bia");
    t.proximo();
    EXPECT_EQ(t.campo("Nome").comoTexto(), "Zeca");
    EXPECT_TRUE(t.buscaChave({"01/01/2024", "Ana"}));
    EXPECT_EQ(t.campo("Cod_Clifor").comoInteiro(), 2);
}

TEST_P(BancoDadosTeste, IndiceUnicoRecusaRepetidos) {
    banco().criaTabela(clientes());
    Tabela t(motor_, "Dados", "Clifor.DB");
    t.abre();
    acrescenta(t, {1, 1, "Ana", "01/01/2024", "789"});
    acrescenta(t, {1, 2, "Bia", "01/01/2024"});
    t.insere();
    t.campo("Filial") = 1;
    t.campo("Cod_Clifor") = 4;
    t.campo("CodBarras") = "789";
    try {
        t.grava();
        ADD_FAILURE() << "a repeated value of a unique index was posted";
    } catch (const ErroBanco& e) {
        EXPECT_STREQ(e.what(), "Key violation.");
    }
    t.cancela();
    EXPECT_EQ(t.quantidadeRegistros(), 2);
}

TEST_P(BancoDadosTeste, AcrescentaCampo) {
    banco().criaTabela(clientes());
    {
        Tabela t(motor_, "Dados", "Clifor.DB");
        t.abre();
        acrescenta(t, {1, 1, "Ana"});
    }
    banco().adicionaCampo("clifor.db", {"Obs", TipoCampo::Texto, 5});
    EXPECT_THROW(banco().adicionaCampo("Clifor.DB", {"obs", TipoCampo::Inteiro, 0}), ErroBanco);
    EXPECT_THROW(banco().adicionaCampo("Nada.DB", {"X", TipoCampo::Inteiro, 0}), ErroBanco);

    Tabela t(motor_, "Dados", "Clifor.DB");
    t.abre();
    ASSERT_TRUE(t.temCampo("Obs"));
    EXPECT_EQ(t.definicao().campo("Obs")->tamanho, 5);
    EXPECT_TRUE(t.campo("Obs").ehNulo());
    t.edita();
    t.campo("Obs") = "texto longo";
    t.grava();
    EXPECT_EQ(t.campo("Obs").comoTexto(), "texto");
    EXPECT_EQ(t.definicao().indices.size(), 4u) << "indexes survive the new column";
}

TEST_P(BancoDadosTeste, TransacoesConfirmamDesfazemEAninham) {
    banco().criaTabela(clientes());
    Tabela t(motor_, "Dados", "Clifor.DB");
    t.abre();
    Motor outroDesktop;
    usaBanco(outroDesktop, pasta_.path(), "Dados");
    Tabela outra(outroDesktop, "Dados", "Clifor.DB");
    outra.abre();

    acrescenta(t, {1, 1, "fora de transação"});
    outra.atualiza();
    EXPECT_EQ(outra.quantidadeRegistros(), 1) << "a post is seen by another connection at once";

    banco().iniciaTransacao();
    acrescenta(t, {1, 2, "externa"});
    EXPECT_EQ(outra.quantidadeRegistros(), 1) << "not before the commit";
    banco().iniciaTransacao();
    acrescenta(t, {1, 3, "interna desfeita"});
    EXPECT_EQ(banco().profundidadeTransacao(), 2);
    banco().desfazTransacao();
    banco().iniciaTransacao();
    acrescenta(t, {1, 4, "interna confirmada"});
    banco().confirmaTransacao();
    acrescenta(t, {1, 5, "externa de novo"});
    banco().confirmaTransacao();
    EXPECT_EQ(banco().profundidadeTransacao(), 0);
    outra.primeiro();
    std::vector<int64_t> codigos;
    for (; !outra.eof(); outra.proximo()) codigos.push_back(outra.campo("Cod_Clifor").comoInteiro());
    EXPECT_EQ(codigos, (std::vector<int64_t>{1, 2, 4, 5}));

    banco().iniciaTransacao();
    banco().iniciaTransacao();
    acrescenta(t, {1, 6, "confirmada por dentro"});
    banco().confirmaTransacao();
    banco().desfazTransacao();
    EXPECT_EQ(conta("Clifor.DB"), 4) << "the outer rollback undoes the inner commit";

    try {
        motor::Transacao tr(banco());
        acrescenta(t, {1, 7, "meio feito"});
        acrescenta(t, {1, 1, "repetido"});
        tr.confirma();
    } catch (const ErroBanco& e) {
        EXPECT_STREQ(e.what(), "Key violation.");
    }
    t.cancela();
    EXPECT_EQ(banco().profundidadeTransacao(), 0);
    EXPECT_EQ(conta("Clifor.DB"), 4) << "work left by an exception is undone";
    EXPECT_THROW(banco().confirmaTransacao(), ErroBanco);

    // A table created inside a transaction that is undone does not exist.
    banco().iniciaTransacao();
    auto d = clientes();
    d.nome = "Temporaria.DB";
    banco().criaTabela(d);
    EXPECT_TRUE(banco().existeTabela("Temporaria.DB"));
    banco().desfazTransacao();
    EXPECT_FALSE(banco().existeTabela("Temporaria.DB"));
    EXPECT_THROW(banco().definicao("Temporaria.DB"), ErroBanco);
}

// The process counts its open transactions over every database, whichever way each ends: the
// desktop's event pump processes no events while any is open.
TEST(TransacoesAbertas, ContamAsExternasDeTodosOsBancosDoProcesso) {
    const int antes = BancoDados::transacoesAbertas();
    const auto abertas = [antes] { return BancoDados::transacoesAbertas() - antes; };
    BancoDados a(""), b("");
    a.iniciaTransacao();
    a.iniciaTransacao();
    EXPECT_EQ(abertas(), 1) << "a savepoint is part of its transaction";
    b.iniciaTransacao();
    EXPECT_EQ(abertas(), 2);
    a.confirmaTransacao();
    EXPECT_EQ(abertas(), 2);
    a.desfazTransacao();
    EXPECT_EQ(abertas(), 1);
    b.confirmaTransacao();
    EXPECT_EQ(abertas(), 0);
    try {
        motor::Transacao t(a);
        EXPECT_EQ(abertas(), 1);
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(abertas(), 0);
    {
        auto c = std::make_unique<BancoDados>("");
        c->iniciaTransacao();
        EXPECT_EQ(abertas(), 1);
    }
    EXPECT_EQ(abertas(), 0) << "a database closed with its transaction open undoes it";
}

INSTANTIATE_TEST_SUITE_P(Bancos, BancoDadosTeste, kDoisBancos, nomeDoBanco);

}  // namespace

// The connection string as shown in messages and logs: every other setting, never the password.
TEST(ConexaoServidor, TextoMostradoNuncaTemASenha) {
    struct Caso {
        const char* conexao;
        const char* mostrada;
    };
    for (const auto& c : {Caso{"host=srv port=5432 password=segredo user=ofi", "host=srv port=5432 user=ofi"},
                          Caso{"password = 'se gr\\'edo' dbname=orc", "dbname=orc"},
                          Caso{"PASSWORD=segredo", ""},
                          Caso{"postgresql://ofi:segredo@srv:5432/orc", "postgresql://ofi@srv:5432/orc"},
                          Caso{"postgresql://ofi@srv/orc?password=segredo&sslmode=require",
                               "postgresql://ofi@srv/orc?sslmode=require"}}) {
        const auto r = motor::conexaoSemSenha(c.conexao);
        EXPECT_EQ(r, c.mostrada) << c.conexao;
        EXPECT_EQ(r.find("segredo"), std::string::npos) << c.conexao;
    }
}

// A folder's schema is its path below the installation folder, the same on every run and desktop;
// a path longer than a server name keeps its start and a hash of the whole, so two long paths
// that share their start stay apart.
TEST(ConexaoServidor, EsquemaDaPastaEstavelEDentroDoLimiteDoServidor) {
    EXPECT_EQ(BancoDados::esquemaDaPasta("/inst/Empresa 1/", "/inst"), "Empresa 1");
    EXPECT_EQ(BancoDados::esquemaDaPasta("/inst/dados/login", "/inst/"), "dados/login");
    EXPECT_EQ(BancoDados::esquemaDaPasta("/inst", "/inst"), ".");
    const std::string comum = "/inst/" + std::string(70, 'a');
    const auto a = BancoDados::esquemaDaPasta(comum + "/x", "/inst"), b = BancoDados::esquemaDaPasta(comum + "/y", "/inst");
    EXPECT_LE(a.size(), 63u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, BancoDados::esquemaDaPasta(comum + "/x", "/inst"));
    EXPECT_THROW(BancoDados::esquemaDaPasta("/outra/pasta", "/inst"), ErroBanco);
}
