/*
 * Builds the fixtures the benchmarks share: a deterministic row generator, checksums that can be
 * taken from the generator, from engine values or from raw SQLite columns, and thin owners of
 * SQLite statements and connections. It also builds the data folders that hold the generated
 * table. DadosBench asks the engine for the database in its folder first, then opens a raw
 * connection to the same file. It regenerates the item table through that raw connection only when
 * the stored rows fail a count and last-row check. garanteItensIniciais instead fills smaller
 * tables row by row through the engine, and registraPar registers both sides of a comparison with
 * the same settings.
 */
#include "base_bench.h"

#include "engine/armazenamento.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "engine/banco_dados.h"
#include "engine/definicao_tabela.h"
#include "engine/tabela.h"

namespace bench {

namespace fs = std::filesystem;

// Keys rise with n, so rows come out in key order. Each run of 5 rows shares a codigo with items 1
// to 5, and codigo wraps every 25,000 rows. Tipo flips every 25,000 rows, ano cycles 2020 to 2024
// every 50,000, and filial steps every 250,000. For n = 260,007 this gives filial 2, ano 2020,
// tipo "ORC", codigo 2,002 and item 3.
ChaveGerada chaveGerada(int64_t n) {
    return ChaveGerada{
        static_cast<int>(n / 250'000) + 1,
        2020 + static_cast<int>(n / 50'000 % 5),
        n / 25'000 % 2 ? "OSV" : "ORC",
        static_cast<int>(n / 5 % 5'000) + 1,
        static_cast<int>(n % 5) + 1,
    };
}

// SQLITE_STATIC means SQLite does not copy the strings, so `l` must stay alive until the statement
// is reset. geraItens keeps each row alive through its step and reset.
void ligaLinha(sqlite3_stmt* st, const LinhaGerada& l) {
    sqlite3_bind_int(st, 1, l.chave.filial);
    sqlite3_bind_int(st, 2, l.chave.ano);
    sqlite3_bind_text(st, 3, l.chave.tipo, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 4, l.chave.codigo);
    sqlite3_bind_int(st, 5, l.chave.item);
    sqlite3_bind_text(st, 6, l.descricao.data(), static_cast<int>(l.descricao.size()), SQLITE_STATIC);
    sqlite3_bind_double(st, 7, l.valor);
    sqlite3_bind_text(st, 8, l.data.data(), static_cast<int>(l.data.size()), SQLITE_STATIC);
}

// Valor repeats every 100,000 rows, in steps of 0.25 starting at 1.5. The description carries n in
// seven digits plus the first n % 5 letters of "ABCD", so n = 7 gives "Servico de oficina
// 0000007AB". The date uses the key's year, with month n % 12 + 1 and day n % 28 + 1, a day every
// month has.
LinhaGerada linhaGerada(int64_t n) {
    LinhaGerada l{chaveGerada(n), {}, static_cast<double>(n % 100'000) * 0.25 + 1.5, {}};
    char texto[48];
    std::snprintf(texto, sizeof texto, "Servico de oficina %07lld%.*s", static_cast<long long>(n),
                  static_cast<int>(n % 5), "ABCD");
    l.descricao = texto;
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", l.chave.ano, static_cast<int>(n % 12) + 1,
                  static_cast<int>(n % 28) + 1);
    l.data = texto;
    return l;
}

// Only integers, reals and texts count; any other kind adds nothing. A text adds its length plus
// the value of its first byte, so "ORC" adds 3 plus the value of 'O'.
void acumula(const motor::Valor& valor, Soma& soma) {
    switch (valor.tipo()) {
    case motor::Valor::Tipo::Inteiro: soma.inteiros += valor.comoInteiro(); break;
    case motor::Valor::Tipo::Real: soma.reais += valor.comoReal(); break;
    case motor::Valor::Tipo::Texto: {
        const auto& s = std::get<std::string>(valor.bruto());
        soma.textos += static_cast<int64_t>(s.size()) + (s.empty() ? 0 : s[0]);
        break;
    }
    default: break;
    }
}

void acumula(sqlite3_stmt* comando, int coluna, Soma& soma) {
    switch (sqlite3_column_type(comando, coluna)) {
    case SQLITE_INTEGER: soma.inteiros += sqlite3_column_int64(comando, coluna); break;
    case SQLITE_FLOAT: soma.reais += sqlite3_column_double(comando, coluna); break;
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, so the count is that of the text form of the
        // column.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(comando, coluna));
        int n = sqlite3_column_bytes(comando, coluna);
        soma.textos += n + (n ? p[0] : 0);
        break;
    }
    default: break;
    }
}

// The four integer key fields go into one total; this matches the per-column overloads because
// integer addition does not depend on order. Unlike them, this overload also counts the row
// itself.
void acumula(const LinhaGerada& l, Soma& soma) {
    auto texto = [&](std::string_view s) { soma.textos += static_cast<int64_t>(s.size()) + (s.empty() ? 0 : s[0]); };
    soma.inteiros += l.chave.filial + l.chave.ano + l.chave.codigo + l.chave.item;
    texto(l.chave.tipo);
    texto(l.descricao);
    soma.reais += l.valor;
    texto(l.data);
    ++soma.linhas;
}

// ---------------- raw SQLite ----------------

ComandoBruto::ComandoBruto(sqlite3* db, const std::string& sql) : db_(db) {
    // SQLITE_PREPARE_PERSISTENT marks the statement for long reuse, as geraItens does for every
    // row. A failure reports the SQL text with the error.
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " (" + sql + ")");
}

ComandoBruto::~ComandoBruto() { sqlite3_finalize(st_); }

bool ComandoBruto::passo() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other result, including SQLITE_BUSY after the busy timeout runs out, is thrown together
    // with the statement's text.
    throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " (" + sqlite3_sql(st_) + ")");
}

ConexaoBruta::ConexaoBruta(const std::string& arquivo) {
    // On failure, sqlite3_open_v2 can still return a handle that holds the message and must be
    // closed. A null handle means the allocation itself failed.
    if (sqlite3_open_v2(arquivo.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "sem memória";
        sqlite3_close(db_);
        throw std::runtime_error("Não foi possível abrir " + arquivo + ": " + msg);
    }
    // Waits up to 30 seconds for a lock held by another connection to the same file, such as the
    // engine's, before failing with busy.
    sqlite3_busy_timeout(db_, 30000);
    // The engine's page cache: the comparison is of the work done, not of the memory given to it.
    executa("PRAGMA cache_size=-" + std::to_string(motor::kCachePaginasKiB));
    executa("PRAGMA journal_mode=WAL");
    // In WAL mode, synchronous=FULL syncs the log at every commit, so raw commits pay the same
    // disk wait as durable engine posts.
    executa("PRAGMA synchronous=FULL");
}

// sqlite3_close_v2 defers the actual close until any statements still open are finalised.
ConexaoBruta::~ConexaoBruta() { sqlite3_close_v2(db_); }

void ConexaoBruta::executa(const std::string& sql) {
    char* erro = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
        // sqlite3_exec's own message is preferred when it gives one; it is freed with sqlite3_free
        // before the throw.
        std::string msg = erro ? erro : sqlite3_errmsg(db_);
        sqlite3_free(erro);
        throw std::runtime_error(msg + " (" + sql + ")");
    }
}

int64_t ConexaoBruta::inteiro(const std::string& sql) {
    ComandoBruto c(db_, sql);
    // A query that returns no row gives 0.
    return c.passo() ? sqlite3_column_int64(c.get(), 0) : 0;
}

// ---------------- the data folder ----------------

motor::DefinicaoTabela definicaoItens(const char* nome) {
    using motor::TipoCampo;
    // The eight columns follow the order of kCampos and kColunasSql. The five key fields form the
    // unique primary index.
    motor::DefinicaoTabela d;
    d.nome = nome;
    d.campos = {
        {"Filial", TipoCampo::SmallInt, 0}, {"Ano", TipoCampo::SmallInt, 0},       {"Tipo", TipoCampo::Texto, 3},
        {"Codigo", TipoCampo::Inteiro, 0},  {"Item", TipoCampo::SmallInt, 0},      {"Descricao", TipoCampo::Texto, 30},
        {"Valor", TipoCampo::Real, 0},      {"Data", TipoCampo::Data, 0},
    };
    motor::DefinicaoIndice chave;
    chave.primario = chave.unico = true;
    chave.campos = {"Filial", "Ano", "Tipo", "Codigo", "Item"};
    d.indices.push_back(chave);
    return d;
}

namespace {

// A table left by an earlier run is reused only when it holds exactly the rows generated now.
bool itensConferem(ConexaoBruta& bruta) {
    // The engine's table name is mapped to its stored name before it goes into raw SQL.
    const std::string tabela = motor::nomeArmazenado(kTabelaItens);
    if (bruta.inteiro("SELECT COUNT(*) FROM " + tabela) != kLinhasGeradas) return false;
    // Besides the count, only the last row in key order is compared. A table with the right count
    // whose final row differs from what linhaGerada now produces is regenerated.
    ComandoBruto c(bruta.db(), "SELECT Descricao, Valor, Data FROM " + tabela +
                                   " ORDER BY Filial DESC, Ano DESC, Tipo DESC, Codigo DESC, Item DESC LIMIT 1");
    if (!c.passo()) return false;
    auto ultima = linhaGerada(kLinhasGeradas - 1);
    // The C string is compared with the std::string by content. Valor is compared exactly, since
    // the same double is written and read back.
    return reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 0)) == ultima.descricao &&
           sqlite3_column_double(c.get(), 1) == ultima.valor &&
           reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 2)) == ultima.data;
}

}  // namespace

