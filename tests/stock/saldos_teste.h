/*
 * Every test gets a fresh InstalacaoTeste, reached through references to its session and scripted
 * interaction, plus writers that add one row per call through insere and readers that fetch one
 * row back. The writers fix branch 1 on every row and partner kCliente on invoices and items, so
 * the readers can rebuild the same keys. A test writes products, balances, invoices and items,
 * runs the code under test, then reads back Sldpr, Notai or Estproma rows. After the body,
 * TearDown checks the scripted interaction.
 */
#pragma once
// A company with the default movement types (plus a type 49) and helpers to write invoices,
// items, balance rows and products, and to read them back, for the balance tests.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "store/dm_as.h"
#include "tests/session/instalacao_teste.h"

namespace saldos_teste {

using Campos = std::vector<std::pair<std::string, motor::Valor>>;

struct Saldo {
    bool existe = false;
    double fisico = 0, fisico2 = 0, medio = 0, financeiro = 0, dolar = 0;
};

struct CustoItem {
    double vlrCusto = 0, vlrMedio = 0;
};

class SaldosTeste : public ::testing::Test {
protected:
    // Partner written on every Notas, Notai and NOTAI3 row, so all invoices of a test belong to
    // one partner.
    static constexpr int kCliente = 500;

    // Declared before the references and tables below, which are built from its members. Members
    // are initialised in declaration order, so moving this one down would bind them to an object
    // not yet built.
    InstalacaoTeste inst;
    Sessao& sessao = inst.sessao;
    InteracaoRoteirizada& roteiro = inst.interacao;
    motor::Tabela notas{inst.motor, Sessao::kAlias, "Notas.DB"};
    motor::Tabela notai{inst.motor, Sessao::kAlias, "Notai.DB"};
    motor::Tabela estproma{inst.motor, Sessao::kAlias, "Estproma.DB"};
    motor::Tabela sldpr{inst.motor, Sessao::kAlias, "Sldpr.DB"};
    motor::Tabela histest{inst.motor, Sessao::kAlias, "Histest.DB"};

    // gtest builds a new fixture for each test, so this Histest row is written again before every
    // test body.
    SaldosTeste() { insere("Histest.DB", {{"Est_Hist", 49}, {"DESCR_HIST", "Sem custo"}, {"Param_Hist", 49}}); }

    // Runs after every test body, so an unconcluded scripted interaction fails the test even when
    // all of its own expectations passed; the summary is printed with the failure.
    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }

    // Opens the named table of the session alias, appends one row, assigns the fields in list
    // order and saves. A name listed twice keeps the later value.
    void insere(const std::string& tabela, const Campos& campos) {
        motor::Tabela t(inst.motor, Sessao::kAlias, tabela);
        t.abre();
        t.insere();
        for (const auto& [nome, valor] : campos) t.campo(nome) = valor;
        t.grava();
    }

    // An invoice of the branch: the movement type on its header, the partner kCliente.
    void nota(int numero, int estHist, const std::string& data, int tipoNota = 1) {
        insere("Notas.DB", {{"Filial", 1}, {"Num_Nota", numero}, {"Tipo_Nota", tipoNota}, {"Cod_Clifor", kCliente},
                            {"DT_ENTRADA", data}, {"Est_Hist", estHist}});
    }

