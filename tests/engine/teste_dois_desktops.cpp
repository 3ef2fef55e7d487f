// Two desktops on one data folder: this process is one desktop, segundo_desktop (started as a
// separate process) is the other.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "dois_bancos.h"
#include "pasta_temporaria.h"
#include "tests/outro_processo.h"

#ifndef SEGUNDO_DESKTOP
#error "SEGUNDO_DESKTOP must name the segundo_desktop program"
#endif

namespace {

using namespace std::chrono_literals;
using motor::ErroBanco;
using motor::EstadoConjunto;
using motor::Tabela;
using motor::Valor;

const char* const kTabela = "Servicos.DB";

bool saiuBem(std::optional<int> estado) { return estado && WIFEXITED(*estado) && WEXITSTATUS(*estado) == 0; }

// "saiu N" for a normal exit, "sinal N" for a death, to show in failures.
std::string saida(std::optional<int> estado) {
    if (!estado) return "ainda rodando";
    if (WIFEXITED(*estado)) return "saiu " + std::to_string(WEXITSTATUS(*estado));
    if (WIFSIGNALED(*estado)) return "sinal " + std::to_string(WTERMSIG(*estado));
    return "estado " + std::to_string(*estado);
}

bool mortoPorSigkill(std::optional<int> estado) {
    return estado && WIFSIGNALED(*estado) && WTERMSIG(*estado) == SIGKILL;
}

// A throw-away data folder holding one table keyed by (Filial, Codigo).
class DoisDesktops : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* sem = std::getenv("ORCAMENTOS_SEM_POSTGRES");
            sem && std::string(sem) == "1" && std::getenv("ORCAMENTOS_DOIS_DESKTOPS_NO_SERVIDOR"))
            GTEST_SKIP() << "ORCAMENTOS_SEM_POSTGRES=1: caso do PostgreSQL deixado de fora";
        esquemaDoCaso_.nome = usaServidorSePedido(motor_, pasta_.path());
        motor::DefinicaoTabela def;
        def.nome = kTabela;
        def.campos = {{"Filial", motor::TipoCampo::SmallInt, 0},
                      {"Codigo", motor::TipoCampo::Inteiro, 0},
                      {"Descricao", motor::TipoCampo::Texto, 200},
                      {"Saldo", motor::TipoCampo::Inteiro, 0}};
        motor::DefinicaoIndice pk;
        pk.campos = {"Filial", "Codigo"};
        pk.primario = pk.unico = true;
        def.indices = {pk};
        motor_.banco(pasta_.path()).criaTabela(def);

        auto t = abreTabela();
        for (int codigo : {10, 11}) insere(*t, codigo, "antes", 10);
    }
    std::unique_ptr<Tabela> abreTabela(motor::Motor& m) {
        auto t = std::make_unique<Tabela>(m, pasta_.path(), kTabela);
        t->abre();
        return t;
    }
    std::unique_ptr<Tabela> abreTabela() { return abreTabela(motor_); }

    static void insere(Tabela& t, int codigo, const std::string& descricao, int saldo = 0) {
        t.insere();
        t.defineValor("Filial", Valor(1));
        t.defineValor("Codigo", Valor(codigo));
        t.defineValor("Descricao", Valor(descricao));
        t.defineValor("Saldo", Valor(saldo));
        t.grava();
    }

    // The other desktop working on this folder's table.
    std::unique_ptr<OutroProcesso> outro(const std::string& comando, std::vector<std::string> argumentos) {
        argumentos.insert(argumentos.begin(), {SEGUNDO_DESKTOP, pasta_.path(), comando, kTabela});
        return std::make_unique<OutroProcesso>(std::move(argumentos));
    }

    // Runs a one-shot command on the other desktop: its first line, and whether it exited cleanly.
    std::string executa(const std::string& comando, std::vector<std::string> argumentos) {
        auto d = outro(comando, std::move(argumentos));
        auto l = d->linha();
        EXPECT_TRUE(saiuBem(d->termina())) << comando << " não terminou bem";
        return l.value_or("<sem resposta>");
    }

    struct EsquemaDoCaso {
        std::string nome;
        ~EsquemaDoCaso() { excluiEsquemaDeTeste(nome); }
    };
    EsquemaDoCaso esquemaDoCaso_;  // dropped after the engine has closed its connections
    PastaTemporaria pasta_;  // outlives the engine, which closes its files first
    motor::Motor motor_;
};

