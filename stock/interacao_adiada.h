#pragma once
// A port that holds back plain messages (those with only an OK button) while a transaction is
// open and shows them, in order, once it has ended: a message box waiting for the user must not
// keep the other desktops from saving. Questions, input boxes and dialogs need an answer at
// once and go straight through.

#include <string>
#include <vector>

#include "ui/interacao.h"

class InteracaoAdiada : public Interacao {
public:
    explicit InteracaoAdiada(Interacao& destino) : destino_(destino) {}
    InteracaoAdiada(const InteracaoAdiada&) = delete;
    InteracaoAdiada& operator=(const InteracaoAdiada&) = delete;

    Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                      const std::string& titulo = {}) override;
    std::optional<std::string> entrada(const std::string& titulo, const std::string& rotulo,
                                       const std::string& valorInicial = {}, bool senha = false) override;
    int executa(DialogoModal& dialogo) override;

    // Shows the messages held so far and forgets them.
    void mostraRetidas();

private:
    struct Mensagem {
        std::string texto;
        TipoMensagem tipo;
        std::string titulo;
    };
    Interacao& destino_;
    std::vector<Mensagem> retidas_;
};
