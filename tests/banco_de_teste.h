#pragma once
// The test programs above the engine run twice under CTest: as they are, on SQLite, and as
// `<caso>.postgres` with ORCAMENTOS_TESTES_NO_SERVIDOR=1, where every motor a fixture builds for its
// throw-away folder keeps that folder on the PostgreSQL server of ORCAMENTOS_PG_TESTE
// (scripts/pg-teste starts one). The server's installation root is the temporary folder that holds
// the cases' folders, so each schema's name starts with its case's own folder name: cases run in
// parallel without meeting, and banco_de_teste.cpp drops a case's schemas when it ends. Another
// desktop started by a case inherits the variables and calls usaServidorDoTeste(m).

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "tests/engine/pasta_temporaria.h"

inline bool testesNoServidor() {
    const char* v = std::getenv("ORCAMENTOS_TESTES_NO_SERVIDOR");
    return v && std::string(v) == "1";
}

// The connection string of the test server; an error when the run on the server has none.
inline std::string servidorDosTestes() {
    const char* c = std::getenv("ORCAMENTOS_PG_TESTE");
    if (!c || !*c)
        throw std::runtime_error("ORCAMENTOS_PG_TESTE não definido: rode pelos scripts/test ou scripts/pg-teste, "
                                 "ou defina ORCAMENTOS_SEM_POSTGRES=1 para deixar de fora os casos do PostgreSQL");
    return c;
}

// The cases' folders whose schemas are on the server, for dropping them.
inline std::vector<std::string>& pastasDosCasosNoServidor() {
    static std::vector<std::string> pastas;
    return pastas;
}

// Another desktop of a case: the same root as the case's own motor.
inline void usaServidorDoTeste(motor::Motor& m) {
    if (testesNoServidor()) m.defineServidor(servidorDosTestes(), std::filesystem::temp_directory_path().string());
}

// Keeps the folders inside `caso` (a fresh folder of the temporary folder) on the test server when
// this is the run on the server; on SQLite it does nothing. Call it before the motor opens anything.
inline void usaServidorDoTeste(motor::Motor& m, const PastaTemporaria& caso) {
    if (!testesNoServidor()) return;
    pastasDosCasosNoServidor().push_back(caso.path());
    m.defineServidor(servidorDosTestes(), caso.caminho().parent_path().string());
}
