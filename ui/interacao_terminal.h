#pragma once
// The interaction port of a run without a desktop (the administration command): every message
// is written as a line on a stream (standard error), and every question gets the answer that
// changes nothing, "Não" or "Cancelar", written beside it.

#include <cstdio>
#include <functional>

#include "ui/interacao.h"

class InteracaoTerminal : public Interacao {
public:
    explicit InteracaoTerminal(std::FILE* saida = stderr) : saida_(saida) {}

    // Called before each line is written: a progress line being rewritten on the terminal is
    // ended first.
    std::function<void()> antesDeEscrever;

    Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                      const std::string& titulo = {}) override;
    std::optional<std::string> entrada(const std::string& titulo, const std::string& rotulo,
                                       const std::string& valorInicial = {}, bool senha = false) override;
    int executa(DialogoModal& dialogo) override;

private:
    void escreve(const std::string& linha);
    std::FILE* saida_;
};
