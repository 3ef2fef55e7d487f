// A grid report of 10,000 rows written to a print file, in the same run as the least work that
// yields the same bytes: one raw SQLite query whose rows are formatted and laid out on pages
// written straight to a file. The report side opens the grid's lazy model over the table, reads
// every row through it and prints through the print state, as a form's grid report does (without
// its dialogs). bench/run prints the ratio of the pair.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/desktop_mudo.h"
#include "engine/motor.h"
#include "engine/texto.h"
#include "printing/impressao_texto.h"
#include "printing/qt_relatorio_grade.h"
#include "session/sessao.h"
#include "ui/interacao.h"
#include "ui/qt_modelo_grade.h"

namespace {

using bench::InteracaoMuda;
using bench::PlataformaMuda;

using bench::ComandoBruto;
using bench::DadosBench;

// Filled with kLinhas rows by garanteItensIniciais in main.
constexpr const char* kTabela = "ItensRelatorioBench.DB";
constexpr int kLinhas = 10'000;
constexpr const char* kTitulo = "Itens de ordens de servico";
constexpr const char* kNomeFilial = "OFICINA CENTRAL";
constexpr int kLinhasPorPagina = 66;
constexpr int kLargura = 100;
// On-screen widths of the eight columns, in the order of bench::kCampos.
constexpr int kPixels[bench::kQuantidadeCampos] = {36, 36, 24, 48, 24, 168, 60, 66};

// Both sides stamp this fixed moment, so their date and time lines match byte for byte.
DataHora momento() { return {2024, 3, 15, 14, 30, 0, 0}; }

// ---------------- the report through the grid model and the print state ----------------

struct Relatorio {
    // Members are built in declaration order. interacao and plataforma exist before sessao and
    // impressao use them.
    Relatorio(DadosBench& dados, const std::string& pasta) : dados(dados), sessao(dados.motor(), interacao) {
        sessao.pastaPrograma = sessao.pastaInstalacao = pasta + "/";
        sessao.TituloSistema = "ORDEM DE SERVICO";
        sessao.NomeFilial = kNomeFilial;
        impressao.relogio = momento;
        impressao.DestinoImpressao = "V";
        impressao.LinhasPorPagina = kLinhasPorPagina;
        // Each column pairs the field index with the field name and its on-screen width.
        for (int c = 0; c < bench::kQuantidadeCampos; ++c) colunas.push_back({c, {bench::kCampos[c], kPixels[c]}});
        origem.nomeBanco = dados.pasta();
        origem.nomeTabela = kTabela;
    }

    // Prints the report; the path of its print file.
    std::string imprime() {
        // A new model is built on each print, so every run reads its rows through the model from
        // scratch.
        ModeloGrade modelo(dados.motor(), origem);
        ImprimeModeloGrade(impressao, kTitulo, modelo, colunas);
        // This is the file that the print state wrote.
        return impressao.ArquivoImpressao;
    }

    DadosBench& dados;
    InteracaoMuda interacao;
    PlataformaMuda plataforma;
    Sessao sessao;
    ImpressaoTexto impressao{sessao, plataforma};
    std::vector<ColunaModelo> colunas;
    OrigemGrade origem;
};

// ---------------- the least work: one query, rows formatted onto pages ----------------

class PaginaBruta {
public:
    // A page starts as kLinhasPorPagina blank lines of kLargura characters.
    explicit PaginaBruta(std::FILE* saida) : saida_(saida), linhas_(kLinhasPorPagina, std::string(kLargura, ' ')) {
        // A column's start is the sum of the earlier widths divided by six. The widths 6, 6, 4, 8,
        // 4, 28, 10 and 11 give starts 0, 6, 12, 16, 24, 28, 56 and 66.
        int posicao = 1;
        for (int c = 0; c < bench::kQuantidadeCampos; ++c) {
            posicoes_[c] = posicao - 1;
            posicao += kPixels[c] / 6;
        }
        const auto agora = momento();
        // "DATA.:dd/mm/yyyy" is 16 characters and ends exactly at the right edge when placed at
        // column 84. The hour and page texts are also 16 characters.
        std::snprintf(data_, sizeof data_, "DATA.:%02d/%02d/%04d", agora.dia, agora.mes, agora.ano);
        std::snprintf(hora_, sizeof hora_, "HORA.:  %02d:%02d:%02d", agora.hora, agora.minuto, agora.segundo);
    }

