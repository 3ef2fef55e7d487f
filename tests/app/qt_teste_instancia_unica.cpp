// One program per desktop user: a second start brings the first to the front, and the socket
// sits where no other user can take its name first.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/instancia_unica.h"
#include "tests/engine/pasta_temporaria.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set (or unset, with nullopt) for one scope.
class VariavelAmbiente {
public:
    // Copies any earlier value into antes_ before changing the variable, because the pointer
    // getenv returns may not stay valid once setenv runs.
    VariavelAmbiente(const char* nome, const std::optional<std::string>& valor) : nome_(nome) {
        if (const char* v = std::getenv(nome)) antes_ = v;
        if (valor) ::setenv(nome, valor->c_str(), 1);
        else ::unsetenv(nome);
    }
    // Puts back the value seen at construction, or removes the variable if it was unset then, so
    // each test leaves the environment as it found it.
    ~VariavelAmbiente() {
        if (antes_) ::setenv(nome_, antes_->c_str(), 1);
        else ::unsetenv(nome_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* nome_;
    std::optional<std::string> antes_;
};

// The fixed per-user name, "orcamentos-" plus the real uid, that anyone can predict in a shared
// temporary folder.
std::string nomeAntigo() { return "orcamentos-" + std::to_string(::getuid()); }

// Pumps the event loop in slices of up to 50 ms until the flag turns true or 5000 ms pass, then
// returns the flag. The flag is taken by reference so changes made by callbacks inside
// processEvents are seen.
bool esperaAte(const bool& condicao) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao && relogio.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condicao;
}

// The runtime folder is a fresh temporary one, so no earlier run can leave a listener there and
// the first instance must find itself alone.
TEST(InstanciaUnicaTeste, SegundoInicioPedeAoPrimeiroQueVenhaParaAFrente) {
    PastaTemporaria runtime;
    VariavelAmbiente xdg("XDG_RUNTIME_DIR", runtime.path());
    InstanciaUnica primeira;
    bool chamada = false;
    // The flag only changes through this callback, which runs from the event loop, not inside
    // outraEmExecucao.
    primeira.aoPedirFrente = [&] { chamada = true; };
    ASSERT_FALSE(primeira.outraEmExecucao());

    InstanciaUnica segunda;
    EXPECT_TRUE(segunda.outraEmExecucao());
    // The second start's request reaches the first only once events are delivered, so the test
    // waits for it instead of checking at once.
    EXPECT_TRUE(esperaAte(chamada));
}

// TMPDIR points at a private folder, so the intruder's bare name lands inside it, as the next
// assertion checks. The test then shows the predictable name is not used, both with and without a
// runtime folder.
TEST(InstanciaUnicaTeste, SocketDeOutroUsuarioNoNomePrevisivelNaoImpedeOInicio) {
    PastaTemporaria temporaria, runtime;
    VariavelAmbiente tmp("TMPDIR", temporaria.path());
    // Another user listens first where a fixed name in the shared temporary folder would be.
    QLocalServer intruso;
    ASSERT_TRUE(intruso.listen(QString::fromStdString(nomeAntigo())));
    ASSERT_TRUE(fs::exists(temporaria.caminho() / nomeAntigo()));

    // First with a runtime folder, then with XDG_RUNTIME_DIR removed; in neither case may the
    // intruder be taken for a running copy.
    for (const std::optional<std::string>& pastaRuntime : {std::optional<std::string>(runtime.path()),
                                                            std::optional<std::string>()}) {
        SCOPED_TRACE(pastaRuntime.value_or("sem XDG_RUNTIME_DIR"));
        VariavelAmbiente xdg("XDG_RUNTIME_DIR", pastaRuntime);
        InstanciaUnica instancia;
        EXPECT_FALSE(instancia.outraEmExecucao());
    }
}

// Table of pastaDoSocket outcomes: a private runtime folder is used as is; otherwise the user's
// own folder under the temporary one, created 0700 or reused; any other finding gives no folder at
// all.
TEST(InstanciaUnicaTeste, PastaDoSocketSoQuandoPrivada) {
    const std::string propria = "orcamentos-" + std::to_string(::getuid());
    struct Caso {
        const char* nome;
        bool runtimePrivado;
        std::function<void(const fs::path& temporaria)> prepara;
        enum { Runtime, Temporaria, Nenhuma } esperado;
    };
    const Caso casos[] = {
        {"a pasta de runtime privada", true, {}, Caso::Runtime},
        {"runtime aberta a outros: a pasta própria, criada privada", false, {}, Caso::Temporaria},
        {"a pasta própria de uma execução anterior", false,
         [&](const fs::path& t) { ::mkdir((t / propria).c_str(), 0700); }, Caso::Temporaria},
        {"a pasta própria aberta a outros", false,
         [&](const fs::path& t) {
             ::mkdir((t / propria).c_str(), 0700);
             ::chmod((t / propria).c_str(), 0777);
         },
         Caso::Nenhuma},
        {"um link para uma pasta privada", false,
         [&](const fs::path& t) {
             ::mkdir((t / "alvo").c_str(), 0700);
             fs::create_directory_symlink(t / "alvo", t / propria);
         },
         Caso::Nenhuma},
        {"um arquivo com o nome", false, [&](const fs::path& t) { std::ofstream(t / propria) << "x"; }, Caso::Nenhuma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria temporaria, runtime;
        // Only the cases that need a runtime folder open to others widen it to 0755; the private
        // case keeps the mode the folder was made with.
        if (!c.runtimePrivado) ::chmod(runtime.path().c_str(), 0755);
        // Leaves what a previous run or another user left behind, before pastaDoSocket looks.
        if (c.prepara) c.prepara(temporaria.caminho());
        const auto pasta = InstanciaUnica::pastaDoSocket(runtime.path(), temporaria.path());
        switch (c.esperado) {
            case Caso::Runtime: EXPECT_EQ(pasta, runtime.path()); break;
            case Caso::Temporaria: {
                EXPECT_EQ(pasta, (temporaria.caminho() / propria).string());
                struct stat info {};
                // lstat rather than stat, so the mode checked is that of the entry itself and not
                // of anything a link points to.
                ASSERT_EQ(::lstat((temporaria.caminho() / propria).c_str(), &info), 0);
                // Only the permission bits are compared: exactly 0700, owner-only.
                EXPECT_EQ(info.st_mode & 0777, 0700u);
                break;
            }
            case Caso::Nenhuma: EXPECT_EQ(pasta, std::nullopt); break;
        }
    }
}

// Needs root, since only root can chown; both folders go to uid 65534, so neither is the user's
// own and none may be chosen.
TEST(InstanciaUnicaTeste, PastaDeOutroDonoNaoServe) {
    if (::geteuid() != 0) GTEST_SKIP() << "só o administrador dá uma pasta a outro dono";
    PastaTemporaria temporaria, runtime;
    const auto propria = temporaria.caminho() / ("orcamentos-" + std::to_string(::getuid()));
    ::mkdir(propria.c_str(), 0700);
    ASSERT_EQ(::chown(propria.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(runtime.path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(InstanciaUnica::pastaDoSocket(runtime.path(), temporaria.path()), std::nullopt);
}

}  // namespace
