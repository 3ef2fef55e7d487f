/*
 * Fills the catalogue, with each group appending its tables in this fixed order. Entries already
 * in destino stay ahead of them.
 */
#include "store/tabelas.h"

namespace catalogo {

void registraTabelas(std::vector<TabelaCatalogo>& destino) {
    registraTabelasSessao(destino);
    registraTabelasFilial(destino);
    registraTabelasClifor(destino);
    registraTabelasMovimento(destino);
    registraTabelasOrcamentos(destino);
    registraTabelasEstoque(destino);
    registraTabelasProdutos(destino);
    registraTabelasCadastros(destino);
}

}  // namespace catalogo
