#pragma once
// A recomputation that walks many rows, run as a few transactions instead of one post per row.
//
// Each row edited inside a transaction keeps its lock until the commit (another desktop must not
// start from the old row), and every lock taken or let go costs time in proportion to the locks
// the operating system already holds on the lock file: ten thousand held at once cost seconds,
// forty thousand minutes. A commit, on the other hand, waits for the disk. So a long walk commits
// whenever it has edited a few hundred rows, at a boundary its caller chooses (whole products),
// which also keeps the other desktops' posts from waiting long for the database. A walk shorter
// than that is a single transaction: all of it or nothing.
//
// Plain messages are held while a transaction is open and shown after it ends.

#include <optional>

#include "engine/banco_dados.h"
#include "engine/transacao.h"
#include "stock/interacao_adiada.h"

class TransacaoEmLotes {
public:
    static constexpr int kTravasPorLote = 300;

    TransacaoEmLotes(motor::BancoDados& banco, InteracaoAdiada& porta, int travasPorLote = kTravasPorLote);
    // Undoes what was not confirmed and shows the held messages.
    ~TransacaoEmLotes();
    TransacaoEmLotes(const TransacaoEmLotes&) = delete;
    TransacaoEmLotes& operator=(const TransacaoEmLotes&) = delete;

    // Rows put in edit mode (and so locked) in the open transaction.
    void contaEdicao(int edicoes = 1) { edicoes_ += edicoes; }
    bool cheio() const { return edicoes_ >= limite_; }
    // Commits, shows the held messages and begins the next transaction.
    void renova();
    // Commits (or undoes) the open transaction and shows the held messages.
    void confirma();
    void desfaz();

private:
    motor::BancoDados& banco_;
    InteracaoAdiada& porta_;
    int limite_;
    int edicoes_ = 0;
    std::optional<motor::Transacao> transacao_;
};
