// A service order of 200 items (150 parts with discounts, 50 services) printed to a file with the
// common layout, in the same run as the least work that yields the same bytes: the pages
// formatted with snprintf into one buffer and written once. bench/run prints the ratio of the pair.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/base_bench.h"
#include "bench/desktop_mudo.h"
#include "engine/motor.h"
#include "quotes/impressao_documento.h"
#include "session/sessao.h"
#include "ui/interacao.h"

namespace {

using bench::InteracaoMuda;
using bench::PlataformaMuda;

// Order size and page shape: 150 parts and 50 services on pages of 66 lines by 80 columns. The raw
// side lays out its page buffer with the last two.
constexpr int kPecas = 150;
constexpr int kServicos = 50;
constexpr int kLinhasPorPagina = 66;
constexpr int kLargura = 80;

// A fixed clock is handed to the print state, so the date it prints matches the raw side's "Data:
// 15/03/2024" on every run.
DataHora momento() { return {2024, 3, 15, 14, 30, 0, 0}; }

// Prices in whole cents, so that every product is exact and both sides agree to the byte.
int64_t brutoCentavos(int n) { return 1000 + 37 * n; }
// Every third item carries a 100-cent discount. For n = 3, gross is 1000 + 111 = 1111 cents and
// net is 1011; for n = 4, gross and net are equal.
int64_t liquidoCentavos(int n) { return n % 3 == 0 ? brutoCentavos(n) - 100 : brutoCentavos(n); }
// Quantities cycle through 1 to 4: n = 1 gives 2, n = 3 gives 4 and n = 4 gives 1.
int quantidade(int n) { return n % 4 + 1; }

// Items 1 to 150 become parts numbered 1 to 150, and items 151 to 200 become services numbered
// again from 1. Each has reduced code 1000 + n and the prices above.
DocumentoImpresso ordem() {
    DocumentoImpresso d;
    d.chave = {1, documento::kOrdemServico, 4321};
    d.dataEntrada = "15/03/2024";
    d.kmEntrada = "45200";
    d.filial = {"AUTO CENTER MODELO LTDA", "RUA DAS OFICINAS", "120", "GALPAO 2", "CENTRO", "13010000", "CAMPINAS",
                "SP", "1932321000"};
    d.cliente.codigo = 500;
    d.cliente.nome = "MARTA REIS";
    d.cliente.endereco = "AV BRASIL";
    d.cliente.numero = "45";
    d.cliente.cidade = "VALINHOS";
    d.cliente.estado = "SP";
    d.cliente.telefone = "3333-1000";
    d.cliente.cgc = "12345678000199";
    d.mecanicos = "3/4";
    for (int n = 1; n <= kPecas + kServicos; ++n) {
        LinhaImpressao l;
        const bool peca = n <= kPecas;
        l.tipoItem = peca ? documento::kPeca : documento::kServico;
        l.item = peca ? n : n - kPecas;
        l.codReduz = 1000 + n;
        l.descricao = "PECA OU SERVICO DE NUMERO " + std::to_string(n);
        l.quantidade = ValorFixo::unidades(quantidade(n));
        // Cents times 100 gives ten-thousandths: n = 1 is 1037 cents, stored as 103700.
        l.precoUniBru = ValorFixo::dezMilesimos(brutoCentavos(n) * 100);
        l.precoUniLiq = ValorFixo::dezMilesimos(liquidoCentavos(n) * 100);
        l.codVend = 2;
        d.linhas.push_back(std::move(l));
    }
    return d;
}

// ---------------- ours: the layout through the print state ----------------

struct Impressao {
    // Both program folders point at the benchmark folder, with a trailing slash. The page length
    // set here is the one the raw side's buffer uses.
    explicit Impressao(const std::string& pasta) : sessao(motor, interacao) {
        sessao.pastaPrograma = sessao.pastaInstalacao = pasta + "/";
        impressao.relogio = momento;
        impressao.DestinoImpressao = "V";
        impressao.CodigoCompressao = kPassoNormal;
        impressao.LinhasPorPagina = kLinhasPorPagina;
    }
    // Formats the whole order and returns the path of the written file, which the benchmarks read
    // back to compare bytes.
    std::string imprime() {
        ImprimeDocumento(impressao, documento, {});
        return impressao.ArquivoImpressao;
    }

