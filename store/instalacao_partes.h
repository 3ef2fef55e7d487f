#pragma once
// The pieces of an installation's creation, each filling one kind of folder. They only add
// missing rows (see instalacao_linhas.h) and run inside the caller's transaction on the folder.

#include <string>
#include <vector>

#include "engine/motor.h"
#include "store/instalacao.h"

namespace instalacao {

// The first day from which the branches and their modules accept entries.
std::string dataProcessamentoInicial();

// Branch rows of a company folder: "Filial.DB", one row per branch in each module table,
// "Filial2.DB", code limits, payment terms and parameters.
void preencheFiliais(motor::Motor& motor, const std::string& pasta, const Empresa& empresa);

// Rows of the company as a whole: movement types, states, colours, credit concepts, users,
// access points, the audit dictionary and the program's configuration row.
void preencheApoio(motor::Motor& motor, const std::string& pasta, const Empresa& empresa,
                   const std::vector<Usuario>& usuarios);

// Users, groups, the permission catalogue, each group's permissions and each user's group on
// every branch of every company.
void preencheLogin(motor::Motor& motor, const std::string& pasta, const OpcoesInstalacao& opcoes);

}  // namespace instalacao
