/*
 * Prints, as a 122-column text report, each vehicle of the current branch whose maintenance
 * contract number falls in the given range, with its owner, phone and model, ordered by contract
 * or by client name. Rows go straight from the query to PaginasRelatorio: comeca, then avanca for
 * each row, then termina, with the header lambda drawn on each page.
 */
#include "engine/consulta.h"
#include "reports/relatorio_texto.h"
#include "reports/relatorios_os.h"

using namespace relatorio;

void ImprimeRelClientesComContrato(Sessao& sessao, ImpressaoTexto& impressao, const std::string& contratoDe,
                                   const std::string& contratoAte, OrdemContratos ordem) {
    // Vehicles whose contract is a single blank are left out; the inner joins also drop any
    // vehicle without an owner in CLIFOR or without a model in MODEVEIC.
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      std::string("SELECT A.NumContrato, A.AnoMesVenc, A.Cod_Propr, A.Placa, B.NOME, B.TELEFONE1,"
                                  " C.DESCRICAO"
                                  "  FROM VEICULOS A, CLIFOR B, MODEVEIC C"
                                  " WHERE A.FILIAL = :Filial"
                                  "   AND A.NUMCONTRATO <> ' '"
                                  "   AND (A.NUMCONTRATO BETWEEN :De AND :Ate)"
                                  "   AND B.FILIAL = A.FILIAL"
                                  "   AND B.COD_CLIFOR = A.COD_PROPR"
                                  "   AND C.CODIGO = A.COD_MODELO") +
                          (ordem == OrdemContratos::Contrato ? " ORDER BY A.NUMCONTRATO, A.PLACA"
                                                             : " ORDER BY B.NOME, A.NUMCONTRATO, A.PLACA"));
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("De", contratoDe);
    q.defineParametro("Ate", contratoAte);
    q.abre();

    PaginasRelatorio p(impressao, 122, "RELATORIO DE CLIENTES COM CONTRATO DE MANUTENCAO", [](PaginasRelatorio& p) {
        ++p.impressao().LinhaAtual;
        p.escreve(1, "CONTRATO        VENC.   CLIENTE");
        p.escreve(68, "FONE            PLACA    VEICULO");
        ++p.impressao().LinhaAtual;
        p.tracos();
    });
    p.comeca();
    for (q.primeiro(); !q.eof(); q.proximo()) {
        p.avanca();
        p.escreve(1, q.valor("NumContrato").comoTexto());
        const std::string venc = q.valor("AnoMesVenc").comoTexto();
        // AnoMesVenc is held as yyyymm and printed as mm/yyyy; any other length leaves the column
        // blank.
        if (venc.size() == 6) p.escreve(17, venc.substr(4, 2) + "/" + venc.substr(0, 4));
        // The owner code is padded to 6 digits, then the name is cut to 35 characters, ending
        // short of the phone column: 25 + 6 + 1 + 35 = 67, before 68.
        p.escreve(25, Zeros(q.valor("Cod_Propr").comoInteiro(), 6) + "-" + Primeiros(q.valor("NOME").comoTexto(), 35));
        p.escreve(68, q.valor("TELEFONE1").comoTexto());
        p.escreve(84, q.valor("Placa").comoTexto());
        p.escreve(93, q.valor("DESCRICAO").comoTexto());
    }
    p.termina();
}
