// Permissions by user group, read from the login folder of a throw-away installation: its
// supervisors and administrators hold every permission and no block; the counter staff (BALCAO)
// hold some permissions and two blocks, on branches 1 and 2.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "session/permissoes.h"
#include "tests/session/instalacao_teste.h"

using motor::Valor;

namespace {

// Checks TemPermissao, which answers whether a user holds a named permission or block on a branch
// at level USU, ADM or SUP, from the group tables in the login folder. The answer comes from
// caches of grants and of the permission catalog that the first call fills for its user and
// branch, and that stay until LiberaPermissoes. With the show flag set, a refusal or a held block
// is shown as a warning whose exact text semPermissao and comBloqueio rebuild. The scripted
// interaction checks those texts; InteracaoGravada records messages instead when the engine
// supplies part of the text.
const std::string kQuebra = "\r\n";

// The warning for a missing permission. descricao is the catalog description, empty for a name the
// catalog lacks (case at 541).
std::string semPermissao(const std::string& usuario, const std::string& descricao, const std::string& nome) {
    return "O usuário " + usuario + " não possui permissão de acesso para esta função! " + kQuebra + kQuebra +
           "Nome Permissão : " + descricao + kQuebra + "Nome Interno   : " + nome + kQuebra + kQuebra +
           "Entre em contato com o administrador de sistema para que atribua esta permissão ao seu grupo de "
           "usuários!";
}

std::string comBloqueio(const std::string& usuario, const std::string& descricao, const std::string& nome) {
    return "O usuário " + usuario + " possui BLOQUEIO de acesso para esta função! " + kQuebra + kQuebra +
           "Nome Bloqueio : " + descricao + kQuebra + "Nome Interno   : " + nome + kQuebra + kQuebra +
           "Entre em contato com o administrador de sistema!";
}

// Remembers every message instead of expecting them, for texts that come from the engine.
class InteracaoGravada : public Interacao {
public:
    // Type and text of each message, in the order shown.
    std::vector<std::pair<TipoMensagem, std::string>> mensagens;

    // Every message is recorded and answered OK; buttons and title are ignored.
    Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes, const std::string&) override {
        mensagens.emplace_back(tipo, texto);
        return Resposta::OK;
    }
    // Input requests get no value.
    std::optional<std::string> entrada(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    int executa(DialogoModal&) override { return 0; }
};

class PermissoesTeste : public ::testing::Test {
protected:
    InstalacaoTeste inst;
    Sessao& sessao = inst.sessao;
    InteracaoRoteirizada& roteiro = inst.interacao;

    void TearDown() override {
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
        // Leaves the session without cached permissions.
        LiberaPermissoes(sessao);
    }

    bool tem(const std::string& filial, const std::string& usuario, const std::string& nome, const std::string& nivel,
             bool mostra = false) {
        // Always reads the session's own login folder; mostra selects whether a refusal or block
        // is shown.
        return TemPermissao(sessao, sessao.DirBaseLogin, filial, usuario, nome, nivel, mostra);
    }

    // Inserts one row with the given fields into a table of the login folder.
    void acrescenta(const std::string& tabela, const std::vector<std::pair<std::string, Valor>>& campos) {
        motor::Tabela t(inst.motor, sessao.DirBaseLogin, tabela);
        t.abre();
        t.insere();
        for (const auto& [campo, valor] : campos) t.campo(campo) = valor;
        t.grava();
    }

