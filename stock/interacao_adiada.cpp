/*
 * Holds back messages that have only an OK button in retidas_ and passes every other call straight
 * to destino_. mostraRetidas later replays the held messages to destino_ in the order they
 * arrived.
 */
#include "stock/interacao_adiada.h"

Resposta InteracaoAdiada::pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                                   const std::string& titulo) {
    // Any button set other than OK needs the user's real answer at once, so it cannot be held.
    if (botoes != Botoes::OK) return destino_.pergunta(texto, tipo, botoes, titulo);
    retidas_.push_back({texto, tipo, titulo});
    return Resposta::OK;
}

std::optional<std::string> InteracaoAdiada::entrada(const std::string& titulo, const std::string& rotulo,
                                                    const std::string& valorInicial, bool senha) {
    return destino_.entrada(titulo, rotulo, valorInicial, senha);
}

int InteracaoAdiada::executa(DialogoModal& dialogo) { return destino_.executa(dialogo); }

void InteracaoAdiada::mostraRetidas() {
    auto mensagens = std::move(retidas_);
    // A moved-from vector is valid but its contents are unspecified, so clearing it leaves
    // retidas_ surely empty.
    retidas_.clear();
    for (const auto& m : mensagens) destino_.pergunta(m.texto, m.tipo, Botoes::OK, m.titulo);
}