// ---------------- record locks ----------------

// How the other desktop lets go of the row it is editing.
struct Soltura {
    const char* nome;
    std::vector<std::string> comandos;  // sent to the child in turn; none: it is killed with SIGKILL
    const char* descricaoDepois;
};

void PrintTo(const Soltura& s, std::ostream* os) { *os << s.nome; }

class DoisDesktopsTrava : public DoisDesktops, public ::testing::WithParamInterface<Soltura> {};

TEST_P(DoisDesktopsTrava, LinhaEditadaNoOutroDesktopRecusaEdicaoAteSerSolta) {
    const auto& caso = GetParam();
    auto dono = outro("edita-e-espera", {"1;10"});
    ASSERT_EQ(dono->linha(), "PRONTO");

    auto t = abreTabela();
    ASSERT_TRUE(t->buscaChave({1, 10}));
    EXPECT_THROW(t->edita(), ErroBanco);
    EXPECT_EQ(t->estado(), EstadoConjunto::Navegacao) << "a edição recusada não pode deixar a tabela em edição";
    EXPECT_THROW(t->exclui(), ErroBanco) << "excluir também precisa da trava";
    EXPECT_TRUE(t->buscaChave({1, 10})) << "a exclusão recusada não pode apagar a linha";

    // The row next to it is not locked.
    ASSERT_TRUE(t->buscaChave({1, 11}));
    ASSERT_NO_THROW(t->edita());
    t->defineValor("Descricao", Valor("vizinha"));
    ASSERT_NO_THROW(t->grava());

    for (const auto& comando : caso.comandos) {
        ASSERT_TRUE(dono->envia(comando));
        ASSERT_EQ(dono->linha(), "FEITO") << comando;
    }
    if (caso.comandos.empty()) EXPECT_TRUE(mortoPorSigkill(dono->mata()));
    else ASSERT_FALSE(dono->termina(0ms)) << "o outro desktop deve seguir vivo: quem solta é a operação";

    ASSERT_TRUE(t->buscaChave({1, 10}));
    // The server lets go of a dead desktop's locks when it sees its connection closed, a moment
    // after the death; the kernel lets go of the lock file's at once.
    for (int i = 0; caso.comandos.empty() && !esquemaDoCaso_.nome.empty() && i < 100; ++i) {
        try {
            t->edita();
            t->cancela();
            break;
        } catch (const ErroBanco&) {
            std::this_thread::sleep_for(50ms);
        }
    }
    ASSERT_NO_THROW(t->edita()) << "a trava ficou presa depois de " << caso.nome;
    EXPECT_EQ(t->valor("Descricao").comoTexto(), caso.descricaoDepois)
        << "a edição relê a linha; só uma gravação muda o que estava nela";
    t->defineValor("Descricao", Valor("do pai"));
    ASSERT_NO_THROW(t->grava());
    EXPECT_EQ(executa("le", {"1;10", "Descricao"}), "VALOR do pai");
}

INSTANTIATE_TEST_SUITE_P(DoisDesktops, DoisDesktopsTrava,
                         ::testing::Values(Soltura{"morte", {}, "antes"},
                                           Soltura{"gravacao", {"grava Descricao do filho"}, "do filho"},
                                           Soltura{"cancelamento", {"altera Descricao rascunho", "cancela"}, "antes"},
                                           Soltura{"fechamento", {"altera Descricao rascunho", "fecha"}, "antes"},
                                           Soltura{"descarte", {"altera Descricao rascunho", "descarta"}, "antes"}),
                         [](const ::testing::TestParamInfo<Soltura>& info) { return std::string(info.param.nome); });

