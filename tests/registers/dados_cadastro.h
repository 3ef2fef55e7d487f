#pragma once
// What the register tests share: a throw-away installation with the scripted port (checked at
// the end of each test), rows written straight into the company's tables and read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "tests/session/instalacao_teste.h"

namespace cadastro_teste {

using Campos = std::vector<std::pair<std::string, motor::Valor>>;

inline void gravaLinha(motor::Motor& motor, const std::string& tabela, const Campos& campos) {
    motor::Tabela t(motor, Sessao::kAlias, tabela);
    t.abre();
    t.insere();
    for (const auto& [campo, valor] : campos) t.campo(campo) = valor;
    t.grava();
}

inline int64_t contaLinhas(motor::Motor& motor, const std::string& tabela) {
    motor::Tabela t(motor, Sessao::kAlias, tabela);
    t.abre();
    return t.quantidadeRegistros();
}

// The row with that key, field by field; empty when there is none.
inline Campos leLinha(motor::Motor& motor, const std::string& tabela, const std::vector<motor::Valor>& chave,
                      const std::vector<std::string>& campos) {
    motor::Tabela t(motor, Sessao::kAlias, tabela);
    t.usaTravas(false);
    t.abre();
    if (!t.buscaChave(chave)) return {};
    Campos r;
    for (const auto& c : campos) r.emplace_back(c, t.valor(c));
    return r;
}

// The rows of this month's audit table ("LogSys_MM_YYYY.db") in the order written, each as
// "Janela|Acao|Usuario|Log".
inline std::vector<std::string> linhasLogDoMes(motor::Motor& motor) {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    char nome[48];
    std::snprintf(nome, sizeof nome, "LogSys_%02d_%04d.db", local.tm_mon + 1, local.tm_year + 1900);
    std::vector<std::string> r;
    motor::Tabela t(motor, Sessao::kAlias, nome);
    if (!t.existe()) return r;
    t.defineCamposIndice("AutoInc");  // in the order they were written
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo())
        r.push_back(t.valor("Janela").comoTexto() + "|" + t.valor("Acao").comoTexto() + "|" +
                    t.valor("Usuario").comoTexto() + "|" + t.valor("Log").comoTexto());
    return r;
}

// A register test: the installation, and the script checked at the end.
struct CadastroTeste : ::testing::Test {
    InstalacaoTeste inst;
    InteracaoRoteirizada& roteiro = inst.interacao;

    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }
};

}  // namespace cadastro_teste
