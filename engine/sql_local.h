#pragma once
// Rewrites the table names of a local SQL text into the names the storage knows, and reads
// the "ALTER TABLE ... ADD" statements that the engine carries out itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/definicao_tabela.h"

namespace motor {

// "Estproma.DB" or Estproma.db -> estproma; "/pasta/Empresa.db" -> <apelido>.empresa, where
// the apelido comes from anexaPasta(pasta). Text inside single quotes is never touched.
std::string traduzNomesTabelas(const std::string& sql, const std::function<std::string(const std::string&)>& anexaPasta);

struct AlteracaoTabela {
    std::string tabela;
    std::vector<DefinicaoCampo> camposNovos;
};

// nullopt when the text is not an ALTER TABLE; ErroBanco when it is one that cannot be read.
std::optional<AlteracaoTabela> leAlteracaoTabela(const std::string& sql);

}  // namespace motor
