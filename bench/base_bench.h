#pragma once
// What the engine benchmarks share: a generated table of a million rows with a five-field key,
// created through the engine and filled once per data folder; a raw SQLite connection to the
// same file with the engine's settings; and one way of reading rows on both sides, so that the
// engine and raw SQLite do the same work and can be checked against each other.

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/definicao_tabela.h"
#include "engine/motor.h"
#include "engine/valor.h"

namespace bench {

inline constexpr int64_t kLinhasGeradas = 1'000'000;
inline constexpr const char* kTabelaItens = "ItensBench.DB";        // the generated rows
inline constexpr const char* kTabelaGravacao = "GravacaoBench.DB";  // same shape, emptied before each post run
inline constexpr const char* kCampos[] = {"Filial", "Ano", "Tipo", "Codigo", "Item", "Descricao", "Valor", "Data"};
inline constexpr int kQuantidadeCampos = 8;
inline constexpr const char* kColunasSql = "Filial, Ano, Tipo, Codigo, Item, Descricao, Valor, Data";
inline constexpr const char* kChaveSql = "Filial, Ano, Tipo, Codigo, Item";

struct ChaveGerada {
    int filial, ano;
    const char* tipo;
    int codigo, item;
};

struct LinhaGerada {
    ChaveGerada chave;
    std::string descricao;  // 24 to 31 characters
    double valor;
    std::string data;  // ISO, as the engine stores dates
};

// Row n (from 0) of the generated table; rows are numbered in key order.
ChaveGerada chaveGerada(int64_t n);
LinhaGerada linhaGerada(int64_t n);
// The generated table's shape, under another name.
motor::DefinicaoTabela definicaoItens(const char* nome);
// Binds a row to the eight columns of an INSERT in table order (raw side of the comparisons).
void ligaLinha(sqlite3_stmt* st, const LinhaGerada& l);

// What a benchmark computes from the fields it reads, so the reading is not optimised away
// and both sides can be compared: the sum of the integers, the sum of the floats, and the
// length plus first byte of each text.
struct Soma {
    int64_t inteiros = 0;
    double reais = 0;
    int64_t textos = 0;
    int64_t linhas = 0;
    bool operator==(const Soma&) const = default;
};
void acumula(const motor::Valor& valor, Soma& soma);
void acumula(sqlite3_stmt* comando, int coluna, Soma& soma);
// The same sum taken from the generator: what reading the row back must give.
void acumula(const LinhaGerada& linha, Soma& soma);

// A prepared statement of the raw side.
class ComandoBruto {
public:
    ComandoBruto(sqlite3* db, const std::string& sql);
    ~ComandoBruto();
    ComandoBruto(const ComandoBruto&) = delete;
    ComandoBruto& operator=(const ComandoBruto&) = delete;
    sqlite3_stmt* get() const { return st_; }
    bool passo();  // true on a row, false when done; throws on errors

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// A plain connection to the engine's database file with the engine's journal and sync settings.
class ConexaoBruta {
public:
    explicit ConexaoBruta(const std::string& arquivo);
    ~ConexaoBruta();
    ConexaoBruta(const ConexaoBruta&) = delete;
    ConexaoBruta& operator=(const ConexaoBruta&) = delete;
    sqlite3* db() const { return db_; }
    void executa(const std::string& sql);
    int64_t inteiro(const std::string& sql);  // first column of the first row

private:
    sqlite3* db_ = nullptr;
};

// The folder of one comparison's data: $ORCAMENTOS_BENCH_DADOS/<nome>, kept between runs, or else
// <nome> in a temporary folder removed with this object (declare it before what uses the folder,
// so it goes last).
// A data folder generated once: when `marca` is missing from `pasta`, the folder is made again,
// `cria` creates its tables, `gera` fills them in one raw transaction, and the marker is written.
void GeraPastaUmaVez(const std::string& pasta, const char* marca, const std::function<void()>& cria,
                     const std::function<void(ConexaoBruta&)>& gera);

class PastaDadosBench {
public:
    explicit PastaDadosBench(const std::string& nome);
    ~PastaDadosBench();
    PastaDadosBench(const PastaDadosBench&) = delete;
    PastaDadosBench& operator=(const PastaDadosBench&) = delete;

    const std::string& pasta() const { return pasta_; }
    // The temporary folder holding it; empty when the data are kept.
    const std::string& temporaria() const { return temporaria_; }

private:
    std::string pasta_, temporaria_;
};

// The data folder of a run: $ORCAMENTOS_BENCH_DADOS when set, kept between runs so the big
// table is generated only once; otherwise a temporary folder removed at the end.
class DadosBench {
public:
    DadosBench();
    ~DadosBench();
    DadosBench(const DadosBench&) = delete;
    DadosBench& operator=(const DadosBench&) = delete;

    const std::string& pasta() const { return pasta_; }
    motor::Motor& motor() { return motor_; }
    ConexaoBruta& bruta() { return *bruta_; }
    // Empties the post table and folds the journal back into the file, so every post run
    // starts from the same state.
    void esvaziaGravacao();

private:
    void geraItens();

    std::string pasta_;
    bool temporaria_ = false;
    motor::Motor motor_;
    std::unique_ptr<ConexaoBruta> bruta_;
};

// Makes `tabela`, of the generated table's shape, hold exactly its first `linhas` rows, through
// the engine; a table left by an earlier run is reused when it already does.
void garanteItensIniciais(DadosBench& dados, const char* tabela, int64_t linhas);

// ---------------- registration ----------------

// Reads are measured in processor time, which other programs running on the machine disturb
// far less than wall time; durable posts in wall time, since waiting for the disk is their cost.
enum class Relogio { Processador, Parede };

// ORCAMENTOS_BENCH_REPETICOES replaces every pair's repetitions: one, say, to profile a side.
int repeticoesPedidas(int padrao);

struct Lado {
    const char* nome;
    std::function<void(benchmark::State&)> medida;
};
// Registers <comparacao>/<nosso.nome> and <comparacao>/<menor.nome>, the least-work side.
void registraPar(const std::string& comparacao, Lado nosso, Lado menor, int iteracoes, int repeticoes,
                 Relogio relogio);

// One side of a pair that writes rows: each iteration puts the data back (untimed), runs, and reads
// back what was written (untimed); the first side's result is the reference the other must equal.
template <class Resultado, class Prepara, class Executa, class Le>
Lado ladoConferido(const char* nome, Prepara prepara, Executa executa, Le le, std::optional<Resultado>& referencia) {
    return {nome, [=, &referencia](benchmark::State& estado) {
                Resultado r{};
                for (auto _ : estado) {
                    estado.PauseTiming();
                    prepara();
                    estado.ResumeTiming();
                    executa();
                    estado.PauseTiming();
                    r = le();
                    estado.ResumeTiming();
                }
                if (!referencia) referencia = r;
                else if (!(*referencia == r)) estado.SkipWithError("as linhas gravadas diferem das do outro lado");
            }};
}

}  // namespace bench
