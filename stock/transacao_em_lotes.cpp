/*
 * Keeps one transaction open at a time. renova commits and reopens, and confirma or desfaz ends it
 * and shows the held messages.
 */
#include "stock/transacao_em_lotes.h"

TransacaoEmLotes::TransacaoEmLotes(motor::BancoDados& banco, InteracaoAdiada& porta, int travasPorLote)
    : banco_(banco), porta_(porta), limite_(travasPorLote) {
    transacao_.emplace(banco_);
}

TransacaoEmLotes::~TransacaoEmLotes() {
    // Dropping the unconfirmed transaction undoes it; a failure while showing messages is
    // swallowed.
    transacao_.reset();
    try {
        porta_.mostraRetidas();
    } catch (...) {
    }
}

void TransacaoEmLotes::renova() {
    confirma();
    transacao_.emplace(banco_);
}

void TransacaoEmLotes::confirma() {
    if (transacao_) {
        transacao_->confirma();
        transacao_.reset();
    }
    edicoes_ = 0;
    porta_.mostraRetidas();
}

void TransacaoEmLotes::desfaz() {
    transacao_.reset();
    edicoes_ = 0;
    porta_.mostraRetidas();
}
