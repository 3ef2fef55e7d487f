#pragma once
// Checks a group of catalogue tables against what a freshly created folder really holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/definicao_tabela.h"
#include "engine/motor.h"
#include "store/catalogo.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

// A fresh folder of one kind holding every catalogue table of that kind; a company folder is
// also the "Tarsel" alias.
struct PastaCatalogo {
    PastaTemporaria pasta;
    motor::Motor motor;
    motor::BancoDados& banco;
    explicit PastaCatalogo(catalogo::Pasta tipo = catalogo::Pasta::Empresa) : banco((usaServidorDoTeste(motor, pasta), motor.banco(pasta.path()))) {
        motor.defineAlias("Tarsel", pasta.path());
        catalogo::atualizaPasta(banco, tipo);
    }
};

struct TestePastaEmpresa : ::testing::Test, PastaCatalogo {};

struct TabelaEsperada {
    std::string nome;
    std::vector<std::string> chave;   // primary key fields, in order
    std::vector<std::string> indices;  // names of the secondary indexes
    size_t quantidadeCampos;
};

// Each table exists in the folder with exactly that key, those index names and field count.
inline void confereTabelas(motor::BancoDados& banco, const std::vector<TabelaEsperada>& esperadas) {
    for (const auto& e : esperadas) {
        SCOPED_TRACE(e.nome);
        ASSERT_TRUE(banco.existeTabela(e.nome));
        const auto& def = banco.definicao(e.nome);
        EXPECT_EQ(def.campos.size(), e.quantidadeCampos);
        auto pk = def.chavePrimaria();
        std::vector<std::string> chave;
        if (pk)
            for (const auto& c : pk->campos) chave.push_back(c);
        ASSERT_EQ(chave.size(), e.chave.size());
        for (size_t i = 0; i < chave.size(); ++i) EXPECT_TRUE(motor::mesmoNome(chave[i], e.chave[i])) << chave[i];
        for (const auto& nome : e.indices) EXPECT_NE(def.indice(nome), nullptr) << "índice " << nome;
        size_t secundarios = 0;
        for (const auto& i : def.indices) secundarios += i.primario ? 0 : 1;
        EXPECT_EQ(secundarios, e.indices.size());
    }
}

// A field expected at a given position of a table, with its type and size.
struct CampoNaPosicao {
    std::string tabela;
    size_t posicao;
    std::string campo;
    motor::TipoCampo tipo;
    int tamanho;
};

inline void confereCampos(motor::BancoDados& banco, const std::vector<CampoNaPosicao>& casos) {
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela + "." + c.campo);
        const auto& campos = banco.definicao(c.tabela).campos;
        ASSERT_LT(c.posicao, campos.size());
        EXPECT_TRUE(motor::mesmoNome(campos[c.posicao].nome, c.campo)) << campos[c.posicao].nome;
        EXPECT_EQ(campos[c.posicao].tipo, c.tipo);
        EXPECT_EQ(campos[c.posicao].tamanho, c.tamanho);
    }
}
