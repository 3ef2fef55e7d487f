// The table engine against raw SQLite on the same generated table, in the same run: a walk
// from a nearest key, exact key lookups, and durable single-row posts. Each comparison is a
// pair of benchmarks named <comparison>/motor and <comparison>/bruto; bench/run prints the
// ratio of their times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lados_motor.h"

namespace {

using bench::chavesBuscadas;
using bench::ComandoBruto;
using bench::confere;
using bench::DadosBench;
using bench::kBuscas;
using bench::kGravacoes;
using bench::kLinhasPasseio;
using bench::kPrimeiraLinhaPasseio;
using bench::linhasBuscadas;
using bench::linhasGravadas;
using bench::Soma;
using bench::somaBuscas;
using bench::somaEsperadaGravacao;
using bench::somaPasseio;

// The raw side queries each table under the name the engine stores it by, so both sides read and
// write the same rows.
const std::string kItens = motor::nomeArmazenado(bench::kTabelaItens);
const std::string kGravacao = motor::nomeArmazenado(bench::kTabelaGravacao);

// ---------------- walk from a nearest key ----------------

void passeioBruto(benchmark::State& estado, DadosBench& dados) {
    const auto inicio = bench::chaveGerada(kPrimeiraLinhaPasseio);
    // The row comparison (Filial, Ano, Tipo) >= (?, ?, ?) starts the walk at the first key at or
    // after the start, and LIMIT stops it after kLinhasPasseio rows. The statement is prepared
    // once, before the loop, so only binding and stepping are timed.
    ComandoBruto c(dados.bruta().db(), std::string("SELECT ") + bench::kColunasSql + " FROM " + kItens +
                                           " WHERE (Filial, Ano, Tipo) >= (?, ?, ?) ORDER BY " + bench::kChaveSql +
                                           " LIMIT ?");
    auto st = c.get();
    Soma soma;
    for (auto _ : estado) {
        // The sum is reset on each iteration, so the check after the loop sees only the last
        // iteration's rows.
        soma = {};
        sqlite3_bind_int(st, 1, inicio.filial);
        sqlite3_bind_int(st, 2, inicio.ano);
        // SQLITE_STATIC makes SQLite use the text without copying it. inicio lives for the whole
        // function, so the text stays valid for every step.
        sqlite3_bind_text(st, 3, inicio.tipo, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 4, kLinhasPasseio);
        while (c.passo()) {
            for (int k = 0; k < bench::kQuantidadeCampos; ++k) bench::acumula(st, k, soma);
            ++soma.linhas;
        }
        // The statement must be reset before it can be bound again, or the next iteration's binds
        // would fail.
        sqlite3_reset(st);
    }
    // If the walk returns fewer rows than kLinhasPasseio, the sum differs from somaPasseio and
    // confere reports it. The items count assumes the full walk.
    confere(estado, soma, somaPasseio());
    estado.SetItemsProcessed(estado.iterations() * kLinhasPasseio);
}

// ---------------- exact key lookups ----------------

void buscaBruto(benchmark::State& estado, DadosBench& dados) {
    const auto linhas = linhasBuscadas();
    // The rows and their keys are built before timing starts, so the loop measures only the
    // lookups.
    const auto chaves = chavesBuscadas(linhas);
    ComandoBruto c(dados.bruta().db(), std::string("SELECT ") + bench::kColunasSql + " FROM " + kItens +
                                           " WHERE Filial = ? AND Ano = ? AND Tipo = ? AND Codigo = ? AND Item = ?");
    auto st = c.get();
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        for (const auto& k : chaves) {
            sqlite3_bind_int(st, 1, k.filial);
            sqlite3_bind_int(st, 2, k.ano);
            sqlite3_bind_text(st, 3, k.tipo, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 4, k.codigo);
            sqlite3_bind_int(st, 5, k.item);
            // A key that finds no row adds nothing, so the sum then falls short of somaBuscas.
            if (c.passo()) {
                for (int i = 0; i < bench::kQuantidadeCampos; ++i) bench::acumula(st, i, soma);
                ++soma.linhas;
            }
            // The statement is reset after each key, whether or not it found a row, so it can be
            // bound for the next key.
            sqlite3_reset(st);
        }
    }
    confere(estado, soma, somaBuscas(linhas));
    estado.SetItemsProcessed(estado.iterations() * kBuscas);
}

// ---------------- durable single-row posts ----------------

