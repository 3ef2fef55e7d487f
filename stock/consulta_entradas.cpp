/*
 * Reads a product's purchase entries for the session's branch between two ISO dates, and works out
 * where that date window starts. LeEntradasProduto runs one joined query and turns each row into
 * an EntradaProduto, dividing the item's cost and total by its quantity. InicioEntradas either
 * keeps the saved start date or counts 180 days back from today.
 */
#include "stock/consulta_entradas.h"

#include <chrono>
#include <cstdio>

#include "engine/consulta.h"

std::vector<EntradaProduto> LeEntradasProduto(Sessao& s, int produto, const std::string& inicio,
                                              const std::string& hoje) {
    // The inner join to Notas keeps only items whose header exists and has Est_Hist 1. The left
    // join to Clifor keeps an item whose supplier row is missing, with a blank name.
    motor::Consulta q(s.motor, Sessao::kAlias,
                      "SELECT i.Cod_Clifor, c.NOME, i.Num_Nota, i.DT_ENTRADA, i.QUANTIDADE, i.VLR_CUSTO, i.BT_ICMS,"
                      " i.BI_ICMS, i.BO_ICMS FROM Notai AS i"
                      " INNER JOIN Notas AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota"
                      " AND n.Tipo_Nota = i.Tipo_Nota AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA"
                      " LEFT JOIN Clifor AS c ON c.Filial = n.Filial AND c.Cod_Clifor = n.Cod_Clifor"
                      " WHERE i.Filial = :Filial AND i.Cod_Reduz = :Produto AND i.DT_ENTRADA >= :Inicio"
                      " AND i.DT_ENTRADA <= :Hoje AND n.Est_Hist = 1"
                      " ORDER BY i.DT_ENTRADA DESC, i.Num_Nota DESC, i.Tipo_Nota DESC, i.Cod_Clifor DESC,"
                      " i.Num_Item DESC");
    q.defineParametro("Filial", s.FilialAtual);
    q.defineParametro("Produto", produto);
    q.defineParametro("Inicio", inicio);
    q.defineParametro("Hoje", hoje);
    q.abre();
    std::vector<EntradaProduto> r;
    for (; !q.eof(); q.proximo()) {
        EntradaProduto e;
        e.clifor = static_cast<int>(q.valor(0).comoInteiro());
        e.nome = q.valor(1).comoTexto();
        e.nota = static_cast<int>(q.valor(2).comoInteiro());
        e.dataEntrada = q.valor(3).comoTexto();
        e.quantidade = q.valor(4).comoReal();
        const double custo = q.valor(5).comoReal();
        // The unit price comes from the sum of the BT, BI and BO columns, not from PRECO_UNIT.
        const double valor = q.valor(6).comoReal() + q.valor(7).comoReal() + q.valor(8).comoReal();
        // A zero quantity leaves both unit values at 0 instead of dividing by zero. For example,
        // quantity 4 with VLR_CUSTO 10 gives custo 2.5.
        if (e.quantidade != 0) {
            if (custo > 0) e.custo = custo / e.quantidade;
            if (valor > 0) e.preco = valor / e.quantidade;
        }
        r.push_back(std::move(e));
    }
    return r;
}

std::string InicioEntradas(const std::string& salvo, int modeloFatNf, const std::string& hoje) {
    // Variant 160 ignores a saved date and always recomputes the window.
    if (!salvo.empty() && modeloFatNf != 160) return salvo;
    using namespace std::chrono;
    // hoje must be "YYYY-MM-DD"; a non-numeric part makes std::stoi throw.
    const int ano = std::stoi(hoje.substr(0, 4));
    const unsigned mes = static_cast<unsigned>(std::stoi(hoje.substr(5, 2))),
                   dia = static_cast<unsigned>(std::stoi(hoje.substr(8, 2)));
    // Calendar arithmetic on sys_days crosses months, years and leap days. For example, 2024-03-10
    // minus 180 days gives 2023-09-12.
    const year_month_day d{sys_days{year{ano} / month{mes} / day{dia}} - days{180}};
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return texto;
}
