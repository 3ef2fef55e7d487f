/*
 * Builds combo-box item lists from lookup tables. Three of them read a whole table in key order
 * through porCodigo, each item holding the raw code value and a display text. The fourth runs a
 * query over the branch's table of one classification level.
 */
#include "products/escolhas_produto.h"

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "session/sessao.h"

namespace {

// Each row as its code, then `separador` and its description; `largura` characters at most when
// not zero.
std::vector<ItemEscolha> porCodigo(motor::Motor& motor, const char* tabela, const char* campoCodigo,
                                   const char* campoDescricao = "Descricao", const char* separador = " - ",
                                   int largura = 0) {
    // Reads without locks from the first row to the last.
    motor::Tabela t(motor, Sessao::kAlias, tabela);
    t.usaTravas(false);
    t.abre();
    std::vector<ItemEscolha> itens;
    for (t.primeiro(); !t.eof(); t.proximo()) {
        std::string texto = t.valor(campoCodigo).comoTexto() + separador + t.valor(campoDescricao).comoTexto();
        // The item keeps the code field's value as read; only the display text is cut, by UTF-8
        // character, when `largura` is not zero.
        itens.push_back({t.valor(campoCodigo), largura ? motor::cortaUtf8(texto, largura) : texto});
    }
    return itens;
}

}  // namespace

std::vector<ItemEscolha> CodigosAnp(motor::Motor& motor) {
    // This table's description field is "Descrica", and its separator has no spaces.
    return porCodigo(motor, "EstpromaANP.DB", "Codigo", "Descrica", "-", 60);
}

std::vector<ItemEscolha> OrigensDeProduto(motor::Motor& motor) { return porCodigo(motor, "CST_Origem.DB", "Origem"); }

std::vector<ItemEscolha> TiposDeProduto(motor::Motor& motor) {
    return porCodigo(motor, "EstProma_TipoProduto.DB", "CodTipoProduto");
}

std::vector<ItemEscolha> NiveisDeProduto(motor::Motor& motor, int filial, int nivel) {
    // The level number is spliced into both the table and field names, so nivel 3 reads ESTNIV3
    // with Nivel3 and DESCRIC3; only the branch is a bound parameter.
    const std::string n = std::to_string(nivel);
    motor::Consulta q(motor, Sessao::kAlias,
                      "SELECT Nivel" + n + ", DESCRIC" + n + " FROM ESTNIV" + n +
                          " WHERE Filial = :Filial ORDER BY DESCRIC" + n + ", Nivel" + n);
    q.defineParametro("Filial", filial);
    q.abre();
    std::vector<ItemEscolha> itens;
    // Equal descriptions are ordered by code.
    for (q.primeiro(); !q.eof(); q.proximo()) itens.push_back({q.valor(0), q.valor(1).comoTexto()});
    return itens;
}
