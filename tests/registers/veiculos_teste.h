/*
 * Writes the client, supplier and insurer rows and the vehicles that the registry tests read, and
 * it does this directly through gravaLinha. gravaParceiro and gravaVeiculo each build one row from
 * their arguments, and gravaVeiculosDeExemplo calls them to lay down one fixed set. Code 10 exists
 * in both branches, so any lookup must use the branch as well as the code. The insurers are
 * written out of code order, with 700002 before 700001, so a listing in code order cannot depend
 * on insertion order.
 */
#pragma once
// The vehicles of the tests: two branches' clients, suppliers and insurers, two models, and
// vehicles whose owner or model is missing.

#include "tests/registers/dados_cadastro.h"

namespace cadastro_teste {

// Sistema defaults to "0". The supplier passes "F" instead.
inline void gravaParceiro(motor::Motor& motor, int filial, int codigo, const char* nome, const char* sistema = "0") {
    gravaLinha(motor, "CLIFOR.DB", {{"Filial", filial}, {"Cod_Clifor", codigo}, {"NOME", nome}, {"Sistema", sistema}});
}

// The chassis defaults to an empty string, which the last three vehicles keep.
inline void gravaVeiculo(motor::Motor& motor, int filial, const char* placa, int dono, int modelo,
                         const char* chassi = "") {
    gravaLinha(motor, "Veiculos.db",
               {{"Filial", filial}, {"Placa", placa}, {"Cod_Propr", dono}, {"Cod_Modelo", modelo}, {"Chassi", chassi}});
}

inline void gravaVeiculosDeExemplo(motor::Motor& motor) {
    gravaParceiro(motor, 1, 10, "Bruno Souza");
    gravaParceiro(motor, 1, 11, "ana lima");
    gravaParceiro(motor, 1, 12, "Autopeças Centro", "F");
    gravaParceiro(motor, 2, 10, "Cliente da Filial Dois");
    gravaParceiro(motor, 1, 700002, "Seguradora Azul");
    // Written after 700002 on purpose. Only its code puts it first.
    gravaParceiro(motor, 1, 700001, "Porto Seguros");
    gravaParceiro(motor, 2, 700003, "Seguros da Filial Dois");
    gravaLinha(motor, "MarcVeic.db", {{"Codigo", 1}, {"Descricao", "Fiat"}});
    gravaLinha(motor, "ModeVeic.db", {{"Codigo", 1}, {"Descricao", "Uno"}, {"Cod_Marca", 1}});
    gravaLinha(motor, "ModeVeic.db", {{"Codigo", 2}, {"Descricao", "Palio"}, {"Cod_Marca", 1}});
    gravaVeiculo(motor, 1, "ABC1234", 10, 2, "9BD111");
    gravaVeiculo(motor, 1, "XYZ9K88", 11, 1, "9BD222");
    gravaVeiculo(motor, 1, "SEM0001", 99, 1);  // owner not a client of the branch
    gravaVeiculo(motor, 1, "SEM0002", 10, 77);  // model missing
    // Owner 10 in branch 2 is "Cliente da Filial Dois", not Bruno Souza. A join that ignores the
    // branch would name the wrong client.
    gravaVeiculo(motor, 2, "DEF5678", 10, 1);
}

}  // namespace cadastro_teste
