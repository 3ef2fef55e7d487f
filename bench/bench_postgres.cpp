// The table engine on a PostgreSQL server against raw libpq doing the same work on the same server
// and the same generated table as bench_motor: a walk from a nearest key, exact key lookups and
// durable single-row posts. Every side is measured in wall time, since most of the work is the
// server's. bench/run starts the server (scripts/pg-teste); the table is loaded with COPY before
// anything is timed, and kept when the server already holds it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/base_postgres.h"
#include "bench/lados_motor.h"
#include "engine/banco_dados.h"

namespace {

using namespace bench;

constexpr const char* kColunasPg = "filial, ano, tipo, codigo, item, descricao, valor, data";
// PostgreSQL puts nulls last in an ascending order by default. NULLS FIRST on each key column
// gives the engine's order, where blanks sort first.
constexpr const char* kChavePg = "filial NULLS FIRST, ano NULLS FIRST, tipo NULLS FIRST, codigo NULLS FIRST, item NULLS FIRST";
// A durable commit on the server waits for its disk as SQLite's does; fewer posts than on SQLite
// keep the comparison within minutes.
constexpr int kGravacoesPg = 1'000;
const std::string kItens = motor::nomeArmazenado(kTabelaItens);
const std::string kGravacao = motor::nomeArmazenado(kTabelaGravacao);

// The generated table on the server, through the engine, and a raw connection to its schema.
class DadosPg {
public:
    // Members are initialized in declaration order, and servidor_ comes before pasta_, so pasta_
    // can be taken from it.
    DadosPg() : servidor_("postgres_motor"), pasta_(servidor_.pasta("itens")) {
        servidor_.configura(motor_);
        bruta_ = std::make_unique<ConexaoPg>(servidor_.conexao(), servidor_.esquema("itens"));
        auto& banco = motor_.banco(pasta_);
        // A table that is missing or fails the check is dropped and created again, so no old rows
        // survive into the new load.
        if (!banco.existeTabela(kTabelaItens) || !itensConferem()) {
            if (banco.existeTabela(kTabelaItens)) banco.excluiTabela(kTabelaItens);
            banco.criaTabela(definicaoItens(kTabelaItens));
            std::fprintf(stderr, "Carregando %lld linhas no servidor ...\n", static_cast<long long>(kLinhasGeradas));
            // copia streams the rows in COPY text format, with tab-separated fields and one
            // newline-terminated line per call to envia.
            bruta_->copia(kItens, kColunasPg, [](const auto& envia) {
                std::string linha;
                char numero[32];
                for (int64_t n = 0; n < kLinhasGeradas; ++n) {
                    const auto l = linhaGerada(n);
                    // 17 significant digits read back as the same double, so the server holds
                    // exactly the generated value.
                    std::snprintf(numero, sizeof numero, "%.17g", l.valor);
                    linha = std::to_string(l.chave.filial) + '\t' + std::to_string(l.chave.ano) + '\t' + l.chave.tipo +
                            '\t' + std::to_string(l.chave.codigo) + '\t' + std::to_string(l.chave.item) + '\t';
                    acrescentaCopia(linha, l.descricao);
                    linha += std::string("\t") + numero + '\t' + l.data + '\n';
                    envia(linha);
                }
            });
            // Refreshes the planner statistics after the bulk load, before any query is timed.
            bruta_->executa("VACUUM ANALYZE " + kItens);
        }
        // The post table is only created here; esvaziaGravacao empties it before each iteration.
        if (!banco.existeTabela(kTabelaGravacao)) banco.criaTabela(definicaoItens(kTabelaGravacao));
    }

    motor::Motor& motor() { return motor_; }
    const std::string& pasta() const { return pasta_; }
    ConexaoPg& bruta() { return *bruta_; }
    void esvaziaGravacao() { bruta_->executa("TRUNCATE " + kGravacao); }

private:
    bool itensConferem() {
        // The load counts as complete when the table has kLinhasGeradas rows and its largest
        // descricao equals the last generated row's. A load cut short fails the count.
        auto r = bruta_->executa("SELECT COUNT(*), MAX(descricao) FROM " + kItens);
        return std::atoll(PQgetvalue(r.get(), 0, 0)) == kLinhasGeradas &&
               PQgetvalue(r.get(), 0, 1) == linhaGerada(kLinhasGeradas - 1).descricao;
    }

