#pragma once
// The table engine of one process: the aliases (a name whose folder can be replaced at run
// time) and the databases of the data folders opened so far.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/banco_dados.h"

namespace motor {

class Motor {
public:
    // The database name that designates the in-memory database.
    static constexpr const char* kBancoMemoria = ":memoria:";

    Motor();
    ~Motor();
    Motor(const Motor&) = delete;
    Motor& operator=(const Motor&) = delete;

    // Points an alias at a folder. Tables opened afterwards through the alias use the new folder;
    // open cursors keep the folder they were opened in.
    void defineAlias(const std::string& nome, const std::string& pasta);
    bool existeAlias(const std::string& nome) const;
    std::string pastaAlias(const std::string& nome) const;  // ErroBanco when unknown

    // The folder of a database name: an alias, or else the name itself taken as a folder path.
    std::string resolvePasta(const std::string& nomeBanco) const;
    // The database of a table: a table named by a full path lives in that path's folder,
    // any other in the folder of nomeBanco.
    BancoDados& bancoDaTabela(const std::string& nomeBanco, const std::string& nomeTabela);
    // The database of a folder, opened (created when the folder has none yet) on first use.
    BancoDados& banco(const std::string& nomeBancoOuPasta);
    // A private in-memory database for in-memory tables.
    BancoDados& bancoMemoria();
    // Closes the databases of folders no longer used; open cursors must be closed first.
    void fechaBancos();
    // Forgets which database each folder text named, so the next use looks at the disk again:
    // for whoever creates or removes a data folder.
    void esquecePastas() { porTexto_.clear(); }

    // Keeps the folders inside the installation folder `raiz` on a PostgreSQL server (a libpq
    // connection string), one schema each; folders outside it (the desktop's scratch tables) stay
    // in SQLite. For databases opened afterwards: call it before opening any.
    void defineServidor(const std::string& conexao, const std::string& raiz);
    bool usaServidor() const { return servidor_.has_value(); }

private:
    std::map<std::string, std::string> aliases_;  // upper-case name -> folder
    std::map<std::string, std::unique_ptr<BancoDados>> bancos_;  // canonical folder -> database
    // Folder text as given (or as its alias names it) -> its database: finding the canonical
    // folder asks the file system for every part of the path, and cursors ask for theirs at
    // every transaction.
    std::unordered_map<std::string, BancoDados*> porTexto_;
    std::unique_ptr<BancoDados> memoria_;
    std::optional<Servidor> servidor_;
};

}  // namespace motor
