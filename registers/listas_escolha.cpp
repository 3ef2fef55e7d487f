/*
 * Builds the registers' drop-down choices by reading a code and a text from a table or query into
 * ItemEscolha items. Tables are opened without locks. Clients and insurers are limited to one
 * branch, and insurers further to the bank code range in LIMITCOD.
 */
#include "registers/listas_escolha.h"

#include "engine/consulta.h"
#include "engine/tabela.h"

namespace {

std::vector<ItemEscolha> leItens(motor::ConjuntoDados& conjunto, const char* campoCodigo, const char* campoTexto,
                                 bool mostraCodigo) {
    std::vector<ItemEscolha> itens;
    // Walks every row from the first, whatever the cursor's position was. With mostraCodigo the
    // text shown is "NOME - 12".
    for (conjunto.primeiro(); !conjunto.eof(); conjunto.proximo()) {
        const motor::Valor& codigo = conjunto.valor(campoCodigo);
        std::string texto = conjunto.valor(campoTexto).comoTexto();
        if (mostraCodigo) texto += " - " + codigo.comoTexto();
        itens.push_back({codigo, std::move(texto)});
    }
    return itens;
}

// Codes and descriptions of a whole-company register, ordered by description.
std::vector<ItemEscolha> porDescricao(motor::Motor& motor, const std::string& nomeBanco, const char* tabela,
                                      const char* indice) {
    motor::Tabela t(motor, nomeBanco, tabela);
    t.usaTravas(false);
    // An empty index name sorts by the Descricao field instead of by a named index.
    if (*indice) t.defineIndice(indice);
    else t.defineCamposIndice("Descricao");
    t.abre();
    return leItens(t, "Codigo", "Descricao", false);
}

}  // namespace

std::vector<ItemEscolha> ClientesDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial) {
    motor::Tabela t(motor, nomeBanco, "Clifor.DB");
    t.usaTravas(false);
    t.defineIndice("Nome do Cliente/Fornecedo");
    // The branch number is written into the filter text, so only that branch's rows with Sistema
    // '0' are read.
    t.defineFiltro("Filial = " + std::to_string(filial) + " and Sistema = '0'");
    t.defineFiltrado(true);
    t.abre();
    return leItens(t, "Cod_Clifor", "NOME", true);
}

std::vector<ItemEscolha> SeguradorasDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial) {
    motor::Tabela limites(motor, nomeBanco, "LIMITCOD.DB");
    limites.usaTravas(false);
    limites.abre();
    // localiza leaves LIMITCOD on the branch's row, which supplies the range read below, and no
    // row means no insurers.
    if (!limites.localiza("Filial", {filial})) return {};
    motor::Consulta q(motor, nomeBanco,
                      "SELECT *\nFROM CLIFOR\nWHERE (COD_CLIFOR BETWEEN :Inicio AND :Fim)\n  AND FILIAL = :Filial\n"
                      "ORDER BY NOME");
    q.defineParametro("Inicio", limites.valor("Cod_IniBan"));
    q.defineParametro("Fim", limites.valor("Cod_FimBan"));
    q.defineParametro("Filial", filial);
    q.abre();
    return leItens(q, "Cod_Clifor", "NOME", false);
}

std::vector<ItemEscolha> ModelosDeVeiculo(motor::Motor& motor, const std::string& nomeBanco) {
    return porDescricao(motor, nomeBanco, "ModeVeic.db", "Modelo");
}

std::vector<ItemEscolha> MarcasDeVeiculo(motor::Motor& motor, const std::string& nomeBanco) {
    return porDescricao(motor, nomeBanco, "MarcVeic.db", "");
}