    void linha(const std::string (&textos)[bench::kQuantidadeCampos]) {
        if (++atual_ > kLinhasPorPagina - 5) cabecalho();
        for (int c = 0; c < bench::kQuantidadeCampos; ++c) poe(atual_, posicoes_[c], textos[c]);
    }
    void fim() {
        // With no rows no header was ever made, so nothing is written.
        if (pagina_ > 0) escreve();
    }

private:
    void poe(int linha, int coluna, std::string_view texto) {
        // Text is clipped at the right edge. Lines count from 1.
        if (coluna >= kLargura) return;
        const size_t n = std::min<size_t>(texto.size(), static_cast<size_t>(kLargura - coluna));
        std::memcpy(linhas_[linha - 1].data() + coluna, texto.data(), n);
    }
    void cabecalho() {
        // The finished page is written before the page is cleared for the next one.
        if (pagina_ > 0) escreve();
        ++pagina_;
        for (auto& l : linhas_) l.assign(kLargura, ' ');
        char numero[32];
        std::snprintf(numero, sizeof numero, "PAG..:%010d", pagina_);
        poe(1, 0, std::string("ORDEM DE SERVICO:") + kNomeFilial);
        poe(1, kLargura - 16, data_);
        poe(2, 0, "SISTEMA: TARSEL INFORMATICA LTDA");
        poe(2, kLargura - 16, hora_);
        poe(3, 0, kTitulo);
        poe(3, kLargura - 16, numero);
        poe(4, 0, std::string(kLargura, '-'));
        for (int c = 0; c < bench::kQuantidadeCampos; ++c) poe(5, posicoes_[c], motor::maiusculas(bench::kCampos[c]));
        atual_ = 7;
    }
    void escreve() {
        // The same prefix bytes start every page.
        std::fputs("\x0F\x1B" "2", saida_);
        for (const auto& l : linhas_) {
            // A blank line is written as a single space, while any other line is written at its
            // full width with its trailing spaces. Each line ends in CRLF.
            if (l.find_first_not_of(' ') == std::string::npos) std::fputs(" \r\n", saida_);
            else std::fwrite(l.data(), 1, l.size(), saida_), std::fputs("\r\n", saida_);
        }
    }

    std::FILE* saida_;
    std::vector<std::string> linhas_;
    int posicoes_[bench::kQuantidadeCampos];
    int atual_ = 99;
    int pagina_ = 0;
    char data_[32];
    char hora_[32];
};

void inteiro(sqlite3_stmt* st, int coluna, std::string& saida) {
    char numero[24];
    // An int64 needs at most 20 characters, so 24 is enough.
    const auto fim = std::to_chars(numero, numero + sizeof numero, sqlite3_column_int64(st, coluna)).ptr;
    saida.assign(numero, fim);
}

// The shortest text that reads back as the same value, with a decimal comma.
void real(sqlite3_stmt* st, int coluna, std::string& saida) {
    const double d = sqlite3_column_double(st, coluna);
    char numero[64];
    // Tries 15 significant digits first and moves to 17 only if the text does not read back equal.
    // For example, 10.25 becomes "10,25".
    auto r = std::to_chars(numero, numero + sizeof numero, d, std::chars_format::general, 15);
    double relido = 0;
    std::from_chars(numero, r.ptr, relido);
    if (relido != d) r = std::to_chars(numero, numero + sizeof numero, d, std::chars_format::general, 17);
    for (char* p = numero; p != r.ptr; ++p)
        if (*p == '.') *p = ',';
    saida.assign(numero, r.ptr);
}

void texto(sqlite3_stmt* st, int coluna, std::string& saida) {
    // The text is taken by its byte count, not up to a terminator.
    saida.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, coluna)),
                 static_cast<size_t>(sqlite3_column_bytes(st, coluna)));
}

