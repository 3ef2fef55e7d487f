#pragma once
// How the editor's multi-row actions write: all of an action in one short transaction of the
// company's database, and nobody asked anything while it is open (another desktop would wait
// for the user). Inside, messages are held and any question counts as refused; a row lock that
// another desktop holds, or any other error, undoes everything. Once the transaction has
// ended the held messages are shown, then the error.

#include <functional>
#include <string>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/conjunto_dados.h"
#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/interacao.h"

// Thrown inside an action to undo it: its reason was already given (a held message, a refused
// question) or there is none to give.
struct DesisteDaAcao {};

// Runs acao in one transaction on the company database of the session; acao gets the port to
// use inside and returns true to commit, false to undo without an error. `depoisDeDesfazer` runs
// after an undo, before anything is shown (the caller puts its cursors back as they were). True
// when committed.
bool ExecutaAcaoDocumento(Sessao& sessao, const std::function<bool(Interacao&)>& acao,
                          const std::function<void()>& depoisDeDesfazer = {});
// The same, telling `destino` instead of the session's port: for an action run inside a longer
// transaction of the caller (it is then a savepoint of it), whose port holds what is told until
// that transaction ends.
bool ExecutaAcaoDocumento(Sessao& sessao, Interacao& destino, const std::function<bool(Interacao&)>& acao,
                          const std::function<void()>& depoisDeDesfazer = {});

// Takes the lock of the cursor's current row for the rest of the open transaction, reading the
// row again, so that a routine that edits it later never waits for the user. The engine's refusal
// (which names who holds the row where the engine knows it) is thrown.
void ReservaLinha(motor::Tabela& tabela);

// Stops the action when a routine that reports through the port answered false.
inline void Exige(bool ok) {
    if (!ok) throw DesisteDaAcao{};
}

// What a window's cursor showed before an action wrote through it: its mode, its row and the
// values being typed. After the action's transaction was undone, restaura puts the cursor back
// (the row read again, the same mode, the typed values), so that the user loses nothing.
class RetomadaCursor {
public:
    explicit RetomadaCursor(motor::Tabela& tabela);
    void restaura(Interacao& interacao);

private:
    motor::Tabela& t_;
    motor::EstadoConjunto estado_;
    int64_t marcador_ = 0;
    std::vector<motor::Valor> valores_;
};
