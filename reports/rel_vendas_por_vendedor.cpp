/*
 * Produces the sales-by-salesperson report in two steps sharing the tmp061 table.
 * PreencheVendasPorVendedor aggregates per closing date, person and order, and rewrites tmp061
 * with the results. Part items credit their TotalItem to the item's salesperson. Other items
 * credit the charged hours of each mechanic operation linked to them, so the same key holds both
 * people who sell and mechanics. ImprimeRelVendasPorVendedor then reads tmp061 back with date
 * headings, per-person totals and a grand total. Summary mode prints only those totals, writing
 * each on the person's own line.
 */
#include <map>
#include <tuple>

#include "engine/banco_dados.h"
#include "engine/consulta.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "reports/relatorio_texto.h"
#include "reports/relatorios_financeiros.h"

using namespace relatorio;

namespace {

// The three accumulated columns: hours, overhead-service hours and value of parts.
struct Vendas {
    ValorFixo quantidade, quantidade2, valor;
    bool zerado() const { return quantidade == ValorFixo() && quantidade2 == ValorFixo() && valor == ValorFixo(); }
    Vendas& operator+=(const Vendas& o) {
        quantidade += o.quantidade;
        quantidade2 += o.quantidade2;
        valor += o.valor;
        return *this;
    }
};

using ChaveVenda = std::tuple<std::string, int64_t, int64_t>;  // closing date, salesperson, order
using ChaveItem = std::tuple<int64_t, std::string, int64_t>;    // order, item kind, item

void ligaPeriodo(motor::Consulta& q, Sessao& sessao, const Periodo& periodo) {
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("De", periodo.de);
    q.defineParametro("Ate", periodo.ate);
}

// The charged hours of the period's mechanic operations, by order, item and mechanic.
std::multimap<ChaveItem, std::pair<int64_t, ValorFixo>> operacoesDoPeriodo(Sessao& sessao, const Periodo& periodo) {
    // A multimap keeps every operation of an item, such as several mechanics or sequences. The
    // period filter matches the items query, so each lookup stays within the same orders.
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT M.NumOS, M.TipoItem, M.Item, M.CodMecanico, M.HorasCobradas"
                      "  FROM OPERMECA M"
                      "  JOIN ORCAOFIC O ON (O.FILIAL = M.FILIAL AND O.TIPO = 'Osv' AND O.CODIGO = M.NUMOS)"
                      " WHERE M.FILIAL = :Filial AND (O.DATAFIMOS BETWEEN :De AND :Ate)"
                      " ORDER BY M.NumOS, M.TipoItem, M.Item, M.Seq");
    ligaPeriodo(q, sessao, periodo);
    q.abre();
    std::multimap<ChaveItem, std::pair<int64_t, ValorFixo>> r;
    for (q.primeiro(); !q.eof(); q.proximo())
        r.emplace(ChaveItem{q.valor("NumOS").comoInteiro(), q.valor("TipoItem").comoTexto(), q.valor("Item").comoInteiro()},
                  std::pair{q.valor("CodMecanico").comoInteiro(), ValorFixo::deValor(q.valor("HorasCobradas"))});
    return r;
}

}  // namespace

void PreencheVendasPorVendedor(Sessao& sessao, motor::Tabela& tmp061, const FiltroVendasPorVendedor& filtro) {
    // With every person selected, neither mechanics nor salespeople are filtered.
    const bool todos = filtro.vendedor == kTodosVendedores;
    const auto operacoes = operacoesDoPeriodo(sessao, filtro.periodo);
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT O.Codigo, O.DataFimOS, I.TipoItem, I.Item, I.Cod_Vend, I.Setor, I.TotalItem,"
                      "       P.Nivel1, P.Nivel3"
                      "  FROM ORCAOFIC O"
                      "  JOIN ORCAOFII I ON (I.FILIAL = O.FILIAL AND I.TIPO = O.TIPO AND I.NUMORCA = O.CODIGO)"
                      "  LEFT OUTER JOIN ESTPROMA P ON (P.FILIAL = I.FILIAL AND P.COD_REDUZ = I.COD_REDUZ)"
                      " WHERE O.FILIAL = :Filial AND O.TIPO = 'Osv'"
                      "   AND O.DATAFIMOS >= :De AND O.DATAFIMOS <= :Ate"
                      " ORDER BY O.DataFimOS, O.Codigo, I.TipoItem, I.Item");
    ligaPeriodo(q, sessao, filtro.periodo);
    q.abre();
    std::map<ChaveVenda, Vendas> vendas;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        const int64_t ordem = q.valor("Codigo").comoInteiro();
        const std::string data = q.valor("DataFimOS").comoTexto();
        const std::string tipoItem = q.valor("TipoItem").comoTexto();
        // The sector filter below is never reached for these items, so it applies to parts only.
        if (tipoItem != "Peca") {
            // Hours of the workshop's own overhead services go to the second column.
            const bool segunda = q.valor("Nivel1").comoTexto() == "90" && q.valor("Nivel3").comoTexto() == "9000";
            // Yields every operation recorded for this exact order, item kind and item. With none,
            // the item adds nothing.
            const auto [de, ate] = operacoes.equal_range({ordem, tipoItem, q.valor("Item").comoInteiro()});
            for (auto it = de; it != ate; ++it) {
                const auto& [mecanico, horas] = it->second;
                // In this branch the chosen code is compared with the mechanic, not with the
                // item's Cod_Vend.
                if (!todos && mecanico != filtro.vendedor) continue;
                Vendas& v = vendas[{data, mecanico, ordem}];
                (segunda ? v.quantidade2 : v.quantidade) += horas;
            }
            continue;
        }
        const int64_t vendedor = q.valor("Cod_Vend").comoInteiro();
        if (!todos && vendedor != filtro.vendedor) continue;
        if (filtro.setor && q.valor("Setor").comoInteiro() != *filtro.setor) continue;
        // operator[] starts a zeroed entry. Several parts of the same order and salesperson add
        // into one row.
        vendas[{data, vendedor, ordem}].valor += ValorFixo::deValor(q.valor("TotalItem"));
    }

    motor::Transacao transacao(tmp061.banco());
    // Emptying happens inside the transaction, before the new rows go in.
    tmp061.esvazia();
    for (const auto& [chave, v] : vendas) {
        tmp061.insere();
        tmp061.defineValor("Data", std::get<0>(chave));
        tmp061.defineValor("Cod_Vend", std::get<1>(chave));
        tmp061.defineValor("NumOrdServ", std::get<2>(chave));
        tmp061.defineValor("Quantidade", v.quantidade.valor());
        tmp061.defineValor("Quantidade2", v.quantidade2.valor());
        tmp061.defineValor("Valor", v.valor.valor());
        tmp061.grava();
    }
    transacao.confirma();
}

