#pragma once
// The access code of the "Corrige Empenho" utility: an installation setting, kept only as a
// salted hash in the installation's tarsel.ini ([Utilitarios] CodigoCorrigeEmpenho).

#include <string>

inline constexpr int kIteracoesCodigoUtilitario = 600000;

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of the code in upper case, with a fresh
// random 16-byte salt, so two hashes of one code differ. std::runtime_error when the system
// gives no random bytes.
std::string HashCodigoUtilitario(const std::string& codigo, int iteracoes = kIteracoesCodigoUtilitario);

// Whether the typed answer, in upper case, is the code of the stored hash. An empty or
// malformed hash never matches.
bool ConfereCodigoUtilitario(const std::string& hashGuardado, const std::string& digitado);

// The stored hash of the installation; empty when none was defined.
std::string LeCodigoUtilitario(const std::string& pastaInstalacao);
// Stores the hash, keeping every other line of tarsel.ini; std::runtime_error when the file
// is missing (no installation there) or cannot be written.
void GravaCodigoUtilitario(const std::string& pastaInstalacao, const std::string& hash);
