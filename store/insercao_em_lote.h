#pragma once
// Many rows written into one table with a prepared multi-row INSERT: a round trip to the database
// per batch of rows instead of one per row, within the server's limit of parameters per statement.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/armazenamento.h"
#include "engine/definicao_tabela.h"
#include "engine/valor.h"

namespace instalacao {

class InsercaoEmLote {
public:
    // Writes every field of def, in the order of def.campos.
    InsercaoEmLote(motor::Conexao& conexao, const motor::DefinicaoTabela& def);

    // The slots of the next row (one per field), to be filled and then confirmed with adiciona().
    motor::Valor* proximaLinha() { return valores_.data() + noLote_ * colunas_; }
    // Counts the row filled in proximaLinha(); a full batch is written at once.
    void adiciona();
    // Writes the rows still pending. On a failure (a key violation, say) the batch stays pending,
    // so that gravaUmaAUma() can find the rows that caused it.
    void conclui();
    // The pending rows one by one: the ones refused go to recusada (their index in the batch, in
    // the order they were added, and the error), the others are written.
    void gravaUmaAUma(const std::function<void(size_t indice, const std::exception& erro)>& recusada);

    size_t pendentes() const { return noLote_; }
    int64_t gravadas() const { return gravadas_; }
    // Told after each batch written: how many rows so far.
    std::function<void(int64_t gravadas)> aoGravar;

private:
    void grava(motor::Comando& insere, size_t linhas);

    motor::Conexao& conexao_;
    const motor::DefinicaoTabela& def_;
    size_t colunas_, porLote_;
    std::unique_ptr<motor::Comando> lote_;
    std::vector<motor::Valor> valores_;
    size_t noLote_ = 0;
    int64_t gravadas_ = 0;
};

// "a", "b", "c": the table's fields quoted for the connection, in order.
std::string listaColunas(motor::Conexao& conexao, const motor::DefinicaoTabela& def);

}  // namespace instalacao
