#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

void registraTabelasEstoque(std::vector<TabelaCatalogo>& destino) {
    // `Tamanho` holds the 4 characters of a product size, as the invoice items do.
    destino.push_back({Pasta::Empresa, tabela("Sldpr.DB", {
        {"Filial", I}, {"Ano_Mes", T(6)}, {"Cod_Reduz", I}, {"Tamanho", T(4)}, {"Cod_Deposi", I},
        {"Fisico", F}, {"Fisico2", F}, {"Medio", F}, {"Financeiro", F}, {"Dolar", F},
    }, {"Filial", "Ano_Mes", "Cod_Reduz", "Tamanho", "Cod_Deposi"})});

    destino.push_back({Pasta::Empresa, tabela("Histest.DB", {
        {"Est_Hist", SI}, {"DESCR_HIST", T(30)}, {"ATUCADPROD", T(1)}, {"CONVERSAO", F}, {"Param_Hist", SI},
        {"Hist_Trans", SI}, {"Tipo_EDI", T(2)},
    }, {"Est_Hist"})});

    // Layout chosen here: colours of the whole company, whose code is the depot number of the
    // balances; 20 characters of description, the width of the colour label of the consults.
    destino.push_back({Pasta::Empresa, tabela("Cores.DB", {
        {"Codigo", I}, {"Descricao", T(20)},
    }, {"Codigo"})});
}

}  // namespace catalogo