// What the post table holds after a run, read back raw.
Soma somaGravada(DadosBench& dados) {
    // Reads back whatever either side wrote, with the same raw connection, so both sides are
    // checked the same way.
    ComandoBruto c(dados.bruta().db(), std::string("SELECT ") + bench::kColunasSql + " FROM " + kGravacao);
    Soma s;
    while (c.passo()) {
        for (int k = 0; k < bench::kQuantidadeCampos; ++k) bench::acumula(c.get(), k, s);
        ++s.linhas;
    }
    return s;
}

// The engine sides call the shared lados_motor routines with the engine and the folder that holds
// the generated table.
void passeioMotor(benchmark::State& estado, DadosBench& dados) { bench::passeioMotor(estado, dados.motor(), dados.pasta()); }

void buscaMotor(benchmark::State& estado, DadosBench& dados) { bench::buscaMotor(estado, dados.motor(), dados.pasta()); }

void gravacaoMotor(benchmark::State& estado, DadosBench& dados) {
    // These are the same two steps gravacaoBruto takes: empty the post table before each
    // iteration, and read it back raw at the end.
    bench::gravacaoMotor(estado, dados.motor(), dados.pasta(), linhasGravadas(), [&] { dados.esvaziaGravacao(); },
                         [&] { return somaGravada(dados); });
}

void gravacaoBruto(benchmark::State& estado, DadosBench& dados) {
    const auto linhas = linhasGravadas();
    ComandoBruto c(dados.bruta().db(), "INSERT INTO " + kGravacao + " (" + bench::kColunasSql +
                                           ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    auto st = c.get();
    for (auto _ : estado) {
        // Emptying is untimed, and each iteration starts from an empty table. The table therefore
        // ends holding one iteration's rows, and that is what confere expects.
        estado.PauseTiming();
        dados.esvaziaGravacao();
        estado.ResumeTiming();
        for (const auto& l : linhas) {
            ligaLinha(st, l);
            // No transaction is opened here, so under SQLite's autocommit each insert commits by
            // itself.
            c.passo();
            sqlite3_reset(st);
        }
    }
    confere(estado, somaGravada(dados), somaEsperadaGravacao(linhas));
    estado.SetItemsProcessed(estado.iterations() * kGravacoes);
}

// ---------------- registration ----------------

using Medida = void (*)(benchmark::State&, DadosBench&);

// Reads are measured in processor time, which other programs running on the machine disturb
// far less than wall time; durable posts in wall time, since waiting for the disk is their cost.
enum class Relogio { Processador, Parede };

// ORCAMENTOS_BENCH_REPETICOES replaces every pair's repetitions: one, say, to profile a side.
int repeticoesPedidas(int padrao) {
    const char* p = std::getenv("ORCAMENTOS_BENCH_REPETICOES");
    // A value that is missing, not numeric or not positive keeps padrao. For example, "3" gives 3,
    // while "0" or "x" gives padrao.
    return p && std::atoi(p) > 0 ? std::atoi(p) : padrao;
}

void registraPar(DadosBench& dados, const std::string& nome, Medida motor, Medida bruto, int iteracoes,
                 int repeticoes, Relogio relogio) {
    // Registers two benchmarks per pair, nome/motor then nome/bruto. medida goes through an
    // init-capture because a structured binding cannot be captured directly before C++20. dados is
    // captured by reference and must outlive RunSpecifiedBenchmarks.
    for (auto [lado, medida] : {std::pair{"motor", motor}, std::pair{"bruto", bruto}}) {
        auto b = benchmark::RegisterBenchmark((nome + "/" + lado).c_str(),
                                              [&dados, medida = medida](benchmark::State& s) { medida(s, dados); });
        // The iteration count is fixed rather than chosen by the library, so every run does the
        // same work.
        b->Iterations(iteracoes)->Repetitions(repeticoesPedidas(repeticoes))->Unit(benchmark::kMillisecond);
        if (relogio == Relogio::Parede) b->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Flags the library did not consume are reported as an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // Building the data can throw; the catch below reports the error and exits with 1.
        DadosBench dados;
        // The walk runs 5 iterations in each of 7 repetitions. The lookups and posts each run a
        // single iteration in each of 5 repetitions.
        registraPar(dados, "passeio_chave_proxima", passeioMotor, passeioBruto, 5, 7, Relogio::Processador);
        registraPar(dados, "busca_chave_exata", buscaMotor, buscaBruto, 1, 5, Relogio::Processador);
        registraPar(dados, "gravacao_duravel", gravacaoMotor, gravacaoBruto, 1, 5, Relogio::Parede);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_motor: %s\n", e.what());
        return 1;
    }
    return 0;
}
