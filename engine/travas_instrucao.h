#pragma once
// The tables a local SQL statement changes rows of, held for it alone while it runs: it must not
// change a row that another cursor or desktop is editing, and no edit may start on one of its rows
// before the change is committed.
//
// The whole table is held, not each row the statement reaches: that is one lock whatever the
// number of rows (a price update reaches thousands), and it also covers a row that only comes to
// meet the statement's conditions while it runs. The price is that an edit of any row of the
// table, even one the statement would not reach, refuses it.

#include <memory>
#include <string>
#include <vector>

namespace motor {

class BancoDados;
class TravasRegistro;

class TravasDaInstrucao {
public:
    // `sql` in the storage's own SQL, table names already translated. ErroBanco with
    // kRegistroBloqueado when another cursor or desktop holds one of the tables or edits one of
    // their rows; nothing is held then.
    TravasDaInstrucao(BancoDados& banco, const std::string& sql);
    // Lets go at once, or when the open transaction ends: until the commit the other desktops
    // read the rows as they were.
    ~TravasDaInstrucao();
    TravasDaInstrucao(const TravasDaInstrucao&) = delete;
    TravasDaInstrucao& operator=(const TravasDaInstrucao&) = delete;

private:
    BancoDados& banco_;
    std::vector<std::shared_ptr<TravasRegistro>> travas_;  // one per lock file
};

}  // namespace motor
