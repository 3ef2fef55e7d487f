#pragma once
// The checks and figures that some variants add to the save and the alteration of a product
// (which variants, RegrasDaVariante says).

#include <optional>
#include <string>

#include "engine/conjunto_dados.h"
#include "engine/motor.h"

inline constexpr const char* kProducaoObrigatoria = "Campo produção deve ser preenchido!";
inline constexpr const char* kRegiaoObrigatoria = "Região fiscal deve ser informada no produto!";

// "Produção" filled and at least one fiscal region ("ALIQBASE.DB") of the product (filial,
// Cod_Reduz of the row); the first refusal, nullopt when both hold.
std::optional<std::string> RecusaProducaoERegiao(motor::Motor& motor, const motor::ConjuntoDados& produto, int filial);

// When lists 1 to 5 add up to more than zero, the first two equal ones, i < j, as "Lista" + i +
// " igual a Lista" + j; nullopt when none are.
std::optional<std::string> RecusaListasIguais(const motor::ConjuntoDados& produto);

// The quantity of the product in part items of the branch's open service orders (NumOrca below
// 999999) whose Situacao is none of the letters of `situacoesFora`, or is empty.
double EmpenhoPorOrdensAbertas(motor::Motor& motor, int filial, int codigo, const std::string& situacoesFora);
