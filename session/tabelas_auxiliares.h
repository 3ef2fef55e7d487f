#pragma once
// Scratch tables, lists of codes kept in memory, and moving a form's data sets to another
// database.

#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/tabela.h"

// Splits the text at every separator and rewrites the table with one row per piece in the
// field Codigo, in order: empty pieces between separators are kept, a trailing separator adds
// nothing, an empty text gives no row.
void ListaParaTabela(const std::string& separador, const std::string& texto, motor::Tabela& tabela);

// Closes every data set and points it at another database; an empty name does nothing.
void MudaBaseDados(const std::string& nomeBanco, const std::vector<motor::ConjuntoDados*>& conjuntos);

// Recreates a table empty in the scratch folder from the definitions it carries.
void CriaTabelaTemporaria(const std::string& nomeArquivo, motor::Tabela& tabela, const std::string& dirTmpDb);