    ServidorBench servidor_;
    std::string pasta_;
    motor::Motor motor_;
    std::unique_ptr<ConexaoPg> bruta_;
};

// The sum of a result row as bench::acumula takes it from the engine's values.
void acumulaLinha(PGresult* r, int linha, Soma& soma) {
    for (int k = 0; k < PQnfields(r); ++k) {
        // A null field adds nothing to any sum.
        if (PQgetisnull(r, linha, k)) continue;
        const char* p = PQgetvalue(r, linha, k);
        // The type codes are PostgreSQL's built-in type OIDs: 20, 21 and 23 for the integer types
        // and 701 for double precision. Every other type is summed as text.
        switch (PQftype(r, k)) {
        case 20:
        case 21:
        case 23: soma.inteiros += std::strtoll(p, nullptr, 10); break;
        case 701: soma.reais += std::strtod(p, nullptr); break;
        default: {
            const int n = PQgetlength(r, linha, k);
            // A text adds its length plus its first byte, so "ab" adds 2 plus the code of 'a', and
            // an empty text adds 0.
            soma.textos += n + (n ? p[0] : 0);
        }
        }
    }
    // A row is counted even when all of its fields are null.
    ++soma.linhas;
}

void passeioBruto(benchmark::State& estado, DadosPg& dados) {
    const auto inicio = chaveGerada(kPrimeiraLinhaPasseio);
    auto& b = dados.bruta();
    // Each call prepares the statement under a fixed name and drops it afterwards. Each repetition
    // calls the function again, and preparing a name that already exists fails.
    b.prepara("passeio", std::string("SELECT ") + kColunasPg + " FROM " + kItens +
                             " WHERE (filial, ano, tipo) >= ($1, $2, $3) ORDER BY " + kChavePg + " LIMIT $4");
    // The start key never changes, so it is turned into text once, outside the timed loop.
    const std::string filial = std::to_string(inicio.filial), ano = std::to_string(inicio.ano),
                      limite = std::to_string(kLinhasPasseio);
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        auto r = b.executaPreparado("passeio", {filial.c_str(), ano.c_str(), inicio.tipo, limite.c_str()});
        // libpq returns the whole result at once; the loop only sums its rows.
        for (int i = 0; i < PQntuples(r.get()); ++i) acumulaLinha(r.get(), i, soma);
    }
    b.executa("DEALLOCATE passeio");
    confere(estado, soma, somaPasseio());
    estado.SetItemsProcessed(estado.iterations() * kLinhasPasseio);
}

void buscaBruto(benchmark::State& estado, DadosPg& dados) {
    const auto linhas = linhasBuscadas();
    const auto chaves = chavesBuscadas(linhas);
    auto& b = dados.bruta();
    b.prepara("busca", std::string("SELECT ") + kColunasPg + " FROM " + kItens +
                           " WHERE filial = $1 AND ano = $2 AND tipo = $3 AND codigo = $4 AND item = $5");
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        for (const auto& k : chaves) {
            // Turning each key into text happens inside the timed loop, as part of the raw side's
            // own cost.
            const std::string filial = std::to_string(k.filial), ano = std::to_string(k.ano),
                              codigo = std::to_string(k.codigo), item = std::to_string(k.item);
            auto r = b.executaPreparado("busca", {filial.c_str(), ano.c_str(), k.tipo, codigo.c_str(), item.c_str()});
            // A key that finds no row adds nothing, so the sum falls short of somaBuscas.
            if (PQntuples(r.get())) acumulaLinha(r.get(), 0, soma);
        }
    }
    b.executa("DEALLOCATE busca");
    confere(estado, soma, somaBuscas(linhas));
    estado.SetItemsProcessed(estado.iterations() * kBuscas);
}

