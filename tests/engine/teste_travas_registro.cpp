/*
 * Tests row and table locks that are keyed by a table name and a key, both on a lock file and on a
 * database server. Each parameterised case builds independent holders through novas() inside its
 * own temporary folder. A holder that already owns a lock gets it again, while other holders get
 * false until it is released. Release happens through libera, liberaTabela, liberaTodas, the
 * destructor, or the death of the owning process. A forked child, bounded reads and bounded waits
 * check that locks are exclusive across processes, and the last case pins posicao to fixed
 * numbers.
 */
#include "engine/travas_registro.h"

#include "engine/erro_banco.h"
#include "dois_bancos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using motor::TravasRegistro;

// Fixture for cases that use only the lock file. It gives each case a fresh folder and a lock file
// path inside it, but does not create the file, and TearDown deletes the folder.
class TravasRegistroTeste : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modelo = (std::filesystem::temp_directory_path() / "travas_XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place through data(), so modelo holds the real folder
        // name once the call succeeds.
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        pasta_ = modelo;
        caminho_ = (pasta_ / "banco.sqlite.travas").string();
    }
    void TearDown() override { std::filesystem::remove_all(pasta_); }

    std::filesystem::path pasta_;
    std::string caminho_;
};

// The same locks in the lock file and in the server: each case has its own folder, and on the
// server the folder's name as its schema, so that cases running together never meet.
class TravasTeste : public TesteNosDoisBancos {
protected:
    void SetUp() override {
        // When the server is required but absent, the case fails or is skipped before any folder
        // is made, which leaves pasta_ empty; TearDown checks for that.
        if (noServidor()) exigeServidor();
        if (HasFatalFailure() || IsSkipped()) return;
        std::string modelo = (std::filesystem::temp_directory_path() / "travas_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        pasta_ = modelo;
        caminho_ = (pasta_ / "banco.sqlite.travas").string();
    }
    void TearDown() override {
        if (!pasta_.empty()) std::filesystem::remove_all(pasta_);
    }

    // Each call returns a separate holder, so two results compete for the same locks just as two
    // users would.
    TravasRegistro novas() {
        if (noServidor()) return TravasRegistro(motor::Servidor{servidorDeTeste(), "/"}, pasta_.filename().string());
        return TravasRegistro(caminho_);
    }

    std::filesystem::path pasta_;
    std::string caminho_;
};

// Locks are reentrant for their holder and exclusive between holders even inside one process. The
// pair of table and key is the unit: the same key in another table, or another key in the same
// table, does not conflict.
TEST_P(TravasTeste, DoisDetentoresNoMesmoProcessoSeExcluem) {
    auto a = novas();
    auto b = novas();

    ASSERT_TRUE(a.trava("orcaofic", "1|10"));
    EXPECT_TRUE(a.trava("orcaofic", "1|10")) << "quem já detém a trava a obtém de novo";
    EXPECT_TRUE(a.travado("orcaofic", "1|10"));

    EXPECT_FALSE(b.trava("orcaofic", "1|10"));
    EXPECT_FALSE(b.travado("orcaofic", "1|10"));

    EXPECT_TRUE(b.trava("orcaofic", "1|11")) << "outra linha da mesma tabela";
    EXPECT_TRUE(b.trava("itensorc", "1|10")) << "mesma chave em outra tabela";
    EXPECT_FALSE(a.trava("orcaofic", "1|11"));

    a.libera("orcaofic", "1|10");
    EXPECT_FALSE(a.travado("orcaofic", "1|10"));
    EXPECT_TRUE(b.trava("orcaofic", "1|10"));
    EXPECT_FALSE(a.trava("orcaofic", "1|10"));
}

// A holder that does not own a lock cannot free it with libera or liberaTodas, so a third holder
// is still refused.
TEST_P(TravasTeste, LiberarOQueNaoDetemNaoSoltaATravaDeOutro) {
    auto dono = novas();
    auto outro = novas();
    auto terceiro = novas();
    ASSERT_TRUE(dono.trava("orcaofic", "7"));

    outro.libera("orcaofic", "7");
    outro.liberaTodas();
    EXPECT_FALSE(terceiro.trava("orcaofic", "7"));
}

// The inner block ends a's life at its closing brace, so rows 4 and 5 must be freed by the
// destructor for b to take them afterwards.
TEST_P(TravasTeste, LiberaTodasEDestrutorSoltamTudo) {
    auto b = novas();
    {
        auto a = novas();
        for (const char* chave : {"1", "2", "3"}) ASSERT_TRUE(a.trava("produtos", chave));
        a.liberaTodas();
        for (const char* chave : {"1", "2", "3"}) {
            EXPECT_FALSE(a.travado("produtos", chave));
            EXPECT_TRUE(b.trava("produtos", chave));
        }
        b.liberaTodas();

        ASSERT_TRUE(a.trava("produtos", "4")) << "continua usável depois de liberaTodas";
        ASSERT_TRUE(a.trava("produtos", "5"));
        EXPECT_FALSE(b.trava("produtos", "4"));
    }
    EXPECT_TRUE(b.trava("produtos", "4"));
    EXPECT_TRUE(b.trava("produtos", "5"));
}

// Queries and releases before the first trava do not touch the disk. The file is opened only on
// the first trava, so a missing parent folder shows up there as ErroBanco.
TEST_F(TravasRegistroTeste, ArquivoAbertoSoNoPrimeiroUsoEErroDeAberturaViraErroBanco) {
    TravasRegistro a(caminho_);
    EXPECT_FALSE(a.travado("orcaofic", "1"));
    a.libera("orcaofic", "1");
    a.liberaTodas();
    EXPECT_FALSE(std::filesystem::exists(caminho_)) << "só consultar não cria o arquivo de travas";
    ASSERT_TRUE(a.trava("orcaofic", "1"));
    EXPECT_TRUE(std::filesystem::exists(caminho_));

    TravasRegistro semPasta((pasta_ / "nao_existe" / "banco.sqlite.travas").string());
    EXPECT_THROW(semPasta.trava("orcaofic", "1"), motor::ErroBanco);
}

// A server that cannot be reached is an error of the engine that never shows the password.
TEST(TravasNoServidor, ServidorInalcancavelViraErroBancoSemASenha) {
    // The expected message repeats the connection string with only password=segredo removed,
    // keeping the other settings in their order.
    TravasRegistro t(motor::Servidor{"host=/nao/existe port=1 password=segredo connect_timeout=2", "/"}, "x");
    try {
        t.trava("orcaofic", "1");
        ADD_FAILURE() << "travou sem servidor";
    } catch (const motor::ErroBanco& e) {
        const std::string msg = e.what();
        // rfind with position 0 can only match at the start, so comparing its result with 0 checks
        // that the message begins with this prefix.
        EXPECT_EQ(msg.rfind("Não foi possível conectar ao servidor host=/nao/existe port=1 connect_timeout=2: ", 0), 0u)
            << msg;
        EXPECT_EQ(msg.find("segredo"), std::string::npos) << msg;
    }
}

// A table lock fails while another holder has a row of that table locked, but it coexists with the
// caller's own rows. While it is held, other holders are refused every row of that table.
TEST_P(TravasTeste, TravaDeTabelaExcluiLinhasDosOutrosEConvivecomAsProprias) {
    auto a = novas();
    auto b = novas();

    ASSERT_TRUE(b.trava("sldpr", "1"));
    EXPECT_FALSE(a.travaTabela("sldpr")) << "outro detentor edita uma linha da tabela";
    EXPECT_TRUE(a.travaTabela("produtos")) << "linhas de outra tabela não impedem";
    b.libera("sldpr", "1");

    ASSERT_TRUE(a.trava("sldpr", "9")) << "linha própria travada antes da tabela";
    ASSERT_TRUE(a.travaTabela("sldpr"));
    // Any row is granted under the table lock, yet no row lock is recorded, so travado stays false
    // for row 2.
    EXPECT_TRUE(a.trava("sldpr", "2")) << "com a tabela, qualquer linha";
    EXPECT_FALSE(a.travado("sldpr", "2")) << "sem trava própria de linha";
    EXPECT_FALSE(b.trava("sldpr", "3"));
    EXPECT_FALSE(b.travaTabela("sldpr"));
    // Refused because a took the table lock on produtos earlier and has not released it.
    EXPECT_FALSE(b.trava("produtos", "3"));
    EXPECT_TRUE(b.trava("notai", "3")) << "outras tabelas seguem livres";

    a.liberaTabela("sldpr");
    EXPECT_TRUE(b.trava("sldpr", "3")) << "soltar a tabela libera as outras linhas";
    // Releasing the table keeps the row lock a took before it, so row 9 stays blocked until a
    // releases it.
    EXPECT_FALSE(b.trava("sldpr", "9")) << "a linha própria continua travada";
    EXPECT_FALSE(b.travaTabela("sldpr"));
    a.libera("sldpr", "9");
    b.libera("sldpr", "3");
    EXPECT_TRUE(b.travaTabela("sldpr")) << "sem linhas de ninguém, a tabela fica livre";

    b.liberaTodas();
    a.liberaTodas();
    EXPECT_TRUE(b.travaTabela("produtos"));
}

// Reads exactly n bytes or gives up when the deadline passes.
bool leComPrazo(int fd, char* destino, size_t n, std::chrono::milliseconds prazo) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    size_t lidos = 0;
    while (lidos < n) {
        auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
        if (resta.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(resta.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        ssize_t k = ::read(fd, destino + lidos, n - lidos);
        if (k <= 0) return false;
        lidos += static_cast<size_t>(k);
    }
    return true;
}

// Polls waitpid without blocking every 10 ms and returns true only once the child has been reaped;
// any waitpid error other than EINTR gives up at once.
bool esperaComPrazo(pid_t filho, std::chrono::milliseconds prazo) {
    const auto fim = std::chrono::steady_clock::now() + prazo;
    while (std::chrono::steady_clock::now() < fim) {
        int estado = 0;
        pid_t r = ::waitpid(filho, &estado, WNOHANG);
        if (r == filho) return true;
        if (r < 0 && errno != EINTR) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Kills and reaps the child if a failed assertion leaves the test early.
struct FilhoVivo {
    // -1 means there is nothing to kill. The test sets it back after reaping so the destructor
    // never signals a pid that may have been reused.
    pid_t pid = -1;
    ~FilhoVivo() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            esperaComPrazo(pid, std::chrono::seconds(5));
        }
    }
};

TEST_P(TravasTeste, TravaDeOutroProcessoRecusaESomeQuandoEleMorre) {
    auto pai = novas();
    ASSERT_TRUE(pai.trava("orcaofic", "do pai"));

    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    FilhoVivo filho;
    filho.pid = ::fork();
    ASSERT_GE(filho.pid, 0);
    // In the child, _exit skips atexit handlers and static destructors, so the copied test state
    // is not torn down twice. Exit code 2 means an exception and 3 means a short write.
    if (filho.pid == 0) {
        ::close(canal[0]);
        int codigo = 0;
        try {
            auto travasDoFilho = novas();
            char resposta[2] = {travasDoFilho.trava("orcaofic", "do filho") ? '1' : '0',
                                travasDoFilho.trava("orcaofic", "do pai") ? '1' : '0'};
            // The two bytes tell the parent that the lock is now held, so the parent reads only
            // after the child has taken it.
            if (::write(canal[1], resposta, sizeof resposta) != static_cast<ssize_t>(sizeof resposta)) codigo = 3;
            // Holds the lock until killed; the bound only keeps an orphan from living forever.
            for (int i = 0; i < 300; ++i) ::usleep(100000);
        } catch (...) {
            codigo = 2;
        }
        ::_exit(codigo);
    }
    ::close(canal[1]);
    char resposta[2] = {};
    // If the child stalls or dies before writing, this read gives up after 5 s instead of blocking
    // the suite.
    const bool pronto = leComPrazo(canal[0], resposta, sizeof resposta, std::chrono::seconds(5));
    ::close(canal[0]);
    ASSERT_TRUE(pronto) << "o filho não avisou que travou";
    EXPECT_EQ(resposta[0], '1') << "o filho deveria travar a linha livre";
    EXPECT_EQ(resposta[1], '0') << "o filho não pode travar a linha que o pai detém";

    auto outro = novas();
    // A holder in a third place is refused while the child is alive, which shows the lock is not
    // kept only inside the child process.
    EXPECT_FALSE(outro.trava("orcaofic", "do filho"));

    ASSERT_EQ(::kill(filho.pid, SIGKILL), 0);
    ASSERT_TRUE(esperaComPrazo(filho.pid, std::chrono::seconds(5)));
    filho.pid = -1;

    // The server lets go when it sees the connection closed, a moment after the death.
    bool livre = outro.trava("orcaofic", "do filho");
    // Only the server mode retries, for up to 100 × 50 ms = 5 s. With the lock file, the row must
    // already be free on the first try.
    for (int i = 0; !livre && noServidor() && i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        livre = outro.trava("orcaofic", "do filho");
    }
    EXPECT_TRUE(livre) << "processo morto não deixa trava presa";
    // The child's death must not touch the parent's own lock.
    EXPECT_TRUE(pai.travado("orcaofic", "do pai"));
}

// posicao must give these exact values in every build, and each result must stay below 2^62.
TEST(TravasRegistroPosicao, ValorFixoParaQueTodasAsCompilacoesConcordem) {
    struct Caso {
        const char* tabela;
        const char* chave;
        uint64_t esperado;
    };
    // Computed independently from the FNV-1a 64 definition; two of them have the top bits set,
    // so they also check the reduction below 2^62.
    const Caso casos[] = {
        {"orcaofic", "1|123", 3143001167436626046ull},
        {"produtos", "000123", 4043329440232304905ull},
        {"", "", 3414781078840391647ull},
        {"servicos", "Alinhamento e balanceamento ção", 1726159522515029851ull},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + " / " + c.chave);
        const uint64_t p = TravasRegistro::posicao(c.tabela, c.chave);
        EXPECT_EQ(p, c.esperado);
        EXPECT_LT(p, uint64_t{1} << 62);
    }
    // The table and the key are not just joined together, since "ab"+"c" and "a"+"bc" give
    // different positions.
    EXPECT_NE(TravasRegistro::posicao("ab", "c"), TravasRegistro::posicao("a", "bc"));
}

// Runs every TravasTeste case once per entry of kDoisBancos, naming each run with nomeDoBanco.
INSTANTIATE_TEST_SUITE_P(Bancos, TravasTeste, kDoisBancos, nomeDoBanco);

}  // namespace