    // Members are built in declaration order. motor and interacao must exist before sessao takes
    // them, and sessao and plataforma before impressao does; moving one down would hand an unbuilt
    // object to a constructor.
    motor::Motor motor;
    InteracaoMuda interacao;
    PlataformaMuda plataforma;
    Sessao sessao;
    ImpressaoTexto impressao{sessao, plataforma};
    DocumentoImpresso documento = ordem();
};

// ---------------- the least work: snprintf onto pages in one buffer ----------------

// Cents as "%W.2n": thousands grouped with ".", decimal comma, right-aligned.
void numero(char* destino, int largura, int64_t centavos) {
    // The whole part's digits come first, with a dot before each digit that has a multiple of
    // three digits after it. For 123456 cents, "1234" becomes "1.234", then ",56" gives
    // "1.234,56", eight bytes, padded with two spaces in width 10.
    char digitos[32];
    const int n = std::snprintf(digitos, sizeof digitos, "%lld", static_cast<long long>(centavos / 100));
    char texto[48];
    int t = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) texto[t++] = '.';
        texto[t++] = digitos[i];
    }
    // No terminator reaches destino: max(largura, t) bytes are written, and a text wider than
    // largura gets no padding and is written in full.
    t += std::snprintf(texto + t, sizeof texto - static_cast<size_t>(t), ",%02lld", static_cast<long long>(centavos % 100));
    const int brancos = largura > t ? largura - t : 0;
    std::memset(destino, ' ', static_cast<size_t>(brancos));
    std::memcpy(destino + brancos, texto, static_cast<size_t>(t));
}

// Builds the same pages directly in a 66 by 80 buffer of spaces. Each page is appended to saida
// when the next one starts, and the last one at the end.
class OrdemBruta {
public:
    std::string saida;

