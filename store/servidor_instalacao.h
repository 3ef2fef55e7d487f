#pragma once
// The database server an installation runs on: tarsel.ini, [Servidor] Conexao, a libpq
// connection string without a password (libpq itself reads the password from the PostgreSQL
// password file, ~/.pgpass or PGPASSFILE, or from PGPASSWORD). Without the setting the
// installation is on SQLite, in its folders.

#include <string>

#include "engine/motor.h"
#include "store/instalacao.h"

namespace instalacao {

// The installation's connection string; empty when it is on SQLite. std::runtime_error when the
// setting carries a password or is not a connection string.
std::string servidorDaInstalacao(const std::string& pastaInstalacao);

// std::runtime_error, telling where the password goes instead, for a connection string that
// carries one, and for a text that is not a connection string. Never repeats the text.
void exigeConexaoSemSenha(const std::string& conexao);

// When the installation names a server: points the motor at it (call it before the motor opens
// any database) and makes on this machine the folders of the installation it lacks, so that a
// desktop joins an installation on a server from a copy of its ini files alone. Returns whether
// the installation is on a server. std::runtime_error (or ErroBanco) when the server cannot be
// reached or a folder of the installation lies outside it.
bool usaServidorDaInstalacao(motor::Motor& motor, const std::string& pastaInstalacao);

// From now on the installation runs on that server.
void gravaServidorDaInstalacao(const std::string& pastaInstalacao, const std::string& conexao);

// std::runtime_error for a folder outside the installation folder: only the folders inside it
// are kept on the server.
void exigePastaNaInstalacao(const Caminhos& caminhos, const std::string& pasta);

}  // namespace instalacao