void ImprimeRelVendasPorVendedor(Sessao& sessao, ImpressaoTexto& impressao, motor::Tabela& tmp061,
                                 const FiltroVendasPorVendedor& filtro) {
    std::map<int64_t, std::string> nomes;
    {
        motor::Consulta q(sessao.motor, Sessao::kAlias, "SELECT Codigo, Nome FROM RESPTEC");
        q.abre();
        for (q.primeiro(); !q.eof(); q.proximo()) nomes[q.valor("Codigo").comoInteiro()] = q.valor("Nome").comoTexto();
    }
    // With no sector chosen, the string stays empty and the header callback omits that line.
    const std::string setor = filtro.setor ? "SETOR = " + motor::maiusculas(filtro.textoSetor) : std::string();
    PaginasRelatorio p(impressao, 133, "RELATORIO DE VENDAS POR VENDEDOR", [&setor](PaginasRelatorio& p) {
        if (!setor.empty()) {
            ++p.impressao().LinhaAtual;
            p.escreve(1, setor);
        }
        ++p.impressao().LinhaAtual;
        p.escreve(1, "CODIGO");
        p.escreve(8, "NOME DO VENDEDOR");
        p.escreve(30, "OS         QUANTIDADE        QUANT.2          VALOR");
        ++p.impressao().LinhaAtual;
        p.tracos();
    });
    // Prints the three columns, each 14 wide, starting at 37, 52 and 67.
    auto valores = [&p](const Vendas& v) {
        p.escreve(37, Numero(v.quantidade, 14));
        p.escreve(52, Numero(v.quantidade2, 14));
        p.escreve(67, Numero(v.valor, 14));
    };
    Vendas doVendedor, geral;
    // In the summary a salesperson's totals go on the salesperson's own line, while it is on the page.
    int linhaVendedor = 0, paginaVendedor = 0;
    auto totalVendedor = [&] {
        if (!doVendedor.zerado()) {
            if (!filtro.somenteResumo) {
                p.avanca();
                p.escreve(11, "TOTAL DE VENDEDOR");
            }
            // The current line is saved and restored. In summary mode the totals jump back to the
            // person's line when it is on the current page, and otherwise fall on the current
            // line.
            const int linhaAtual = impressao.LinhaAtual;
            if (filtro.somenteResumo && paginaVendedor == impressao.PaginaAtual) impressao.LinhaAtual = linhaVendedor;
            valores(doVendedor);
            impressao.LinhaAtual = linhaAtual;
        }
        // The reset happens even when nothing was printed, so the next person starts from zero.
        doVendedor = Vendas{};
    };

    p.comeca();
    std::string data;
    // An empty optional makes the first row open a person block.
    std::optional<int64_t> vendedor;
    for (tmp061.primeiro(); !tmp061.eof(); tmp061.proximo()) {
        const std::string dataLinha = tmp061.valor("Data").comoTexto();
        const int64_t vendedorLinha = tmp061.valor("Cod_Vend").comoInteiro();
        if (dataLinha != data) {
            p.avanca(2);
            p.escreve(1, "DATA: " + DataBr(dataLinha));
            data = dataLinha;
        }
        if (vendedor != vendedorLinha) {
            totalVendedor();
            p.avanca();
            p.escreve(1, Zeros(vendedorLinha, 6));
            const auto nome = nomes.find(vendedorLinha);
            p.escreve(8, nome == nomes.end() ? "*** NAO CADASTRADO ***" : nome->second);
            vendedor = vendedorLinha;
            // Records where the person's name line went, for totalVendedor in summary mode.
            linhaVendedor = impressao.LinhaAtual;
            paginaVendedor = impressao.PaginaAtual;
        }
        const Vendas v{ValorFixo::deValor(tmp061.valor("Quantidade")), ValorFixo::deValor(tmp061.valor("Quantidade2")),
                       ValorFixo::deValor(tmp061.valor("Valor"))};
        if (!filtro.somenteResumo) {
            p.avanca();
            p.escreve(30, Zeros(tmp061.valor("NumOrdServ").comoInteiro(), 6));
            valores(v);
        }
        doVendedor += v;
        geral += v;
    }
    // Prints the last person's totals, which no later row would trigger.
    totalVendedor();
    // The grand total appears only when the three columns add up to more than zero.
    if (geral.quantidade + geral.quantidade2 + geral.valor > ValorFixo()) {
        p.avanca();
        p.escreve(11, "TOTAL GERAL");
        valores(geral);
    }
    p.termina();
}
