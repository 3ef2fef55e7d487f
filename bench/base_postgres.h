#pragma once
// What the PostgreSQL benchmarks share: the server (ORCAMENTOS_PG_TESTE, which bench/run sets by
// starting a throw-away cluster through scripts/pg-teste), the installation folder whose
// sub-folders the engine keeps there as schemas, a raw libpq connection to one such schema, and
// the loading of rows with COPY, which stays out of every timed part.

#include <libpq-fe.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/motor.h"

namespace bench {

using ResultadoPg = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A plain libpq connection working in the schema of one folder (and the engine's shared schema,
// whose column types and functions the tables use).
class ConexaoPg {
public:
    ConexaoPg(const std::string& conexao, const std::string& esquema);
    ~ConexaoPg();
    ConexaoPg(const ConexaoPg&) = delete;
    ConexaoPg& operator=(const ConexaoPg&) = delete;
    PGconn* pg() const { return pg_; }

    ResultadoPg executa(const std::string& sql);  // throws on failure
    // A statement with parameters in text form (null pointer for a blank); throws on failure.
    ResultadoPg executa(const std::string& sql, const std::vector<const char*>& parametros);
    void prepara(const std::string& nome, const std::string& sql);
    ResultadoPg executaPreparado(const std::string& nome, const std::vector<const char*>& parametros);
    double real(const std::string& sql, const std::vector<const char*>& parametros = {});
    // Sends the rows a function writes (COPY's text form, one line each) into the columns of a table.
    void copia(const std::string& tabela, const std::string& colunas,
               const std::function<void(const std::function<void(const std::string&)>&)>& linhas);

private:
    ResultadoPg confere(PGresult* r, const std::string& sql);
    PGconn* pg_ = nullptr;
};

// A value in COPY's text form.
void acrescentaCopia(std::string& linha, sqlite3_stmt* st, int coluna);
void acrescentaCopia(std::string& linha, std::string_view texto);

// The server of a run and the installation folder kept on it: $ORCAMENTOS_BENCH_DADOS/<nome> when
// set (a folder only names schemas: the rows are on the server), else a temporary folder.
class ServidorBench {
public:
    explicit ServidorBench(const std::string& nome);
    ~ServidorBench();
    ServidorBench(const ServidorBench&) = delete;
    ServidorBench& operator=(const ServidorBench&) = delete;

    const std::string& conexao() const { return conexao_; }
    // A sub-folder (created when missing) and its schema.
    std::string pasta(const std::string& subpasta) const;
    std::string esquema(const std::string& subpasta) const;
    // An engine whose folders of this installation are on the server.
    void configura(motor::Motor& m) const;

private:
    std::string conexao_, raiz_;
    bool temporaria_ = false;
};

// Copies a table of an SQLite database (its definition and every row) into the database of a
// folder on the server, unless it is there already with as many rows.
void copiaTabelaSqlite(motor::Motor& origem, const std::string& pastaOrigem, sqlite3* origemBruta, motor::Motor& destino,
                       const std::string& pastaDestino, ConexaoPg& destinoBruto, const std::string& tabela);

}  // namespace bench
