/*
 * Builds the observation search as SQL text, with its named parameters collected beside it, then
 * binds them all and opens the query. RecusaFiltroObsProduto is meant to run first, so that the
 * code box is known to parse.
 */
#include "products/pesquisa_obs_produto.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "session/selecao_multipla.h"
#include "stock/consulta_movimento.h"

std::optional<std::string> RecusaFiltroObsProduto(const FiltroObsProduto& filtro) {
    if (ListaDeInteiros(filtro.codigos)) return std::nullopt;
    return "O campo \"Código\" aceita apenas números inteiros separados por vírgula";
}

void AbrePesquisaObsProduto(motor::Consulta& q, int filial, const FiltroObsProduto& filtro) {
    std::string sql =
        "SELECT Estproma.Filial AS Filial, Estproma.Cod_Reduz AS Codigo, Estproma.LISTA1 AS Lista1,"
        " Estproma.NOME1 AS Descricao, Estproma.MARCA AS Marca, Estproma.OBSERV1 AS Observ1,"
        " Estproma.REFERENCIA AS Referencia, Obseprod.Observacao AS Observacao"
        " FROM Estproma LEFT OUTER JOIN Obseprod"
        " ON Obseprod.Filial = Estproma.Filial AND Obseprod.Cod_Reduz = Estproma.Cod_Reduz"
        " WHERE Estproma.Filial = :Filial";
    // Filial is always bound; the other parameters are appended as their conditions are added.
    std::vector<std::pair<std::string, motor::Valor>> parametros{{"Filial", filial}};
    const auto codigos = ListaDeInteiros(filtro.codigos).value_or(std::vector<int64_t>{});
    if (!codigos.empty()) {
        sql += " AND Estproma.Cod_Reduz IN (";
        for (size_t i = 0; i < codigos.size(); ++i) {
            // One parameter per code: "1, 2,3" yields IN (:Codigo0, :Codigo1, :Codigo2).
            const std::string nome = "Codigo" + std::to_string(i);
            sql += (i ? ", :" : ":") + nome;
            parametros.emplace_back(nome, motor::Valor(static_cast<long long>(codigos[i])));
        }
        sql += ")";
    }
    // The observation box tests the joined Obseprod column. When that box is filled, products
    // without any line have a NULL Observacao and drop out.
    const std::pair<const char*, const std::string*> textos[] = {{"Estproma.NOME1", &filtro.nome},
                                                                 {"Estproma.MARCA", &filtro.marca},
                                                                 {"Obseprod.Observacao", &filtro.observacao},
                                                                 {"Estproma.OBSERV1", &filtro.observ1},
                                                                 {"Estproma.REFERENCIA", &filtro.referencia}};
    int n = 0;
    for (const auto& [campo, texto] : textos) {
        // Blank boxes add no condition, and n counts only the filled ones, so the names run
        // Texto0, Texto1 and so on without gaps.
        if (texto->empty()) continue;
        const std::string nome = "Texto" + std::to_string(n++);
        // Alike on every database: the engines differ in whether LIKE minds the case.
        sql += std::string(" AND UPPER(") + campo + ") LIKE UPPER(:" + nome + ") ESCAPE '\\'";
        parametros.emplace_back(nome, "%" + EscapaLike(*texto) + "%");
    }
    // Rows of one product stay together, with its lines in sequence order.
    sql += " ORDER BY Estproma.Cod_Reduz, Obseprod.Sequencia";
    q.defineSql(sql);
    for (const auto& [nome, valor] : parametros) q.defineParametro(nome, valor);
    q.abre();
}
