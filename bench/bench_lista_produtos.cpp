// The product register's list over a branch of 100,000 products, against the raw query on the
// same data, in the same run:
//
//   lista_produtos   opening the list in "Nome" order (query, grid model, the texts of the rows
//                    a view shows) and moving it to a name typed in the search box, with the
//                    rows a view then shows; raw: the list's statement stepped to the first row
//                    at or after the name, reading the same rows.
//
// The branch is generated once into $ORCAMENTOS_BENCH_DADOS/lista_produtos and reused.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "bench/base_bench.h"
#include "engine/consulta.h"
#include "products/lista_produtos.h"
#include "session/sessao.h"
#include "store/catalogo.h"
#include "ui/qt_modelo_grade.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

// Only branch 1 is generated and queried.
constexpr int kFilial = 1;
constexpr int kProdutos = 100'000;
constexpr int kLinhasVisiveis = 40;
constexpr const char* kMarca = "produtos-1";
// Names have the form "Peça <number> de reposição" and are compared byte by byte. The search
// passes names such as "Peça 49 …", since '4' sorts before '5', and lands on the first name at or
// after "Peça 5".
constexpr const char* kNomeProcurado = "Peça 5";
// The list's statement in "Nome" order, as the register runs it, with the name searched.
constexpr const char* kSqlBruto =
    "SELECT P.Filial, P.Cod_Reduz, P.REFERENCIA, P.NOME1, P.RefFornec, P.MARCA, P.QTD_EMB, P.CLAS_FISC, "
    "P.PER_IPI_S, P.UNID_PAD, P.LISTA1, P.LISTA2, P.LISTA3, P.LISTA4, P.LISTA5, P.LISTA6, P.LISTA7, P.LISTA8, "
    "P.LISTA9, P.LISTA10, P.LOCALIZA, P.NOME2, N.DESCRIC3 AS NomeNivel3, P.PRECO_ENTR, P.QTD_FIS, P.OBSERV1, "
    "P.OBSERV2, P.PercPis, P.PercCofins, P.CEST, P.SITUACAO, P.Nivel1, P.Nivel2, P.Nivel3, P.Nivel4, P.Nivel5, "
    "P.Nivel6, P.Formula, P.CodOutroSistema FROM estproma P "
    "LEFT OUTER JOIN estniv3 N ON (N.FILIAL = P.FILIAL AND N.NIVEL3 = P.NIVEL3) "
    "WHERE P.FILIAL = ? AND P.SITUACAO = '1' ORDER BY P.NOME1, P.Cod_Reduz";

class DadosProdutos {
public:
    // pasta_ is declared after dados_, so it reads an already built folder object. The database
    // goes through GeraPastaUmaVez before the alias and the raw connection open it.
    DadosProdutos() : dados_("lista_produtos"), pasta_(dados_.pasta()) {
        bench::GeraPastaUmaVez(
            pasta_, kMarca, [this] { catalogo::atualizaPasta(motor_.banco(pasta_), catalogo::Pasta::Empresa); },
            [this](ConexaoBruta& bruta) { gera(bruta); });
        motor_.defineAlias(Sessao::kAlias, pasta_);
        bruta_ = std::make_unique<ConexaoBruta>(pasta_ + "/" + motor::BancoDados::kArquivoBanco);
    }
    ~DadosProdutos() {
        // The raw connection closes before the engine's databases.
        bruta_.reset();
        motor_.fechaBancos();
    }
    DadosProdutos(const DadosProdutos&) = delete;
    DadosProdutos& operator=(const DadosProdutos&) = delete;

    motor::Motor& motor() { return motor_; }
    ConexaoBruta& bruta() { return *bruta_; }

private:
    // A tenth of the products inactive, names of random numbers so that the search lands inside.
    void gera(ConexaoBruta& b) {
        // A fixed seed gives the same names and codes on every generation, so the row the search
        // finds is stable.
        std::mt19937 sorteio(20240503);
        auto ate = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
        ComandoBruto produto(b.db(), "INSERT INTO " + motor::nomeArmazenado("Estproma.DB") +
                                         " (Filial, Cod_Reduz, Nivel1, Nivel3, SITUACAO, REFERENCIA, NOME1, UNID_PAD, "
                                         "LISTA1) VALUES (?, ?, ?, '0001', ?, ?, ?, 'UN', ?)");
        for (int p = 1; p <= kProdutos; ++p) {
            char nivel[3];
            std::snprintf(nivel, sizeof nivel, "%02d", 1 + ate(89));
            const auto referencia = "REF-" + std::to_string(ate(1'000'000));
            const auto nome = "Peça " + std::to_string(ate(1'000'000)) + " de reposição";
            auto* st = produto.get();
            sqlite3_bind_int(st, 1, kFilial);
            sqlite3_bind_int(st, 2, p);
            sqlite3_bind_text(st, 3, nivel, -1, SQLITE_TRANSIENT);
            // "0" one time in ten, so about 90,000 products enter the list.
            sqlite3_bind_text(st, 4, ate(10) == 0 ? "0" : "1", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, referencia.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, nome.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, ate(100000) / 100.0);
            produto.passo();
            sqlite3_reset(st);
        }
    }

