#pragma once
// The choices of the registers' drop-down lists: a stored code and the text shown for it.

#include <string>
#include <vector>

#include "engine/motor.h"
#include "engine/valor.h"

struct ItemEscolha {
    motor::Valor codigo;
    std::string texto;
};

// The branch's clients (Sistema "0") by name, each shown as its name and code.
std::vector<ItemEscolha> ClientesDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial);
// The branch's insurers: the partners whose code lies in the bank range (Cod_IniBan to
// Cod_FimBan) of the branch's code limits, by name. None when the branch has no limits row.
std::vector<ItemEscolha> SeguradorasDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial);
// Vehicle models by name.
std::vector<ItemEscolha> ModelosDeVeiculo(motor::Motor& motor, const std::string& nomeBanco);
// Vehicle brands by name.
std::vector<ItemEscolha> MarcasDeVeiculo(motor::Motor& motor, const std::string& nomeBanco);
