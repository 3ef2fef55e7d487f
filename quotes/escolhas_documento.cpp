/*
 * Fills the editor's drop-down lists. Each query returns the code in its first column and the text
 * in its second, and leItens turns the rows into ItemEscolha in query order.
 */
#include "quotes/escolhas_documento.h"

#include "engine/consulta.h"

namespace {

std::vector<ItemEscolha> leItens(motor::Consulta& q, const std::string& separador) {
    q.abre();
    std::vector<ItemEscolha> itens;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        std::string texto = q.valor(1).comoTexto();
        // A third column is appended only when a separator is given and the column has text:
        // "Nome" with an empty Qualificacao shows as the name alone, otherwise as "Nome -
        // Qualificacao".
        if (!separador.empty() && !q.valor(2).comoTexto().empty()) texto += separador + q.valor(2).comoTexto();
        itens.push_back({q.valor(0), std::move(texto)});
    }
    return itens;
}

}  // namespace

std::vector<ItemEscolha> EquipeParaEscolha(motor::Motor& motor, const std::string& nomeBanco) {
    motor::Consulta q(motor, nomeBanco, "SELECT Codigo, Nome, Qualificacao FROM Resptec ORDER BY Nome, Codigo");
    return leItens(q, " - ");
}

std::map<int64_t, std::string> NomesDaEquipe(motor::Motor& motor, const std::string& nomeBanco) {
    motor::Consulta q(motor, nomeBanco, "SELECT Codigo, Nome FROM Resptec");
    q.abre();
    std::map<int64_t, std::string> nomes;
    // Not sorted: a map by code, for looking a name up.
    for (q.primeiro(); !q.eof(); q.proximo()) nomes[q.valor(0).comoInteiro()] = q.valor(1).comoTexto();
    return nomes;
}

std::vector<ItemEscolha> PrazosDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial) {
    motor::Consulta q(motor, nomeBanco,
                      "SELECT Vct_Codigo, Descricao FROM Vencto WHERE Filial = :Filial ORDER BY Vct_Codigo");
    q.defineParametro("Filial", filial);
    return leItens(q, "");
}

std::vector<ItemEscolha> SetoresParaEscolha(motor::Motor& motor, const std::string& nomeBanco) {
    motor::Consulta q(motor, nomeBanco, "SELECT Codigo, Descricao FROM Setores ORDER BY Codigo");
    return leItens(q, "");
}

std::vector<ItemEscolha> VeiculosDoCliente(motor::Motor& motor, const std::string& nomeBanco, int filial,
                                           int64_t codClifor) {
    // The plate is both the code and the start of the text; the outer join keeps vehicles whose
    // model is missing.
    std::string sql =
        "SELECT A.Placa, A.Placa, B.Descricao FROM Veiculos A LEFT OUTER JOIN ModeVeic B ON (B.Codigo = A.Cod_Modelo) "
        "WHERE A.Filial = :Filial";
    // The client filter and its parameter are added together, only for a code above 0.
    if (codClifor > 0) sql += " AND A.Cod_Propr = :Cod_Propr";
    motor::Consulta q(motor, nomeBanco, sql + " ORDER BY A.Placa");
    q.defineParametro("Filial", filial);
    if (codClifor > 0) q.defineParametro("Cod_Propr", static_cast<long long>(codClifor));
    return leItens(q, " - ");
}
