/*
 * Gives the benchmarks a plain libpq connection next to the engine's own, plus helpers that write
 * values in COPY text format. ServidorBench names the server and the data root of one run.
 * copiaTabelaSqlite moves a table from a SQLite folder to the server. It reads the engine's
 * definition from the source and creates the same table through the destination engine. It then
 * streams the rows from a raw SQLite statement into COPY FROM STDIN and analyses the result. A
 * table already on the server is kept when its row count matches the source.
 */
#include "bench/base_postgres.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include "engine/banco_dados.h"
#include "engine/definicao_tabela.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

// Lowercases every character and doubles any double quote inside the name, so Ab"c becomes
// "ab""c".
std::string citaNome(std::string_view nome) {
    // The engine keeps names in lower case on the server.
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"') r += '"';
        r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return r + "\"";
}

}  // namespace

ConexaoPg::ConexaoPg(const std::string& conexao, const std::string& esquema) {
    pg_ = PQconnectdb(conexao.c_str());
    if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
        std::string msg = pg_ ? PQerrorMessage(pg_) : "sem memória";
        PQfinish(pg_);
        throw std::runtime_error("Não foi possível conectar ao servidor: " + msg);
    }
    // The no-op notice processor drops server notices instead of letting libpq print them to
    // stderr.
    PQsetNoticeProcessor(pg_, [](void*, const char*) {}, nullptr);
    executa("SET client_encoding = 'UTF8'");
    // Listing pg_catalog explicitly, and last, lets names in the run's schema and in _motor take
    // precedence over catalog names.
    executa("SET search_path = " + citaNome(esquema) + ", _motor, pg_catalog");
}

ConexaoPg::~ConexaoPg() { PQfinish(pg_); }

// The result is wrapped before the check, so it is cleared even when the check throws. A null
// result counts as fatal and takes the connection's message.
ResultadoPg ConexaoPg::confere(PGresult* r, const std::string& sql) {
    ResultadoPg resultado(r, PQclear);
    const auto estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string(r ? PQresultErrorMessage(r) : PQerrorMessage(pg_)) + " (" + sql + ")");
    return resultado;
}

ResultadoPg ConexaoPg::executa(const std::string& sql) { return confere(PQexec(pg_, sql.c_str()), sql); }

ResultadoPg ConexaoPg::executa(const std::string& sql, const std::vector<const char*>& parametros) {
    // Parameters are sent as text, with their types left for the server to infer.
    return confere(PQexecParams(pg_, sql.c_str(), static_cast<int>(parametros.size()), nullptr, parametros.data(),
                                nullptr, nullptr, 0),
                   sql);
}

void ConexaoPg::prepara(const std::string& nome, const std::string& sql) {
    confere(PQprepare(pg_, nome.c_str(), sql.c_str(), 0, nullptr), sql);
}

ResultadoPg ConexaoPg::executaPreparado(const std::string& nome, const std::vector<const char*>& parametros) {
    // Errors from a prepared statement are reported under its name, since the SQL is not at hand
    // here.
    return confere(PQexecPrepared(pg_, nome.c_str(), static_cast<int>(parametros.size()), parametros.data(), nullptr,
                                  nullptr, 0),
                   nome);
}

double ConexaoPg::real(const std::string& sql, const std::vector<const char*>& parametros) {
    auto r = executa(sql, parametros);
    // Returns the first column of the first row as a double; no row, or a NULL, gives 0.
    return PQntuples(r.get()) && !PQgetisnull(r.get(), 0, 0) ? std::strtod(PQgetvalue(r.get(), 0, 0), nullptr) : 0;
}

void ConexaoPg::copia(const std::string& tabela, const std::string& colunas,
                      const std::function<void(const std::function<void(const std::string&)>&)>& linhas) {
    const std::string sql = "COPY " + tabela + " (" + colunas + ") FROM STDIN";
    ResultadoPg inicio(PQexec(pg_, sql.c_str()), PQclear);
    if (PQresultStatus(inicio.get()) != PGRES_COPY_IN)
        throw std::runtime_error(std::string(PQresultErrorMessage(inicio.get())) + " (" + sql + ")");
    linhas([&](const std::string& linha) {
        if (PQputCopyData(pg_, linha.data(), static_cast<int>(linha.size())) != 1)
            throw std::runtime_error(PQerrorMessage(pg_));
    });
    // After the end of the data, the first PQgetResult carries the COPY's outcome. The remaining
    // results are drained so the connection is ready for the next command.
    if (PQputCopyEnd(pg_, nullptr) != 1) throw std::runtime_error(PQerrorMessage(pg_));
    confere(PQgetResult(pg_), sql);
    while (PGresult* r = PQgetResult(pg_)) PQclear(r);
}

// Escapes backslash, tab, newline and carriage return for COPY text format, where tab separates
// columns and newline ends rows. A tab inside "a<tab>b" becomes the two characters \t.
void acrescentaCopia(std::string& linha, std::string_view texto) {
    for (char c : texto) {
        switch (c) {
        case '\\': linha += "\\\\"; break;
        case '\t': linha += "\\t"; break;
        case '\n': linha += "\\n"; break;
        case '\r': linha += "\\r"; break;
        default: linha += c;
        }
    }
}

