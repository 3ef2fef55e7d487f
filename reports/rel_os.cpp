/*
 * Builds the service-order report in two passes, and PreencheRelOS must run before MontaRelOS on
 * the same table. PreencheRelOS reads the filtered orders' items and sums labour, parts and
 * discounts per order number in a map. It then reads the same orders in the chosen sort and writes
 * one Tmp279.db row for each order that has sums. MontaRelOS walks that table, adds vehicle
 * descriptions looked up by plate, and emits one line per row plus column totals. The TotaisRelOS
 * filled by the first pass decides whether the second adds a services-quantity line.
 */
#include "reports/rel_os.h"

#include <map>

#include "engine/banco_dados.h"
#include "engine/consulta.h"
#include "engine/transacao.h"
#include "reports/filtros_relatorio.h"
#include "reports/relatorio_texto.h"
#include "session/tabelas_auxiliares.h"
#include "stock/empenho.h"
#include "store/construcao.h"

using namespace relatorio;

namespace {

// The one name used both for the table definition and for creating the scratch file, so the two
// cannot drift apart.
constexpr const char* kTmp279 = "Tmp279.db";

// Per-order accumulators in which every amount is quantity times unit price, kept before rounding.
// Each discount is quantity times the gap between gross and net unit price.
struct Somas {
    ValorFixo pecas, maoDeObra, descPecas, descMaoDeObra;
};

// Keeps the first 10 characters of the stored text as the date part and formats them. A shorter
// value, such as an empty one, yields an empty cell.
std::string dataDoCampo(const motor::Valor& v) {
    const std::string t = v.comoTexto();
    return t.size() >= 10 ? DataBr(t.substr(0, 10)) : std::string();
}

// Money columns are always shown with two decimals.
std::string valor2(const ValorFixo& v) { return FormataQuantidade(v.real(), 2); }

}  // namespace

// The default branch covers SituacaoOS::Todas, so any value other than the two named ones reads
// "Todas".
std::string TextoSituacao(SituacaoOS situacao) {
    switch (situacao) {
    case SituacaoOS::EmAberto: return "Em Aberto";
    case SituacaoOS::Encerradas: return "Encerradas";
    default: return "Todas";
    }
}

// These column names are the keys used by defineValor in PreencheRelOS and by valor in MontaRelOS.
// A rename must be made in all three places.
motor::DefinicaoTabela DefinicaoTmp279() {
    using namespace catalogo;
    return tabela(kTmp279, {
        {"filial", SI}, {"tipo", T(3)}, {"codigo", I}, {"dataentrada", DATAHORA}, {"dataentros", DATAHORA},
        {"datafimos", DATAHORA}, {"cod_clifor", I}, {"placa", T(8)}, {"seguradora", T(40)}, {"valorpecas", MOEDA},
        {"valormo", MOEDA}, {"valortotal", MOEDA}, {"valorfranquia", MOEDA}, {"nome", T(40)},
        {"valordesconto", MOEDA}, {"valordescMO", MOEDA},
    });
}

