#pragma once
// The table catalogue: every table the program uses, with its fields in order, types, sizes,
// primary key and named secondary indexes. Creating a folder and upgrading an older one are
// both driven by it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/definicao_tabela.h"

namespace catalogo {

// Which folder a table lives in.
enum class Pasta {
    Empresa,     // a company's data folder (alias "Tarsel")
    Instalacao,  // the installation folder: the company registry
    Login,       // the folder of users, groups and permissions
};

struct TabelaCatalogo {
    Pasta pasta;
    motor::DefinicaoTabela definicao;
};

const std::vector<TabelaCatalogo>& tabelas();
// ErroBanco when the catalogue has no such table (names matched as the engine matches them).
// A table kept in more than one folder has one layout everywhere.
const motor::DefinicaoTabela& definicao(std::string_view nomeTabela);
bool existe(std::string_view nomeTabela);

struct ResultadoAtualizacao {
    int tabelasCriadas = 0;
    int camposAdicionados = 0;
    int indicesCriados = 0;
};

// Creates the tables of the folder that are missing and adds the fields and indexes that an
// older version lacked; never drops, renames or changes what exists. All or nothing.
ResultadoAtualizacao atualizaPasta(motor::BancoDados& banco, Pasta pasta);

}  // namespace catalogo
