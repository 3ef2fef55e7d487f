/*
 * Checks a product row and computes one quantity. It checks that "Producao" is filled and that a
 * fiscal region exists, and finds the first equal pair among price lists 1 to 5. It also sums how
 * much of the product sits in part items of open service orders.
 */
#include "products/verificacoes_variante_produto.h"

#include <cmath>

#include "engine/consulta.h"
#include "session/sessao.h"

namespace {

bool vazio(const motor::Valor& v) { return v.ehNulo() || v.comoTexto().find_first_not_of(' ') == std::string::npos; }

double real(const motor::ConjuntoDados& produto, const std::string& campo) {
    const motor::Valor v = produto.valor(campo);
    return v.ehNulo() ? 0.0 : v.comoReal();
}

}  // namespace

std::optional<std::string> RecusaProducaoERegiao(motor::Motor& motor, const motor::ConjuntoDados& produto, int filial) {
    if (vazio(produto.valor("Producao"))) return kProducaoObrigatoria;
    motor::Consulta q(motor, Sessao::kAlias, "SELECT COUNT(*) FROM ALIQBASE WHERE Filial = :Filial AND Cod_Reduz = :Codigo");
    q.defineParametro("Filial", filial);
    q.defineParametro("Codigo", produto.valor("Cod_Reduz"));
    q.abre();
    // COUNT(*) always gives one row, so its value is read directly.
    if (q.valor(0).comoInteiro() == 0) return kRegiaoObrigatoria;
    return std::nullopt;
}

std::optional<std::string> RecusaListasIguais(const motor::ConjuntoDados& produto) {
    double listas[5];
    double soma = 0;
    for (int i = 0; i < 5; ++i) soma += listas[i] = real(produto, "LISTA" + std::to_string(i + 1));
    // When all lists are zero or less, nothing is compared. With only list 1 filled, lists 2 and 3
    // (both 0) are the first equal pair.
    if (soma <= 0) return std::nullopt;
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (std::abs(listas[i] - listas[j]) < 0.00005)
                return "Lista" + std::to_string(i + 1) + " igual a Lista" + std::to_string(j + 1);
    return std::nullopt;
}

double EmpenhoPorOrdensAbertas(motor::Motor& motor, int filial, int codigo, const std::string& situacoesFora) {
    std::string sql =
        "SELECT SUM(I.Quantidade) FROM OrcaOfii I, OrcaOfic C"
        " WHERE I.Filial = :Filial AND I.Cod_Reduz = :Codigo AND I.Tipo = 'Osv' AND I.NumOrca < 999999"
        " AND I.TipoItem = 'Peca' AND C.Filial = I.Filial AND C.Tipo = I.Tipo AND C.Codigo = I.NumOrca"
        " AND (C.Situacao IS NULL OR C.Situacao = ''";
    std::string fora;
    // One parameter per letter: "FC" adds " OR C.Situacao NOT IN (:Fora0, :Fora1)". An empty text
    // keeps only null and empty situations.
    for (size_t i = 0; i < situacoesFora.size(); ++i) fora += (i ? ", :Fora" : ":Fora") + std::to_string(i);
    if (!fora.empty()) sql += " OR C.Situacao NOT IN (" + fora + ")";
    sql += ")";
    motor::Consulta q(motor, Sessao::kAlias, sql);
    q.defineParametro("Filial", filial);
    q.defineParametro("Codigo", codigo);
    for (size_t i = 0; i < situacoesFora.size(); ++i)
        q.defineParametro("Fora" + std::to_string(i), std::string(1, situacoesFora[i]));
    q.abre();
    // SUM over no rows is null, read as 0.
    return q.valor(0).ehNulo() ? 0.0 : q.valor(0).comoReal();
}
