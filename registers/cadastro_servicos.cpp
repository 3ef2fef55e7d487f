/*
 * Builds the services list query, ordered by code or by description.
 */
#include "registers/cadastro_servicos.h"

std::string SqlListaServicos(OrdemPesquisa ordem) {
    return std::string("SELECT * FROM SERVICO") +
           (ordem == OrdemPesquisa::Codigo ? " ORDER BY COD_SERV" : " ORDER BY DESC_SERV");
}
