// "Exportar Dados" of the product register over 100,000 generated products, against the least
// work that writes the same spreadsheet, in the same run:
//
//   exporta_produtos   the list of active products in "Nome" order (the register's cursor, the
//                      grid's stored columns) written to an .xlsx by ExportaDadosXlsx, against
//                      libxlsxwriter writing the same cells, formats and widths straight from one
//                      raw query; the two sheets are checked equal
//
// The branch is generated once into $ORCAMENTOS_BENCH_DADOS/exporta_produtos and reused.

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/base_bench.h"
#include "engine/tabela.h"
#include "products/exportacao_produtos.h"
#include "session/sessao.h"
#include "store/catalogo.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

// With one product in ten inactive on average, about 90,000 rows are exported.
constexpr int kProdutos = 100'000;
// The generator's version: a folder made by another one is made again.
constexpr const char* kMarca = "exporta-produtos-2";

// The stored columns of the register's grid, in its order.
struct Coluna {
    // campo is the stored column and titulo the header cell; real marks numeric columns, which
    // gera fills with doubles and the raw side writes as comma-decimal text.
    const char* campo;
    const char* titulo;
    bool real;
};
// Order matters: gera binds by position from this table, the raw query selects in it, and both
// writers lay columns out in it; Filial comes first because gera writes it as the literal 1.
constexpr Coluna kColunas[] = {
    {"Filial", "Filial", false},      {"Cod_Reduz", "Codigo", false},      {"REFERENCIA", "Referência", false},
    {"NOME1", "Descrição", false},    {"RefFornec", "Ref. Fornec", false}, {"MARCA", "Marca", false},
    {"QTD_EMB", "Qtd. Emb.", true},   {"CLAS_FISC", "NCM", false},         {"PER_IPI_S", "% Ipi", true},
    {"UNID_PAD", "Unid.", false},     {"LISTA1", "Lista 1", true},         {"LISTA2", "Lista 2", true},
    {"LISTA3", "Lista 3", true},      {"LISTA4", "Lista 4", true},         {"LISTA5", "Lista 5", true},
    {"LISTA6", "Lista 6", true},      {"LISTA7", "Lista 7", true},         {"LISTA8", "Lista 8", true},
    {"LISTA9", "Lista 9", true},      {"LISTA10", "Lista 10", true},       {"LOCALIZA", "Localiza", false},
    {"NOME2", "Descrição 2", false},  {"PRECO_ENTR", "Preço Entrada", true}, {"QTD_FIS", "Saldo", true},
    {"OBSERV1", "Observação 1", false}, {"OBSERV2", "Observação 2", false}, {"PercPis", "%Pis", true},
    {"PercCofins", "%Cofins", true},  {"CEST", "CEST", false},
};
constexpr size_t kQuantidadeColunas = std::size(kColunas);

class DadosExportacao {
public:
    // gera is passed to GeraPastaUmaVez together with the catalogue update of the folder, before
    // the engine's alias and the raw connection open it.
    DadosExportacao() : dados_("exporta_produtos"), pasta_(dados_.pasta()) {
        bench::GeraPastaUmaVez(
            pasta_, kMarca, [this] { catalogo::atualizaPasta(motor_.banco(pasta_), catalogo::Pasta::Empresa); },
            [this](ConexaoBruta& bruta) { gera(bruta); });
        motor_.defineAlias(Sessao::kAlias, pasta_);
        bruta_ = std::make_unique<ConexaoBruta>(pasta_ + "/" + motor::BancoDados::kArquivoBanco);
        // Output goes to the configured temporary folder or else the system's, with the process id
        // in the name so concurrent runs keep separate files.
        saida_ = (fs::path(dados_.temporaria().empty() ? fs::temp_directory_path().string() : dados_.temporaria()) /
                  ("exporta_produtos_" + std::to_string(getpid()))).string();
    }
    // The raw connection closes before the engine's databases; the error_code overload of remove
    // keeps a missing file from throwing inside the destructor.
    ~DadosExportacao() {
        bruta_.reset();
        motor_.fechaBancos();
        std::error_code erro;
        for (const char* lado : {"_nosso.xlsx", "_bruto.xlsx"}) fs::remove(saida_ + lado, erro);
    }
    DadosExportacao(const DadosExportacao&) = delete;
    DadosExportacao& operator=(const DadosExportacao&) = delete;