    bench::PastaDadosBench dados_;
    const std::string pasta_;
    motor::Motor motor_;
    std::unique_ptr<ConexaoBruta> bruta_;
};

std::string texto(sqlite3_stmt* st, int coluna) {
    const auto* p = sqlite3_column_text(st, coluna);
    return p ? reinterpret_cast<const char*>(p) : "";
}

// The codes of the rows a view shows from line `inicio` on, every cell's text asked for.
std::string tela(const ModeloGrade& modelo, int inicio, int coluna) {
    std::string r;
    // Rows from inicio to inicio + 39, fewer at the model's end. Every cell is asked for, but only
    // the code column goes into the result.
    for (int l = inicio; l < inicio + kLinhasVisiveis && l < modelo.rowCount(); ++l) {
        for (int c = 0; c < modelo.columnCount(); ++c) benchmark::DoNotOptimize(modelo.data(modelo.index(l, c)));
        r += modelo.textoCelula(l, coluna) + ";";
    }
    return r;
}

class ListaProdutos {
public:
    void nosso(benchmark::State& estado) {
        std::string visto;
        for (auto _ : estado) {
            // Opened anew each iteration, so opening, the first screen, the search and the second
            // screen are all timed.
            motor::Consulta lista(dados_.motor(), Sessao::kAlias);
            AbreListaProdutos(lista, kFilial, OrdemProduto::Nome, {});
            ModeloGrade modelo(lista);
            const int coluna = lista.indiceCampo("Cod_Reduz");
            visto = tela(modelo, 0, coluna);
            PesquisaListaProdutos(dados_.motor(), lista, kFilial, OrdemProduto::Nome, {}, OrdemProduto::Nome,
                                  kNomeProcurado);
            // The second screen starts at the model line of the bookmark the search left the query
            // on.
            visto += "|" + tela(modelo, modelo.buscaLinhaDoMarcador(lista.marcador()), coluna);
        }
        confere(estado, visto);
    }
    void bruto(benchmark::State& estado) {
        std::string visto;
        for (auto _ : estado) {
            ComandoBruto c(dados_.bruta().db(), kSqlBruto);
            sqlite3_bind_int(c.get(), 1, kFilial);
            visto.clear();
            int linha = 0;
            bool achou = false, primeira = true;
            // linha counts rows for the first screen. achou turns true at the first name not below
            // kNomeProcurado, and depois counts the rows read from there on.
            int depois = 0;
            while (sqlite3_step(c.get()) == SQLITE_ROW) {
                if (linha < kLinhasVisiveis) {
                    for (int k = 0; k < sqlite3_column_count(c.get()); ++k)
                        benchmark::DoNotOptimize(sqlite3_column_text(c.get(), k));
                    visto += texto(c.get(), 1) + ";";
                }
                ++linha;
                // Once found, it stays found. A found row within the first 40 goes into both
                // screens, as it does on the list's side.
                if (!achou) achou = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 3)),
                                                kNomeProcurado) >= 0;
                if (!achou) continue;
                // "|" separates the two screens, as on the other side.
                if (primeira) visto += "|", primeira = false;
                for (int k = 0; k < sqlite3_column_count(c.get()); ++k)
                    benchmark::DoNotOptimize(sqlite3_column_text(c.get(), k));
                visto += texto(c.get(), 1) + ";";
                // Stops 40 rows after the found one, or when the rows run out.
                if (++depois == kLinhasVisiveis) break;
            }
        }
        confere(estado, visto);
    }

private:
    void confere(benchmark::State& estado, const std::string& obtido) {
        // The first side to run sets the reference, and the other must match it. An empty result
        // replaces the reference rather than being compared.
        if (referencia_.empty()) referencia_ = obtido;
        else if (referencia_ != obtido) estado.SkipWithError("as telas diferem da do outro lado");
    }

    DadosProdutos dados_;
    std::string referencia_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // The branch is generated or opened when lista is built, before registration.
        ListaProdutos lista;
        bench::registraPar("lista_produtos",
                           {"lista", [&lista](benchmark::State& e) { lista.nosso(e); }},
                           {"bruto", [&lista](benchmark::State& e) { lista.bruto(e); }}, 10, 5,
                           bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lista_produtos: %s\n", e.what());
        return 1;
    }
    return 0;
}
