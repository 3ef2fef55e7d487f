#pragma once
// Reaches a row of one of the caller's tables by its key fields, whatever the caller's table
// shows: its own order, a range or a filter may hide the row, and then a cursor of our own on
// the same table reaches it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tabela.h"

namespace estoque {

class Posicionador {
public:
    // `campos`: the table's primary key fields, in key order, or their leading part.
    Posicionador(motor::Tabela& t, std::vector<std::string> campos);

    // The table standing on the row, ready for editing: the caller's table when it shows the row,
    // else our own cursor (its locks shared with the caller's table). nullptr when there is no
    // such row.
    motor::Tabela* posiciona(const std::vector<motor::Valor>& valores);

    // The same by the row's identity (a lookup without the index), falling back on the key
    // once the caller's table cannot reach a row that way.
    motor::Tabela* posiciona(int64_t marcador, const std::vector<motor::Valor>& valores);

    // Drops an edit a failure left pending, on either cursor.
    void cancelaEdicao();

private:
    motor::Tabela& t_;
    bool porChave_;
    std::string lista_;
    bool semMarcador_ = false;
    std::unique_ptr<motor::Tabela> propria_;  // on the primary key, which the key fields lead
};

}  // namespace estoque
