/*
 * Prints the financial-result reports, which compute profit per item as net price minus unit cost,
 * times quantity. ImprimeRelResultadoFinanceiro lists items under headings for each closing date.
 * The other two entry points share imprimeAgrupado, which is driven by an Agrupamento describing
 * the grouping field, sort expression, filters and labels. The grouped reports print a subtotal
 * whenever the group value changes, plus a grand total. All three reports filter by branch, client
 * range and closing-date range.
 */
#include "engine/consulta.h"
#include "engine/texto.h"
#include "reports/relatorio_texto.h"
#include "reports/relatorios_financeiros.h"

using namespace relatorio;

namespace {

// The ModeloFatNf value under which products whose level 1 is kNivelSemResultado are left out of
// the flat report.
constexpr int kVariante160 = 160;
constexpr const char* kNivelSemResultado = "90";

// True when the text is empty or holds only spaces.
bool semContrato(const motor::Valor& numContrato) {
    return numContrato.comoTexto().find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// The product range sits in the join condition, not in WHERE. An order with no item in range still
// yields one row, with a null Cod_Reduz.
void ImprimeRelResultadoFinanceiro(Sessao& sessao, ImpressaoTexto& impressao, const FiltroResultadoFinanceiro& filtro) {
    // Orders without an item in the product range are still read: their closing date heads the day.
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT O.Codigo, O.DataFimOS, C.NOME, V.NumContrato, I.Cod_Reduz, I.Descr_Prod,"
                      "       I.PrecoUniLiq, I.Quantidade, I.CustoUnit, P.Nivel1, P.UNID_PAD"
                      "  FROM ORCAOFIC O"
                      "  LEFT OUTER JOIN CLIFOR C ON (C.FILIAL = O.FILIAL AND C.COD_CLIFOR = O.COD_CLIFOR)"
                      "  LEFT OUTER JOIN VEICULOS V ON (V.FILIAL = O.FILIAL AND V.PLACA = O.PLACA)"
                      "  LEFT OUTER JOIN ORCAOFII I ON (I.FILIAL = O.FILIAL AND I.TIPO = O.TIPO AND I.NUMORCA = O.CODIGO"
                      "                             AND I.COD_REDUZ BETWEEN :ProdutoDe AND :ProdutoAte)"
                      "  LEFT OUTER JOIN ESTPROMA P ON (P.FILIAL = O.FILIAL AND P.COD_REDUZ = I.COD_REDUZ)"
                      " WHERE O.FILIAL = :Filial AND O.TIPO = 'Osv'"
                      "   AND (O.COD_CLIFOR BETWEEN :ClienteDe AND :ClienteAte)"
                      "   AND (O.DATAFIMOS BETWEEN :De AND :Ate)"
                      " ORDER BY O.DATAFIMOS, O.CODIGO, I.TIPOITEM, I.ITEM");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("ProdutoDe", filtro.produtoDe);
    q.defineParametro("ProdutoAte", filtro.produtoAte);
    q.defineParametro("ClienteDe", filtro.clienteDe);
    q.defineParametro("ClienteAte", filtro.clienteAte);
    q.defineParametro("De", filtro.periodo.de);
    q.defineParametro("Ate", filtro.periodo.ate);
    q.abre();

    PaginasRelatorio p(impressao, 132,
                       "RESULTADO FINANCEIRO DE: " + DataBr(filtro.periodo.de) + " A " + DataBr(filtro.periodo.ate),
                       [](PaginasRelatorio& p) {
                           ++p.impressao().LinhaAtual;
                           p.escreve(1, "O.S.");
                           p.escreve(8, "CLIENTE");
                           p.escreve(44, "PRODUTO");
                           p.escreve(85, "UNP   PR.VENDA  QUANTIDADE  ULT.CUSTO      LUCRO");
                           ++p.impressao().LinhaAtual;
                           p.tracos();
                       });
    p.comeca();
    ValorFixo total;
    std::string dataAnterior;
    int64_t ordemAnterior = -1;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        // The skip comes before the previous order and date are updated, so a skipped order never
        // prints a date heading.
        if (filtro.soComContrato && semContrato(q.valor("NumContrato"))) continue;
        const int64_t ordem = q.valor("Codigo").comoInteiro();
        const std::string data = q.valor("DataFimOS").comoTexto();
        // The first row always passes, because no order code is -1. Within one order the date
        // cannot change, so in practice this fires at the first order of each new closing date.
        if (ordem != ordemAnterior && data != dataAnterior) {
            p.avanca(2);
            p.escreve(1, "DATA:" + DataBr(data));
        }
        ordemAnterior = ordem;
        dataAnterior = data;
        // Item-less rows stop here, after the heading, so a date with no qualifying items still
        // shows its heading.
        if (q.valor("Cod_Reduz").ehNulo()) continue;
        if (sessao.ModeloFatNf == kVariante160 && q.valor("Nivel1").comoTexto() == kNivelSemResultado) continue;

        const ValorFixo preco = ValorFixo::deValor(q.valor("PrecoUniLiq"));
        const ValorFixo quantidade = ValorFixo::deValor(q.valor("Quantidade"));
        const ValorFixo custo = ValorFixo::deValor(q.valor("CustoUnit"));
        // For example, price 12.00, cost 9.00 and quantity 2 give a profit of 6.00.
        const ValorFixo lucro = (preco - custo) * quantidade;
        total += lucro;
        p.avanca();
        p.escreve(1, Zeros(ordem, 6));
        p.escreve(8, q.valor("NOME").comoTexto());
        p.escreve(44, Zeros(q.valor("Cod_Reduz").comoInteiro(), 6) + " " + Primeiros(q.valor("Descr_Prod").comoTexto(), 32));
        p.escreve(85, q.valor("UNID_PAD").comoTexto());
        p.escreve(89, Numero(preco, 10));
        p.escreve(100, Numero(quantidade, 11, 3));
        p.escreve(112, Numero(custo, 10));
        p.escreve(123, Numero(lucro, 10));
    }
    // The total line is printed even when it is zero.
    p.avanca(2);
    p.escreve(110, "TOTAL:");
    p.escreve(123, Numero(total, 10));
    p.termina();
}