TotaisRelOS PreencheRelOS(Sessao& sessao, motor::Tabela& tmp279, const FiltroRelOS& filtro) {
    // Definition, creation in the session's scratch folder and opening must happen in this order
    // before the first insere.
    tmp279.defineDefinicao(DefinicaoTmp279());
    CriaTabelaTemporaria(kTmp279, tmp279, sessao.DirTmpDb);
    tmp279.abre();

    // The conditions on the orders, shared by the orders' query and their items' query.
    auto condicoes = [&sessao, &filtro](motor::Consulta& q) {
        // Returns the WHERE text and binds its parameters on the query it is given. Each query
        // must therefore call it on itself. Sharing it keeps the items summed and the orders
        // listed under the same filter.
        std::string sql = " WHERE A.FILIAL = :Filial AND A.TIPO = 'Osv'"
                          "   AND (A.DATAENTRADA BETWEEN :EntradaDe AND :EntradaAte)";
        // The query is passed along with the "Cliente" prefix, so whatever the list fragment needs
        // is bound on that same query.
        if (!filtro.clientes.empty()) sql += " AND A.COD_CLIFOR" + filtro::SqlEmLista(q, "Cliente", filtro.clientes);
        switch (filtro.situacao) {
        case SituacaoOS::EmAberto: sql += " AND A.DATAFIMOS IS NULL"; break;
        case SituacaoOS::Encerradas: sql += " AND (A.DATAFIMOS BETWEEN :SaidaDe AND :SaidaAte)"; break;
        case SituacaoOS::Todas:
            sql += " AND ((A.DATAFIMOS BETWEEN :SaidaDe AND :SaidaAte) OR A.DATAFIMOS IS NULL)";
            break;
        }
        q.defineParametro("Filial", sessao.FilialAtual);
        q.defineParametro("EntradaDe", filtro.entrada.de);
        q.defineParametro("EntradaAte", filtro.entrada.ate);
        // The exit-date parameters are bound only when the chosen situation put :SaidaDe and
        // :SaidaAte into the text. The open-orders case has no such placeholders.
        if (filtro.situacao != SituacaoOS::EmAberto) {
            q.defineParametro("SaidaDe", filtro.saida.de);
            q.defineParametro("SaidaAte", filtro.saida.ate);
        }
        return sql;
    };

    TotaisRelOS totais;
    // Keyed by order number. An order with no item passing the filters gets no entry and is
    // skipped in the second pass.
    std::map<int64_t, Somas> somas;
    {
        motor::Consulta itens(sessao.motor, Sessao::kAlias);
        std::string sql = "SELECT I.NumOrca, I.TipoItem, I.Quantidade, I.PrecoUniBru, I.PrecoUniLiq"
                          "  FROM ORCAOFIC A"
                          "  JOIN CLIFOR C ON (C.FILIAL = A.FILIAL AND C.COD_CLIFOR = A.COD_CLIFOR)"
                          "  JOIN ORCAOFII I ON (I.FILIAL = A.FILIAL AND I.TIPO = A.TIPO AND I.NUMORCA = A.CODIGO)" +
                          condicoes(itens);
        // The item-code filter exists only in this query. It therefore removes whole orders
        // indirectly: an order with no matching item never reaches the map.
        if (!filtro.itens.empty()) sql += " AND I.COD_REDUZ" + filtro::SqlEmLista(itens, "Item", filtro.itens);
        // In the orders' key order the period's orders are walked and their items reached by key,
        // instead of every item of the branch being read to find its order.
        sql += " ORDER BY A.CODIGO";
        itens.defineSql(sql);
        itens.abre();
        for (itens.primeiro(); !itens.eof(); itens.proximo()) {
            // operator[] creates a zeroed Somas on an order's first item.
            Somas& s = somas[itens.valor("NumOrca").comoInteiro()];
            const ValorFixo quantidade = ValorFixo::deValor(itens.valor("Quantidade"));
            const ValorFixo bruto = ValorFixo::deValor(itens.valor("PrecoUniBru"));
            const ValorFixo liquido = ValorFixo::deValor(itens.valor("PrecoUniLiq"));
            // Any kind other than "Peca" counts as labour. For example, quantity 2, gross 10.00
            // and net 8.50 add 20.00 to the gross sum and 3.00 to the discount.
            if (itens.valor("TipoItem").comoTexto() == "Peca") {
                s.pecas += quantidade * bruto;
                s.descPecas += quantidade * (bruto - liquido);
                totais.temPecas = true;
            } else {
                s.maoDeObra += quantidade * bruto;
                s.descMaoDeObra += quantidade * (bruto - liquido);
                // Only non-part quantities feed the services count shown when the report has no
                // parts.
                totais.quantServicos += quantidade;
            }
        }
    }

    motor::Consulta ordens(sessao.motor, Sessao::kAlias);
    // A.CODIGO is the tie-breaker, so orders sharing a date keep a fixed relative order.
    const char* ordem = filtro.ordem == OrdemRelOS::DataEntrada ? " ORDER BY A.DATAENTRADA, A.CODIGO"
                        : filtro.ordem == OrdemRelOS::DataSaida ? " ORDER BY A.DATAFIMOS, A.CODIGO"
                                                                : " ORDER BY A.CODIGO";
    std::string sql = "SELECT A.Filial, A.Tipo, A.Codigo, A.DataEntrada, A.DataEntrOS, A.DataFimOS, A.Cod_Clifor,"
                      "       A.Placa, A.Seguradora, A.ValorFranquia, C.NOME"
                      "  FROM ORCAOFIC A"
                      "  JOIN CLIFOR C ON (C.FILIAL = A.FILIAL AND C.COD_CLIFOR = A.COD_CLIFOR)" +
                      condicoes(ordens) + ordem;
    ordens.defineSql(sql);
    ordens.abre();
    // All inserts go in one transaction, confirmed only after the loop.
    motor::Transacao transacao(tmp279.banco());
    for (ordens.primeiro(); !ordens.eof(); ordens.proximo()) {
        const auto s = somas.find(ordens.valor("Codigo").comoInteiro());
        if (s == somas.end()) continue;
        // Amounts are rounded to cents before the test and the total, so the stored total equals
        // the stored columns. For example, parts 20.00, labour 15.00 and discounts 3.00 + 0.00
        // give 32.00.
        const ValorFixo pecas = s->second.pecas.arredondado(2), maoDeObra = s->second.maoDeObra.arredondado(2);
        const ValorFixo descPecas = s->second.descPecas.arredondado(2);
        const ValorFixo descMaoDeObra = s->second.descMaoDeObra.arredondado(2);
        // Orders whose gross parts plus labour is zero or negative are left out, even when they
        // have items.
        if (pecas + maoDeObra <= ValorFixo()) continue;
        tmp279.insere();
        tmp279.defineValor("filial", ordens.valor("Filial"));
        tmp279.defineValor("tipo", ordens.valor("Tipo"));
        tmp279.defineValor("codigo", ordens.valor("Codigo"));
        tmp279.defineValor("dataentrada", ordens.valor("DataEntrada"));
        tmp279.defineValor("dataentros", ordens.valor("DataEntrOS"));
        tmp279.defineValor("datafimos", ordens.valor("DataFimOS"));
        tmp279.defineValor("cod_clifor", ordens.valor("Cod_Clifor"));
        tmp279.defineValor("placa", ordens.valor("Placa"));
        tmp279.defineValor("seguradora", ordens.valor("Seguradora").comoTexto());
        tmp279.defineValor("valorpecas", pecas.valor());
        tmp279.defineValor("valormo", maoDeObra.valor());
        tmp279.defineValor("valortotal", (pecas + maoDeObra - (descPecas + descMaoDeObra)).valor());
        tmp279.defineValor("valorfranquia", ordens.valor("ValorFranquia"));
        tmp279.defineValor("nome", ordens.valor("NOME"));
        tmp279.defineValor("valordesconto", descPecas.valor());
        tmp279.defineValor("valordescMO", descMaoDeObra.valor());
        tmp279.grava();
    }
    transacao.confirma();
    return totais;
}

