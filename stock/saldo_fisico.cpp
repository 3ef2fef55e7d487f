/*
 * Sums one product's on-hand quantity for a month by walking the balance rows forward from a keyed
 * search. The running total is kept as a QuantidadeFixa and turned back into a double only at the
 * end.
 */
#include "stock/saldo_fisico.h"

#include "stock/quantidade_fixa.h"

double SaldoFisicoMes(Sessao& sessao, motor::Tabela& sldpr, const std::string& anoMes, int codReduz,
                      const std::string& tamanho, int deposito) {
    if (!sldpr.ativo()) sldpr.abre();
    const int cFilial = sldpr.indiceCampo("Filial"), cAnoMes = sldpr.indiceCampo("Ano_Mes"),
              cProduto = sldpr.indiceCampo("Cod_Reduz"), cTamanho = sldpr.indiceCampo("Tamanho"),
              cDeposito = sldpr.indiceCampo("Cod_Deposi"), cFisico = sldpr.indiceCampo("Fisico");
    // The search lands on the nearest key at or after the given one, so the loop's checks decide
    // which rows belong. A product with no rows that month gives 0.
    sldpr.buscaProxima({sessao.FilialAtual, anoMes, codReduz, tamanho, deposito});
    QuantidadeFixa soma = 0;
    for (; !sldpr.eof() && !sldpr.vazio(); sldpr.proximo()) {
        if (sldpr.valor(cFilial).comoInteiro() != sessao.FilialAtual || sldpr.valor(cAnoMes).comoTexto() != anoMes ||
            sldpr.valor(cProduto).comoInteiro() != codReduz)
            break;
        if (!tamanho.empty() && sldpr.valor(cTamanho).comoTexto() != tamanho) break;
        if (deposito != 0 && sldpr.valor(cDeposito).comoInteiro() != deposito) break;
        soma += ParaQuantidadeFixa(sldpr.valor(cFisico));
    }
    return DeQuantidadeFixa(soma);
}
