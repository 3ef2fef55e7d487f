/*
 * Writes products, documents and document items through engine tables, and reads or resets a
 * product's committed quantity QTD_EMP1. Each helper opens its own table on the session alias and
 * closes it when it returns. An item is tied to its product and document only by the codes passed
 * in. The writers insert a new row on every call. The readers, and defineEmpenho, look a product
 * up by the branch and code key.
 */
#pragma once
// Small fixtures for the commitment tests: products, documents and their items written straight
// into the throw-away installation's company folder.

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/sessao.h"

namespace empenho_teste {

// An empty qtdEmp1 leaves QTD_EMP1 blank rather than zero, so a test can start from either state.
inline void gravaProduto(motor::Motor& m, int filial, int codigo, std::optional<double> qtdEmp1,
                         const std::string& nome = "PRODUTO", const std::string& nivel1 = "01") {
    motor::Tabela t(m, Sessao::kAlias, "Estproma.DB");
    t.abre();
    t.insere();
    t.campo("Filial") = filial;
    t.campo("Cod_Reduz") = codigo;
    t.campo("NOME1") = nome;
    t.campo("UNID_PAD") = "PC";
    t.campo("Nivel1") = nivel1;
    if (qtdEmp1) t.campo("QTD_EMP1") = *qtdEmp1;
    t.grava();
}

// situacao and dataFim (ISO) blank when nullopt.
inline void gravaDocumento(motor::Motor& m, int filial, const std::string& tipo, int codigo,
                           std::optional<std::string> situacao = std::nullopt,
                           std::optional<std::string> dataFim = std::nullopt) {
    // No items are written here; gravaItem refers to the document by branch, type and number.
    motor::Tabela t(m, Sessao::kAlias, "OrcaOfic.DB");
    t.abre();
    t.insere();
    t.campo("Filial") = filial;
    t.campo("Tipo") = tipo;
    t.campo("Codigo") = codigo;
    if (situacao) t.campo("Situacao") = *situacao;
    if (dataFim) t.campo("DataFimOS") = *dataFim;
    t.grava();
}

// Writes one item that points at a product through Cod_Reduz; the seller code is 1 on every item.
inline void gravaItem(motor::Motor& m, int filial, const std::string& tipo, int numOrca, const std::string& tipoItem,
                      int item, int codReduz, double quantidade, const std::string& descricao = "PECA") {
    motor::Tabela t(m, Sessao::kAlias, "OrcaOfii.DB");
    t.abre();
    t.insere();
    t.campo("Filial") = filial;
    t.campo("Tipo") = tipo;
    t.campo("NumOrca") = numOrca;
    t.campo("TipoItem") = tipoItem;
    t.campo("Item") = item;
    t.campo("Cod_Reduz") = codReduz;
    t.campo("Quantidade") = quantidade;
    t.campo("Descr_Prod") = descricao;
    t.campo("Cod_Vend") = 1;
    t.grava();
}

// QTD_EMP1 of the product as stored; nullopt when blank or when the product is missing.
inline std::optional<double> empenho(motor::Motor& m, int filial, int codigo) {
    motor::Tabela t(m, Sessao::kAlias, "Estproma.DB");
    t.abre();
    // A missing product and a blank field both give nullopt, so the caller cannot tell them apart.
    if (!t.buscaChave({filial, codigo}) || t.campo("QTD_EMP1").ehNulo()) return std::nullopt;
    return t.campo("QTD_EMP1").comoReal();
}

inline void defineEmpenho(motor::Motor& m, int filial, int codigo, std::optional<double> qtdEmp1) {
    motor::Tabela t(m, Sessao::kAlias, "Estproma.DB");
    t.abre();
    // Throws rather than inserting, so the product must already exist.
    if (!t.buscaChave({filial, codigo})) throw std::runtime_error("produto ausente");
    t.edita();
    // Passing nullopt clears the field to blank instead of writing zero.
    if (qtdEmp1) t.campo("QTD_EMP1") = *qtdEmp1;
    else t.campo("QTD_EMP1").limpa();
    t.grava();
}

}  // namespace empenho_teste
