/*
 * Runs parameterised reads on the database of a caller's table, binding the session's branch and a
 * range of product codes. executa is the shared runner. proximoProduto calls it once or twice and
 * keeps the lower result, and chave turns a row's first three columns into a balance key.
 */
#include "stock/consulta_mes.h"

#include <algorithm>
#include <climits>

namespace estoque {

ConsultaMes::ConsultaMes(Sessao& sessao, motor::Tabela& tabela)
    : s_(sessao), motor_(tabela.motorDados()), banco_(tabela.nomeBanco()) {}

void ConsultaMes::executa(const std::string& sql, const std::string& anoMes, int de, int ate,
                          const std::function<void(motor::Consulta&)>& cadaLinha) {
    motor::Consulta q(motor_, banco_, sql);
    q.defineParametro("Filial", s_.FilialAtual);
    // With an empty anoMes, :AnoMes stays unbound, so the SQL must not use it.
    if (!anoMes.empty()) q.defineParametro("AnoMes", anoMes);
    q.defineParametro("De", de);
    q.defineParametro("Ate", ate);
    q.abre();
    for (; !q.eof(); q.proximo()) cadaLinha(q);
}

std::optional<int> ConsultaMes::proximoProduto(const std::string& anoMes, int de, int ate, bool comItens) {
    std::optional<int> r;
    // A NULL MIN, which means no matching rows, leaves r as it was. Two results keep the smaller
    // one: 120 from Sldpr and 95 from Notai give 95.
    const auto menor = [&](motor::Consulta& q) {
        if (!q.valor(0).ehNulo()) r = std::min(r.value_or(INT_MAX), static_cast<int>(q.valor(0).comoInteiro()));
    };
    executa("SELECT MIN(Cod_Reduz) FROM Sldpr WHERE Filial = :Filial AND Ano_Mes = :AnoMes AND Cod_Reduz >= :De "
            "AND Cod_Reduz <= :Ate",
            anoMes, de, ate, menor);
    if (comItens)
        executa("SELECT MIN(Cod_Reduz) FROM Notai WHERE Filial = :Filial AND ANO_MES = :AnoMes AND Cod_Reduz >= :De "
                "AND Cod_Reduz <= :Ate",
                anoMes, de, ate, menor);
    return r;
}

ChaveSaldo ConsultaMes::chave(const motor::Consulta& q) {
    return {static_cast<int>(q.valor(0).comoInteiro()), q.valor(1).comoTexto(), static_cast<int>(q.valor(2).comoInteiro())};
}

}  // namespace estoque
