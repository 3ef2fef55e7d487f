/*
 * Wraps one transaction with optional whole-table locks. Ending without confirma undoes it and
 * returns the edited cursors to their stored rows.
 */
#include "stock/transacao_recalculo.h"

#include "stock/apoio_saldos.h"

TransacaoRecalculo::TransacaoRecalculo(motor::BancoDados& banco, InteracaoAdiada& porta,
                                       std::vector<motor::Tabela*> cursores,
                                       const std::vector<motor::Tabela*>& tabelasInteiras)
    : porta_(porta), cursores_(std::move(cursores)) {
    transacao_.emplace(banco);
    // Held until the transaction ends, whichever way it ends.
    for (auto* t : tabelasInteiras) t->travaTabela();
}

TransacaoRecalculo::~TransacaoRecalculo() {
    try {
        // After confirma no transaction is left, so this only shows messages; any exception is
        // swallowed.
        desfaz();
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
    // A second desfaz, or one after confirma, skips the cursors and only shows the held messages.
    if (transacao_) {
        for (auto* t : cursores_) estoque::cancelaEdicao(*t);
        transacao_.reset();
        // Rows read before the undone transaction show what was undone.
        for (auto* t : cursores_) estoque::releLinhas(*t);
    }
    porta_.mostraRetidas();
}