RelatorioGrafico MontaRelOS(Sessao& sessao, motor::Tabela& tmp279, const FiltroRelOS& filtro,
                            const TotaisRelOS& totais, const std::string& data, const std::string& hora) {
    RelatorioGrafico r;
    r.paisagem = true;
    r.titulo = "Relatório de Ordens de Serviço";
    r.nomeFilial = NomeDaFilial(sessao);
    r.subtitulo = TextoSituacao(filtro.situacao) + " de " + DataBr(filtro.entrada.de) + " a " + DataBr(filtro.entrada.ate);
    r.data = data;
    r.hora = hora;
    struct Coluna {
        const char* titulo;
        double x, largura;
        bool direita;
    };
    // Positions and widths are fractions of the page width, and the last column ends at 0.90 +
    // 0.10 = 1.0. Indices 5 to 9 are the right-aligned money columns that the loops below address
    // as 5 + i.
    const Coluna colunas[] = {
        {"Núm.OS", 0.0, 0.055, false}, {"Entrada", 0.06, 0.07, false}, {"Saída", 0.13, 0.07, false},
        {"Cliente", 0.20, 0.19, false}, {"Veículo", 0.39, 0.19, false}, {"M.O.", 0.58, 0.08, true},
        {"Desconto", 0.66, 0.08, true}, {"Peças", 0.74, 0.08, true}, {"Desconto", 0.82, 0.08, true},
        {"Total", 0.90, 0.10, true},
    };
    for (const auto& c : colunas) r.titulosColunas.push_back({c.titulo, c.x, c.largura, c.direita, true});
    auto celula = [&colunas](int i, std::string texto, bool negrito = false) {
        return CelulaGrafica{std::move(texto), colunas[i].x, colunas[i].largura, colunas[i].direita, negrito};
    };

    // Vehicle descriptions are read once per report and kept in memory, instead of being looked up
    // for each row.
    motor::Consulta veiculos(sessao.motor, Sessao::kAlias,
                             "SELECT V.Placa, V.Cor, M.Descricao FROM VEICULOS V"
                             "  LEFT OUTER JOIN MODEVEIC M ON (M.CODIGO = V.COD_MODELO)"
                             " WHERE V.FILIAL = :Filial");
    veiculos.defineParametro("Filial", sessao.FilialAtual);
    veiculos.abre();
    std::map<std::string, std::string> descricaoVeiculo;
    // Keyed by plate text. If a plate repeats in the branch, the last row read wins. The
    // description is colour, a space, then model.
    for (veiculos.primeiro(); !veiculos.eof(); veiculos.proximo())
        descricaoVeiculo[veiculos.valor("Placa").comoTexto()] =
            veiculos.valor("Cor").comoTexto() + " " + veiculos.valor("Descricao").comoTexto();

    ValorFixo mo, descMo, pecas, descPecas, total;
    for (tmp279.primeiro(); !tmp279.eof(); tmp279.proximo()) {
        const std::string placa = tmp279.valor("placa").comoTexto();
        const auto veiculo = descricaoVeiculo.find(placa);
        // The order of this array must match columns 5 to 9: labour, labour discount, parts, parts
        // discount, total.
        const ValorFixo v[] = {ValorFixo::deValor(tmp279.valor("valormo")), ValorFixo::deValor(tmp279.valor("valordescMO")),
                               ValorFixo::deValor(tmp279.valor("valorpecas")),
                               ValorFixo::deValor(tmp279.valor("valordesconto")),
                               ValorFixo::deValor(tmp279.valor("valortotal"))};
        mo += v[0];
        descMo += v[1];
        pecas += v[2];
        descPecas += v[3];
        total += v[4];
        LinhaGrafica l;
        l.celulas = {celula(0, tmp279.valor("codigo").comoTexto()), celula(1, dataDoCampo(tmp279.valor("dataentrada"))),
                     celula(2, dataDoCampo(tmp279.valor("datafimos"))), celula(3, tmp279.valor("nome").comoTexto()),
                     celula(4, placa + (veiculo == descricaoVeiculo.end() ? "" : " " + veiculo->second))};
        for (int i = 0; i < 5; ++i) l.celulas.push_back(celula(5 + i, valor2(v[i])));
        r.linhas.push_back(std::move(l));
    }
    LinhaGrafica soma;
    soma.separador = true;
    // The label spans 0.20 to 0.50, over the client and vehicle columns.
    soma.celulas = {CelulaGrafica{"Totais do Relatório", 0.20, 0.30, false, true}};
    const ValorFixo totaisColunas[] = {mo, descMo, pecas, descPecas, total};
    for (int i = 0; i < 5; ++i) soma.celulas.push_back(celula(5 + i, valor2(totaisColunas[i]), true));
    r.linhas.push_back(std::move(soma));
    // The services count is printed only when no included order had a part item.
    if (!totais.temPecas) {
        LinhaGrafica servicos;
        servicos.celulas = {CelulaGrafica{"Quant.Serviços", 0.20, 0.30, false, true},
                            celula(5, FormataQuantidade(totais.quantServicos.real(), 2, 10), true)};
        r.linhas.push_back(std::move(servicos));
    }
    return r;
}
