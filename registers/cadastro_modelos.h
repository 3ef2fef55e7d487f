#pragma once
// The models register: its list with each model's brand, its numbering and what "Gravar" asks
// of a model.

#include <optional>
#include <string>

#include "engine/conjunto_dados.h"
#include "registers/operacoes_cadastro.h"

inline constexpr const char* kNaoSelecionouMarca = "Não selecionou marca...";
inline constexpr const char* kSqlUltimoModelo = "SELECT MAX(CODIGO) ULTIMO FROM MODEVEIC";

// The items of "Ordem de Pesquisa", in this order; the window opens on Modelo.
enum class OrdemModelos { Marca, Modelo };

// The models with their brand's name as MARCA; a model whose brand is missing is not listed.
std::string SqlListaModelos(OrdemModelos ordem);
// The field the "Pesquisar" box searches in that order.
std::string CampoPesquisaModelos(OrdemModelos ordem);

// A model needs a brand.
std::optional<Recusa> RecusaModelo(const motor::ConjuntoDados& modelo);
