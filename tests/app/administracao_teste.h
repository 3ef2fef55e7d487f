#pragma once
// The administration command run as a script runs it, for the tests of its subcommands, and the
// installation a case runs it on.

#include <libpq-fe.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/motor.h"
#include "store/servidor_instalacao.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
};

// Runs the command with the arguments (already quoted for the shell), its output captured in
// files and the given text as standard input.
inline Execucao executa(const std::string& argumentos, const std::string& entrada = {}) {
    PastaTemporaria capturas;
    const auto saida = capturas.caminho() / "saida", erro = capturas.caminho() / "erro",
               arquivoEntrada = capturas.caminho() / "entrada";
    std::ofstream(arquivoEntrada, std::ios::binary) << entrada;
    const auto comando = std::string("'") + ADMINISTRACAO + "' " + argumentos + " >'" + saida.string() + "' 2>'" +
                         erro.string() + "' <'" + arquivoEntrada.string() + "'";
    const int estado = std::system(comando.c_str());
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, leArquivo(saida), leArquivo(erro)};
}

inline bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A text as one word of the shell.
inline std::string aspas(const std::string& texto) {
    std::string r = "'";
    for (char c : texto) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// A case's installation, in the folder "instalacao" of a fresh temporary folder. On the server
// (the run on the server of tests/banco_de_teste.h, or when asked) it gets a database of its own
// there: an installation's schemas are named by its folders below the installation folder, the
// same names for every installation, so installations share a server only in different
// databases. cria-instalacao is given that server and names it in tarsel.ini, where every later
// subcommand, and every motor opened through abre, finds it. The database is dropped with this object.
class InstalacaoDoCaso {
    PastaTemporaria caso_;  // first: the installation folder is inside it

public:
    explicit InstalacaoDoCaso(bool noServidor = testesNoServidor()) {
        if (!noServidor) return;
        banco_ = "orcamentos_" + caso_.caminho().filename().string();
        std::transform(banco_.begin(), banco_.end(), banco_.begin(), [](unsigned char c) { return std::tolower(c); });
        comandoNoServidor("CREATE DATABASE " + banco_);
        conexao_ = servidorDosTestes() + " dbname=" + banco_;
    }
    ~InstalacaoDoCaso() {
        if (banco_.empty()) return;
        try {
            comandoNoServidor("DROP DATABASE IF EXISTS " + banco_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // a database left behind goes with the throw-away server
        }
    }
    InstalacaoDoCaso(const InstalacaoDoCaso&) = delete;
    InstalacaoDoCaso& operator=(const InstalacaoDoCaso&) = delete;

    // The installation folder.
    const std::string pasta = (caso_.caminho() / "instalacao").string();
    // The case's own temporary folder, which holds the installation folder.
    const PastaTemporaria& caso() const { return caso_; }
    // The connection string of its database; empty on SQLite.
    const std::string& conexao() const { return conexao_; }
    bool noServidor() const { return !conexao_.empty(); }

    // cria-instalacao of this installation, with further options (already quoted for the shell).
    Execucao cria(const std::string& opcoes = "") const {
        return executa("cria-instalacao --instalacao " + aspas(pasta) +
                       (noServidor() ? " --servidor " + aspas(conexao_) : std::string()) + opcoes);
    }
    // Points a motor at the installation's tables wherever they are, as every program does.
    void abre(motor::Motor& m) const { instalacao::usaServidorDaInstalacao(m, pasta); }

private:
    static void comandoNoServidor(const std::string& sql) {
        PGconn* c = PQconnectdb(servidorDosTestes().c_str());
        std::string erro;
        if (PQstatus(c) != CONNECTION_OK) {
            erro = PQerrorMessage(c);
        } else {
            PGresult* r = PQexec(c, sql.c_str());
            if (PQresultStatus(r) != PGRES_COMMAND_OK) erro = PQerrorMessage(c);
            PQclear(r);
        }
        PQfinish(c);
        if (!erro.empty()) throw std::runtime_error(sql + ": " + erro);
    }

    std::string banco_, conexao_;
};
