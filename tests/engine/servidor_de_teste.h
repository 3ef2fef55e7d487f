#pragma once
// The PostgreSQL server of the engine's tests (ORCAMENTOS_PG_TESTE, started by scripts/pg-teste),
// for the test programs and for segundo_desktop alike.

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/banco_dados.h"
#include "engine/motor.h"

// Drops a case's schema from the test server, with everything in it.
inline void excluiEsquemaDeTeste(const std::string& esquema) {
    const char* servidor = std::getenv("ORCAMENTOS_PG_TESTE");
    if (esquema.empty() || !servidor) return;
    PGconn* c = PQconnectdb(servidor);
    if (PQstatus(c) == CONNECTION_OK) {
        std::string nome = "\"";
        for (char ch : esquema) nome += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        PQclear(PQexec(c, ("DROP SCHEMA IF EXISTS " + nome + "\" CASCADE").c_str()));
    }
    PQfinish(c);
}

// The two-desktop tests run once more on the test server when ORCAMENTOS_DOIS_DESKTOPS_NO_SERVIDOR=1
// (CTest's DoisDesktops.postgres): this desktop and segundo_desktop, which inherits the variables,
// both keep the folder there. Returns the folder's schema, empty on SQLite.
inline std::string usaServidorSePedido(motor::Motor& m, const std::string& pasta) {
    const char* pedido = std::getenv("ORCAMENTOS_DOIS_DESKTOPS_NO_SERVIDOR");
    if (!pedido || std::string(pedido) != "1") return {};
    const char* servidor = std::getenv("ORCAMENTOS_PG_TESTE");
    if (!servidor || !*servidor)
        throw std::runtime_error("ORCAMENTOS_PG_TESTE não definido: rode pelos scripts/test ou scripts/pg-teste, "
                                 "ou defina ORCAMENTOS_SEM_POSTGRES=1 para deixar de fora os casos do PostgreSQL");
    const auto raiz = std::filesystem::path(pasta).parent_path().string();
    m.defineServidor(servidor, raiz);
    return motor::BancoDados::esquemaDaPasta(pasta, raiz);
}

