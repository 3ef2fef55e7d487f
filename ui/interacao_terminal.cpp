/*
 * Each message or question becomes one line through escreve, which runs the antesDeEscrever hook
 * and then prints and flushes on saida_. Questions get the answer that changes nothing: OK for a
 * message, Não for Sim/Não, and Cancelar for the rest. Input boxes and dialogs are cancelled
 * without being run.
 */
#include "ui/interacao_terminal.h"

namespace {

const char* rotulo(TipoMensagem tipo) {
    switch (tipo) {
    case TipoMensagem::Aviso: return "Aviso: ";
    case TipoMensagem::Erro: return "Erro: ";
    // Any other kind, such as Informacao or Confirmacao, gets no prefix.
    default: return "";
    }
}

// Messages break their lines with "\r", as message boxes do.
std::string umaLinha(std::string texto) {
    for (auto& c : texto)
        if (c == '\r') c = '\n';
    return texto;
}

}  // namespace

void InteracaoTerminal::escreve(const std::string& linha) {
    if (antesDeEscrever) antesDeEscrever();
    std::fprintf(saida_, "%s\n", linha.c_str());
    // Flushed on each line, so the output is complete at any moment even when saida_ is a buffered
    // file.
    std::fflush(saida_);
}

Resposta InteracaoTerminal::pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                                     const std::string& titulo) {
    const std::string cabeca = std::string(rotulo(tipo)) + (titulo.empty() ? "" : titulo + ": ");
    switch (botoes) {
    case Botoes::OK: escreve(cabeca + umaLinha(texto)); return Resposta::OK;
    case Botoes::SimNao: escreve(cabeca + umaLinha(texto) + " -> Não"); return Resposta::Nao;
    // Every other set of buttons, such as OKCancelar or SimNaoCancelar, answers Cancelar.
    default: escreve(cabeca + umaLinha(texto) + " -> Cancelar"); return Resposta::Cancelar;
    }
}

std::optional<std::string> InteracaoTerminal::entrada(const std::string& titulo, const std::string& rotulo,
                                                      const std::string&, bool) {
    escreve((titulo.empty() ? "" : titulo + ": ") + rotulo + " -> Cancelar");
    return std::nullopt;
}

int InteracaoTerminal::executa(DialogoModal& dialogo) {
    escreve(dialogo.nomeDialogo() + " -> Cancelar");
    // The dialog is never run; its name is written with Cancelar, and 0 is returned as its result
    // code.
    return 0;
}
