#pragma once
// The choices of the editor's drop-down lists that are read from other tables: the team, the
// branch's payment terms, the sectors and the vehicles a header may take.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "registers/listas_escolha.h"

// The team by name, each shown as its name and role ("Nome - Qualificacao").
std::vector<ItemEscolha> EquipeParaEscolha(motor::Motor& motor, const std::string& nomeBanco);
// The team's names by code.
std::map<int64_t, std::string> NomesDaEquipe(motor::Motor& motor, const std::string& nomeBanco);
// The branch's payment terms by code, each shown by its description.
std::vector<ItemEscolha> PrazosDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial);
// The sectors by code, each shown by its description.
std::vector<ItemEscolha> SetoresParaEscolha(motor::Motor& motor, const std::string& nomeBanco);
// The plates of the branch's vehicles of that client (every vehicle of the branch for client 0),
// by plate, each shown as the plate and its model's description.
std::vector<ItemEscolha> VeiculosDoCliente(motor::Motor& motor, const std::string& nomeBanco, int filial,
                                           int64_t codClifor);
