#pragma once
// The engine's side of the comparisons on the generated table, the same on every database: a
// walk from a nearest key, exact key lookups and durable single-row posts, each checked against
// what the generator says the rows hold.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/base_bench.h"

namespace bench {

inline constexpr int64_t kLinhasPasseio = 100'000;
inline constexpr int kBuscas = 100'000;
inline constexpr int kGravacoes = 10'000;
// The walk starts at the key prefix (Filial 2, Ano 2021, Tipo "OSV"), which is generated row
// 325,000, and crosses several prefixes on its way.
inline constexpr int64_t kPrimeiraLinhaPasseio = 325'000;

void confere(benchmark::State& estado, const Soma& obtida, const Soma& esperada);

Soma somaPasseio();
// The same pseudo-random sequence of existing rows for both sides.
std::vector<int64_t> linhasBuscadas();
std::vector<ChaveGerada> chavesBuscadas(const std::vector<int64_t>& linhas);
Soma somaBuscas(const std::vector<int64_t>& linhas);
// The first `quantas` generated rows, which the post comparisons write.
std::vector<LinhaGerada> linhasGravadas(int quantas = kGravacoes);
Soma somaEsperadaGravacao(const std::vector<LinhaGerada>& linhas);

void passeioMotor(benchmark::State& estado, motor::Motor& m, const std::string& pasta);
void buscaMotor(benchmark::State& estado, motor::Motor& m, const std::string& pasta);
// Posts `linhas`; `esvazia` empties the post table before each run (untimed), `gravada` reads it
// back raw.
void gravacaoMotor(benchmark::State& estado, motor::Motor& m, const std::string& pasta,
                   const std::vector<LinhaGerada>& linhas, const std::function<void()>& esvazia,
                   const std::function<Soma()>& gravada);

}  // namespace bench
