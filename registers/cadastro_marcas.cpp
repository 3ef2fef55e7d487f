/*
 * Builds the brands list query, ordered by code or by description.
 */
#include "registers/cadastro_marcas.h"

std::string SqlListaMarcas(OrdemPesquisa ordem) {
    return std::string("SELECT * FROM MARCVEIC") +
           (ordem == OrdemPesquisa::Codigo ? " ORDER BY CODIGO" : " ORDER BY DESCRICAO");
}