void GeraPastaUmaVez(const std::string& pasta, const char* marca, const std::function<void()>& cria,
                     const std::function<void(ConexaoBruta&)>& gera) {
    // The marker is written last, after the commit and checkpoint. A run interrupted anywhere
    // earlier leaves no marker, so the whole folder is removed and rebuilt on the next run.
    if (fs::exists(fs::path(pasta) / marca)) return;
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    std::fprintf(stderr, "Gerando %s ...\n", pasta.c_str());
    cria();
    // The raw connection is opened only after cria has made the tables, and all of gera runs in
    // one transaction.
    ConexaoBruta bruta(pasta + "/" + motor::BancoDados::kArquivoBanco);
    bruta.executa("BEGIN IMMEDIATE");
    gera(bruta);
    bruta.executa("COMMIT");
    // A TRUNCATE checkpoint folds the WAL into the main file and empties the log, so later
    // measurements do not start behind a large journal.
    bruta.executa("PRAGMA wal_checkpoint(TRUNCATE)");
    std::ofstream(fs::path(pasta) / marca) << "1\n";
}

PastaDadosBench::PastaDadosBench(const std::string& nome) {
    // An empty variable counts as unset.
    if (const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS"); p && *p) {
        pasta_ = (fs::path(p) / nome).string();
    } else {
        // mkdtemp replaces the trailing XXXXXX in place, hence modelo.data(). The data go one
        // level down, so the folder in use is named `nome`.
        std::string modelo = (fs::temp_directory_path() / ("bench_" + nome + "_XXXXXX")).string();
        if (!mkdtemp(modelo.data())) throw std::runtime_error("Não foi possível criar a pasta temporária");
        temporaria_ = modelo;
        pasta_ = modelo + "/" + nome;
    }
}

