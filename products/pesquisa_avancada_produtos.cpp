/*
 * Searches product names across all branches, ignoring case, by wrapping the escaped text in
 * wildcards on both sides.
 */
#include "products/pesquisa_avancada_produtos.h"

#include "session/selecao_multipla.h"

void AbrePesquisaAvancadaProdutos(motor::Consulta& q, const std::string& texto) {
    q.defineSql(
        "SELECT FILIAL, COD_REDUZ, NOME1, UNID_PAD FROM ESTPROMA"
        " WHERE UPPER(NOME1) LIKE UPPER(:Nome) ESCAPE '\\' ORDER BY FILIAL, COD_REDUZ");
    q.defineParametro("Nome", "%" + EscapaLike(texto) + "%");
    q.abre();
}
