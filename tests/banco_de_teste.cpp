// Linked into every test program that also runs on the server (see banco_de_teste.h): in that run
// it refuses to start without a server (or skips everything when ORCAMENTOS_SEM_POSTGRES=1), and
// drops the schemas of each case's folders once the case is over.

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "tests/banco_de_teste.h"

namespace {

// Drops every schema of the server named after one of the folders: the folder's own and those of
// the folders inside it.
void excluiEsquemas(const std::vector<std::string>& pastas) {
    if (pastas.empty()) return;
    const char* servidor = std::getenv("ORCAMENTOS_PG_TESTE");
    if (!servidor || !*servidor) return;
    PGconn* c = PQconnectdb(servidor);
    if (PQstatus(c) == CONNECTION_OK) {
        PQclear(PQexec(c, "SET lock_timeout = '20s'; SET client_min_messages = warning"));
        for (const auto& pasta : pastas) {
            // Schema names are kept in lower case.
            std::string nome = std::filesystem::path(pasta).filename().string();
            std::transform(nome.begin(), nome.end(), nome.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            const std::string prefixo = nome + "/";
            const char* valores[] = {nome.c_str(), prefixo.c_str()};
            PGresult* r = PQexecParams(
                c,
                "SELECT string_agg(quote_ident(nspname), ', ') FROM pg_namespace "
                "WHERE nspname = $1 OR left(nspname, length($2)) = $2",
                2, nullptr, valores, nullptr, nullptr, 0);
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
                PQclear(PQexec(c, ("DROP SCHEMA " + std::string(PQgetvalue(r, 0, 0)) + " CASCADE").c_str()));
            PQclear(r);
        }
    }
    PQfinish(c);
}

// A folder's schemas go when the folder is gone: the case's fixture was destroyed with it. Folders
// of a whole suite's fixture go at the end of the program.
void excluiEsquemasDasPastas(bool todas) {
    auto& pastas = pastasDosCasosNoServidor();
    std::vector<std::string> saem;
    std::erase_if(pastas, [&](const std::string& p) {
        if (!todas && std::filesystem::exists(p)) return false;
        saem.push_back(p);
        return true;
    });
    excluiEsquemas(saem);
}

class EsquemasDosCasos : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { excluiEsquemasDasPastas(false); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { excluiEsquemasDasPastas(true); }
};

class ServidorDosTestes : public ::testing::Environment {
    void SetUp() override {
        const char* c = std::getenv("ORCAMENTOS_PG_TESTE");
        if (c && *c) return;
        if (const char* sem = std::getenv("ORCAMENTOS_SEM_POSTGRES"); sem && std::string(sem) == "1")
            GTEST_SKIP() << "ORCAMENTOS_SEM_POSTGRES=1: casos no PostgreSQL deixados de fora";
        FAIL() << "ORCAMENTOS_PG_TESTE não definido: rode pelos scripts/test ou scripts/pg-teste, "
                  "ou defina ORCAMENTOS_SEM_POSTGRES=1 para deixar de fora os casos do PostgreSQL";
    }
};

[[maybe_unused]] const bool registrado = [] {
    if (testesNoServidor()) {
        ::testing::AddGlobalTestEnvironment(new ServidorDosTestes);
        ::testing::UnitTest::GetInstance()->listeners().Append(new EsquemasDosCasos);
    }
    return true;
}();

}  // namespace