// Only the temporary parent is removed, using the error-code overload so the destructor cannot
// throw. Kept folders are left alone.
PastaDadosBench::~PastaDadosBench() {
    if (temporaria_.empty()) return;
    std::error_code erro;
    fs::remove_all(temporaria_, erro);
}

DadosBench::DadosBench() {
    if (const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS"); p && *p) {
        pasta_ = p;
        fs::create_directories(pasta_);
    } else {
        std::string modelo = (fs::temp_directory_path() / "bench_motor_XXXXXX").string();
        if (!mkdtemp(modelo.data())) throw std::runtime_error("Não foi possível criar a pasta temporária");
        pasta_ = modelo;
        temporaria_ = true;
    }
    // The engine is asked for the database before the raw connection opens the same file.
    auto& banco = motor_.banco(pasta_);
    bruta_ = std::make_unique<ConexaoBruta>(pasta_ + "/" + motor::BancoDados::kArquivoBanco);
    // A missing or mismatched table is dropped and recreated through the engine, and then filled
    // through the raw connection.
    if (!banco.existeTabela(kTabelaItens) || !itensConferem(*bruta_)) {
        if (banco.existeTabela(kTabelaItens)) banco.excluiTabela(kTabelaItens);
        banco.criaTabela(definicaoItens(kTabelaItens));
        geraItens();
    }
    // The post table is only created here. esvaziaGravacao empties it between runs.
    if (!banco.existeTabela(kTabelaGravacao)) banco.criaTabela(definicaoItens(kTabelaGravacao));
    // Writes still pending in the system (the generated file, above all) would otherwise slow
    // down the first durable posts measured.
    sync();
}

