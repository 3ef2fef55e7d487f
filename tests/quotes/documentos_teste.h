#pragma once
// The fixture of the document tests: a throw-away installation (company with branches 1 and 2,
// session on branch 1) and small helpers that write and read rows of its company folder.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "quotes/documento.h"
#include "tests/banco_de_teste.h"
#include "tests/session/instalacao_teste.h"

namespace documentos_teste {

using Campos = std::initializer_list<std::pair<const char*, motor::Valor>>;

inline void insere(motor::Motor& m, const std::string& tabela, Campos campos) {
    motor::Tabela t(m, Sessao::kAlias, tabela);
    t.abre();
    t.insere();
    for (const auto& [campo, valor] : campos) t.defineValor(campo, valor);
    t.grava();
}

inline void altera(motor::Motor& m, const std::string& tabela, const std::vector<motor::Valor>& chave, Campos campos) {
    motor::Tabela t(m, Sessao::kAlias, tabela);
    t.abre();
    if (!t.buscaChave(chave)) throw std::runtime_error("linha ausente em " + tabela);
    t.edita();
    for (const auto& [campo, valor] : campos) t.defineValor(campo, valor);
    t.grava();
}

// A field of the row with that primary key; a blank value when the row is missing.
inline motor::Valor le(motor::Motor& m, const std::string& tabela, const std::vector<motor::Valor>& chave,
                       const std::string& campo) {
    motor::Tabela t(m, Sessao::kAlias, tabela);
    t.abre();
    return t.buscaChave(chave) ? t.valor(campo) : motor::Valor();
}

inline bool existe(motor::Motor& m, const std::string& tabela, const std::vector<motor::Valor>& chave) {
    motor::Tabela t(m, Sessao::kAlias, tabela);
    t.abre();
    return t.buscaChave(chave);
}

inline int64_t conta(motor::Motor& m, const std::string& tabela) {
    motor::Tabela t(m, Sessao::kAlias, tabela);
    t.abre();
    return t.quantidadeRegistros();
}

// Every row of the tables, one text per row with every field, in key order: two pictures are
// equal exactly when the tables hold the same data.
inline std::vector<std::string> fotografa(motor::Motor& m, std::initializer_list<const char*> tabelas) {
    std::vector<std::string> r;
    for (const char* nome : tabelas) {
        motor::Tabela t(m, Sessao::kAlias, nome);
        t.abre();
        for (t.primeiro(); !t.eof(); t.proximo()) {
            std::string linha = nome;
            for (int i = 0; i < static_cast<int>(t.definicao().campos.size()); ++i) linha += "|" + t.valor(i).comoTexto();
            r.push_back(std::move(linha));
        }
    }
    return r;
}

// The tables a document's life writes.
#define TABELAS_DOCUMENTO                                                                                     \
    documento::kCabecalhos, documento::kItens, documento::kTrabalhos, documento::kTerceiros, documento::kProdutos, \
        "Duplicat.DB"

inline void produto(motor::Motor& m, int codigo, double qtdEmp1 = 0, const std::string& nivel1 = "01",
                    const std::string& nivel2 = "001", int filial = 1) {
    insere(m, documento::kProdutos, {{"Filial", filial}, {"Cod_Reduz", codigo}, {"NOME1", "PRODUTO " + std::to_string(codigo)},
                                     {"UNID_PAD", "PC"}, {"Nivel1", nivel1}, {"Nivel2", nivel2}, {"QTD_EMP1", qtdEmp1}});
}

inline double empenho(motor::Motor& m, int codigo, int filial = 1) {
    return le(m, documento::kProdutos, {filial, codigo}, "QTD_EMP1").comoReal();
}

inline void cabecalho(motor::Motor& m, const std::string& tipo, int codigo, Campos extras = {}, int filial = 1) {
    motor::Tabela t(m, Sessao::kAlias, documento::kCabecalhos);
    t.abre();
    t.insere();
    t.defineValor("Filial", filial);
    t.defineValor("Tipo", tipo);
    t.defineValor("Codigo", codigo);
    t.defineValor("Cod_Clifor", 500);
    t.defineValor("Situacao", "A");
    t.defineValor("DataEntrada", "2024-03-10");
    for (const auto& [campo, valor] : extras) t.defineValor(campo, valor);
    t.grava();
}

// An item with its prices as CalculaItem leaves them.
inline void item(motor::Motor& m, const std::string& tipo, int numOrca, const std::string& tipoItem, int numero,
                 int codReduz, double quantidade, double preco = 10.0, int filial = 1) {
    insere(m, documento::kItens, {{"Filial", filial}, {"Tipo", tipo}, {"NumOrca", numOrca}, {"TipoItem", tipoItem},
                                  {"Item", numero}, {"Cod_Reduz", codReduz}, {"Quantidade", quantidade},
                                  {"PrecoUniBru", preco}, {"PrecoUniLiq", preco}, {"TotalItem", quantidade * preco},
                                  {"Descr_Prod", "ITEM " + std::to_string(numero)}, {"Unid_Pad", "PC"}, {"Setor", 1}});
}

inline void trabalho(motor::Motor& m, int numOS, int numero, int seq, int mecanico, const std::string& inicio,
                     const std::string& fim, double horas = 0, double cobradas = 0, int filial = 1) {
    insere(m, documento::kTrabalhos, {{"Filial", filial}, {"NumOS", numOS}, {"TipoItem", "Serv"}, {"Item", numero},
                                      {"Seq", seq}, {"CodMecanico", mecanico}, {"Inicio", inicio}, {"Fim", fim},
                                      {"HorasTrabalhadas", horas}, {"HorasCobradas", cobradas}});
}

inline void duplicata(motor::Motor& m, int codClifor, const std::string& numero, int filial = 1,
                      const std::string& sistema = "0") {
    insere(m, "Duplicat.DB", {{"Filial", filial}, {"SISTEMA", sistema}, {"Cod_Clifor", codClifor},
                              {"DUPLICATA", numero}, {"DATA_ENT", "2024-03-20"}, {"VALOR", 100.0}});
}

inline void saldo(motor::Motor& m, const std::string& anoMes, int codReduz, double fisico, int filial = 1) {
    insere(m, "Sldpr.DB", {{"Filial", filial}, {"Ano_Mes", anoMes}, {"Cod_Reduz", codReduz}, {"Cod_Deposi", 1},
                           {"Fisico", fisico}});
}

inline void setor(motor::Motor& m, int codigo) { insere(m, "Setores.DB", {{"Codigo", codigo}, {"Descricao", "SETOR"}}); }

inline const Momento kAgora{"2024-03-15", "09:30"};

// Makes the database refuse, with "falha injetada", the `operacao` ("INSERT", "UPDATE" or
// "DELETE") of the table's rows that meet `condicao` (SQL over NEW. or OLD. columns): a failure
// in the middle of an action, as a full disk would give.
inline void falhaAoGravar(motor::BancoDados& banco, const std::string& tabela, const std::string& operacao,
                          const std::string& condicao) {
    const auto nome = motor::nomeArmazenado(tabela);
    if (testesNoServidor()) {
        banco.conexao().executa("CREATE FUNCTION falha_" + nome + "() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$");
        banco.conexao().executa("CREATE TRIGGER falha_" + nome + " BEFORE " + operacao + " ON " + nome +
                                " FOR EACH ROW WHEN (" + condicao + ") EXECUTE FUNCTION falha_" + nome + "()");
        return;
    }
    banco.conexao().executa("CREATE TRIGGER falha_" + nome + " BEFORE " + operacao + " ON " + nome + " WHEN " +
                            condicao + " BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");
}

// Takes away the failure falhaAoGravar put in the table.
inline void tiraFalhaAoGravar(motor::BancoDados& banco, const std::string& tabela) {
    const auto nome = motor::nomeArmazenado(tabela);
    banco.conexao().executa("DROP TRIGGER falha_" + nome + (testesNoServidor() ? " ON " + nome : std::string()));
}

// A port that notes every message and answers every question as refused, for the tests whose
// messages carry engine texts not known in advance.
struct InteracaoAnotada : Interacao {
    std::vector<std::string> mensagens;
    Resposta pergunta(const std::string& texto, TipoMensagem, Botoes botoes, const std::string&) override {
        mensagens.push_back(texto);
        return botoes == Botoes::OK ? Resposta::OK : botoes == Botoes::SimNao ? Resposta::Nao : Resposta::Cancelar;
    }
    std::optional<std::string> entrada(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    int executa(DialogoModal&) override { return 0; }
};

struct Documentos : ::testing::Test {
    InstalacaoTeste inst;
    motor::Motor& m = inst.motor;
    InteracaoRoteirizada& roteiro = inst.interacao;

    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }
};

}  // namespace documentos_teste
