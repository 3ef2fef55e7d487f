#pragma once
// The account of an import: every row that did not come in whole, every table left out and why,
// and each table as it is done. Each line is written to the report file at once, so that after a
// failure or a kill the file still says which tables were done.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace importacao {

struct Ocorrencia {
    std::string arquivo;  // the Paradox file, as named in the origin folder
    int64_t linha = 0;    // the row of the file, from 1; 0 for the whole table
    std::string motivo;
};

struct TabelaImportada {
    std::string arquivo;
    std::string tabela;     // as the catalogue names it; empty when it does not know the file
    std::string descricao;  // the folder it went to ("Empresa 1 - Oficina Modelo")
    int64_t lidas = 0, noArquivo = 0;
    int64_t novas = 0, alteradas = 0, iguais = 0, recusadas = 0;
    bool concluida = false;  // written and committed; when false the table was left as it was
    std::string erro;        // why not, when not concluida
};

class RelatorioImportacao {
public:
    // The file is created (with its folder); std::runtime_error when it cannot be.
    explicit RelatorioImportacao(const std::string& arquivo);
    const std::string& arquivo() const { return caminho_; }

    void ocorrencia(const Ocorrencia& o);
    void tabela(const TabelaImportada& t);
    void linha(const std::string& texto);  // anything else the file should say

    // Also told as they are written (the terminal shows them).
    std::function<void(const Ocorrencia&)> aoOcorrer;
    std::function<void(const TabelaImportada&)> aoConcluir;
    std::function<void(const std::string&)> aoEscrever;  // the other lines
    int64_t ocorrencias() const { return ocorrencias_; }

private:
    void escreve(const std::string& texto);

    std::string caminho_;
    std::ofstream saida_;
    int64_t ocorrencias_ = 0;
};

std::string textoOcorrencia(const Ocorrencia& o);
std::string textoTabela(const TabelaImportada& t);

}  // namespace importacao
