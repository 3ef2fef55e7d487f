#pragma once
// Engine tests that run once on each database: SQLite, and PostgreSQL on the server given in
// ORCAMENTOS_PG_TESTE (scripts/test and scripts/pg-teste start one). Without it the PostgreSQL
// cases fail, unless ORCAMENTOS_SEM_POSTGRES=1 leaves them out on purpose.
//
//   class MeuTeste : public TesteNosDoisBancos { void SetUp() override { usaBanco(motor, pasta.path()); ... } };
//   TEST_P(MeuTeste, ...) { ... }
//   INSTANTIATE_TEST_SUITE_P(Bancos, MeuTeste, kDoisBancos, nomeDoBanco);

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/banco_dados.h"
#include "engine/motor.h"
#include "servidor_de_teste.h"

inline const auto kDoisBancos = ::testing::Values(std::string("sqlite"), std::string("postgres"));
inline std::string nomeDoBanco(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

class TesteNosDoisBancos : public ::testing::TestWithParam<std::string> {
protected:
    // The server of the PostgreSQL cases; empty when there is none.
    static std::string servidorDeTeste() {
        const char* c = std::getenv("ORCAMENTOS_PG_TESTE");
        return c ? c : "";
    }

    bool noServidor() const { return GetParam() == "postgres"; }

    // Points the motor at the case's database, and alias (when given) at the folder. On the
    // server the folder's schema is the case's own (the folder is a fresh temporary one), dropped
    // when the case ends: cases stay independent and can run in parallel. False when the case
    // cannot go on (no server, or left out on purpose).
    bool usaBanco(motor::Motor& m, const std::string& pasta, const std::string& alias = "") {
        if (noServidor()) {
            exigeServidor();
            if (HasFatalFailure() || IsSkipped()) return false;
            raiz_ = std::filesystem::path(pasta).parent_path().string();
            esquema_ = motor::BancoDados::esquemaDaPasta(pasta, raiz_);
            m.defineServidor(servidorDeTeste(), raiz_);
        }
        if (!alias.empty()) m.defineAlias(alias, pasta);
        return true;
    }

    // Fails (or skips, when asked) a PostgreSQL case without a server.
    void exigeServidor() {
        if (servidorDeTeste().empty()) {
            if (const char* sem = std::getenv("ORCAMENTOS_SEM_POSTGRES"); sem && std::string(sem) == "1")
                GTEST_SKIP() << "ORCAMENTOS_SEM_POSTGRES=1: caso do PostgreSQL deixado de fora";
            FAIL() << "ORCAMENTOS_PG_TESTE não definido: rode pelos scripts/test ou scripts/pg-teste, "
                      "ou defina ORCAMENTOS_SEM_POSTGRES=1 para deixar de fora os casos do PostgreSQL";
        }
    }

    ~TesteNosDoisBancos() override { excluiEsquemaDeTeste(esquema_); }

    std::string raiz_, esquema_;
};