    // Finds the group by its key and sets Ativo; the tests use "N" to turn a group off.
    void defineAtivo(int grupo, const std::string& ativo) {
        motor::Tabela t(inst.motor, sessao.DirBaseLogin, "GruposUsuarios.db");
        t.abre();
        ASSERT_TRUE(t.buscaChave({Valor(grupo)}));
        t.edita();
        t.campo("Ativo") = Valor(ativo);
        t.grava();
    }
};

TEST_F(PermissoesTeste, RespostaPorGrupoENivel) {
    struct Caso {
        const char* nome;
        std::string usuario, permissao, nivel;
        bool esperado;
    };
    // A grant to the user's group is true at USU. A missing one is false at USU and ADM, while SUP
    // passes any name. Names and levels are compared with their case, so "sup" is not SUP. A block
    // held by the group is true. An unknown user, or one with quotes in the name, matches nothing.
    const Caso casos[] = {
        {"concedida ao grupo", "BALCAO", "IncProdutos", "USU", true},
        {"não concedida", "BALCAO", "ExcluirProduto", "USU", false},
        {"não concedida, nível ADM", "BALCAO", "ExcluirProduto", "ADM", false},
        {"não concedida, nível SUP", "BALCAO", "ExcluirProduto", "SUP", true},
        {"nome desconhecido, SUP", "ADMIN", "NomeQueNaoExiste", "SUP", true},
        {"nome desconhecido, ADM", "ADMIN", "NomeQueNaoExiste", "ADM", false},
        {"nome em outra caixa", "BALCAO", "incprodutos", "USU", false},
        {"nível em outra caixa", "BALCAO", "ExcluirProduto", "sup", false},
        {"bloqueio do grupo", "BALCAO", "Bloqueia(o)AltListaPrCadProd", "USU", true},
        {"bloqueio fora do grupo", "ADMIN", "Bloqueia(o)AltListaPrCadProd", "ADM", false},
        {"bloqueio fora do grupo, SUP", "SUPERV", "Bloqueia(o)AltListaPrCadProd", "SUP", true},
        {"usuário desconhecido", "NINGUE", "IncProdutos", "USU", false},
        {"usuário hostil", "x' OR '1'='1", "IncProdutos", "USU", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(tem("1", c.usuario, c.permissao, c.nivel), c.esperado);
        // Released between cases because the cache keeps the first call's user and branch (565).
        LiberaPermissoes(sessao);
    }
}

TEST_F(PermissoesTeste, GrupoInativoNaoConcede) {
    ASSERT_TRUE(tem("1", "BALCAO", "IncProdutos", "USU"));
    LiberaPermissoes(sessao);
    // Group 3 is BALCAO's group; once inactive, it grants neither the permission nor the block.
    defineAtivo(3, "N");
    EXPECT_FALSE(tem("1", "BALCAO", "IncProdutos", "USU"));
    LiberaPermissoes(sessao);
    EXPECT_FALSE(tem("1", "BALCAO", "Bloqueia(o)AltListaPrCadProd", "USU"));
}

TEST_F(PermissoesTeste, GrupoDeOutraFilialNaoConcede) {
    acrescenta("GruposUsuarios.db", {{"CodigoGrupo", Valor(4)}, {"DescGrupo", Valor("Markup")}, {"Ativo", Valor("S")}});
    acrescenta("PermissoesPorGrupo.DB", {{"CodGrupoUsuario", Valor(4)}, {"Permissao", Valor("S")},
                                         {"NomePermissao", Valor("AcessoCadMarkup")}});
    // Group 4 is tied to BALCAO only on branch 2 through CodFilGrupo.
    acrescenta("GruposPorUsuario.DB", {{"CodFilGrupo", Valor(2)}, {"CodUsuario", Valor("BALCAO")},
                                       {"CodGrupo", Valor(4)}});
    EXPECT_FALSE(tem("1", "BALCAO", "AcessoCadMarkup", "USU"));
    LiberaPermissoes(sessao);
    EXPECT_TRUE(tem("2", "BALCAO", "AcessoCadMarkup", "USU"));
    LiberaPermissoes(sessao);
    // A branch text with a leading space is still read as 2.
    EXPECT_TRUE(tem(" 2", "BALCAO", "AcessoCadMarkup", "USU"));
}

TEST_F(PermissoesTeste, AvisosComOsTextosExatos) {
    struct Caso {
        const char* nome;
        std::string usuario, permissao, nivel;
        bool esperado;
        std::string aviso;  // empty: none
    };
    // Each warning is shown as Aviso. A refused permission answers false, while a held block
    // answers true and still warns. The cases with no text must show nothing.
    const Caso casos[] = {
        {"sem permissão", "BALCAO", "ExcluirProduto", "USU", false,
         semPermissao("BALCAO", "Excluir produtos", "ExcluirProduto")},
        {"sem permissão, nome fora do catálogo", "ADMIN", "NomeQueNaoExiste", "ADM", false,
         semPermissao("ADMIN", "", "NomeQueNaoExiste")},
        {"com bloqueio", "BALCAO", "Bloqueia(o)AltPercComissCadProd", "USU", true,
         comBloqueio("BALCAO", "Bloqueia a alteração do percentual de comissão do produto",
                     "Bloqueia(o)AltPercComissCadProd")},
        // SUP passes the level test whatever the name, so a block it does not hold still answers true.
        {"bloqueio para SUP", "SUPERV", "Bloqueia(o)AbaEsttistcProd", "SUP", true,
         comBloqueio("SUPERV", "Bloqueia a página de estatísticas do cadastro de produtos",
                     "Bloqueia(o)AbaEsttistcProd")},
        {"com permissão", "BALCAO", "IncProdutos", "USU", true, ""},
        {"sem bloqueio", "ADMIN", "Bloqueia(o)AbaEsttistcProd", "ADM", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only cases with a text queue a message; any other message fails the check at 560.
        if (!c.aviso.empty()) roteiro.esperaMensagem(c.aviso, TipoMensagem::Aviso);
        EXPECT_EQ(tem("1", c.usuario, c.permissao, c.nivel, true), c.esperado);
        // Without the flag the same answer comes silently.
        EXPECT_EQ(tem("1", c.usuario, c.permissao, c.nivel, false), c.esperado);
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
        LiberaPermissoes(sessao);
    }
}

TEST_F(PermissoesTeste, CacheValeAteLiberaPermissoes) {
    ASSERT_FALSE(tem("1", "BALCAO", "ExcluirProduto", "USU"));
    // The first check fills both caches: the grants and the catalog used for descriptions.
    ASSERT_TRUE(sessao.cachePermissoes);
    ASSERT_TRUE(sessao.cacheCatalogoPermissoes);

    // The first check fixed the user and branch: another user is answered from them.
    EXPECT_FALSE(tem("1", "ADMIN", "ExcluirProduto", "ADM"));
    // Grants made after the load are not seen either.
    acrescenta("PermissoesPorGrupo.DB", {{"CodGrupoUsuario", Valor(3)}, {"Permissao", Valor("S")},
                                         {"NomePermissao", Valor("ExcluirProduto")}});
    // Still false: the grant to group 3 came after the load.
    EXPECT_FALSE(tem("1", "BALCAO", "ExcluirProduto", "USU"));

    LiberaPermissoes(sessao);
    EXPECT_FALSE(sessao.cachePermissoes);
    EXPECT_FALSE(sessao.cacheCatalogoPermissoes);
    // After the release the reload sees the new grant.
    EXPECT_TRUE(tem("1", "BALCAO", "ExcluirProduto", "USU"));
    LiberaPermissoes(sessao);
    // ADMIN holds every permission, which the cached answer at 571 had hidden.
    EXPECT_TRUE(tem("1", "ADMIN", "ExcluirProduto", "ADM"));
}

TEST_F(PermissoesTeste, FilialQueNaoENumeroMostraOErro) {
    // "1.5" is refused as well, so only a whole number counts as a branch.
    for (const std::string filial : {"abc", "", "1 or 1=1", "1.5"}) {
        SCOPED_TRACE(filial);
        roteiro.esperaMensagem("Erro na leitura de permissão : IncProdutos ERRO : '" + filial +
                                   "' não é um número de filial válido",
                               TipoMensagem::Erro);
        // Even at SUP the answer is false, since the branch error comes before the level rule.
        EXPECT_FALSE(tem(filial, "BALCAO", "IncProdutos", "SUP", true));
        EXPECT_FALSE(sessao.cachePermissoes);
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    }
    // Nothing was cached by the failures: the next check loads.
    EXPECT_TRUE(tem("1", "BALCAO", "IncProdutos", "USU"));
}

TEST_F(PermissoesTeste, PastaSemAsTabelasMostraOErroDoMotor) {
    // A session on an empty folder, with messages recorded, because the engine's own error text
    // follows the fixed prefix.
    PastaTemporaria vazia;
    InteracaoGravada gravada;
    Sessao outra(inst.motor, gravada);
    EXPECT_FALSE(TemPermissao(outra, vazia.path(), "1", "BALCAO", "IncProdutos", "SUP", false));
    ASSERT_EQ(gravada.mensagens.size(), 1u);
    EXPECT_EQ(gravada.mensagens[0].first, TipoMensagem::Erro);
    const std::string inicio = "Erro na leitura de permissão : IncProdutos ERRO : ";
    EXPECT_EQ(gravada.mensagens[0].second.substr(0, inicio.size()), inicio);
    // Something must follow the prefix: the engine's reason.
    EXPECT_GT(gravada.mensagens[0].second.size(), inicio.size());
    // A failed load leaves no cache behind.
    EXPECT_FALSE(outra.cachePermissoes);
}

}  // namespace
