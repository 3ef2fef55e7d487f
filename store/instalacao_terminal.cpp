/*
 * Draws the progress of long work for ProgressoTerminal. Each call of the callback from
 * progresso() goes to mostra, which decides whether to draw, builds the text and either rewrites
 * one terminal line or prints a plain line. Calls share the last stage shown, the time it was
 * drawn and the on-screen width, which encerraLinha uses to close the line.
 */
#include "store/instalacao_terminal.h"

#include <unistd.h>

namespace instalacao {

namespace {

// Characters, not bytes, so that accented letters do not leave stray columns behind.
size_t colunas(const std::string& texto) {
    size_t n = 0;
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx). For example, "é" is 0xC3 0xA9:
    // only 0xC3 counts, so one column.
    for (unsigned char c : texto) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Whether the output is a terminal is decided once, here, and chooses both the drawing style and
// the interval.
ProgressoTerminal::ProgressoTerminal(std::FILE* saida) : saida_(saida), terminal_(::isatty(::fileno(saida)) == 1) {}

Progresso ProgressoTerminal::progresso() {
    return [this](const std::string& etapa, int64_t feito, int64_t total) { mostra(etapa, feito, total); };
}

void ProgressoTerminal::mostra(const std::string& etapa, int64_t feito, int64_t total) {
    using namespace std::chrono;
    const auto agora = steady_clock::now();
    const bool novaEtapa = etapa != etapa_;
    const auto intervalo = terminal_ ? milliseconds(100) : milliseconds(3000);
    // The first call always draws. After that, on a terminal a new stage draws at once. Otherwise,
    // and always on a log or pipe, a call within the interval is dropped, even one that starts a
    // new stage.
    if (mostrou_ && !(terminal_ && novaEtapa) && agora - ultima_ < intervalo) return;
    etapa_ = etapa;
    ultima_ = agora;
    mostrou_ = true;

    std::string linha = etapa;
    // The percentage uses integer division. For example, 37 of 200 gives 3700 / 200 = 18%. With
    // total 0 only the count is shown, and with nothing done the bare stage is shown.
    if (total > 0)
        linha += ": " + std::to_string(feito) + " de " + std::to_string(total) + " (" +
                 std::to_string(feito * 100 / total) + "%)";
    else if (feito > 0)
        linha += ": " + std::to_string(feito);
    if (!terminal_) {
        std::fprintf(saida_, "%s\n", linha.c_str());
    } else {
        const auto largura = colunas(linha);
        // The carriage return goes back to column 0, and the spaces erase what a longer previous
        // line left. For example, a previous width of 30 and a new width of 25 gives 5 spaces.
        std::fprintf(saida_, "\r%s%s", linha.c_str(), std::string(largura_ > largura ? largura_ - largura : 0, ' ').c_str());
        largura_ = largura;
    }
    std::fflush(saida_);
}

void ProgressoTerminal::encerraLinha() {
    if (terminal_ && largura_ > 0) {
        std::fprintf(saida_, "\n");
        std::fflush(saida_);
    }
    // The width is reset even off a terminal, so a second call, such as the destructor's after an
    // explicit one, prints no extra newline.
    largura_ = 0;
}

}  // namespace instalacao