// Each cursor holds its locks through its own opening of the lock file: closing one must not drop the
// locks another cursor of the same desktop holds, as process-wide file locks would.
TEST_F(DoisDesktops, CursorFechadoNaoSoltaATravaDeOutroCursorDoMesmoDesktop) {
    auto segurando = abreTabela();
    ASSERT_TRUE(segurando->buscaChave({1, 11}));
    ASSERT_NO_THROW(segurando->edita());
    {
        auto passageiro = abreTabela();
        ASSERT_TRUE(passageiro->buscaChave({1, 11}));
        EXPECT_THROW(passageiro->edita(), ErroBanco) << "dois cursores do mesmo desktop também se excluem";
        ASSERT_TRUE(passageiro->buscaChave({1, 10}));
        ASSERT_NO_THROW(passageiro->edita());
        passageiro->cancela();
    }

    auto barrado = outro("edita-e-espera", {"1;11"});
    auto resposta = barrado->linha();
    ASSERT_TRUE(resposta);
    ASSERT_EQ(resposta->rfind("ERRO ", 0), 0u) << "o outro desktop editou a linha travada aqui: " << *resposta;
    EXPECT_EQ(saida(barrado->termina()), "saiu 2");

    segurando->cancela();
    EXPECT_EQ(outro("edita-e-espera", {"1;11"})->linha(), "PRONTO");
}

// A read-modify-write done inside a transaction (a balance, a counter) must keep the row locked
// until the commit: the other desktop reads only committed rows, so an edit allowed earlier would
// start from the old value and its post would wipe out the first update. This holds also when the
// routine that edited the row has already discarded its cursor.
class DoisDesktopsTransacao : public DoisDesktops, public ::testing::WithParamInterface<bool> {};

TEST_P(DoisDesktopsTransacao, TravaTomadaNaTransacaoDuraAteConfirmar) {
    std::vector<std::string> argumentos{"1;10", "Saldo", "-3"};
    if (GetParam()) argumentos.push_back("descarta");
    auto soma = outro("soma-em-transacao", argumentos);
    ASSERT_EQ(soma->linha(), "PRONTO");

    auto t = abreTabela();
    ASSERT_TRUE(t->buscaChave({1, 10}));
    bool recusada = false;
    try {
        t->edita();
    } catch (const ErroBanco&) {
        recusada = true;
    }
    EXPECT_TRUE(recusada) << "a linha foi solta antes da transação do outro desktop confirmar";
    if (!recusada) t->defineValor("Saldo", Valor(static_cast<long long>(t->valor("Saldo").comoInteiro() - 2)));

    ASSERT_TRUE(soma->envia("confirma"));
    ASSERT_EQ(soma->linha(), "CONFIRMADO");

    // The commit lets go of the row; the other desktop is still running.
    if (recusada) {
        ASSERT_NO_THROW(t->edita()) << "a confirmação não soltou a linha";
        t->defineValor("Saldo", Valor(static_cast<long long>(t->valor("Saldo").comoInteiro() - 2)));
    }
    ASSERT_NO_THROW(t->grava());
    ASSERT_TRUE(t->buscaChave({1, 10}));
    EXPECT_EQ(t->valor("Saldo").comoInteiro(), 10 - 3 - 2) << "uma das duas baixas se perdeu";
    ASSERT_TRUE(soma->envia("sai"));
    EXPECT_TRUE(saiuBem(soma->termina()));
}

INSTANTIATE_TEST_SUITE_P(DoisDesktops, DoisDesktopsTransacao, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "cursorDescartado" : "cursorAberto");
                         });

TEST_F(DoisDesktops, TransacaoDesfeitaSoltaATravaEDeixaALinhaComoEstava) {
    auto t = abreTabela();
    {
        motor::Transacao transacao(t->banco());
        ASSERT_TRUE(t->buscaChave({1, 10}));
        t->edita();
        t->defineValor("Descricao", Valor("desfeita"));
        t->grava();
        auto barrado = outro("edita-e-espera", {"1;10"});
        auto resposta = barrado->linha();
        ASSERT_TRUE(resposta);
        EXPECT_EQ(resposta->rfind("ERRO ", 0), 0u) << "editou a linha de uma transação aberta: " << *resposta;
    }  // left without confirming: undone

    EXPECT_EQ(outro("edita-e-espera", {"1;10"})->linha(), "PRONTO") << "a trava ficou presa depois de desfazer";
    EXPECT_EQ(executa("le", {"1;10", "Descricao"}), "VALOR antes");
}

