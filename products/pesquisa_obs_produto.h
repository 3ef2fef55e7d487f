#pragma once
// The search by observation: the branch's products with their observation lines (a product
// without any still comes, once, with an empty line), kept by what was typed in the boxes. Every
// text reaches the database as a bound value; the code box is a list of whole numbers.

#include <optional>
#include <string>

#include "engine/consulta.h"

struct FiltroObsProduto {
    std::string codigos;  // "1, 2,3"
    std::string nome, marca, observacao, observ1, referencia;  // found anywhere, in any case
};

// Why the boxes cannot be searched (the code box holds something other than whole numbers
// separated by commas); nullopt when they can.
std::optional<std::string> RecusaFiltroObsProduto(const FiltroObsProduto& filtro);

// Opens `q` on the result for the branch: the fields Filial, Codigo, Lista1, Descricao, Marca,
// Observ1, Referencia and Observacao, by code and line. The filter must not be refused.
void AbrePesquisaObsProduto(motor::Consulta& q, int filial, const FiltroObsProduto& filtro);
