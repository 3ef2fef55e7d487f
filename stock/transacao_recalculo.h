#pragma once
// A recomputation that walks many rows, run as one transaction: a failure or a crash leaves the
// month as it was, and the walk can simply be run again.
//
// The tables a walk edits row after row are locked whole for its time (a lock per row held to the
// commit would cost time in proportion to the locks already held), so while it runs the other
// desktops cannot start editing those tables, and their posts wait for the commit. A walk of a
// single product passes no table and keeps to row locks.
//
// Plain messages are held while the transaction is open and shown after it ends. When it is
// undone, the cursors the walk edits drop a pending edit and read their rows again.

#include <optional>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "stock/interacao_adiada.h"

// Runs a recomputation: false when it was abandoned or failed, a failure shown as an error.
template <typename Trabalho>
bool ExecutaRecalculo(Interacao& interacao, Trabalho&& trabalho) {
    try {
        return trabalho();
    } catch (const motor::Abortar&) {
        return false;
    } catch (const std::exception& e) {
        interacao.erro(e.what());
        return false;
    }
}

class TransacaoRecalculo {
public:
    // `cursores`: the caller's tables the walk edits. Throws ErroBanco when one of
    // `tabelasInteiras` is in use by another cursor or desktop.
    TransacaoRecalculo(motor::BancoDados& banco, InteracaoAdiada& porta, std::vector<motor::Tabela*> cursores,
                       const std::vector<motor::Tabela*>& tabelasInteiras = {});
    // The tables to lock whole for a walk over the products from `de` to `ate`: none for one.
    static std::vector<motor::Tabela*> travasDaFaixa(int de, int ate, std::vector<motor::Tabela*> tabelas) {
        return de < ate ? tabelas : std::vector<motor::Tabela*>{};
    }
    // Undoes what was not confirmed and shows the held messages.
    ~TransacaoRecalculo();
    TransacaoRecalculo(const TransacaoRecalculo&) = delete;
    TransacaoRecalculo& operator=(const TransacaoRecalculo&) = delete;

    // Commits (or undoes) the transaction and shows the held messages.
    void confirma();
    void desfaz();

private:
    InteracaoAdiada& porta_;
    std::vector<motor::Tabela*> cursores_;
    std::optional<motor::Transacao> transacao_;
};
