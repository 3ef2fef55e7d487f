#pragma once
// The import tax of a product by country of origin ("ALIQBASE_Importacao.DB"): what "Gravar"
// checks before a row is saved and the audit entries of its register.

#include <string>

#include "engine/conjunto_dados.h"
#include "session/sessao.h"

inline constexpr const char* kJanelaImpostoImportacao = "FoCadImpostoImportacaoPorOrigem";
inline constexpr const char* kConfirmaExclusaoImposto = "Confirma exclusao do registro";

// Empty when the row may be saved; otherwise the whole message that refuses it, naming each
// field left blank: the country code, the country's name (blank when the code is not in
// "PAISES.DB") and the rate.
std::string RecusaImpostoImportacao(const motor::ConjuntoDados& linha, const std::string& nomePais);

// The audit entry of an inclusion ('I'), alteration ('E') or deletion ('X') for that country.
void RegistraImpostoImportacao(Sessao& sessao, char acao, const std::string& pais);

// The name of a country of "PAISES.DB"; empty when there is none with that code.
std::string NomePais(motor::Motor& motor, const std::string& codigo);
