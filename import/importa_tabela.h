#pragma once
// One Paradox table merged into its table of the installation, in one transaction.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/definicao_tabela.h"
#include "engine/motor.h"
#include "import/leitor_paradox.h"
#include "import/relatorio_importacao.h"

namespace importacao {

struct DestinoTabela {
    std::string pasta;      // the data folder
    std::string descricao;  // as the report names the folder
    const motor::DefinicaoTabela* definicao;  // the catalogue's layout
};

// Reads every row of leitor and writes it into the destination table, holding the table whole:
// a row whose key the table has is rewritten when it differs and left alone when it is the same
// (only in the fields the file has: the others keep their value), one it lacks is added. A table without a key matches whole rows: a row is added only when the
// table does not already hold as many rows equal to it as the file does. Each row or field not
// taken whole goes to relatorio. Committed only at the end: on any exception (the file breaking
// off, the table held by a desktop) the table is left as it was and the exception goes on.
// progresso is told the rows read every few hundred rows.
TabelaImportada importaTabela(motor::Motor& motor, LeitorParadox& leitor, const std::string& arquivo,
                              const DestinoTabela& destino, RelatorioImportacao& relatorio,
                              const std::function<void(int64_t lidas, int64_t total)>& progresso);

}  // namespace importacao
