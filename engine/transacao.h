#pragma once
#include "engine/banco_dados.h"

namespace motor {

// Work that must not be left half done: everything between construction and confirma() is
// written at once, or not at all when the scope is left by an exception.
class Transacao {
public:
    explicit Transacao(BancoDados& banco) : banco_(banco) { banco_.iniciaTransacao(); }
    ~Transacao() {
        if (!fim_) {
            try {
                banco_.desfazTransacao();
            } catch (...) {
            }
        }
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void confirma() {
        fim_ = true;
        banco_.confirmaTransacao();
    }

private:
    BancoDados& banco_;
    bool fim_ = false;
};

}  // namespace motor
