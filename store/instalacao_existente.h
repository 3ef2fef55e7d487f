#pragma once
// An installation already on disk: its companies and branches read back, and its folders
// upgraded to the tables, fields and indexes of this version.

#include <string>
#include <vector>

#include "engine/motor.h"
#include "store/catalogo.h"
#include "store/instalacao.h"
#include "store/progresso.h"

namespace instalacao {

// The data folder of a company: the data root plus its Diretorio, ending in "/".
std::string pastaEmpresa(const Caminhos& caminhos, const Empresa& empresa);

// The companies of the registry in code order, each with the branches of its "Filial.DB" (none
// when its folder has no such table). std::runtime_error when the folder holds no installation.
std::vector<Empresa> empresasDaInstalacao(motor::Motor& motor, const std::string& pastaInstalacao);
// The same read through motor alone, wherever it keeps the folders (no check of the files).
std::vector<Empresa> empresasDoCadastro(motor::Motor& motor, const Caminhos& caminhos);

// A folder of the installation, named as the terminal names it.
struct PastaDaInstalacao {
    std::string descricao;  // "Cadastro de empresas", "Usuários e permissões", or the company
    std::string pasta;
    catalogo::Pasta tipo;
};

// The installation folder itself, which holds the company registry.
PastaDaInstalacao pastaDoCadastro(const Caminhos& caminhos);
// The login folder and the folder of every company of the registry, read through motor.
std::vector<PastaDaInstalacao> pastasDoRegistro(motor::Motor& motor, const Caminhos& caminhos);

struct PastaAtualizada {
    std::string descricao;  // "Cadastro de empresas", "Usuários e permissões", or the company
    std::string pasta;
    catalogo::ResultadoAtualizacao resultado;
    std::string erro;  // why the folder could not be upgraded; empty when it was
};

// Upgrades the registry, the login folder and the folder of every company of the registry, each
// folder all or nothing. A folder that fails is reported in its erro and the others are still
// upgraded. std::runtime_error when the folder holds no installation.
std::vector<PastaAtualizada> atualizaInstalacao(motor::Motor& motor, const std::string& pastaInstalacao,
                                                const Progresso& progresso = {});

}  // namespace instalacao