    // Resetting pagina_ before the first header makes it skip the flush, so repeated calls rebuild
    // identical bytes.
    void imprime() {
        saida.clear();
        pagina_ = 0;
        cabecalho();
        int grupoBruto = 0, grupoLiquido = 0, totalBruto = 0, totalLiquido = 0;
        bool pecas = false, primeiro = true;
        for (int n = 1; n <= kPecas + kServicos; ++n) {
            const bool peca = n <= kPecas;
            // A heading and column titles open each group. The first item opens the parts; item
            // 151 first closes the parts with their totals, then opens the services.
            if (primeiro || peca != pecas) {
                if (!primeiro) totaisGrupo(pecas, grupoBruto, grupoLiquido);
                grupoBruto = grupoLiquido = 0;
                primeiro = false;
                pecas = peca;
                avanca(2);
                poe(1, peca ? "------------------------------------ PECAS -------------------------------------"
                            : "----------------------------------- SERVICOS -----------------------------------");
                avanca(1);
                poe(1, "SQ CODIGO DESCRICAO");
                poe(42, "MECANICOS    QUANT. UNITARIO      TOTAL      DESC.");
                avanca(1);
                poe(1, std::string(kLargura, '-').c_str());
            }
            avanca(1);
            char texto[64];
            // Services restart at 1, as the item numbers built in ordem do.
            std::snprintf(texto, sizeof texto, "%d", peca ? n : n - kPecas);
            poe(1, texto);
            // Zero-padded to six digits: 1001 prints as "001001".
            std::snprintf(texto, sizeof texto, "%6.6d", 1000 + n);
            poe(4, texto);
            // Descriptions are cut to 30 characters.
            std::snprintf(texto, sizeof texto, "%.30s", ("PECA OU SERVICO DE NUMERO " + std::to_string(n)).c_str());
            poe(11, texto);
            poe(42, peca ? "2" : "3/4");
            // Amounts stay in whole cents as int. No line exceeds 4 × 8400 = 33600 cents, so the
            // 200-line totals stay far below the int limit.
            const int liquido = static_cast<int>(quantidade(n) * liquidoCentavos(n));
            // The quantity goes through numero as cents, so 2 prints as "2,00".
            numero(celula(55), 6, quantidade(n) * 100);
            numero(celula(62), 8, liquidoCentavos(n));
            numero(celula(71), 10, liquido);
            grupoBruto += static_cast<int>(quantidade(n) * brutoCentavos(n));
            grupoLiquido += liquido;
            totalBruto += static_cast<int>(quantidade(n) * brutoCentavos(n));
            totalLiquido += liquido;
        }
        // The loop never closes its last group, so the services' totals are printed here.
        totaisGrupo(pecas, grupoBruto, grupoLiquido);
        avanca(2);
        total("Valor Total Bruto --------->", totalBruto);
        avanca(1);
        total("Desconto Total ------------>", totalBruto - totalLiquido);
        avanca(1);
        total("Valor Total Liquido ------->", totalLiquido);
        avanca(2);
        poe(4, "Autorizo a execucao da presente ordem de servico.");
        avanca(1);
        poe(48, "OBRIGADO PELA PREFERENCIA!");
        avanca(3);
        poe(47, "............................");
        avanca(1);
        poe(58, "Cliente");
        // Flushes the last page; earlier pages were flushed by cabecalho.
        escreve();
    }

private:
    // Line and column are 1-based, so column 1 of the current line is linhas_[atual_ - 1][0]. The
    // range is not checked.
    char* celula(int coluna) { return linhas_[static_cast<size_t>(atual_ - 1)] + coluna - 1; }
    void poe(int coluna, const char* texto) {
        // Copies no further than column 80 and without a terminator: at column 42, at most 39
        // bytes land.
        const size_t n = std::min(std::strlen(texto), static_cast<size_t>(kLargura - coluna + 1));
        std::memcpy(celula(coluna), texto, n);
    }
    void centrado(int linha, const std::string& texto) {
        // Sets the current line, then starts the text at (80 - length) / 2. The 23-character
        // branch name starts at column 28.
        atual_ = linha;
        poe((kLargura - static_cast<int>(texto.size())) / 2, texto.c_str());
    }
    void total(const char* rotulo, int centavos) {
        // The label starts at column 42; the amount is right-aligned in the 10 columns from 71 to
        // 80.
        poe(42, rotulo);
        numero(celula(71), 10, centavos);
    }
    void totaisGrupo(bool pecas, int bruto, int liquido) {
        // Both group words are nine characters long, so the labels end at the same column.
        const char* g = pecas ? "Pecas ---" : "Servicos ";
        char rotulo[64];
        avanca(1);
        poe(1, std::string(kLargura, '-').c_str());
        avanca(1);
        std::snprintf(rotulo, sizeof rotulo, "Valor Bruto %s------>", g);
        total(rotulo, bruto);
        avanca(1);
        total("Desconto ------------------>", bruto - liquido);
        avanca(1);
        std::snprintf(rotulo, sizeof rotulo, "Valor Liquido %s---->", g);
        total(rotulo, liquido);
    }
    void avanca(int n) {
        if (kLinhasPorPagina - 5 < atual_ + n) cabecalho();
        atual_ += n;
    }
    void cabecalho() {
        if (pagina_ > 0) escreve();
        ++pagina_;
        for (auto& l : linhas_) std::memset(l, ' ', kLargura);
        centrado(1, "AUTO CENTER MODELO LTDA");
        centrado(2, "RUA DAS OFICINAS, 120 GALPAO 2 - CENTRO");
        centrado(3, "13010000 - CAMPINAS - SP - Fone: 1932321000");
        centrado(5, "ORDEM DE SERVICO Nr.: 004321");
        centrado(6, "============================");
        centrado(7, "Data: 15/03/2024");
        if (pagina_ > 1) {
            centrado(9, "CONTINUACAO");
            return;
        }
        atual_ = 9;
        poe(1, "Cliente.: 000500 - MARTA REIS");
        atual_ = 10;
        poe(1, "Endereco: AV BRASIL, 45 ");
        atual_ = 11;
        poe(1, "Cidade..: VALINHOS/SP  Fone: 3333-1000  CPF: 12345678000199");
        atual_ = 12;
        poe(1, "Km......: 45200");
        km_ = true;
    }
    void escreve() {
        // Each page opens with these control bytes, which the printed file must match byte for
        // byte.
        saida += "\022\x1B" "2";
        for (int l = 0; l < kLinhasPorPagina; ++l) {
            const char* linha = linhas_[l];
            if (km_ && l == 11) {
                // The contract's double-width text sits in one cell at column 20.
                saida.append(linha, 19);
                saida.append("\x1BW\x01" "Contr.:  Venc.:\x1BW", 20);
                saida.push_back('\0');
                saida.append(linha + 20, kLargura - 20);
            } else if (std::string_view(linha, kLargura).find_first_not_of(' ') == std::string_view::npos) {
                // A blank line is written as a single space, not 80.
                saida += ' ';
            } else {
                saida.append(linha, kLargura);
            }
            saida += "\r\n";
        }
        km_ = false;
    }

