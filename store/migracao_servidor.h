#pragma once
// Copies an installation on SQLite into a database server: the registry, the login folder and
// every company folder, every table of each (also tables the catalogue does not know), each
// table in one transaction on the server. The SQLite files are only read.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace instalacao {

struct TabelaCopiada {
    std::string pasta;   // the folder as the terminal names it ("Empresa 1 - Oficina Modelo")
    std::string tabela;  // as stored
    int64_t linhas = 0;
    std::string erro;  // why it was not copied (the server keeps it as it was); empty when it was
};

struct AcompanhaMigracao {
    // Rows copied so far of the table being copied.
    std::function<void(const std::string& pasta, const std::string& tabela, int64_t copiadas, int64_t total)> progresso;
    // Each table when it is done, copied or not.
    std::function<void(const TabelaCopiada&)> copiada;
};

// Copies into the server (a libpq connection string without password) and, when every table was
// copied, names the server in tarsel.ini. A table already on the server gets the fields it lacks.
// Unless substitui, a table on the server that already holds rows refuses the whole copy before
// anything is written; with it, each table is emptied and copied in its transaction.
// std::runtime_error (or ErroBanco) before anything is copied when the folder holds no
// installation on SQLite, a folder lies outside it or the server cannot be reached.
std::vector<TabelaCopiada> migraParaServidor(const std::string& pastaInstalacao, const std::string& conexao,
                                             bool substitui, const AcompanhaMigracao& acompanha = {});

}  // namespace instalacao
