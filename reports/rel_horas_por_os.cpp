/*
 * Prints, as a 135-column text report, each service order of the current branch closed in the
 * given period, with the sums of its items' worked and charged hours and a grand total. Orders
 * whose two sums add up to zero or less are skipped. When progresso is given it is called once for
 * each grouped order, skipped ones included, with the position and the row count.
 */
#include "engine/consulta.h"
#include "reports/relatorio_texto.h"
#include "reports/relatorios_os.h"

using namespace relatorio;

void ImprimeRelHorasPorOS(Sessao& sessao, ImpressaoTexto& impressao, const Periodo& encerramento,
                          const std::function<void(int64_t, int64_t)>& progresso) {
    // Each order with the sums of its items' hours, in one pass over the items.
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT A.Codigo, A.DataFimOS, A.Cod_Clifor, A.Placa, B.NOME, D.DESCRICAO,"
                      "       SUM(I.HorasTrabalhadas) AS Trabalhadas, SUM(I.HorasCobradas) AS Cobradas"
                      "  FROM ORCAOFIC A"
                      "  LEFT OUTER JOIN ORCAOFII I ON (I.FILIAL = A.FILIAL AND I.TIPO = A.TIPO AND I.NUMORCA = A.CODIGO)"
                      "  LEFT OUTER JOIN CLIFOR B ON (B.FILIAL = A.FILIAL AND B.COD_CLIFOR = A.COD_CLIFOR)"
                      "  LEFT OUTER JOIN VEICULOS C ON (C.FILIAL = A.FILIAL AND C.PLACA = A.PLACA)"
                      "  LEFT OUTER JOIN MODEVEIC D ON (D.CODIGO = C.COD_MODELO)"
                      " WHERE A.FILIAL = :Filial AND A.TIPO = 'Osv'"
                      "   AND (A.DATAFIMOS BETWEEN :De AND :Ate)"
                      " GROUP BY A.Codigo, A.DataFimOS, A.Cod_Clifor, A.Placa, B.NOME, D.DESCRICAO"
                      " ORDER BY A.Codigo");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("De", encerramento.de);
    q.defineParametro("Ate", encerramento.ate);
    q.abre();

    PaginasRelatorio p(impressao, 135,
                       "HORAS TRABALHADAS E COBRADAS POR O.S.  " + DataBr(encerramento.de) + " A " +
                           DataBr(encerramento.ate),
                       [](PaginasRelatorio& p) {
                           ++p.impressao().LinhaAtual;
                           p.escreve(1, "Num.OS Data       Cliente");
                           p.escreve(69, "Veiculo");
                           p.escreve(110, "Placa     Hr.Trab  Hr.Cobr");
                           ++p.impressao().LinhaAtual;
                           p.tracos();
                       });
    p.comeca();
    ValorFixo totalTrabalhadas, totalCobradas;
    // Counted after the query is opened, so it is the number of grouped orders, not of items.
    const int64_t quantas = q.quantidadeRegistros();
    int64_t posicao = 0;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        if (progresso) progresso(++posicao, quantas);
        const ValorFixo trabalhadas = ValorFixo::deValor(q.valor("Trabalhadas"));
        const ValorFixo cobradas = ValorFixo::deValor(q.valor("Cobradas"));
        // An order with, e.g., 0 worked and 0 charged hours leaves no line and adds nothing to the
        // totals.
        if (trabalhadas + cobradas <= ValorFixo()) continue;
        totalTrabalhadas += trabalhadas;
        totalCobradas += cobradas;
        p.avanca();
        p.escreve(1, Zeros(q.valor("Codigo").comoInteiro(), 6));
        p.escreve(8, DataBr(q.valor("DataFimOS").comoTexto()));
        p.escreve(19, Zeros(q.valor("Cod_Clifor").comoInteiro(), 6) + " - " + Primeiros(q.valor("NOME").comoTexto(), 40));
        p.escreve(69, q.valor("DESCRICAO").comoTexto());
        p.escreve(110, q.valor("Placa").comoTexto());
        // The values for one order are 7 wide at 120 and 129. The totals are one wider and start
        // one column earlier, so both end in the same place: 119 + 8 = 120 + 7.
        p.escreve(120, Numero(trabalhadas, 7));
        p.escreve(129, Numero(cobradas, 7));
    }
    // The total line appears only when some order was printed.
    if (totalTrabalhadas + totalCobradas > ValorFixo()) {
        p.avanca();
        p.escreve(103, "TOTAL:");
        p.escreve(119, Numero(totalTrabalhadas, 8));
        p.escreve(128, Numero(totalCobradas, 8));
    }
    p.termina();
}