TEST_F(DoisDesktops, EdicaoDeLinhaExcluidaPeloOutroDesktopFalhaESoltaATrava) {
    auto t = abreTabela();
    t->primeiro();
    ASSERT_EQ(t->valor("Codigo").comoInteiro(), 10);
    ASSERT_EQ(executa("exclui", {"1;10"}), "EXCLUIDO");

    EXPECT_THROW(t->edita(), ErroBanco);
    EXPECT_EQ(t->estado(), EstadoConjunto::Navegacao);

    // The row comes back under the same key: the failed edit must not have kept its lock.
    insere(*t, 10, "de novo");
    auto outroEditor = outro("edita-e-espera", {"1;10"});
    EXPECT_EQ(outroEditor->linha(), "PRONTO");
}

// The lock of an edit is on the key the row showed; the row is then read again by its identity,
// which may name another row by now: the storage gives the identity of a deleted last row to the
// next row inserted, and a row keeps it when its key changes. This desktop's edit, delete and
// bookmark must then fail, not reach the row a third desktop is editing under the new key.
struct LinhaTrocada {
    const char* nome;
    int codigoVisto;                                // the row this desktop shows
    std::vector<std::vector<std::string>> doOutro;  // what another desktop does meanwhile
};

void PrintTo(const LinhaTrocada& c, std::ostream* os) { *os << c.nome; }

class DoisDesktopsLinhaTrocada : public DoisDesktops, public ::testing::WithParamInterface<LinhaTrocada> {};

TEST_P(DoisDesktopsLinhaTrocada, EdicaoExclusaoEMarcadorNaoPassamParaOutraLinha) {
    const auto& caso = GetParam();
    const std::string sumiu = "Servicos.DB: o registro foi excluído ou teve a chave alterada por outro usuário";
    // SQLite gives a deleted last row's identity to the next row inserted; the server never
    // reuses one, so there the edit finds the row plainly gone.
    const bool identidadeNova = !esquemaDoCaso_.nome.empty() && std::string(caso.nome) == "excluidaESubstituida";
    const std::string sumiuAoEditar = identidadeNova ? "Servicos.DB: o registro foi excluído por outro usuário" : sumiu;
    auto t = abreTabela();
    insere(*t, 500, "a última");
    ASSERT_TRUE(t->buscaChave({1, caso.codigoVisto}));
    const auto marcador = t->marcador();
    for (const auto& passo : caso.doOutro) {
        const auto resposta = executa(passo[0], {passo.begin() + 1, passo.end()});
        ASSERT_TRUE(resposta == "EXCLUIDO" || resposta == "GRAVADO") << passo[0] << ": " << resposta;
    }
    auto terceiro = outro("edita-e-espera", {"1;600"});
    ASSERT_EQ(terceiro->linha(), "PRONTO");

    try {
        t->edita();
        ADD_FAILURE() << "editou " << t->valor("Codigo").comoTexto() << " junto com o terceiro desktop";
        t->cancela();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), sumiuAoEditar);
    }
    EXPECT_EQ(t->estado(), EstadoConjunto::Navegacao);
    try {
        t->exclui();
        ADD_FAILURE() << "excluiu a linha que o terceiro desktop edita";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), sumiu);
    }
    try {
        t->irParaMarcador(marcador);
        ADD_FAILURE() << "o marcador levou a " << t->valor("Codigo").comoTexto();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), "Servicos.DB: registro não encontrado");
    }

    ASSERT_TRUE(terceiro->envia("grava Descricao do terceiro"));
    ASSERT_EQ(terceiro->linha(), "FEITO");
    EXPECT_EQ(executa("le", {"1;600", "Descricao"}), "VALOR do terceiro");
}

