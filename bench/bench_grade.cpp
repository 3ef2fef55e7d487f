// The grid's lazy model over the generated million rows, in the same run as its least-work
// comparisons: opened over a million rows against the same over ten rows of the same shape (what
// a view asks first: the row count and the texts of the rows it shows), and scrolled block by
// block against raw SQLite reading the same rows. bench/run prints the ratio of each pair.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/base_bench.h"
#include "engine/motor.h"
#include "ui/qt_modelo_grade.h"

namespace {

using bench::ComandoBruto;
using bench::DadosBench;
using bench::Soma;

constexpr const char* kTabelaDez = "ItensDezBench.DB";
constexpr int kLinhasDez = 10;
constexpr const char* kTabelaMil = "ItensMilBench.DB";
constexpr int kLinhasMil = 1000;
// Rows a grid shows at once.
constexpr int kLinhasVisiveis = 40;
// Whole blocks, so that the model and raw SQLite read the very same rows.
constexpr int kLinhasRolagem = 20 * ModeloGrade::kTamanhoBloco;
constexpr int kColunaDescricao = 5;  // in the order of bench::kCampos

OrigemGrade origemDe(DadosBench& dados, const char* tabela) {
    OrigemGrade origem;
    origem.nomeBanco = dados.pasta();
    origem.nomeTabela = tabela;
    return origem;
}

// What a view asks of the rows it shows from `primeira` on: the header, and for every cell its
// text and alignment. Returns the length of the texts, so the asking is not optimised away.
int64_t mostra(const ModeloGrade& modelo, int primeira) {
    int64_t caracteres = 0;
    const int colunas = modelo.columnCount();
    for (int c = 0; c < colunas; ++c) caracteres += modelo.headerData(c, Qt::Horizontal).toString().size();
    const int ultima = std::min(modelo.rowCount(), primeira + kLinhasVisiveis);
    for (int r = primeira; r < ultima; ++r)
        for (int c = 0; c < colunas; ++c) {
            const auto indice = modelo.index(r, c);
            caracteres += modelo.data(indice).toString().size();
            caracteres += modelo.data(indice, Qt::TextAlignmentRole).toInt();
        }
    return caracteres;
}

// The fetched rows are the first generated ones, in key order.
bool confere(const ModeloGrade& modelo, int linhasEsperadas) {
    if (modelo.rowCount() != linhasEsperadas || modelo.columnCount() != bench::kQuantidadeCampos) return false;
    for (int r = 0; r < linhasEsperadas; ++r)
        if (modelo.data(modelo.index(r, kColunaDescricao)).toString().toStdString() != bench::linhaGerada(r).descricao)
            return false;
    return true;
}

// ---------------- opening a grid ----------------

void abreGrade(benchmark::State& estado, DadosBench& dados, const char* tabela, int linhasAbertas) {
    const auto origem = origemDe(dados, tabela);
    int64_t caracteres = 0;
    for (auto _ : estado) {
        ModeloGrade modelo(dados.motor(), origem);
        caracteres += modelo.rowCount();
        caracteres += mostra(modelo, 0);
    }
    benchmark::DoNotOptimize(caracteres);
    ModeloGrade modelo(dados.motor(), origem);
    if (!confere(modelo, linhasAbertas)) estado.SkipWithError("as linhas abertas não conferem com as geradas");
}

void abreMilhao(benchmark::State& estado, DadosBench& dados) {
    abreGrade(estado, dados, bench::kTabelaItens, ModeloGrade::kTamanhoBloco);
}

void abreDez(benchmark::State& estado, DadosBench& dados) { abreGrade(estado, dados, kTabelaDez, kLinhasDez); }
void abreMil(benchmark::State& estado, DadosBench& dados) {
    abreGrade(estado, dados, kTabelaMil, ModeloGrade::kTamanhoBloco);
}

// ---------------- scrolling down a grid ----------------

void rolaGrade(benchmark::State& estado, DadosBench& dados) {
    const auto origem = origemDe(dados, bench::kTabelaItens);
    int64_t linhas = 0;
    for (auto _ : estado) {
        ModeloGrade modelo(dados.motor(), origem);
        while (modelo.rowCount() < kLinhasRolagem && modelo.canFetchMore({})) modelo.fetchMore({});
        linhas += modelo.rowCount();
    }
    benchmark::DoNotOptimize(linhas);
    ModeloGrade modelo(dados.motor(), origem);
    while (modelo.rowCount() < kLinhasRolagem && modelo.canFetchMore({})) modelo.fetchMore({});
    if (!confere(modelo, kLinhasRolagem)) estado.SkipWithError("as linhas lidas não conferem com as geradas");
    estado.SetItemsProcessed(estado.iterations() * kLinhasRolagem);
}

void rolaBruto(benchmark::State& estado, DadosBench& dados) {
    ComandoBruto c(dados.bruta().db(), std::string("SELECT ") + bench::kColunasSql + " FROM " +
                                           motor::nomeArmazenado(bench::kTabelaItens) + " ORDER BY " +
                                           bench::kChaveSql + " LIMIT ?");
    auto st = c.get();
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        sqlite3_bind_int(st, 1, kLinhasRolagem);
        while (c.passo()) {
            for (int k = 0; k < bench::kQuantidadeCampos; ++k) bench::acumula(st, k, soma);
            ++soma.linhas;
        }
        sqlite3_reset(st);
    }
    Soma esperada;
    for (int n = 0; n < kLinhasRolagem; ++n) bench::acumula(bench::linhaGerada(n), esperada);
    if (soma != esperada) estado.SkipWithError("as linhas lidas não conferem com as geradas");
    estado.SetItemsProcessed(estado.iterations() * kLinhasRolagem);
}

// ---------------- registration ----------------

using Medida = void (*)(benchmark::State&, DadosBench&);

bench::Lado lado(const char* nome, DadosBench& dados, Medida medida) {
    return {nome, [&dados, medida](benchmark::State& s) { medida(s, dados); }};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        DadosBench dados;
        bench::garanteItensIniciais(dados, kTabelaDez, kLinhasDez);
        bench::garanteItensIniciais(dados, kTabelaMil, kLinhasMil);
        bench::registraPar("abre_grade", lado("milhao", dados, abreMilhao), lado("dez", dados, abreDez), 200, 9,
                           bench::Relogio::Processador);
        // Any list longer than a block opens with the same work: a million rows against a thousand.
        bench::registraPar("abre_grade_mil", lado("milhao", dados, abreMilhao), lado("mil", dados, abreMil), 200, 9,
                           bench::Relogio::Processador);
        bench::registraPar("rola_grade", lado("grade", dados, rolaGrade), lado("bruto", dados, rolaBruto), 10, 7,
                           bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_grade: %s\n", e.what());
        return 1;
    }
    return 0;
}
