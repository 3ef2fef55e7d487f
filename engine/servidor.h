#pragma once
// Where an installation kept on a database server lives.

#include <string>

namespace motor {

// Each folder of the installation is a schema of one PostgreSQL database.
struct Servidor {
    std::string conexao;  // a libpq connection string
    std::string raiz;     // the installation folder; folders outside it stay on the desktop (SQLite)
};

}  // namespace motor
