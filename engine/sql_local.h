#pragma once
// Rewrites a local SQL text into the one the storage runs (table names, date literals), and
// reads the "ALTER TABLE ... ADD" statements that the engine carries out itself.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/definicao_tabela.h"

namespace motor {

// "Estproma.DB" or Estproma.db -> estproma; "/pasta/Empresa.db" -> <apelido>.empresa, where
// the apelido comes from anexaPasta(pasta). A date literal ('05.01.2024', as DataSql writes it,
// or '05/01/2024') becomes the stored date '2024-01-05', so that it compares as a date on every
// backend; any other text inside single quotes is never touched. A text with more than one
// statement is refused (a trailing ';' is not a second one): the storage would run only the first.
std::string traduzNomesTabelas(const std::string& sql, const std::function<std::string(const std::string&)>& anexaPasta);

// The stored form of a date literal: "05.01.2024" or "05/01/2024" -> "2024-01-05". nullopt for
// a text of any other form; ErroBanco ("'31.02.2024' não é uma data válida") for one of that form
// that is no date.
std::optional<std::string> dataDoSqlLocal(std::string_view texto);

// Index just past the comment that starts at i ("-- ..." to the end of the line, "/* ... */"),
// or i itself when none starts there.
size_t fimComentarioSql(const std::string& sql, size_t i);

struct AlteracaoTabela {
    std::string tabela;
    std::vector<DefinicaoCampo> camposNovos;
};

// nullopt when the text is not an ALTER TABLE; ErroBanco when it is one that cannot be read.
std::optional<AlteracaoTabela> leAlteracaoTabela(const std::string& sql);

}  // namespace motor
