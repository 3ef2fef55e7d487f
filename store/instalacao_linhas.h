#pragma once
// Rows that a new installation writes, added only where they are missing: a row whose key is
// already there is left as it stands, so creating an installation again over an existing one
// adds nothing twice and keeps what the users changed since.

#include <string>
#include <utility>
#include <vector>

#include "engine/motor.h"
#include "engine/tabela.h"

namespace instalacao {

// Field name and value; fields left out stay blank.
using Linha = std::vector<std::pair<std::string, motor::Valor>>;

class LinhasPadrao {
public:
    // The table must exist in the folder.
    LinhasPadrao(motor::Motor& motor, const std::string& pasta, const std::string& nomeTabela);

    // Appends the row unless one with the same key exists (same values in every given field
    // when the table has no key); true when it was appended. The key fields must be given.
    bool acrescenta(const Linha& linha);
    bool vazia();
    int acrescentadas() const { return acrescentadas_; }

private:
    motor::Tabela tabela_;
    std::vector<std::string> chave_;
    int acrescentadas_ = 0;
};

}  // namespace instalacao
