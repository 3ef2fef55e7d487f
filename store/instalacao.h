#pragma once
// Creating an installation: the company registry, the login folder with users, groups and
// permissions, and company folders with every table, their branches and the rows a new
// company needs (configuration, code limits, parameters, movement types, payment terms,
// access points).
//
// Layout on disk:
//   <instalacao>/dados.sqlite      the company registry "Empresa.db"
//   <instalacao>/tarsel.ini        [Tarsel] PATH = the alias path; Raiz = the data root
//   <instalacao>/newlogin.ini      [BaseLogin] Base = the login folder
//   <login>/dados.sqlite           users, groups, permissions (and the login copy of the users)
//   <raiz>/<Diretorio>/dados.sqlite  one company's tables

#include <string>
#include <vector>

#include "engine/motor.h"
#include "store/progresso.h"

namespace instalacao {

struct Caminhos {
    std::string instalacao;
    std::string raizDados;  // company folders are relative to it
    std::string login;
};

// <instalacao>/empresas/ and <instalacao>/login/ (each ending in "/").
Caminhos caminhosPadrao(const std::string& pastaInstalacao);
// What tarsel.ini and newlogin.ini of an existing installation say; defaults where missing.
Caminhos caminhosDaInstalacao(const std::string& pastaInstalacao);
// Whether the folder holds a complete installation: its tarsel.ini, and the company registry in
// the folder or on the server tarsel.ini names. std::runtime_error (or ErroBanco) when that
// server cannot be reached or its setting carries a password.
bool existeInstalacao(const std::string& pastaInstalacao);

struct Filial {
    int numero = 1;
    std::string nome;
    int modeloFatNf = 0;  // the branch's variant code
};

struct Empresa {
    int codigo = 1;
    std::string nome;
    std::string diretorio;  // relative to the data root, ends in "/"
    int loja = 0;           // 0: the principal store of its group
    int grupo = 0;
    std::vector<Filial> filiais;
};

struct Usuario {
    std::string codigo, nome, senha, nivel;  // nivel "SUP", "ADM" or "USU"
};

struct OpcoesInstalacao {
    Caminhos caminhos;
    // The database server (a libpq connection string without password) the installation is
    // created on; empty for SQLite. The motor must already point at it (Motor::defineServidor).
    std::string servidor;
    std::vector<Empresa> empresas;
    std::vector<Usuario> usuarios;
};

// A workshop with two branches, and a supervisor, an administrator and a user. With more than
// one store, a group of companies: codes 1..lojas, store numbers 0..lojas-1 (0 the principal).
OpcoesInstalacao opcoesPadrao(const std::string& pastaInstalacao, int lojas = 1);

// Creates (or completes) the installation; ErroBanco or std::runtime_error on failure.
void criaInstalacao(motor::Motor& motor, const OpcoesInstalacao& opcoes, const Progresso& progresso = {});

// Movement types every new company gets. Param_Hist below 50 is an entry, above 50 an exit,
// 50 neither; 2 is the entry valued at the current average cost; 54 and 55 are goods out on
// approval.
struct TipoMovimento {
    int estHist;
    const char* descricao;
    int paramHist;
};
const std::vector<TipoMovimento>& tiposMovimentoPadrao();

}  // namespace instalacao