Soma somaGravada(DadosPg& dados) {
    // Reads every row of the post table, whichever side wrote it.
    auto r = dados.bruta().executa(std::string("SELECT ") + kColunasPg + " FROM " + kGravacao);
    Soma s;
    for (int i = 0; i < PQntuples(r.get()); ++i) acumulaLinha(r.get(), i, s);
    return s;
}

void gravacaoBruto(benchmark::State& estado, DadosPg& dados) {
    // Both sides post the same kGravacoesPg rows.
    const auto linhas = linhasGravadas(kGravacoesPg);
    auto& b = dados.bruta();
    // No BEGIN is sent, so each insert commits by itself on the server.
    b.prepara("grava", "INSERT INTO " + kGravacao + " (" + kColunasPg + ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)");
    for (auto _ : estado) {
        // The untimed TRUNCATE means each iteration writes into an empty table, and only the last
        // iteration's rows are left to check.
        estado.PauseTiming();
        dados.esvaziaGravacao();
        estado.ResumeTiming();
        char valor[32];
        for (const auto& l : linhas) {
            const std::string filial = std::to_string(l.chave.filial), ano = std::to_string(l.chave.ano),
                              codigo = std::to_string(l.chave.codigo), item = std::to_string(l.chave.item);
            // 17 significant digits, so the server stores the same double as the generated row.
            std::snprintf(valor, sizeof valor, "%.17g", l.valor);
            b.executaPreparado("grava", {filial.c_str(), ano.c_str(), l.chave.tipo, codigo.c_str(), item.c_str(),
                                         l.descricao.c_str(), valor, l.data.c_str()});
        }
    }
    b.executa("DEALLOCATE grava");
    confere(estado, somaGravada(dados), somaEsperadaGravacao(linhas));
    estado.SetItemsProcessed(estado.iterations() * kGravacoesPg);
}

// The table is loaded when a side first runs, so that a run whose filter leaves these
// comparisons out loads nothing.
class Preguicoso {
public:
    DadosPg& operator()() {
        // Builds the data on the first call and returns the same object on every later call.
        if (!dados_) dados_ = std::make_unique<DadosPg>();
        return *dados_;
    }

private:
    std::unique_ptr<DadosPg> dados_;
};

Lado lado(const char* nome, Preguicoso& dados, void (*medida)(benchmark::State&, DadosPg&)) {
    // dados() is called when the benchmark runs, not when it is registered. A side left out by the
    // filter therefore never triggers the load.
    return {nome, [&dados, medida](benchmark::State& s) { medida(s, dados()); }};
}

void passeioNosso(benchmark::State& s, DadosPg& d) { passeioMotor(s, d.motor(), d.pasta()); }
void buscaNossa(benchmark::State& s, DadosPg& d) { buscaMotor(s, d.motor(), d.pasta()); }
// Passes kGravacoesPg, so the engine posts the same number of rows as the raw side.
void gravacaoNossa(benchmark::State& s, DadosPg& d) {
    gravacaoMotor(s, d.motor(), d.pasta(), linhasGravadas(kGravacoesPg), [&] { d.esvaziaGravacao(); },
                  [&] { return somaGravada(d); });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // The lazy holder lives until after RunSpecifiedBenchmarks, as the registered lambdas
        // refer to it.
        Preguicoso dados;
        // Every pair is timed in wall time. The walk runs 5 iterations in each of 3 repetitions;
        // the lookups and posts run 1 iteration in each of 3.
        registraPar("pg_passeio_chave_proxima", lado("motor", dados, passeioNosso), lado("bruto", dados, passeioBruto),
                    5, 3, Relogio::Parede);
        registraPar("pg_busca_chave_exata", lado("motor", dados, buscaNossa), lado("bruto", dados, buscaBruto), 1, 3,
                    Relogio::Parede);
        registraPar("pg_gravacao_duravel", lado("motor", dados, gravacaoNossa), lado("bruto", dados, gravacaoBruto), 1,
                    3, Relogio::Parede);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_postgres: %s\n", e.what());
        return 1;
    }
    return 0;
}