namespace {

// What differs between the report by product group and the one by classification.
struct Agrupamento {
    // Must be a column of the query, read on every row to detect a change of group.
    std::string campoGrupo;  // the field whose change starts a group
    // When true, the query keeps only "Peca" items.
    bool soPecas;
    // When true, products with level 1 kNivelSemResultado are skipped, regardless of ModeloFatNf.
    bool pulaNivel90;
    // The filter's contract-only option applies only when this is true.
    bool usaContrato;
    // The leading ORDER BY expression. It must sort by the same value as campoGrupo, or a group
    // would split and print several subtotals.
    std::string ordem;
    // The group's heading after two lines; empty: no heading.
    std::function<std::string(motor::ConjuntoDados&)> titulo;
    std::string rotuloTotal;
    // The starting column of rotuloTotal. Both labels end at column 110 (96 + 15 and 93 + 18),
    // before the cost column at 112.
    int colunaRotulo;
};

// Unlike the flat report, the product range is applied in the loop rather than in SQL. The inner
// join on ESTPROMA drops items without a product record.
void imprimeAgrupado(Sessao& sessao, ImpressaoTexto& impressao, const FiltroResultadoFinanceiro& filtro,
                     const Agrupamento& a) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT A.NUMORCA, A.COD_REDUZ, A.DESCR_PROD, A.PRECOUNILIQ, A.QUANTIDADE, A.CUSTOUNIT,"
                      "       B.ORIGEM, C.NIVEL1, C.NIVEL2, C.UNID_PAD, D.NOME, V.NUMCONTRATO, N.DESCRIC2"
                      "  FROM ORCAOFII A"
                      "  JOIN ORCAOFIC B ON (B.FILIAL = A.FILIAL AND B.TIPO = A.TIPO AND B.CODIGO = A.NUMORCA)"
                      "  JOIN ESTPROMA C ON (C.FILIAL = A.FILIAL AND C.COD_REDUZ = A.COD_REDUZ)"
                      "  LEFT OUTER JOIN CLIFOR D ON (D.FILIAL = B.FILIAL AND D.COD_CLIFOR = B.COD_CLIFOR)"
                      "  LEFT OUTER JOIN VEICULOS V ON (V.FILIAL = B.FILIAL AND V.PLACA = B.PLACA)"
                      "  LEFT OUTER JOIN ESTNIV2 N ON (N.FILIAL = C.FILIAL AND N.NIVEL2 = C.NIVEL2)"
                      " WHERE A.FILIAL = :Filial AND A.TIPO = 'Osv'" +
                          std::string(a.soPecas ? "   AND A.TIPOITEM = 'Peca'" : "") +
                          "   AND (B.COD_CLIFOR BETWEEN :ClienteDe AND :ClienteAte)"
                          "   AND (B.DATAFIMOS BETWEEN :De AND :Ate)"
                          " ORDER BY " + a.ordem + ", A.NUMORCA, A.TIPOITEM, A.ITEM");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("ClienteDe", filtro.clienteDe);
    q.defineParametro("ClienteAte", filtro.clienteAte);
    q.defineParametro("De", filtro.periodo.de);
    q.defineParametro("Ate", filtro.periodo.ate);
    q.abre();

    PaginasRelatorio p(impressao, 134,
                       "RESULTADO FINANCEIRO DE: " + DataBr(filtro.periodo.de) + " A " + DataBr(filtro.periodo.ate),
                       [](PaginasRelatorio& p) {
                           ++p.impressao().LinhaAtual;
                           p.escreve(1, "O.S.");
                           p.escreve(8, "CLIENTE");
                           p.escreve(44, "PRODUTO");
                           p.escreve(85, "UNP   PR.VENDA  QUANTIDADE   ULT.CUSTO       LUCRO");
                           ++p.impressao().LinhaAtual;
                           p.tracos();
                       });
    const ValorFixo zero;
    ValorFixo custoGrupo, lucroGrupo, custoGeral, lucroGeral;
    auto totalGrupo = [&] {
        // A subtotal is printed only when cost or profit is positive. The sums are reset either
        // way, so a skipped group never carries over into the next one.
        if (custoGrupo > zero || lucroGrupo > zero) {
            p.avanca();
            p.escreve(a.colunaRotulo, a.rotuloTotal);
            p.escreve(112, Numero(custoGrupo, 11));
            p.escreve(124, Numero(lucroGrupo, 11));
        }
        custoGrupo = lucroGrupo = zero;
    };

    p.comeca();
    // An empty optional differs from every string, so the first row starts a group even when its
    // group value is empty.
    std::optional<std::string> grupo;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        const int64_t produto = q.valor("COD_REDUZ").comoInteiro();
        if (produto < filtro.produtoDe || produto > filtro.produtoAte) continue;
        if (a.pulaNivel90 && q.valor("NIVEL1").comoTexto() == kNivelSemResultado) continue;
        if (a.usaContrato && filtro.soComContrato && semContrato(q.valor("NUMCONTRATO"))) continue;

        const std::string grupoLinha = q.valor(a.campoGrupo).comoTexto();
        if (grupo != grupoLinha) {
            totalGrupo();
            p.avanca(2);
            // The title reads the current row, which is the first row of the new group.
            const std::string titulo = a.titulo(q);
            if (!titulo.empty()) p.escreve(1, titulo);
            grupo = grupoLinha;
        }
        const ValorFixo preco = ValorFixo::deValor(q.valor("PRECOUNILIQ"));
        const ValorFixo quantidade = ValorFixo::deValor(q.valor("QUANTIDADE"));
        const ValorFixo custoUnit = ValorFixo::deValor(q.valor("CUSTOUNIT"));
        // Cost is the unit cost times quantity. For example, 9.00 × 2 gives 18.00, and profit at
        // 12.00 is 6.00.
        const ValorFixo custo = custoUnit * quantidade;
        const ValorFixo lucro = (preco - custoUnit) * quantidade;
        custoGrupo += custo;
        lucroGrupo += lucro;
        custoGeral += custo;
        lucroGeral += lucro;
        p.avanca();
        p.escreve(1, Zeros(q.valor("NUMORCA").comoInteiro(), 6));
        p.escreve(8, q.valor("NOME").comoTexto());
        p.escreve(44, Zeros(produto, 6) + " " + Primeiros(q.valor("DESCR_PROD").comoTexto(), 32));
        p.escreve(85, q.valor("UNID_PAD").comoTexto());
        p.escreve(89, Numero(preco, 10));
        p.escreve(100, Numero(quantidade, 11, 3));
        p.escreve(112, Numero(custoUnit, 11));
        p.escreve(124, Numero(lucro, 11));
    }
    // Flushes the last group, which no later row would trigger.
    totalGrupo();
    if (custoGeral > zero || lucroGeral > zero) {
        p.avanca(2);
        p.escreve(99, "TOTAL GERAL:");
        p.escreve(112, Numero(custoGeral, 11));
        p.escreve(124, Numero(lucroGeral, 11));
    }
    p.termina();
}