// "yyyy-mm-dd" as "dd/mm/yyyy".
void data(sqlite3_stmt* st, int coluna, std::string& saida) {
    const char* iso = reinterpret_cast<const char*>(sqlite3_column_text(st, coluna));
    // For example, "2024-03-15" becomes "15/03/2024". The column must hold at least ten
    // characters.
    saida.assign({iso[8], iso[9], '/', iso[5], iso[6], '/', iso[0], iso[1], iso[2], iso[3]});
}

void imprimeBruto(DadosBench& dados, const std::string& arquivo) {
    ComandoBruto c(dados.bruta().db(), std::string("SELECT ") + bench::kColunasSql + " FROM " +
                                           motor::nomeArmazenado(kTabela) + " ORDER BY " + bench::kChaveSql);
    // The file is opened in binary mode, so the CRLF endings are written unchanged.
    std::FILE* saida = std::fopen(arquivo.c_str(), "wb");
    if (!saida) throw std::runtime_error("não foi possível criar " + arquivo);
    PaginaBruta pagina(saida);
    std::string textos[bench::kQuantidadeCampos];
    auto st = c.get();
    while (c.passo()) {
        // How each column is formatted depends on its position in bench::kColunasSql.
        inteiro(st, 0, textos[0]);
        inteiro(st, 1, textos[1]);
        texto(st, 2, textos[2]);
        inteiro(st, 3, textos[3]);
        inteiro(st, 4, textos[4]);
        texto(st, 5, textos[5]);
        real(st, 6, textos[6]);
        data(st, 7, textos[7]);
        pagina.linha(textos);
    }
    // The last page is still in memory and must be written before the file is closed.
    pagina.fim();
    std::fclose(saida);
}

// ---------------- measures ----------------

std::string leArquivo(const std::string& caminho) {
    // Reads the whole file as raw bytes, so the files are compared byte for byte.
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string criaPasta(const std::string& pasta) {
    // Creates the folder before Relatorio is built on it. No error is raised if it already exists.
    std::filesystem::create_directories(pasta);
    return pasta;
}

// Both sides write their print files in a folder of the data folder.
struct Medidas {
    // pasta is declared before relatorio, so the folder exists when relatorio is built.
    explicit Medidas(DadosBench& dados)
        : dados(dados), pasta(criaPasta(dados.pasta() + "/relatorio_impressao")), relatorio(dados, pasta) {}
    DadosBench& dados;
    std::string pasta;
    Relatorio relatorio;
    std::string arquivoBruto() const { return pasta + "/bruto.txt"; }
};

void relatorioGrade(benchmark::State& estado, Medidas& m) {
    std::string arquivo;
    // Only the last report's path is kept. The comparison runs once, after the timed loop.
    for (auto _ : estado) arquivo = m.relatorio.imprime();
    imprimeBruto(m.dados, m.arquivoBruto());
    if (leArquivo(arquivo) != leArquivo(m.arquivoBruto()))
        estado.SkipWithError("o relatório não confere com as linhas formatadas direto");
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void relatorioBruto(benchmark::State& estado, Medidas& m) {
    for (auto _ : estado) imprimeBruto(m.dados, m.arquivoBruto());
    // The mirror of relatorioGrade: here the report is printed once after the loop and compared
    // with the raw file.
    if (leArquivo(m.arquivoBruto()) != leArquivo(m.relatorio.imprime()))
        estado.SkipWithError("as linhas formatadas direto não conferem com o relatório");
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        DadosBench dados;
        bench::garanteItensIniciais(dados, kTabela, kLinhas);
        Medidas medidas(dados);
        // Both sides share medidas, and so the same folder and the same bruto.txt.
        bench::registraPar("relatorio_grade",
                           {"impressao", [&medidas](benchmark::State& s) { relatorioGrade(s, medidas); }},
                           {"bruto", [&medidas](benchmark::State& s) { relatorioBruto(s, medidas); }}, 10, 7,
                           bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_impressao: %s\n", e.what());
        return 1;
    }
    return 0;
}
