/*
 * Builds the models list query joined to the brands, names the field searched for each order, and
 * refuses a model without a brand.
 */
#include "registers/cadastro_modelos.h"

std::string SqlListaModelos(OrdemModelos ordem) {
    return std::string("SELECT A.*, B.DESCRICAO AS MARCA FROM MODEVEIC A, MARCVEIC B WHERE B.CODIGO = A.COD_MARCA") +
           (ordem == OrdemModelos::Marca ? " ORDER BY MARCA" : " ORDER BY DESCRICAO");
}

std::string CampoPesquisaModelos(OrdemModelos ordem) { return ordem == OrdemModelos::Marca ? "MARCA" : "Descricao"; }

std::optional<Recusa> RecusaModelo(const motor::ConjuntoDados& modelo) {
    // The refusal names Cod_Marca as the refused field.
    if (modelo.valor("Cod_Marca").ehNulo()) return Recusa{kNaoSelecionouMarca, "Cod_Marca"};
    return std::nullopt;
}
