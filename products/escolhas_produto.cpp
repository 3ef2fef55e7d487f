#include "products/escolhas_produto.h"

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "session/sessao.h"

namespace {

std::vector<ItemEscolha> porCodigo(motor::Motor& motor, const char* tabela, const char* campoCodigo) {
    motor::Tabela t(motor, Sessao::kAlias, tabela);
    t.usaTravas(false);
    t.abre();
    std::vector<ItemEscolha> itens;
    for (t.primeiro(); !t.eof(); t.proximo())
        itens.push_back({t.valor(campoCodigo), t.valor(campoCodigo).comoTexto() + " - " + t.valor("Descricao").comoTexto()});
    return itens;
}

}  // namespace

std::vector<ItemEscolha> OrigensDeProduto(motor::Motor& motor) { return porCodigo(motor, "CST_Origem.DB", "Origem"); }

std::vector<ItemEscolha> TiposDeProduto(motor::Motor& motor) {
    return porCodigo(motor, "EstProma_TipoProduto.DB", "CodTipoProduto");
}

std::vector<ItemEscolha> NiveisDeProduto(motor::Motor& motor, int filial, int nivel) {
    const std::string n = std::to_string(nivel);
    motor::Consulta q(motor, Sessao::kAlias,
                      "SELECT Nivel" + n + ", DESCRIC" + n + " FROM ESTNIV" + n +
                          " WHERE Filial = :Filial ORDER BY DESCRIC" + n + ", Nivel" + n);
    q.defineParametro("Filial", filial);
    q.abre();
    std::vector<ItemEscolha> itens;
    for (q.primeiro(); !q.eof(); q.proximo()) itens.push_back({q.valor(0), q.valor(1).comoTexto()});
    return itens;
}
