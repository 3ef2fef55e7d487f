#include "stock/transacao_recalculo.h"

TransacaoRecalculo::TransacaoRecalculo(motor::BancoDados& banco, InteracaoAdiada& porta,
                                       const std::vector<motor::Tabela*>& tabelasInteiras)
    : porta_(porta) {
    transacao_.emplace(banco);
    // Held until the transaction ends, whichever way it ends.
    for (auto* t : tabelasInteiras) t->travaTabela();
}

TransacaoRecalculo::~TransacaoRecalculo() {
    transacao_.reset();
    try {
        porta_.mostraRetidas();
    } catch (...) {
    }
}

void TransacaoRecalculo::confirma() {
    if (transacao_) {
        transacao_->confirma();
        transacao_.reset();
    }
    porta_.mostraRetidas();
}

void TransacaoRecalculo::desfaz() {
    transacao_.reset();
    porta_.mostraRetidas();
}
