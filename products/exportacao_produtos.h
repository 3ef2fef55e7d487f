#pragma once
// "Exportar Dados": the rows of a list written to a real .xlsx spreadsheet, without any
// spreadsheet program: row 1 the column titles, then one row per row of the list, every cell
// typed as text and holding what the list shows (so codes keep their leading zeros), every
// column as wide as its longest text.

#include <functional>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/valor.h"
#include "session/sessao.h"

inline constexpr const char* kTituloExportacaoProdutos = "Dados do cadastro de Produtos";

struct ColunaExportacao {
    std::string campo;
    std::string titulo;
    // The cell's text; empty writes the value as the field shows it.
    std::function<std::string(const motor::Valor&)> formata = {};
};

// The width a column needs for its longest text, in the spreadsheet's units (characters).
double LarguraColunaXlsx(size_t caracteres);

// Writes `arquivo` (replaced when it exists): one sheet, titled `titulo` in the document's
// properties, with the columns' titles and then every row of `dados` from its first on. The data
// set is left on the row it was on. std::runtime_error (saying why) when the file cannot be
// written; an unknown field is the engine's ErroBanco.
void ExportaDadosXlsx(const std::string& arquivo, motor::ConjuntoDados& dados,
                      const std::vector<ColunaExportacao>& colunas,
                      const std::string& titulo = kTituloExportacaoProdutos);

// Where "Exportar Dados" of the product register writes: the program folder's Exportacao/, one
// file per export named by the moment it was made.
std::string ArquivoExportacaoProdutos(const Sessao& sessao);

// The register's "Exportar Dados": the list to ArquivoExportacaoProdutos. The file written (for
// the desktop to open), or empty when it failed, with the error told through the session's port.
std::string ExportaDadosProdutos(Sessao& sessao, motor::ConjuntoDados& dados,
                                 const std::vector<ColunaExportacao>& colunas);
