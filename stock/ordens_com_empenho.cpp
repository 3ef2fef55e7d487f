/*
 * Runs the service-order parts query for one product on the caller's query object. It copies each
 * row into a new in-memory table while summing the quantities, then appends one total row.
 */
#include "stock/ordens_com_empenho.h"

#include "stock/quantidade_fixa.h"

std::unique_ptr<motor::TabelaMemoria> ListaOrdensComEmpenho(motor::Motor& motor, motor::Consulta& qrItens, int filial,
                                                            int64_t codReduz) {
    // The caller's query object is reused, so it is closed first to let its SQL and parameters be
    // replaced.
    qrItens.fecha();
    // Joins each item to its order header by branch, type and code. Only "Osv" orders, "Peca"
    // items and headers with no situation or situation "E" count.
    qrItens.defineSql(
        "Select I.Filial, I.NumOrca, I.Item, I.Quantidade, I.Cod_Vend, I.Descr_Prod"
        "  From OrcaOfii I, OrcaOfic C"
        " Where I.Filial = :Filial"
        "   and I.Tipo = :Tipo"
        "   and I.TipoItem = :TipoItem"
        "   and I.Cod_Reduz = :Cod_Reduz"
        "   and C.Filial = I.Filial"
        "   and c.Tipo = I.Tipo"
        "   and C.Codigo = I.NumOrca"
        "   and ((C.Situacao is null) or (C.Situacao = :Situacao))");
    qrItens.limpaParametros();
    qrItens.defineParametro("Filial", filial);
    qrItens.defineParametro("Tipo", "Osv");
    qrItens.defineParametro("TipoItem", "Peca");
    qrItens.defineParametro("Cod_Reduz", codReduz);
    qrItens.defineParametro("Situacao", "E");
    qrItens.abre();

    // The copy takes its field definitions from the open query, so field i of the copy matches
    // field i of qrItens in the copy loop.
    auto copia = std::make_unique<motor::TabelaMemoria>(motor, motor::TabelaMemoria::definicaoDe(qrItens));
    copia->abre();
    const int campos = qrItens.quantidadeCampos();
    QuantidadeFixa total = 0;
    for (qrItens.primeiro(); !qrItens.eof(); qrItens.proximo()) {
        copia->insere();
        for (int i = 0; i < campos; ++i) copia->defineValor(i, qrItens.valor(i));
        copia->grava();
        // Summed as QuantidadeFixa: rows of 1.5 and 2 give a total of 3.5.
        total += ParaQuantidadeFixa(qrItens.valor("Quantidade"));
    }
    // The total row is added even when the query finds no rows, so the copy always has at least
    // this row, with quantity 0 in that case.
    copia->insere();
    copia->campo("Descr_Prod") = kDescricaoTotal;
    copia->campo("Quantidade") = DeQuantidadeFixa(total);
    copia->grava();
    copia->primeiro();
    return copia;
}
