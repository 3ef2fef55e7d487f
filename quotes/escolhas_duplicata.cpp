/*
 * Fills the instalment dialog's lists. Each comes from one query whose first column is the code
 * and second the shown name, kept in the query's order.
 */
#include "quotes/escolhas_duplicata.h"

#include "engine/consulta.h"

namespace {

// Opens the query itself, so every parameter must be defined before the call.
std::vector<ItemEscolha> codigosENomes(motor::Consulta& q) {
    q.abre();
    std::vector<ItemEscolha> itens;
    for (q.primeiro(); !q.eof(); q.proximo()) itens.push_back({q.valor(0), q.valor(1).comoTexto()});
    return itens;
}

// For queries without parameters. BancosDaFilial builds its own query because :Filial must be set
// before codigosENomes opens it.
std::vector<ItemEscolha> lista(motor::Motor& motor, const std::string& nomeBanco, const std::string& sql) {
    motor::Consulta q(motor, nomeBanco, sql);
    return codigosENomes(q);
}

}  // namespace

std::vector<ItemEscolha> TiposDocumento(motor::Motor& motor, const std::string& nomeBanco) {
    return lista(motor, nomeBanco, "SELECT TDoc_Cod, TDOC_NOME FROM TIPOD_CC ORDER BY TDoc_Cod");
}

std::vector<ItemEscolha> BancosDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial) {
    // Sorted by name, then by code, so banks with the same name keep a fixed order.
    motor::Consulta q(motor, nomeBanco, "SELECT Cod_Banco, NOME FROM Banco WHERE Filial = :Filial ORDER BY NOME, Cod_Banco");
    q.defineParametro("Filial", filial);
    return codigosENomes(q);
}

std::vector<ItemEscolha> HistoricosFinanceiros(motor::Motor& motor, const std::string& nomeBanco) {
    return lista(motor, nomeBanco, "SELECT Cod_Histo, DESC_HISTO FROM HistCC ORDER BY DESC_HISTO, Cod_Histo");
}

std::vector<ItemEscolha> ContasFluxoCaixa(motor::Motor& motor, const std::string& nomeBanco) {
    return lista(motor, nomeBanco, "SELECT Reduzido, DESCRICAO FROM Plnctafc ORDER BY DESCRICAO, Reduzido");
}

std::vector<ItemEscolha> CentrosCusto(motor::Motor& motor, const std::string& nomeBanco) {
    return lista(motor, nomeBanco, "SELECT Cod_CCusto, NOME_CC FROM CustoCC ORDER BY NOME_CC, Cod_CCusto");
}
