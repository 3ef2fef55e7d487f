#include "registers/cadastro_servicos.h"

std::string SqlListaServicos(OrdemServicos ordem) {
    return std::string("SELECT * FROM SERVICO") +
           (ordem == OrdemServicos::Codigo ? " ORDER BY COD_SERV" : " ORDER BY DESC_SERV");
}