// An unlisted origin yields an empty title. The group then gets two blank lines and no heading.
std::string tituloClassificacao(const std::string& origem) {
    if (origem == "CLI") return "CLASSIFICACAO: CLIENTE";
    if (origem == "CTT") return "CLASSIFICACAO: CONTRATO DE MANUTENCAO";
    if (origem == "FUN") return "CLASSIFICACAO: FUNCIONARIO";
    if (origem == "GAR") return "CLASSIFICACAO: GARANTIA";
    return {};
}

}  // namespace

void ImprimeRelResultadoFinanceiroPorGrupo(Sessao& sessao, ImpressaoTexto& impressao,
                                           const FiltroResultadoFinanceiro& filtro) {
    // Groups by product level-2 code with its description as title, covering every item kind. It
    // skips level 1 "90" and honours the contract-only option.
    imprimeAgrupado(sessao, impressao, filtro,
                    {"NIVEL2", false, true, true, "C.NIVEL2",
                     [](motor::ConjuntoDados& q) { return "GRUPO:" + q.valor("DESCRIC2").comoTexto(); },
                     "TOTAL DO GRUPO:", 96});
}

void ImprimeRelResultadoFinanceiroPorClassif(Sessao& sessao, ImpressaoTexto& impressao,
                                             const FiltroResultadoFinanceiro& filtro) {
    // Groups by the order's origin, counting parts only. It has no level-90 skip and no contract
    // filter.
    imprimeAgrupado(sessao, impressao, filtro,
                    {"ORIGEM", true, false, false, "B.ORIGEM",
                     [](motor::ConjuntoDados& q) { return tituloClassificacao(q.valor("ORIGEM").comoTexto()); },
                     "TOTAL DA CLASSIF.:", 93});
}
