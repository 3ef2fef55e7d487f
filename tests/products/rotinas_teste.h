#pragma once
// What the product routine tests share: the throw-away installation with the scripted port
// (checked at the end of each test), and product rows written and read through the engine.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "tests/session/instalacao_teste.h"

namespace produtos_teste {

using Campos = std::vector<std::pair<std::string, motor::Valor>>;

// Inserts a row into the table of a data folder (an alias or a folder path).
inline void insere(motor::Motor& motor, const std::string& banco, const std::string& tabela, const Campos& campos) {
    motor::Tabela t(motor, banco, tabela);
    t.abre();
    t.insere();
    for (const auto& [campo, valor] : campos) t.campo(campo) = valor;
    t.grava();
}

// The rows of (filial, codigo) in a table of a folder, each as the texts of the fields asked,
// joined by "|", in key order.
inline std::vector<std::string> linhasDoProduto(motor::Motor& motor, const std::string& banco,
                                                const std::string& tabela, int filial, int64_t codigo,
                                                const std::vector<std::string>& campos) {
    motor::Tabela t(motor, banco, tabela);
    t.usaTravas(false);
    t.abre();
    const std::vector<motor::Valor> chave{filial, static_cast<long long>(codigo)};
    t.defineFaixa(chave, chave);
    std::vector<std::string> r;
    for (t.primeiro(); !t.eof(); t.proximo()) {
        std::string linha;
        for (size_t i = 0; i < campos.size(); ++i) linha += (i ? "|" : "") + t.campo(campos[i]).comoTexto();
        r.push_back(linha);
    }
    return r;
}

struct ProdutosTeste : ::testing::Test {
    InstalacaoTeste inst;
    InteracaoRoteirizada& roteiro = inst.interacao;

    explicit ProdutosTeste(int lojas = 1) : inst(lojas) {}
    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }

    void produto(int filial, int64_t codigo, const std::string& nome, Campos outros = {}) {
        outros.insert(outros.begin(),
                      {{"Filial", filial}, {"Cod_Reduz", static_cast<long long>(codigo)}, {"NOME1", nome}});
        insere(inst.motor, Sessao::kAlias, "Estproma.DB", outros);
    }
};

}  // namespace produtos_teste
