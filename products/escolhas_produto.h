#pragma once
// The lists of choices of the product's pages, read from their tables each time the register
// is shown.

#include <vector>

#include "engine/motor.h"
#include "registers/listas_escolha.h"

// The fuel-agency product codes ("EstpromaANP.DB"), by code, each shown as "code-description"
// cut to the 60 characters the register's combo shows.
std::vector<ItemEscolha> CodigosAnp(motor::Motor& motor);

// The goods origins ("CST_Origem.DB") and the item types ("EstProma_TipoProduto.DB"), by code,
// each shown as "code - description".
std::vector<ItemEscolha> OrigensDeProduto(motor::Motor& motor);
std::vector<ItemEscolha> TiposDeProduto(motor::Motor& motor);

// The branch's descriptions of classification level `nivel` (1 to 5, "ESTNIVn.DB"), by
// description, each with its code.
std::vector<ItemEscolha> NiveisDeProduto(motor::Motor& motor, int filial, int nivel);