    // Callers fill this with designated initializers, which must follow declaration order, so
    // reordering the fields breaks them. The defaults are item 1, depot 1, empty size and invoice
    // type 1.
    struct Item {
        int nota = 0, item = 1, produto = 0;
        double quantidade = 0;
        std::string data;
        std::string tamanho = "";
        int deposito = 1;
        Campos outros = {};
        int tipoNota = 1;
    };
    // ANO_MES is cut from the date text: "2024-03-10" gives "2024" + "03" = "202403". A date
    // shorter than five characters makes substr(5, 2) throw std::out_of_range.
    void item(const Item& i) {
        Campos c{{"Filial", 1}, {"Num_Nota", i.nota}, {"Tipo_Nota", i.tipoNota}, {"Cod_Clifor", kCliente},
                 {"DT_ENTRADA", i.data}, {"Num_Item", i.item}, {"Cod_Reduz", i.produto},
                 {"ANO_MES", i.data.substr(0, 4) + i.data.substr(5, 2)}, {"TAMANHO", i.tamanho},
                 {"Cod_Deposi", i.deposito}, {"QUANTIDADE", i.quantidade}};
        // Extra fields are assigned after the standard ones, so an extra that repeats a standard
        // name overrides it.
        c.insert(c.end(), i.outros.begin(), i.outros.end());
        insere("Notai.DB", c);
    }
    // Writes the same invoice and item key fields as item(), plus the NaoAtualizaSaldos flag for
    // that item.
    void naoAtualiza(int nota, int numItem, const std::string& data, const std::string& flag, int tipoNota = 1) {
        insere("NOTAI3.DB", {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", tipoNota}, {"Cod_Clifor", kCliente},
                             {"DT_ENTRADA", data}, {"Num_Item", numItem}, {"NaoAtualizaSaldos", flag}});
    }

    // Financeiro and Dolar are always written as 0; only the two physical quantities and the
    // average vary.
    void saldo(const std::string& anoMes, int produto, double fisico, double medio = 0, const std::string& tamanho = "",
               int deposito = 1, double fisico2 = 0) {
        insere("Sldpr.DB", {{"Filial", 1}, {"Ano_Mes", anoMes}, {"Cod_Reduz", produto}, {"Tamanho", tamanho},
                            {"Cod_Deposi", deposito}, {"Fisico", fisico}, {"Fisico2", fisico2}, {"Medio", medio},
                            {"Financeiro", 0.0}, {"Dolar", 0.0}});
    }

    // NOME1 is "PECA " plus the code, so product 7 is named "PECA 7".
    void produto(int codigo, double ultimoCusto = 0, double custoMedio = 0) {
        insere("Estproma.DB", {{"Filial", 1}, {"Cod_Reduz", codigo}, {"NOME1", "PECA " + std::to_string(codigo)},
                               {"ULTIMOCUST", ultimoCusto}, {"CustoMedio", custoMedio}});
    }

    // Searches with branch 1, month, product, size and depot, in that order. When no row is found
    // it returns a Saldo with existe false and every amount 0.
    Saldo le(const std::string& anoMes, int produto, const std::string& tamanho = "", int deposito = 1) {
        motor::Tabela t(inst.motor, Sessao::kAlias, "Sldpr.DB");
        t.abre();
        Saldo s;
        if (!t.buscaChave({1, anoMes, produto, tamanho, deposito})) return s;
        s.existe = true;
        s.fisico = t.campo("Fisico").comoReal();
        s.fisico2 = t.campo("Fisico2").comoReal();
        s.medio = t.campo("Medio").comoReal();
        s.financeiro = t.campo("Financeiro").comoReal();
        s.dolar = t.campo("Dolar").comoReal();
        return s;
    }

    // EXPECT_TRUE is used because gtest's ASSERT macros need a void function. A miss is therefore
    // reported, but the cost fields are still read from wherever the table stands.
    CustoItem custoItem(int nota, int numItem, int tipoNota = 1) {
        motor::Tabela t(inst.motor, Sessao::kAlias, "Notai.DB");
        t.abre();
        EXPECT_TRUE(t.localiza("Num_Nota;Tipo_Nota;Num_Item", {nota, tipoNota, numItem})) << nota << "/" << numItem;
        return {t.campo("VLR_CUSTO").comoReal(), t.campo("VLR_MEDIO").comoReal()};
    }

    // Same pattern: a missing branch-1 product is reported, and CustoMedio is still read.
    double custoMedioProduto(int codigo) {
        motor::Tabela t(inst.motor, Sessao::kAlias, "Estproma.DB");
        t.abre();
        EXPECT_TRUE(t.buscaChave({1, codigo}));
        return t.campo("CustoMedio").comoReal();
    }
};

}  // namespace saldos_teste