void acrescentaCopia(std::string& linha, sqlite3_stmt* st, int coluna) {
    switch (sqlite3_column_type(st, coluna)) {
    // \N is COPY's NULL marker. Seventeen significant digits give back the same double when the
    // server parses it.
    case SQLITE_NULL: linha += "\\N"; break;
    case SQLITE_INTEGER: linha += std::to_string(sqlite3_column_int64(st, coluna)); break;
    case SQLITE_FLOAT: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", sqlite3_column_double(st, coluna));
        linha += buf;
        break;
    }
    case SQLITE_TEXT:
        acrescentaCopia(linha, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, coluna)),
                                                static_cast<size_t>(sqlite3_column_bytes(st, coluna))));
        break;
    default: {
        // bytea in hex; the backslash itself escaped for COPY.
        static const char* digitos = "0123456789abcdef";
        auto p = static_cast<const unsigned char*>(sqlite3_column_blob(st, coluna));
        // COPY turns the doubled backslash into one, so the server receives bytea hex input. A
        // byte 0xA5 is written as "a5".
        linha += "\\\\x";
        for (int i = 0, n = sqlite3_column_bytes(st, coluna); i < n; ++i) {
            linha += digitos[p[i] >> 4];
            linha += digitos[p[i] & 15];
        }
    }
    }
}

// ---------------- the server of a run ----------------

ServidorBench::ServidorBench(const std::string& nome) {
    const char* c = std::getenv("ORCAMENTOS_PG_TESTE");
    // Without a connection string nothing can be measured, so construction fails at once.
    if (!c || !*c)
        throw std::runtime_error("ORCAMENTOS_PG_TESTE não definido: rode por bench/run, que inicia um servidor "
                                 "descartável (scripts/pg-teste)");
    conexao_ = c;
    if (const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS"); p && *p) {
        raiz_ = (fs::path(p) / nome).string();
    } else {
        std::string modelo = (fs::temp_directory_path() / (nome + "_XXXXXX")).string();
        if (!mkdtemp(modelo.data())) throw std::runtime_error("Não foi possível criar a pasta temporária");
        raiz_ = modelo;
        temporaria_ = true;
    }
    // The root is created in both cases, including when it is a kept folder under
    // ORCAMENTOS_BENCH_DADOS.
    fs::create_directories(raiz_);
}

ServidorBench::~ServidorBench() {
    if (temporaria_) {
        std::error_code erro;
        fs::remove_all(raiz_, erro);
    }
}

std::string ServidorBench::pasta(const std::string& subpasta) const {
    auto p = (fs::path(raiz_) / subpasta).string();
    // The subfolder is created on every call, so callers may ask for one that does not exist yet.
    fs::create_directories(p);
    return p;
}

std::string ServidorBench::esquema(const std::string& subpasta) const {
    // Asks the engine which schema belongs to that subfolder under the run's root, after pasta has
    // created the subfolder.
    return motor::BancoDados::esquemaDaPasta(pasta(subpasta), raiz_);
}

// Points the engine at the same server and root, so its schemas match the ones esquema names.
void ServidorBench::configura(motor::Motor& m) const { m.defineServidor(conexao_, raiz_); }

void copiaTabelaSqlite(motor::Motor& origem, const std::string& pastaOrigem, sqlite3* origemBruta, motor::Motor& destino,
                       const std::string& pastaDestino, ConexaoPg& destinoBruto, const std::string& tabela) {
    const motor::DefinicaoTabela def = origem.banco(pastaOrigem).definicao(tabela);
    std::string colunasSqlite, colunasPg;
    for (const auto& c : def.campos) {
        // SQLite column names are quoted as defined, while the server's names are lowercased
        // through citaNome.
        colunasSqlite += (colunasSqlite.empty() ? "\"" : ", \"") + c.nome + "\"";
        colunasPg += (colunasPg.empty() ? "" : ", ") + citaNome(c.nome);
    }
    const std::string nomeSqlite = "\"" + def.nome + "\"";
    sqlite3_stmt* st = nullptr;
    auto consulta = [&](const std::string& sql) {
        if (sqlite3_prepare_v2(origemBruta, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(origemBruta)) + " (" + sql + ")");
    };
    consulta("SELECT COUNT(*) FROM " + nomeSqlite);
    sqlite3_step(st);
    const int64_t linhas = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);

    auto& banco = destino.banco(pastaDestino);
    // An existing table is reused on a matching row count alone. Otherwise it is dropped and
    // recreated from the source definition.
    if (banco.existeTabela(def.nome)) {
        auto r = destinoBruto.executa("SELECT COUNT(*) FROM " + citaNome(def.nome));
        if (std::atoll(PQgetvalue(r.get(), 0, 0)) == linhas) return;
        banco.excluiTabela(def.nome);
    }
    std::fprintf(stderr, "Copiando %s (%lld linhas) para o servidor ...\n", def.nome.c_str(),
                 static_cast<long long>(linhas));
    banco.criaTabela(def);
    consulta("SELECT " + colunasSqlite + " FROM " + nomeSqlite);
    // If COPY throws, the SQLite statement is finalised before the exception goes on.
    try {
        destinoBruto.copia(citaNome(def.nome), colunasPg, [&](const auto& envia) {
            std::string linha;
            while (sqlite3_step(st) == SQLITE_ROW) {
                linha.clear();
                for (int k = 0; k < sqlite3_column_count(st); ++k) {
                    // Columns are separated by tabs and each row ends in a newline, as COPY text
                    // format expects.
                    if (k) linha += '\t';
                    acrescentaCopia(linha, st, k);
                }
                linha += '\n';
                envia(linha);
            }
        });
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    // ANALYZE gives the planner statistics for the newly loaded rows, so timed queries do not run
    // on default estimates.
    destinoBruto.executa("ANALYZE " + citaNome(def.nome));
}

}  // namespace bench
