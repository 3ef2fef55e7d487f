// "importa-paradox" over a generated items table of 200,000 rows, against the least work that
// touches every row of the same file, in the same run:
//
//   importa_paradox   importaParadox of a folder holding only Notai.DB into an installation whose
//                     Notai is empty (read, converted, written in one transaction, the commitment
//                     recount after it), against pxlib reading every record of the same file and
//                     decoding every field, writing nothing; both count the same rows
//
// The file (written with pxlib, which takes minutes for 200,000 rows) and the installation are
// made once into $ORCAMENTOS_BENCH_DADOS/importa_paradox and reused.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <paradox.h>
}

#include "bench/base_bench.h"
#include "engine/banco_dados.h"
#include "engine/motor.h"
#include "import/importa_paradox.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"

namespace {

namespace fs = std::filesystem;

// At ten items per invoice these rows make 20,000 invoices, and at a hundred invoices a day they
// fall on days 0 to 199 counted from the first day.
constexpr int kLinhas = 200'000;
// The generator's version: a folder made by another one is made again.
constexpr const char* kMarca = "importa-paradox-1";

// A field of the generated table: its name, its pxlib type and its width in bytes. geraNotai
// writes the fields in this same order and advances by these widths, so the two must change
// together.
struct CampoGerado {
    const char* nome;
    char tipo;
    int tamanho;
};
// The twelve widths add up to 97 bytes.
constexpr CampoGerado kCampos[] = {
    {"Filial", pxfShort, 2},      {"Num_Nota", pxfLong, 4},     {"Tipo_Nota", pxfShort, 2},
    {"Cod_Clifor", pxfLong, 4},   {"DT_ENTRADA", pxfDate, 4},   {"Num_Item", pxfShort, 2},
    {"Cod_Reduz", pxfLong, 4},    {"ANO_MES", pxfAlpha, 6},     {"DESCR_PROD", pxfAlpha, 45},
    {"QUANTIDADE", pxfNumber, 8}, {"PRECO_UNIT", pxfNumber, 8}, {"VLR_CUSTO", pxfNumber, 8},
};

// Ten items per invoice, a hundred invoices a day from January 2024.
void geraNotai(const std::string& arquivo) {
    PX_boot();
    pxdoc_t* doc = PX_new();
    constexpr int n = static_cast<int>(std::size(kCampos));
    // The field array and each name are allocated through the document's own malloc hook.
    auto* f = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * n, "campos"));
    for (int i = 0; i < n; ++i) {
        f[i].px_fname = static_cast<char*>(doc->malloc(doc, std::strlen(kCampos[i].nome) + 1, "nome"));
        std::strcpy(f[i].px_fname, kCampos[i].nome);
        f[i].px_ftype = kCampos[i].tipo;
        f[i].px_flen = kCampos[i].tamanho;
        f[i].px_fdc = 0;
    }
    // If creation fails, the exception leaves the folder without its marker, so the next run
    // generates it again.
    if (PX_create_file(doc, f, n, arquivo.c_str(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("pxlib não criou " + arquivo);
    // The codepage is set after creation and before any record is written.
    PX_set_value(doc, "codepage", 850);
    // A single record buffer serves every row. It is zeroed at the start of each row, so any byte
    // not written stays zero.
    std::vector<char> registro(static_cast<size_t>(PX_get_recordsize(doc)));
    // The same constant is added back before converting to a date, so `primeiroDia + dia` is the
    // day `dia` days after January 1st 2024.
    const long primeiroDia = PX_GregorianToSdn(2024, 1, 1) - 1721425;
    for (int r = 0; r < kLinhas; ++r) {
        std::fill(registro.begin(), registro.end(), 0);
        char* p = registro.data();
        // For example, r = 12345 gives nota 1234 and dia 12, which is January 13th 2024.
        const int nota = r / 10, dia = nota / 100;
        int ano = 0, mes = 0, d = 0;
        PX_SdnToGregorian(primeiroDia + dia + 1721425, &ano, &mes, &d);
        char anoMes[8];
        // The format gives six digits, which fill the six-byte ANO_MES field; the eight-byte
        // buffer leaves room for the terminator.
        std::snprintf(anoMes, sizeof anoMes, "%04d%02d", ano, mes);
        // The descriptions repeat every 5000 rows and hold bytes above 0x7F.
        std::string descricao = "PE\x80" "A " + std::to_string(r % 5000) + " DE REPOSI\x80\xC7O";
        // Each put writes at p and then moves p past the field's width. Filial is always 1.
        PX_put_data_short(doc, p, 2, 1), p += 2;
        PX_put_data_long(doc, p, 4, nota + 1), p += 4;
        // Tipo_Nota is 1 for every invoice number divisible by three and 3 for all the others.
        PX_put_data_short(doc, p, 2, static_cast<short>(nota % 3 ? 3 : 1)), p += 2;
        PX_put_data_long(doc, p, 4, 1 + nota % 700), p += 4;
        // The date field holds the same day that gave anoMes.
        PX_put_data_long(doc, p, 4, static_cast<int>(primeiroDia + dia)), p += 4;
        PX_put_data_short(doc, p, 2, static_cast<short>(r % 10 + 1)), p += 2;
        // The largest product, 199999 * 7919, is about 1.58e9, which still fits in an int. The
        // codes cover 1 to 5000.
        PX_put_data_long(doc, p, 4, 1 + (r * 7919) % 5000), p += 4;
        PX_put_data_alpha(doc, p, 6, anoMes), p += 6;
        PX_put_data_alpha(doc, p, 45, descricao.data()), p += 45;
        // Quantities run from 1 to 12. Prices run from 10.0 to 234.75 in quarter steps, and costs
        // from 6.5 to 93.875 in eighths.
        PX_put_data_double(doc, p, 8, 1 + r % 12), p += 8;
        PX_put_data_double(doc, p, 8, 10.0 + (r % 900) / 4.0), p += 8;
        PX_put_data_double(doc, p, 8, 6.5 + (r % 700) / 8.0);
        if (PX_put_record(doc, registro.data()) < 0) throw std::runtime_error("pxlib não gravou a linha");
    }
    PX_close(doc);
    PX_delete(doc);
}

class DadosImportacao {
public:
    // dados_ is declared before pasta_, so pasta_ is built from an already constructed dados_.
    DadosImportacao() : dados_("importa_paradox"), pasta_(dados_.pasta()) {
        // The marker is written only after generation succeeds. A folder left half made by an
        // interrupted run is therefore wiped and rebuilt.
        if (!fs::exists(fs::path(pasta_) / kMarca)) {
            fs::remove_all(pasta_);
            fs::create_directories(origem());
            std::fprintf(stderr, "Gerando %s (a pxlib leva alguns minutos) ...\n", pasta_.c_str());
            geraNotai(arquivo());
            motor::Motor m;
            // The installation is created through a separate Motor, not through motor_.
            instalacao::criaInstalacao(m, instalacao::opcoesPadrao(instalacao()));
            std::ofstream(fs::path(pasta_) / kMarca) << "1\n";
        }
        const auto caminhos = instalacao::caminhosDaInstalacao(instalacao());
        // The company used is the first one that empresasDaInstalacao lists.
        empresa_ = instalacao::pastaEmpresa(caminhos, instalacao::empresasDaInstalacao(motor_, instalacao()).front());
    }
    // Closes the banks that motor_ opened for the company.
    ~DadosImportacao() { motor_.fechaBancos(); }
    DadosImportacao(const DadosImportacao&) = delete;
    DadosImportacao& operator=(const DadosImportacao&) = delete;

    std::string origem() const { return pasta_ + "/origem"; }
    std::string arquivo() const { return origem() + "/Notai.DB"; }
    std::string instalacao() const { return pasta_ + "/instalacao/"; }
    motor::Motor& motor() { return motor_; }
    motor::BancoDados& empresa() { return motor_.banco(empresa_); }

private:
    bench::PastaDadosBench dados_;
    const std::string pasta_;
    motor::Motor motor_;
    std::string empresa_;
};

// Both sides report their row count through a function; on the import side this is the notai row
// count.
int64_t linhasDeNotai(motor::BancoDados& banco) {
    auto c = banco.conexao().prepara("SELECT COUNT(*) FROM notai");
    c->passo();
    return c->coluna(0).comoInteiro();
}

class Importacao {
public:
    bench::Lado nosso() {
        // The three functions are: empty the company's Notai table, run the import, and count the
        // notai rows. Both sides pass the same referencia_.
        return bench::ladoConferido<int64_t>(
            "importa", [this] { dados_.empresa().esvaziaTabela("Notai.DB"); },
            [this] {
                importacao::PedidoImportacao p;
                p.origem = dados_.origem();
                p.instalacao = dados_.instalacao();
                // The import report goes to the installation's importacao folder.
                p.relatorio = dados_.instalacao() + "importacao/bench.txt";
                const auto r = importacao::importaParadox(dados_.motor(), p);
                // Any import that does not fully conclude throws, and that ends the run.
                if (!r.todasConcluidas()) throw std::runtime_error("a importação não concluiu");
            },
            [this] { return linhasDeNotai(dados_.empresa()); }, referencia_);
    }

    // pxlib's own reading: each record by its number, each field decoded.
    bench::Lado bruto() {
        return bench::ladoConferido<int64_t>(
            "bruto", [] {},
            [this] {
                pxdoc_t* doc = PX_new();
                // The file is opened again on every run, so opening is part of the measured work.
                if (PX_open_file(doc, dados_.arquivo().c_str()) < 0) throw std::runtime_error("pxlib não abriu");
                const pxfield_t* f = PX_get_fields(doc);
                const int campos = PX_get_num_fields(doc);
                std::vector<char> registro(static_cast<size_t>(PX_get_recordsize(doc)));
                double soma = 0;
                lidas_ = 0;
                for (int r = 0; r < PX_get_num_records(doc); ++r) {
                    // A record that PX_get_record cannot read is skipped and is not counted in
                    // lidas_.
                    if (!PX_get_record(doc, r, registro.data())) continue;
                    char* p = registro.data();
                    // p moves by each field's width as stored in the file, after that field is
                    // decoded.
                    for (int i = 0; i < campos; p += f[i].px_flen, ++i) {
                        if (f[i].px_ftype == pxfAlpha) {
                            char* v = nullptr;
                            // The decoded text is released through the document's free hook only
                            // when it was returned.
                            if (PX_get_data_alpha(doc, p, f[i].px_flen, &v) > 0 && v) doc->free(doc, v);
                        } else if (f[i].px_ftype == pxfShort) {
                            short v = 0;
                            PX_get_data_short(doc, p, f[i].px_flen, &v);
                            soma += v;
                        } else if (f[i].px_ftype == pxfNumber) {
                            double v = 0;
                            PX_get_data_double(doc, p, f[i].px_flen, &v);
                            soma += v;
                        } else {
                            long v = 0;
                            PX_get_data_long(doc, p, f[i].px_flen, &v);
                            soma += static_cast<double>(v);
                        }
                    }
                    ++lidas_;
                }
                benchmark::DoNotOptimize(soma);
                PX_close(doc);
                PX_delete(doc);
            },
            [this] { return lidas_; }, referencia_);
    }

private:
    DadosImportacao dados_;
    std::optional<int64_t> referencia_;
    // Reset at the start of each read, so it holds only the count from the last run.
    int64_t lidas_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // pxlib is booted before the Importacao constructor can generate the file.
        PX_boot();
        Importacao importacao;
        bench::registraPar("importa_paradox", importacao.nosso(), importacao.bruto(), 1, 3, bench::Relogio::Parede);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_importacao: %s\n", e.what());
        return 1;
    }
    return 0;
}
