#pragma once
// The sizes of a product ("Tamanho.DB") and the size catalogue that all products and stores
// share ("Tamanhos.DB"): a size is catalogued the first time a product uses it.

#include <string>

#include "session/sessao.h"

inline constexpr const char* kTamanhoInvalido = "Tamanho Invalido";
inline constexpr const char* kTamanhoJaExiste = "Tamanho ja existe";
inline constexpr const char* kTamanhoLongo = "Cada tamanho deve ter no máximo 4 caracteres.";
inline constexpr const char* kSemCodigoTamanho =
    "Não há mais código disponível para tamanho. Contate imediatamente a Tarsel Informática!";

// Adds the size to the product of the session's branch and catalogues it, in one transaction; a
// new catalogue entry is then copied to the group's other stores.
// A blank size or one longer than 4 characters is "Tamanho Invalido", one the product has is
// "Tamanho ja existe"; false (told) when nothing was added.
bool IncluiTamanho(Sessao& sessao, int codigo, const std::string& tamanho);

// "OK" of the size panel: the size is catalogued when the catalogue lacks it (and the new entry
// copied to the group's other stores), as on inclusion.
void ConfirmaTamanho(Sessao& sessao, const std::string& tamanho);

// "Incluir" of the group " Incluir vários de uma só vez ": the sizes separated by commas, each
// added as IncluiTamanho adds it; one of 5 or more characters is skipped with "Cada tamanho deve
// ter no máximo 4 caracteres.", a repeated one with "Tamanho ja existe".
void IncluiVariosTamanhos(Sessao& sessao, int codigo, const std::string& texto);

// The catalogue's entry for the size: none is added when it has one; otherwise the lowest free
// code from 1 to 999, left in `novoCodigo` when given. False when none is left. Inside the
// caller's transaction; tells nothing.
bool CatalogaTamanho(Sessao& sessao, const std::string& tamanho, int* novoCodigo = nullptr);

// A new catalogue entry copied into the catalogue of every other store of the group, one
// transaction per store; the stores that failed are named in one error message and keep what
// they had.
void ReplicaTamanhosLojas(Sessao& sessao, int codigoCatalogo);

// Deletes one size of the product in the current branch.
void ExcluiTamanho(Sessao& sessao, int codigo, const std::string& tamanho);
