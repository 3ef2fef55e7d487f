/*
 * Prints a 132-column text report of service items whose next-change date falls in the period,
 * grouped by that date and then by service. The query's ORDER BY puts rows of the same date and
 * service together, which the loop relies on to print each heading once. PaginasRelatorio repeats
 * the column header through its callback on every page.
 */
#include "engine/consulta.h"
#include "reports/relatorio_texto.h"
#include "reports/relatorios_os.h"

using namespace relatorio;

void ImprimeRelProximasTrocas(Sessao& sessao, ImpressaoTexto& impressao, const Periodo& periodo) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT A.DtProxTroca, A.Cod_Reduz, A.Cod_Vend, B.Codigo, B.DataEntrada, B.Placa,"
                      " C.NOME, C.TELEFONE1, D.Modelo, E.NOME1"
                      "  FROM ORCAOFII A"
                      "  LEFT OUTER JOIN ORCAOFIC B ON (B.FILIAL = A.FILIAL AND B.TIPO = A.TIPO AND B.CODIGO = A.NUMORCA)"
                      "  LEFT OUTER JOIN CLIFOR C ON (C.FILIAL = B.FILIAL AND C.COD_CLIFOR = B.COD_CLIFOR)"
                      "  LEFT OUTER JOIN VEICULOS D ON (D.FILIAL = B.FILIAL AND D.PLACA = B.PLACA)"
                      "  LEFT OUTER JOIN ESTPROMA E ON (E.FILIAL = A.FILIAL AND E.COD_REDUZ = A.COD_REDUZ)"
                      " WHERE A.FILIAL = :Filial AND A.TIPOITEM = 'Serv'"
                      "   AND (A.DTPROXTROCA BETWEEN :De AND :Ate)"
                      " ORDER BY A.DTPROXTROCA, A.COD_REDUZ, A.TIPO, A.NUMORCA, A.ITEM");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("De", periodo.de);
    q.defineParametro("Ate", periodo.ate);
    q.abre();

    PaginasRelatorio p(impressao, 132,
                       "RELATORIO DE CONTROLE DE PROXIMAS TROCAS: " + DataBr(periodo.de) + " A " + DataBr(periodo.ate),
                       [](PaginasRelatorio& p) {
                           ++p.impressao().LinhaAtual;
                           p.escreve(7, "CLIENTE");
                           p.escreve(43, "FONE            PLACA    VEICULO");
                           p.escreve(99, "ULT.TROCA   O.SERV.  MECANICO");
                           ++p.impressao().LinhaAtual;
                           p.tracos();
                       });
    p.comeca();
    std::string dataAnterior;
    // -1 and the empty string make the first row start a date group, since its date differs from
    // the empty initial value.
    int64_t servicoAnterior = -1;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        const std::string data = q.valor("DtProxTroca").comoTexto();
        const int64_t servico = q.valor("Cod_Reduz").comoInteiro();
        // A new date prints the date and the service name. The same date with a new service prints
        // only the service name. This depends on ordering by DTPROXTROCA and then COD_REDUZ.
        if (data != dataAnterior) {
            p.avanca();
            p.escreve(1, "Data: " + DataBr(data));
            p.avanca();
            p.escreve(4, q.valor("NOME1").comoTexto());
        } else if (servico != servicoAnterior) {
            p.avanca();
            p.escreve(4, q.valor("NOME1").comoTexto());
        }
        dataAnterior = data;
        servicoAnterior = servico;
        p.avanca();
        // Cut to 35 characters, so a name starting at column 7 ends at 42, before the phone column
        // at 43.
        p.escreve(7, Primeiros(q.valor("NOME").comoTexto(), 35));
        p.escreve(43, q.valor("TELEFONE1").comoTexto());
        p.escreve(59, q.valor("Placa").comoTexto());
        p.escreve(68, q.valor("Modelo").comoTexto());
        p.escreve(99, DataBr(q.valor("DataEntrada").comoTexto()));
        p.escreve(111, q.valor("Codigo").comoTexto());
        p.escreve(120, q.valor("Cod_Vend").comoTexto());
    }
    p.termina();
}