    // Rows are not NUL-terminated; every write and read uses an explicit length.
    char linhas_[kLinhasPorPagina][kLargura];
    int atual_ = 0;
    int pagina_ = 0;
    bool km_ = false;
};

std::string leArquivo(const std::string& caminho) {
    // Binary mode keeps the "\r\n" pairs and NUL bytes, so the comparison is exact.
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Both sides sit over one folder, shared by the two benchmarks of the pair.
struct Medidas {
    explicit Medidas(const std::string& pasta) : pasta(pasta), impressao(pasta) {}
    std::string pasta;
    Impressao impressao;
    OrdemBruta bruta;
    std::string arquivoBruto() const { return pasta + "/bruto.txt"; }
    // Formats, then writes the whole buffer in one fwrite. A file that cannot be created raises an
    // exception, which main reports.
    void imprimeBruto() {
        bruta.imprime();
        std::FILE* f = std::fopen(arquivoBruto().c_str(), "wb");
        if (!f) throw std::runtime_error("não foi possível criar " + arquivoBruto());
        std::fwrite(bruta.saida.data(), 1, bruta.saida.size(), f);
        std::fclose(f);
    }
};

void impressaoDocumento(benchmark::State& estado, Medidas& m) {
    std::string arquivo;
    // Only the print state is timed. The raw file is built once afterwards and compared with the
    // last printed file.
    for (auto _ : estado) arquivo = m.impressao.imprime();
    m.imprimeBruto();
    if (leArquivo(arquivo) != leArquivo(m.arquivoBruto()))
        estado.SkipWithError("a impressão não confere com as linhas formatadas direto");
    // Throughput is counted in order items, 200 per iteration.
    estado.SetItemsProcessed(estado.iterations() * (kPecas + kServicos));
}

void impressaoBruta(benchmark::State& estado, Medidas& m) {
    // The timed loop includes writing the raw file; the print state runs once afterwards for the
    // comparison.
    for (auto _ : estado) m.imprimeBruto();
    if (leArquivo(m.arquivoBruto()) != leArquivo(m.impressao.imprime()))
        estado.SkipWithError("as linhas formatadas direto não conferem com a impressão");
    estado.SetItemsProcessed(estado.iterations() * (kPecas + kServicos));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // One folder per process id, so concurrent runs do not share files.
        const auto pasta = std::filesystem::temp_directory_path() / ("bench_impressao_documento_" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
        {
            // Medidas lives in an inner scope, so it is destroyed before its folder is removed.
            Medidas medidas(pasta.string());
            bench::registraPar("imprime_documento",
                               {"impressao", [&medidas](benchmark::State& s) { impressaoDocumento(s, medidas); }},
                               {"bruto", [&medidas](benchmark::State& s) { impressaoBruta(s, medidas); }}, 200, 7,
                               bench::Relogio::Parede);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        std::filesystem::remove_all(pasta);
    } catch (const std::exception& e) {
        // Filesystem errors and the raw side's failure to create its file end here with exit
        // status 1.
        std::fprintf(stderr, "bench_impressao_documento: %s\n", e.what());
        return 1;
    }
    return 0;
}
