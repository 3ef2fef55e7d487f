/*
 * Writes a dataset's rows to an .xlsx sheet through libxlsxwriter. ExportaDadosProdutos picks a
 * timestamped file in the program folder's Exportacao folder. ExportaDadosXlsx keeps the dataset's
 * position and removes the file on failure, and escreveLinhas reads the chosen fields in batches.
 * PlanilhaTexto stores every cell as text and sizes each column by its longest text when closed.
 */
#include "products/exportacao_produtos.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/conversao_campo.h"

namespace {

// Rows fetched per leAdiante call.
constexpr size_t kLinhasPorLeitura = 512;
// The spreadsheet's built-in number format "@": the cell holds text, whatever it looks like.
constexpr uint8_t kFormatoTexto = 49;
// Excel's widest column.
constexpr double kLarguraMaxima = 255;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is code points: "ção" is
// 5 bytes but 3 characters.
size_t caracteresUtf8(const std::string& texto) {
    return static_cast<size_t>(std::count_if(texto.begin(), texto.end(),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Turns any libxlsxwriter error code into an exception naming the file and the library's message.
void exige(lxw_error erro, const std::string& arquivo) {
    if (erro != LXW_NO_ERROR)
        throw std::runtime_error("não foi possível gravar " + arquivo + ": " + lxw_strerror(erro));
}

// One sheet written row after row: only the current row is kept in memory, so a list of a
// hundred thousand products costs what one row does.
class PlanilhaTexto {
public:
    PlanilhaTexto(const std::string& arquivo, const std::string& titulo, const std::vector<ColunaExportacao>& colunas)
        : arquivo_(arquivo), larguras_(colunas.size()) {
        lxw_workbook_options opcoes{};
        // In constant-memory mode rows must be written in increasing order: the titles take row 0
        // here, and the data starts at row 1.
        opcoes.constant_memory = LXW_TRUE;
        livro_ = workbook_new_opt(arquivo.c_str(), &opcoes);
        if (!livro_) throw std::runtime_error("não foi possível criar " + arquivo);
        folha_ = workbook_add_worksheet(livro_, nullptr);
        texto_ = workbook_add_format(livro_);
        format_set_num_format_index(texto_, kFormatoTexto);
        titulos_ = workbook_add_format(livro_);
        format_set_num_format_index(titulos_, kFormatoTexto);
        format_set_bold(titulos_);
        // Kept as a member so the pointer handed to the document properties stays valid until the
        // workbook is closed.
        titulo_ = titulo;
        lxw_doc_properties propriedades{};
        propriedades.title = titulo_.data();
        workbook_set_properties(livro_, &propriedades);
        for (size_t c = 0; c < colunas.size(); ++c) escreve(0, c, colunas[c].titulo, titulos_);
    }
    ~PlanilhaTexto() {
        // Reached with a workbook still open only when fecha was never called, for example after
        // an exception; its result is not checked.
        if (livro_) workbook_close(livro_);
    }
    PlanilhaTexto(const PlanilhaTexto&) = delete;
    PlanilhaTexto& operator=(const PlanilhaTexto&) = delete;

    void celula(lxw_row_t linha, size_t coluna, const std::string& texto) { escreve(linha, coluna, texto, texto_); }

    void fecha() {
        // Each column's width comes from its longest text, titles included, and every column gets
        // the text format.
        for (size_t c = 0; c < larguras_.size(); ++c)
            exige(worksheet_set_column(folha_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       LarguraColunaXlsx(larguras_[c]), texto_),
                  arquivo_);
        // livro_ is cleared before closing, so the destructor cannot close the workbook a second
        // time even when exige throws.
        auto* livro = std::exchange(livro_, nullptr);
        exige(workbook_close(livro), arquivo_);
    }

private:
    void escreve(lxw_row_t linha, size_t coluna, const std::string& texto, lxw_format* formato) {
        exige(worksheet_write_string(folha_, linha, static_cast<lxw_col_t>(coluna), texto.c_str(), formato), arquivo_);
        larguras_[coluna] = std::max(larguras_[coluna], caracteresUtf8(texto));
    }

    std::string arquivo_, titulo_;
    lxw_workbook* livro_ = nullptr;
    lxw_worksheet* folha_ = nullptr;
    lxw_format* texto_ = nullptr;
    lxw_format* titulos_ = nullptr;
    std::vector<size_t> larguras_;
};

void escreveLinhas(const std::string& arquivo, motor::ConjuntoDados& dados,
                   const std::vector<ColunaExportacao>& colunas, const std::string& titulo) {
    std::vector<int> campos;
    std::vector<motor::DefinicaoCampo> definicoes;
    for (const auto& c : colunas) {
        campos.push_back(dados.campo(c.campo).indice());
        definicoes.push_back(dados.definicaoCampo(campos.back()));
    }
    PlanilhaTexto planilha(arquivo, titulo, colunas);
    std::vector<int64_t> marcadores;
    std::vector<motor::Valor> valores;
    lxw_row_t linha = 0;
    dados.primeiro();
    // Reading stops at the end, on an empty dataset, or when a batch returns no rows.
    while (!dados.eof() && !dados.vazio()) {
        marcadores.clear();
        valores.clear();
        const size_t lidas = dados.leAdiante(campos, kLinhasPorLeitura, marcadores, valores);
        if (lidas == 0) break;
        for (size_t l = 0; l < lidas; ++l) {
            ++linha;
            for (size_t c = 0; c < colunas.size(); ++c) {
                // Values are flattened row by row: with 3 columns, row 2, column 1 is at index 7.
                const auto& v = valores[l * colunas.size() + c];
                planilha.celula(linha, c,
                                colunas[c].formata ? colunas[c].formata(v) : motor::textoExibido(definicoes[c], v));
            }
        }
    }
    planilha.fecha();
}

}  // namespace

// One character of margin, capped at Excel's maximum: 10 characters give 11, and 300 give 255.
double LarguraColunaXlsx(size_t caracteres) { return std::min(kLarguraMaxima, static_cast<double>(caracteres) + 1); }

void ExportaDadosXlsx(const std::string& arquivo, motor::ConjuntoDados& dados,
                      const std::vector<ColunaExportacao>& colunas, const std::string& titulo) {
    std::optional<int64_t> onde;
    // An empty dataset has no bookmark to return to.
    if (!dados.vazio()) onde = dados.marcador();
    try {
        escreveLinhas(arquivo, dados, colunas, titulo);
    } catch (...) {
        // Half a list must not pass for the list.
        std::error_code erro;
        // A removal error is swallowed, so the original exception is the one that propagates.
        std::filesystem::remove(arquivo, erro);
        // The dataset goes back to where it stood on both the failing and the succeeding path.
        if (onde) dados.irParaMarcador(*onde);
        throw;
    }
    if (onde) dados.irParaMarcador(*onde);
}

std::string ArquivoExportacaoProdutos(const Sessao& sessao) {
    const auto agora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&agora, &local);
    char nome[48];
    // Named by local time to the second, as Produtos-YYYYMMDD-HHMMSS.xlsx, so two exports in the
    // same second get the same name.
    std::strftime(nome, sizeof nome, "Produtos-%Y%m%d-%H%M%S.xlsx", &local);
    return sessao.pastaPrograma + "Exportacao/" + nome;
}

std::string ExportaDadosProdutos(Sessao& sessao, motor::ConjuntoDados& dados,
                                 const std::vector<ColunaExportacao>& colunas) {
    const auto arquivo = ArquivoExportacaoProdutos(sessao);
    const auto pasta = std::filesystem::path(arquivo).parent_path();
    std::error_code erro;
    // The creation error is not checked itself; is_directory decides, so a folder that already
    // exists passes.
    std::filesystem::create_directories(pasta, erro);
    if (!std::filesystem::is_directory(pasta, erro)) {
        sessao.interacao.erro("Erro ao exportar dados: não foi possível criar a pasta " + pasta.string());
        return {};
    }
    try {
        ExportaDadosXlsx(arquivo, dados, colunas);
        // The file's path on success; an empty string means the error has already been shown.
        return arquivo;
    } catch (const std::exception& e) {
        sessao.interacao.erro("Erro ao exportar dados: " + std::string(e.what()));
        return {};
    }
}
