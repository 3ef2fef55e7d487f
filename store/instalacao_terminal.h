#pragma once
// Progress of long work shown on a terminal: one line rewritten in place when the output is a
// terminal; otherwise (a log, a pipe) a plain line at most every few seconds.

#include <chrono>
#include <cstdio>
#include <string>

#include "store/progresso.h"

namespace instalacao {

class ProgressoTerminal {
public:
    explicit ProgressoTerminal(std::FILE* saida);
    ~ProgressoTerminal() { encerraLinha(); }
    ProgressoTerminal(const ProgressoTerminal&) = delete;
    ProgressoTerminal& operator=(const ProgressoTerminal&) = delete;

    // Valid while this object lives.
    Progresso progresso();
    // Ends the line being rewritten, before anything else is written to the terminal.
    void encerraLinha();

private:
    void mostra(const std::string& etapa, int64_t feito, int64_t total);

    std::FILE* saida_;
    bool terminal_;
    size_t largura_ = 0;  // of the line on screen
    std::string etapa_;
    std::chrono::steady_clock::time_point ultima_{};
    bool mostrou_ = false;
};

}  // namespace instalacao
