#include "registers/cadastro_marcas.h"

std::string SqlListaMarcas(OrdemMarcas ordem) {
    return std::string("SELECT * FROM MARCVEIC") +
           (ordem == OrdemMarcas::Codigo ? " ORDER BY CODIGO" : " ORDER BY DESCRICAO");
}
