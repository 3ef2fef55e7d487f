/*
 * Helpers over engine tables: splitting a text into a one-field table, repointing data sets at
 * another database, and recreating a table in a scratch folder.
 */
#include "tabelas_auxiliares.h"

#include <filesystem>

#include "engine/erro_banco.h"

void ListaParaTabela(const std::string& separador, const std::string& texto, motor::Tabela& tabela) {
    if (!tabela.ativo()) tabela.abre();
    // The table is opened and emptied before the separator is checked, so an empty separator
    // throws with the table already empty.
    tabela.esvazia();
    if (separador.empty()) throw motor::ErroBanco("Separador vazio");
    std::vector<std::string> pecas;
    size_t inicio = 0;
    for (;;) {
        auto p = texto.find(separador, inicio);
        if (p == std::string::npos) {
            if (inicio < texto.size()) pecas.push_back(texto.substr(inicio));
            break;
        }
        pecas.push_back(texto.substr(inicio, p - inicio));
        // Example: "a;;b;" with ";" gives "a", "", "b"; after the last separator `inicio` equals
        // the size, so nothing more is added.
        inicio = p + separador.size();
    }
    for (const auto& peca : pecas) {
        tabela.insere();
        tabela.campo("Codigo") = motor::Valor(peca);
        tabela.grava();
    }
    // Leaves the cursor on the first row.
    tabela.primeiro();
}

void MudaBaseDados(const std::string& nomeBanco, const std::vector<motor::ConjuntoDados*>& conjuntos) {
    if (nomeBanco.empty()) return;
    for (auto* c : conjuntos) {
        c->fecha();
        c->defineNomeBanco(nomeBanco);
    }
}

void CriaTabelaTemporaria(const std::string& nomeArquivo, motor::Tabela& tabela, const std::string& dirTmpDb) {
    std::filesystem::create_directories(dirTmpDb);
    tabela.motorDados().esquecePastas();
    // Closed before the database and table names change; an existing table of that name is
    // dropped, then recreated.
    tabela.fecha();
    tabela.defineNomeBanco(dirTmpDb);
    tabela.defineNomeTabela(nomeArquivo);
    if (tabela.existe()) tabela.excluiTabela();
    tabela.criaTabela();
}
