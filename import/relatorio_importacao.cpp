/*
 * Writes the import report. Each entry is formatted by textoOcorrencia or textoTabela, written and
 * flushed at once by escreve, then passed to the matching callback when one is set. ocorrencia
 * also counts the entries it writes.
 */
#include "import/relatorio_importacao.h"

#include <filesystem>
#include <stdexcept>

namespace importacao {

RelatorioImportacao::RelatorioImportacao(const std::string& arquivo) : caminho_(arquivo) {
    std::error_code erro;
    // The folder error is ignored: if the folder is missing, the open below fails and throws.
    std::filesystem::create_directories(std::filesystem::path(arquivo).parent_path(), erro);
    saida_.open(arquivo, std::ios::out | std::ios::trunc);
    if (!saida_) throw std::runtime_error("não foi possível criar o relatório " + arquivo);
}

void RelatorioImportacao::escreve(const std::string& texto) { saida_ << texto << '\n' << std::flush; }

void RelatorioImportacao::linha(const std::string& texto) {
    escreve(texto);
    if (aoEscrever) aoEscrever(texto);
}

void RelatorioImportacao::ocorrencia(const Ocorrencia& o) {
    ++ocorrencias_;
    escreve(textoOcorrencia(o));
    if (aoOcorrer) aoOcorrer(o);
}

void RelatorioImportacao::tabela(const TabelaImportada& t) {
    escreve(textoTabela(t));
    if (aoConcluir) aoConcluir(t);
}

std::string textoOcorrencia(const Ocorrencia& o) {
    // {"CLI.DB", 12, "x"} gives "CLI.DB: linha 12: x"; row 0 leaves the row part out.
    return o.arquivo + (o.linha > 0 ? ": linha " + std::to_string(o.linha) : std::string()) + ": " + o.motivo;
}

std::string textoTabela(const TabelaImportada& t) {
    const std::string nome = t.arquivo + (t.tabela.empty() ? "" : " -> " + t.descricao + ": " + t.tabela);
    // A table that was not concluded shows its error instead of the counts.
    if (!t.concluida) return nome + ": NÃO IMPORTADA, ficou como estava: " + t.erro;
    return nome + ": concluída: " + std::to_string(t.lidas) + " de " + std::to_string(t.noArquivo) +
           " linhas lidas; " + std::to_string(t.novas) + " novas, " + std::to_string(t.alteradas) + " alteradas, " +
           std::to_string(t.iguais) + " iguais, " + std::to_string(t.recusadas) + " recusadas";
}

}  // namespace importacao
