#pragma once
// Window actions whose failures the user is told of: an error of the engine or of a rule becomes
// a message through the interaction port instead of escaping into the event loop.

#include <exception>
#include <string>
#include <utility>

#include "ui/interacao.h"

// Shows the error; when the port itself fails there is no one else to tell.
inline void MostraErroSemFalhar(Interacao& interacao, const std::string& texto) noexcept {
    try {
        interacao.erro(texto);
    } catch (...) {
    }
}

// Runs the action; false when it failed, after showing why.
template <typename F>
bool ExecutaProtegido(Interacao& interacao, F&& acao) {
    try {
        std::forward<F>(acao)();
        return true;
    } catch (const std::exception& e) {
        MostraErroSemFalhar(interacao, e.what());
        return false;
    }
}