INSTANTIATE_TEST_SUITE_P(
    DoisDesktops, DoisDesktopsLinhaTrocada,
    ::testing::Values(LinhaTrocada{"excluidaESubstituida", 500,
                                   {{"exclui", "1;500"}, {"grava", "1;600", "Descricao", "nova"}}},
                      LinhaTrocada{"chaveAlterada", 11, {{"grava", "1;11", "Codigo", "600"}}}),
    [](const ::testing::TestParamInfo<LinhaTrocada>& info) { return std::string(info.param.nome); });

// ---------------- posts are seen at once ----------------

// How this desktop reads again after the other one posted; each returns "Codigo Descricao" of
// what it then shows.
struct Releitura {
    const char* nome;
    const char* chaveGravada;  // the row the other desktop posts
    std::function<std::string(Tabela&)> le;
    const char* esperado;
};

std::string linhaAtual(Tabela& t) {
    if (t.vazio()) return "<vazia>";
    return t.valor("Codigo").comoTexto() + " " + t.valor("Descricao").comoTexto();
}

void PrintTo(const Releitura& r, std::ostream* os) { *os << r.nome; }

class DoisDesktopsGravacao : public DoisDesktops, public ::testing::WithParamInterface<Releitura> {};

TEST_P(DoisDesktopsGravacao, GravacaoDoOutroDesktopApareceSemReabrir) {
    const auto& caso = GetParam();
    auto t = abreTabela();
    t->primeiro();  // both rows are now in this cursor's window
    ASSERT_EQ(linhaAtual(*t), "10 antes");

    ASSERT_EQ(executa("grava", {caso.chaveGravada, "Descricao", "depois"}), "GRAVADO");

    EXPECT_EQ(caso.le(*t), caso.esperado);
    EXPECT_EQ(t->estado(), EstadoConjunto::Navegacao);
}

INSTANTIATE_TEST_SUITE_P(
    DoisDesktops, DoisDesktopsGravacao,
    ::testing::Values(
        Releitura{"atualiza", "1;10", [](Tabela& t) { t.atualiza(); return linhaAtual(t); }, "10 depois"},
        Releitura{"buscaChave", "1;10", [](Tabela& t) { t.buscaChave({1, 10}); return linhaAtual(t); }, "10 depois"},
        Releitura{"primeiro", "1;10", [](Tabela& t) { t.primeiro(); return linhaAtual(t); }, "10 depois"},
        Releitura{"localiza", "1;10",
                  [](Tabela& t) {
                      t.localiza("Descricao", {Valor("depois")});
                      return linhaAtual(t);
                  },
                  "10 depois"},
        Releitura{"procura", "1;10",
                  [](Tabela& t) { return "10 " + t.procura("Codigo", {10}, "Descricao").at(0).comoTexto(); },
                  "10 depois"},
        Releitura{"edita", "1;10",
                  [](Tabela& t) {
                      t.edita();
                      auto r = linhaAtual(t);
                      t.cancela();
                      return r;
                  },
                  "10 depois"},
        Releitura{"quantidade", "1;12",
                  [](Tabela& t) { return std::to_string(t.quantidadeRegistros()) + " registros"; }, "3 registros"},
        Releitura{"proximaJanela", "1;12",
                  [](Tabela& t) {
                      t.proximo();
                      t.proximo();  // past the rows read before: the next window
                      return t.eof() ? "<fim>" : linhaAtual(t);
                  },
                  "12 depois"}),
    [](const ::testing::TestParamInfo<Releitura>& info) { return std::string(info.param.nome); });

TEST_F(DoisDesktops, GravacaoDesteDesktopApareceNoOutro) {
    auto t = abreTabela();
    ASSERT_TRUE(t->buscaChave({1, 10}));
    t->edita();
    t->defineValor("Descricao", Valor("alterada"));
    t->grava();
    insere(*t, 20, "nova");

    EXPECT_EQ(executa("le", {"1;10", "Descricao"}), "VALOR alterada");
    EXPECT_EQ(executa("le", {"1;20", "Descricao"}), "VALOR nova");
}

