/*
 * Turns the compact field, key and index lists into the engine's table definition.
 */
#include "construcao.h"

namespace catalogo {

motor::DefinicaoTabela tabela(const std::string& nome, std::vector<Campo> campos, std::vector<std::string> chavePrimaria,
                              std::vector<Indice> indices) {
    motor::DefinicaoTabela d;
    d.nome = nome;
    for (const auto& c : campos) d.campos.push_back({c.nome, c.tipo.tipo, c.tipo.tamanho});
    // The primary key goes first, unnamed, flagged unique and not descending; secondary indexes
    // follow with their own unique and descending flags.
    if (!chavePrimaria.empty()) d.indices.push_back({"", std::move(chavePrimaria), true, true, false});
    for (auto& i : indices) d.indices.push_back({std::move(i.nome), std::move(i.campos), false, i.unico, i.descendente});
    return d;
}

}  // namespace catalogo
