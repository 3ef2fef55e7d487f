#pragma once
// Another desktop in its own process, its stdin and stdout on pipes, for the tests of what two
// desktops do at the same moment. Every wait is bounded; a child still running when the object
// goes is killed and reaped, so a failed assertion never leaves one behind.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

class OutroProcesso {
public:
    using Prazo = std::chrono::milliseconds;
    static constexpr Prazo kPrazo = std::chrono::seconds(20);

    explicit OutroProcesso(std::vector<std::string> argumentos) {
        std::signal(SIGPIPE, SIG_IGN);  // a child that died early must fail the test, not kill it
        int entrada[2], saida[2];
        if (::pipe2(entrada, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
        if (::pipe2(saida, O_CLOEXEC) != 0) {
            const int erro = errno;
            ::close(entrada[0]);
            ::close(entrada[1]);
            throw std::system_error(erro, std::generic_category(), "pipe2");
        }
        std::vector<char*> argv;
        for (auto& a : argumentos) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
        const int erro = ::posix_spawn(&pid_, argv[0], &acoes, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&acoes);
        ::close(entrada[0]);
        ::close(saida[1]);
        entrada_ = entrada[1];
        saida_ = saida[0];
        if (erro != 0) {
            pid_ = -1;
            throw std::system_error(erro, std::generic_category(), "posix_spawn " + argumentos[0]);
        }
    }
    ~OutroProcesso() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            termina();
        }
        ::close(entrada_);
        ::close(saida_);
    }
    OutroProcesso(const OutroProcesso&) = delete;
    OutroProcesso& operator=(const OutroProcesso&) = delete;

    // The next line the child writes; nullopt when none comes in time or stdout closes first.
    std::optional<std::string> linha(Prazo prazo = kPrazo) {
        const auto fim = std::chrono::steady_clock::now() + prazo;
        for (;;) {
            const auto quebra = lido_.find('\n');
            if (quebra != std::string::npos) {
                auto r = lido_.substr(0, quebra);
                lido_.erase(0, quebra + 1);
                return r;
            }
            const auto resta = std::chrono::duration_cast<Prazo>(fim - std::chrono::steady_clock::now());
            if (resta.count() <= 0) return std::nullopt;
            pollfd p{saida_, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(resta.count()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return std::nullopt;
            char bloco[512];
            const ssize_t n = ::read(saida_, bloco, sizeof bloco);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            lido_.append(bloco, static_cast<size_t>(n));
        }
    }

    bool envia(const std::string& texto) {
        const std::string s = texto + "\n";
        return ::write(entrada_, s.data(), s.size()) == static_cast<ssize_t>(s.size());
    }

    // True when the child ended with status 0 before the deadline.
    bool terminaBem(Prazo prazo = kPrazo) {
        const auto estado = termina(prazo);
        return estado && WIFEXITED(*estado) && WEXITSTATUS(*estado) == 0;
    }

    // Kills the child as a crash would, and reaps it.
    std::optional<int> mata() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        return termina();
    }

    // The child's wait status once it ends; empty when it is still running after the deadline.
    std::optional<int> termina(Prazo prazo = kPrazo) {
        if (pid_ <= 0) return status_;
        const auto fim = std::chrono::steady_clock::now() + prazo;
        for (;;) {
            int estado = 0;
            const pid_t r = ::waitpid(pid_, &estado, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                status_ = estado;
                return status_;
            }
            if ((r < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= fim) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    pid_t pid_ = -1;
    int entrada_ = -1, saida_ = -1;
    std::string lido_;
    std::optional<int> status_;
};