// ---------------- transactions cut short ----------------

TEST_F(DoisDesktops, TransacaoInterrompidaPelaMorteNaoDeixaNadaPelaMetade) {
    // Enough rows that the uncommitted pages overflow the page cache and reach the log file
    // before the crash, not only the other process's memory.
    const int linhas = 20000;
    const std::string texto(150, 'x');
    auto t = abreTabela();
    ASSERT_EQ(t->quantidadeRegistros(), 2);

    auto morre = outro("transacao-e-morre", {"1;1000", std::to_string(linhas), "Descricao", texto});
    ASSERT_EQ(morre->linha(), "NO MEIO");

    // While its transaction is open nothing of it shows.
    EXPECT_EQ(t->quantidadeRegistros(), 2);
    EXPECT_FALSE(t->buscaChave({1, 1000}));

    ASSERT_TRUE(morre->envia("continua"));
    auto fim = morre->termina();
    ASSERT_TRUE(fim) << "o outro desktop não terminou a tempo";
    ASSERT_TRUE(mortoPorSigkill(fim)) << "morreu antes da hora: " << morre->linha(0ms).value_or("");

    auto conferePorInteiro = [](Tabela& tabela) {
        EXPECT_EQ(tabela.quantidadeRegistros(), 2);
        EXPECT_FALSE(tabela.buscaChave({1, 1000}));
        EXPECT_FALSE(tabela.buscaChave({1, 1000 + linhas - 1}));
        tabela.ultimo();
        EXPECT_EQ(tabela.valor("Codigo").comoInteiro(), 11);
    };
    {
        SCOPED_TRACE("no cursor aberto antes");
        conferePorInteiro(*t);
    }
    {
        SCOPED_TRACE("num desktop aberto depois");
        motor::Motor novo;
        usaServidorSePedido(novo, pasta_.path());
        auto outraTabela = abreTabela(novo);
        conferePorInteiro(*outraTabela);
    }

    // The table is still usable: a post, a transaction, and another desktop's post.
    ASSERT_NO_THROW(insere(*t, 1000, "depois da queda"));
    {
        motor::Transacao transacao(t->banco());
        insere(*t, 1001, "na transacao");
        insere(*t, 1002, "na transacao");
        transacao.confirma();
    }
    EXPECT_EQ(executa("grava", {"1;1003", "Descricao", "do outro"}), "GRAVADO");
    EXPECT_EQ(executa("le", {"1;1002", "Descricao"}), "VALOR na transacao");
    EXPECT_EQ(t->quantidadeRegistros(), 6);
}

// ---------------- local SQL ----------------

// An UPDATE or DELETE of local SQL must not change rows another desktop is editing, also when it
// names the table of another folder by its path.
struct InstrucaoSql {
    const char* nome;
    const char* antesDaTabela;
    const char* depoisDaTabela;
    bool deOutraPasta;
};

void PrintTo(const InstrucaoSql& i, std::ostream* os) { *os << i.nome; }

class DoisDesktopsSql : public DoisDesktops, public ::testing::WithParamInterface<InstrucaoSql> {};

TEST_P(DoisDesktopsSql, InstrucaoRecusadaEnquantoOutroDesktopEditaUmaLinha) {
    const auto& caso = GetParam();
    PastaTemporaria outraPasta;
    const std::string tabela = caso.deOutraPasta ? "\"" + pasta_.path() + "/" + kTabela + "\"" : kTabela;
    motor::Consulta q(motor_, caso.deOutraPasta ? outraPasta.path() : pasta_.path(),
                      caso.antesDaTabela + tabela + caso.depoisDaTabela);
    auto dono = outro("edita-e-espera", {"1;10"});
    ASSERT_EQ(dono->linha(), "PRONTO");

    try {
        q.executaSql();
        ADD_FAILURE() << "mudou linhas enquanto o outro desktop editava uma delas";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), "Registro bloqueado por outro usuário");
    }
    EXPECT_EQ(executa("le", {"1;10", "Saldo"}), "VALOR 10");

    ASSERT_TRUE(dono->envia("cancela"));
    ASSERT_EQ(dono->linha(), "FEITO");
    ASSERT_NO_THROW(q.executaSql());
    EXPECT_EQ(q.linhasAfetadas(), 1);
    EXPECT_NE(executa("le", {"1;10", "Saldo"}), "VALOR 10");
    motor_.fechaBancos();  // before the other folder goes
}