    motor::Motor& motor() { return motor_; }
    ConexaoBruta& bruta() { return *bruta_; }
    std::string arquivo(const char* lado) const { return saida_ + lado; }

private:
    // Every text field of the grid filled; a tenth of the products inactive, some codes and
    // references with leading zeros.
    void gera(ConexaoBruta& b) {
        // A fixed seed gives the same data on every generation.
        std::mt19937 sorteio(20240503);
        // Draws 0 to n-1 by modulo.
        auto ate = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
        // Filial is a literal 1 and SITUACAO is parameter 1, so column c of kColunas binds to
        // parameter c + 1.
        std::string colunas = "Filial, SITUACAO", valores = "1, ?";
        for (size_t c = 1; c < kQuantidadeColunas; ++c) {
            colunas += std::string(", ") + kColunas[c].campo;
            valores += ", ?";
        }
        ComandoBruto produto(b.db(), "INSERT INTO " + motor::nomeArmazenado("Estproma.DB") + " (" + colunas +
                                         ") VALUES (" + valores + ")");
        static const char* marcas[] = {"BOSCH", "COFAP", "FRAS-LE", "MAHLE", "NAKATA", "TRW", "VALEO"};
        for (int p = 1; p <= kProdutos; ++p) {
            auto* st = produto.get();
            // On average one product in ten is inactive ('0') and falls outside the export.
            sqlite3_bind_text(st, 1, ate(10) == 0 ? "0" : "1", -1, SQLITE_STATIC);
            for (size_t c = 1; c < kQuantidadeColunas; ++c) {
                const int i = static_cast<int>(c) + 1;
                const std::string campo = kColunas[c].campo;
                if (campo == "Cod_Reduz") sqlite3_bind_int(st, i, p);
                else if (kColunas[c].real) sqlite3_bind_double(st, i, ate(1'000'000) / 100.0);
                else {
                    std::string t;
                    // Names never repeat, so that both sides' orders agree without a tie.
                    if (campo == "NOME1") t = "Peça " + std::to_string(ate(1'000'000)) + " nº " + std::to_string(p);
                    else if (campo == "REFERENCIA") t = std::string(ate(3), '0') + std::to_string(ate(100'000));
                    else if (campo == "MARCA") t = marcas[ate(7)];
                    else if (campo == "UNID_PAD") t = "UN";
                    else if (campo == "CLAS_FISC") t = "8708" + std::to_string(1000 + ate(9000));
                    else if (campo == "CEST") t = "01" + std::to_string(10000 + ate(90000));
                    else if (campo == "OBSERV1" && ate(3) == 0) t = "Aplicação: linha leve, conferir o original";
                    else if (campo == "LOCALIZA") t = "P" + std::to_string(ate(40)) + "-E" + std::to_string(ate(9));
                    else if (campo == "RefFornec") t = "RF" + std::to_string(ate(1'000'000));
                    // Text fields matching no branch, such as NOME2 and OBSERV2, and OBSERV1 on
                    // two draws in three, are stored as NULL.
                    if (t.empty()) sqlite3_bind_null(st, i);
                    else sqlite3_bind_text(st, i, t.c_str(), -1, SQLITE_TRANSIENT);
                }
            }
            // Reset after each insert so the statement runs again with the next product's
            // bindings.
            produto.passo();
            sqlite3_reset(st);
        }
    }

    bench::PastaDadosBench dados_;
    const std::string pasta_;
    std::string saida_;
    motor::Motor motor_;
    std::unique_ptr<ConexaoBruta> bruta_;
};

// The sheet's XML, to check that both sides wrote the same cells, formats and widths.
std::string folha(const std::string& arquivo) {
    // Reads the sheet's XML through the unzip command; a failed popen or a missing tool or entry
    // gives empty text, which confere reports as unreadable.
    const std::string comando = "unzip -p '" + arquivo + "' xl/worksheets/sheet1.xml";
    FILE* p = popen(comando.c_str(), "r");
    if (!p) return {};
    std::string r;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.append(buf, n);
    pclose(p);
    return r;
}

class Exportacao {
public:
    // The column list is built once outside the timed loop; every iteration opens the register
    // anew with the filter and the Nome index, so opening the cursor is timed too.
    void nosso(benchmark::State& estado) {
        std::vector<ColunaExportacao> colunas;
        for (const auto& c : kColunas) colunas.push_back({c.campo, c.titulo});
        const auto arquivo = dados_.arquivo("_nosso.xlsx");
        for (auto _ : estado) {
            motor::Tabela lista(dados_.motor(), Sessao::kAlias, "Estproma.DB");
            lista.defineFiltro("Filial = 1 and Situacao = '1'");
            lista.defineFiltrado(true);
            lista.defineIndice("Nome");
            lista.abre();
            ExportaDadosXlsx(arquivo, lista, colunas);
        }
        // Only the file written by the last iteration is checked.
        confere(estado, folha(arquivo));
    }

    // libxlsxwriter as its own documentation writes a big sheet: constant memory, one text format,
    // widths tracked while writing.
    void bruto(benchmark::State& estado) {
        const auto arquivo = dados_.arquivo("_bruto.xlsx");
        std::string colunas;
        for (const auto& c : kColunas) colunas += std::string(colunas.empty() ? "" : ", ") + c.campo;
        for (auto _ : estado) {
            // In constant-memory mode rows must be written in order, one row finished before the
            // next; the loop below writes row by row, left to right.
            lxw_workbook_options opcoes{};
            opcoes.constant_memory = LXW_TRUE;
            lxw_workbook* livro = workbook_new_opt(arquivo.c_str(), &opcoes);
            lxw_worksheet* folha = workbook_add_worksheet(livro, nullptr);
            lxw_format* texto = workbook_add_format(livro);
            format_set_num_format_index(texto, 49);  // "@"
            lxw_format* titulos = workbook_add_format(livro);
            format_set_num_format_index(titulos, 49);
            format_set_bold(titulos);
            std::string titulo = kTituloExportacaoProdutos;
            lxw_doc_properties propriedades{};
            propriedades.title = titulo.data();
            workbook_set_properties(livro, &propriedades);
            // Widths start at each title's length and grow with the longest value of the column.
            size_t larguras[kQuantidadeColunas] = {};
            auto caracteres = [](const char* s) {
                size_t n = 0;
                // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "Descrição"
                // has 11 bytes but 9 characters.
                for (; *s; ++s) n += (static_cast<unsigned char>(*s) & 0xC0) != 0x80;
                return n;
            };
            for (size_t c = 0; c < kQuantidadeColunas; ++c) {
                worksheet_write_string(folha, 0, static_cast<lxw_col_t>(c), kColunas[c].titulo, titulos);
                larguras[c] = caracteres(kColunas[c].titulo);
            }
            // Same filter as the engine's list, with Cod_Reduz as tie-break after NOME1.
            ComandoBruto q(dados_.bruta().db(), "SELECT " + colunas + " FROM " + motor::nomeArmazenado("Estproma.DB") +
                                                    " WHERE Filial = 1 AND SITUACAO = '1' ORDER BY NOME1, Cod_Reduz");
            lxw_row_t linha = 0;
            std::string valor;
            while (q.passo()) {
                ++linha;
                for (size_t c = 0; c < kQuantidadeColunas; ++c) {
                    const int i = static_cast<int>(c);
                    // A NULL column is written as an empty text cell.
                    if (sqlite3_column_type(q.get(), i) == SQLITE_NULL) valor.clear();
                    else if (kColunas[c].real) {
                        // Numbers take the engine's Valor text with the point turned into a comma,
                        // so both sheets hold the same strings.
                        valor = motor::Valor(sqlite3_column_double(q.get(), i)).comoTexto();
                        std::replace(valor.begin(), valor.end(), '.', ',');
                    } else valor = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), i));
                    worksheet_write_string(folha, linha, static_cast<lxw_col_t>(c), valor.c_str(), texto);
                    larguras[c] = std::max(larguras[c], caracteres(valor.c_str()));
                }
            }
            // Width is the longest text in characters plus one, capped at 255, Excel's column
            // width limit: title "Qtd. Emb." has 9 characters, so with shorter values the width is
            // 10.
            for (size_t c = 0; c < kQuantidadeColunas; ++c)
                worksheet_set_column(folha, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     std::min(255.0, static_cast<double>(larguras[c]) + 1), texto);
            // A failed close marks the run as an error, and confere still reads whatever file is
            // there.
            if (workbook_close(livro) != LXW_NO_ERROR) estado.SkipWithError("libxlsxwriter não gravou o arquivo");
        }
        confere(estado, folha(arquivo));
    }

private:
    // The first side to finish sets the reference; later checks of either side must match that XML
    // byte for byte.
    void confere(benchmark::State& estado, const std::string& obtida) {
        if (obtida.empty()) estado.SkipWithError("a folha não pôde ser lida");
        else if (referencia_.empty()) referencia_ = obtida;
        else if (referencia_ != obtida) estado.SkipWithError("a folha difere da do outro lado");
    }

    // Built with the Exportacao in main, so the data folder exists before either benchmark is
    // registered.
    DadosExportacao dados_;
    std::string referencia_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        Exportacao exportacao;
        // Both sides share the one Exportacao, hence its single reference sheet, and are timed in
        // processor time.
        bench::registraPar(
            "exporta_produtos", {"exporta", [&exportacao](benchmark::State& e) { exportacao.nosso(e); }},
            {"bruto", [&exportacao](benchmark::State& e) { exportacao.bruto(e); }}, 1, 5, bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_exportacao: %s\n", e.what());
        return 1;
    }
    return 0;
}
