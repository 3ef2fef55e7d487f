#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

namespace {

void registraVeiculos(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("MarcVeic.db", {{"Codigo", I}, {"Descricao", T(35)}}, {"Codigo"})});

    destino.push_back({Pasta::Empresa, tabela("ModeVeic.db", {
        {"Codigo", I}, {"Descricao", T(40)}, {"Cod_Marca", I}, {"Ano_Ini", SI}, {"Ano_Fim", SI},
        {"Observacao", T(60)},
    }, {"Codigo"}, {{"Modelo", {"Descricao"}}})});

    destino.push_back({Pasta::Empresa, tabela("Veiculos.db", {
        {"Filial", SI}, {"Placa", T(8)}, {"Cod_Propr", I}, {"Proprietario", T(40)}, {"Marca", T(15)},
        {"Modelo", T(30)}, {"Cor", T(20)}, {"Ano_Fabric", SI}, {"Ano_Modelo", SI}, {"Cod_Alinha", SI},
        {"Fabricante", I}, {"Chassi", T(20)}, {"Cod_Modelo", I}, {"Cod_Segur", I}, {"Portas", SI},
        {"Combustivel", T(15)}, {"ArCond", LOGICO}, {"DirHidr", LOGICO}, {"CodMotor", T(20)},
        {"CodFabric", T(20)}, {"AnoMesVenc", T(6)}, {"NumContrato", T(15)}, {"Observacoes", MEMO},
    }, {"Filial", "Placa"})});
}

void registraOficina(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("SERVICO.DB", {
        {"Cod_Serv", SI}, {"DESC_SERV", T(40)}, {"VLR_SERV", F}, {"Unid_Serv", T(3)}, {"AntecipaPosterga", T(1)},
    }, {"Cod_Serv"})});

    // Widths chosen here: names as long as the other people's names of a document (40), the
    // longest role ("Aux.Escritorio") with room to spare, telephones as the partners' (15).
    destino.push_back({Pasta::Empresa, tabela("Resptec.db", {
        {"Codigo", SI}, {"Nome", T(40)}, {"Qualificacao", T(20)}, {"Fone1", T(15)}, {"Fone2", T(15)},
        {"Fone3", T(15)},
    }, {"Codigo"})});

    destino.push_back({Pasta::Empresa, tabela("Setores.DB", {
        {"Codigo", I}, {"Descricao", T(30)}, {"PercImpostos", F},
    }, {"Codigo"})});
}

void registraOutros(std::vector<TabelaCatalogo>& destino) {
    // Equipment under maintenance, listed by the search dialog. Layout chosen here: a code for the
    // whole company, the reference as wide as a product's, and the product it is tied to.
    destino.push_back({Pasta::Empresa, tabela("ManutEquip.DB", {
        {"Codigo", I}, {"Descricao", T(60)}, {"Modelo", T(30)}, {"Referencia", T(20)}, {"Cod_Reduz", I},
    }, {"Codigo"})});
}

}  // namespace

void registraTabelasCadastros(std::vector<TabelaCatalogo>& destino) {
    registraVeiculos(destino);
    registraOficina(destino);
    registraOutros(destino);
}

}  // namespace catalogo
