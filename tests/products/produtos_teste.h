#pragma once
// What the product tests share: the register tests' installation and script, and products
// written straight into branch 1 (or another) with the fields a case needs.

#include <string>

#include "tests/registers/dados_cadastro.h"

namespace produtos_teste {

using cadastro_teste::Campos;

// An active product with its name, the required fields filled and the rest as given.
inline void produto(motor::Motor& m, int codigo, const std::string& nome, Campos mais = {}, int filial = 1) {
    Campos c = {{"Filial", filial},    {"Cod_Reduz", codigo},  {"NOME1", nome},         {"UNID_PAD", "UN"},
                {"SUBST_TRIB", "N"},   {"CONVERSAO", 1},       {"SIT_TRIBUT", "0"},     {"TipoItemSped", "00"},
                {"SITUACAO", "1"}};
    for (auto& extra : mais) {
        bool trocado = false;
        for (auto& [campo, valor] : c)
            if (campo == extra.first) valor = extra.second, trocado = true;
        if (!trocado) c.push_back(extra);
    }
    cadastro_teste::gravaLinha(m, "Estproma.DB", c);
}

// The branch parameter `nome` set to a boolean.
inline void parametro(motor::Motor& m, int filial, const std::string& nome, bool valor) {
    motor::Tabela t(m, Sessao::kAlias, "ParametrosEmpresa");
    t.abre();
    if (t.buscaChave({filial, nome})) {
        t.edita();
    } else {
        t.insere();
        t.campo("Filial") = filial;
        t.campo("NomeParametro") = nome;
    }
    t.campo("ValorBoolean") = valor;
    t.grava();
}

}  // namespace produtos_teste