DadosBench::~DadosBench() {
    // Both connections are closed before the folder is removed; the raw one closes first.
    bruta_.reset();
    motor_.fechaBancos();
    if (temporaria_) {
        std::error_code erro;
        fs::remove_all(pasta_, erro);
    }
}

void DadosBench::geraItens() {
    std::fprintf(stderr, "Gerando %lld linhas em %s ...\n", static_cast<long long>(kLinhasGeradas), pasta_.c_str());
    auto& b = *bruta_;
    // All million inserts share one transaction. Under synchronous=FULL, autocommit would sync
    // once per row.
    b.executa("BEGIN IMMEDIATE");
    {
        ComandoBruto c(b.db(), "INSERT INTO " + motor::nomeArmazenado(kTabelaItens) + " (" + kColunasSql +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        auto st = c.get();
        for (int64_t n = 0; n < kLinhasGeradas; ++n) {
            auto l = linhaGerada(n);
            ligaLinha(st, l);
            // sqlite3_reset readies the statement for the next row, and every value is bound again
            // each time.
            c.passo();
            sqlite3_reset(st);
        }
    }
    b.executa("COMMIT");
    b.executa("PRAGMA wal_checkpoint(TRUNCATE)");
}

void DadosBench::esvaziaGravacao() {
    bruta_->executa("DELETE FROM " + motor::nomeArmazenado(kTabelaGravacao));
    bruta_->executa("PRAGMA wal_checkpoint(TRUNCATE)");
}

void garanteItensIniciais(DadosBench& dados, const char* tabela, int64_t linhas) {
    auto& banco = dados.motor().banco(dados.pasta());
    Soma esperada;
    // The expected sum covers every generated row, so reuse checks the whole table, not just its
    // count.
    for (int64_t n = 0; n < linhas; ++n) acumula(linhaGerada(n), esperada);
    if (banco.existeTabela(tabela)) {
        ComandoBruto c(dados.bruta().db(),
                       std::string("SELECT ") + kColunasSql + " FROM " + motor::nomeArmazenado(tabela));
        Soma lida;
        while (c.passo()) {
            for (int k = 0; k < kQuantidadeCampos; ++k) acumula(c.get(), k, lida);
            ++lida.linhas;
        }
        if (lida == esperada) return;
        banco.excluiTabela(tabela);
    }
    banco.criaTabela(definicaoItens(tabela));
    motor::Tabela t(dados.motor(), dados.pasta(), tabela);
    t.abre();
    std::vector<motor::Campo> campos;
    // The field handles are fetched once, in kCampos order, so indices 0 to 7 below follow that
    // order.
    for (const char* nome : kCampos) campos.push_back(t.campo(nome));
    for (int64_t n = 0; n < linhas; ++n) {
        const auto l = linhaGerada(n);
        t.insere();
        campos[0] = l.chave.filial;
        campos[1] = l.chave.ano;
        campos[2] = l.chave.tipo;
        campos[3] = l.chave.codigo;
        campos[4] = l.chave.item;
        campos[5] = l.descricao;
        campos[6] = l.valor;
        campos[7] = l.data;
        // Each row is opened with insere, filled through the handles and written with grava, one
        // engine post per row.
        t.grava();
    }
}

// ---------------- registration ----------------

int repeticoesPedidas(int padrao) {
    const char* p = std::getenv("ORCAMENTOS_BENCH_REPETICOES");
    // A value that is not numeric or not positive falls back to padrao; "3x" gives 3 through atoi.
    return p && std::atoi(p) > 0 ? std::atoi(p) : padrao;
}

void registraPar(const std::string& comparacao, Lado nosso, Lado menor, int iteracoes, int repeticoes,
                 Relogio relogio) {
    // Both sides get the same iterations, repetitions, unit and clock, so their times compare
    // directly.
    for (const Lado* lado : {&nosso, &menor}) {
        auto b = benchmark::RegisterBenchmark((comparacao + "/" + lado->nome).c_str(), lado->medida);
        b->Iterations(iteracoes)->Repetitions(repeticoesPedidas(repeticoes))->Unit(benchmark::kMillisecond);
        // Without UseRealTime, Google Benchmark reports processor time.
        if (relogio == Relogio::Parede) b->UseRealTime();
    }
}

}  // namespace bench