INSTANTIATE_TEST_SUITE_P(
    DoisDesktops, DoisDesktopsSql,
    ::testing::Values(InstrucaoSql{"update", "UPDATE ", " SET Saldo = Saldo - 3 WHERE Codigo = 10", false},
                      InstrucaoSql{"delete", "DELETE FROM ", " WHERE Codigo = 10", false},
                      InstrucaoSql{"updateDeOutraPasta", "UPDATE ", " SET Saldo = 0 WHERE Codigo = 10", true}),
    [](const ::testing::TestParamInfo<InstrucaoSql>& info) { return std::string(info.param.nome); });

// Rows changed by a statement inside a transaction are the old ones for the other desktops until
// the commit: an edit started there before it would post over the change.
TEST_F(DoisDesktops, LinhasMudadasPorSqlNaTransacaoFicamPresasAteConfirmar) {
    auto& banco = motor_.banco(pasta_.path());
    {
        motor::Transacao transacao(banco);
        motor::Consulta q(motor_, pasta_.path(), "UPDATE Servicos.DB SET Saldo = Saldo - 3 WHERE Codigo = 10");
        q.executaSql();
        auto barrado = outro("edita-e-espera", {"1;10"});
        auto resposta = barrado->linha();
        ASSERT_TRUE(resposta);
        EXPECT_EQ(resposta->rfind("ERRO ", 0), 0u) << "editou uma linha que a transação mudou: " << *resposta;
        transacao.confirma();
    }
    EXPECT_EQ(outro("edita-e-espera", {"1;10"})->linha(), "PRONTO") << "a confirmação não soltou a tabela";
    EXPECT_EQ(executa("le", {"1;10", "Saldo"}), "VALOR 7");
}

// ---------------- duplicate keys ----------------

TEST_F(DoisDesktops, CorridaPelaMesmaChaveTemUmVencedorEUmaViolacaoDeChave) {
    auto t = abreTabela();
    for (int codigo = 30; codigo < 35; ++codigo) {
        SCOPED_TRACE("código " + std::to_string(codigo));
        const std::string chave = "1;" + std::to_string(codigo);
        auto a = outro("insere-ao-sinal", {chave, "Descricao", "de A"});
        auto b = outro("insere-ao-sinal", {chave, "Descricao", "de B"});
        ASSERT_EQ(a->linha(), "PRONTO");
        ASSERT_EQ(b->linha(), "PRONTO");
        ASSERT_TRUE(a->envia("vai"));
        ASSERT_TRUE(b->envia("vai"));
        auto ra = a->linha(), rb = b->linha();
        ASSERT_TRUE(ra && rb);
        const bool venceuA = *ra == "GRAVADO";
        EXPECT_EQ(venceuA ? *rb : *ra, "ERRO Key violation.");
        EXPECT_EQ(venceuA ? *ra : *rb, "GRAVADO");
        // The loser leaves with its refused row still in the cursor, as a form closed after
        // the message: discarding the cursor must neither post it again nor bring the desktop down.
        auto fimA = a->termina(), fimB = b->termina();
        EXPECT_EQ(saida(venceuA ? fimA : fimB), "saiu 0");
        EXPECT_EQ(saida(venceuA ? fimB : fimA), "saiu 2") << "o perdedor caiu ao descartar o cursor";

        ASSERT_TRUE(t->buscaChave({1, codigo}));
        EXPECT_EQ(t->valor("Descricao").comoTexto(), venceuA ? "de A" : "de B");
    }
    EXPECT_EQ(t->quantidadeRegistros(), 2 + 5);
}

}  // namespace
