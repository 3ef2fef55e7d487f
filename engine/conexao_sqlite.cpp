// The SQLite backend: WAL journal with full sync, so a commit is on disk before it returns
// and other processes read it at once; unique-key failures reported as "Key violation.".

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armazenamento.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace motor {

namespace {

// With a connection, the message and extended code come from its last error; without one, only rc
// is known. The context, such as the SQL text or "parâmetro 3", is appended in parentheses.
[[noreturn]] void falha(sqlite3* db, int rc, const std::string& contexto) {
    int estendido = db ? sqlite3_extended_errcode(db) : rc;
    // Primary-key and unique failures collapse to the one key-violation message and drop the
    // context; NOT NULL or CHECK failures keep SQLite's own text.
    if (estendido == SQLITE_CONSTRAINT_PRIMARYKEY || estendido == SQLITE_CONSTRAINT_UNIQUE)
        throw ErroBanco(kViolacaoChave);
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw ErroBanco(contexto.empty() ? msg : msg + " (" + contexto + ")");
}

// Wraps one prepared statement of the connection; it does not own db_, and the statement is
// finalized when the object is destroyed.
class ComandoSqlite final : public Comando {
public:
    ComandoSqlite(sqlite3* db, const std::string& sql) : db_(db) {
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused, as cached
        // ones are. Only the first statement of the text is compiled, since the tail is not asked
        // for.
        int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                                    nullptr);
        if (rc != SQLITE_OK) falha(db, rc, sql);
    }
    ~ComandoSqlite() override { sqlite3_finalize(st_); }

    // Parameter positions start at 1. SQLITE_TRANSIENT makes SQLite copy text and blob bytes, so
    // the Valor may be destroyed as soon as this returns.
    void liga(int i, const Valor& v) override {
        int rc = SQLITE_OK;
        switch (v.tipo()) {
        case Valor::Tipo::Nulo: rc = sqlite3_bind_null(st_, i); break;
        case Valor::Tipo::Inteiro: rc = sqlite3_bind_int64(st_, i, v.comoInteiro()); break;
        case Valor::Tipo::Real: rc = sqlite3_bind_double(st_, i, v.comoReal()); break;
        case Valor::Tipo::Texto: {
            const auto& s = std::get<std::string>(v.bruto());
            rc = sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case Valor::Tipo::Binario: {
            const auto& b = v.comoBinario();
            rc = sqlite3_bind_blob(st_, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        // An index of 0 or past the parameter count gives SQLITE_RANGE, reported with the
        // parameter number.
        if (rc != SQLITE_OK) falha(db_, rc, "parâmetro " + std::to_string(i));
    }
    // Returns 0 when nothing matches, as sqlite3_bind_parameter_index does. A bare name gets a
    // colon, so "cliente" is looked up as ":cliente"; names that already start with a SQLite
    // prefix are left as they are.
    int indiceParametro(std::string_view nome) override {
        std::string n(nome);
        if (n.empty()) return 0;
        if (n[0] != ':' && n[0] != '?' && n[0] != '@' && n[0] != '$') n = ":" + n;
        int i = sqlite3_bind_parameter_index(st_, n.c_str());
        if (i == 0) {
            // Parameter names are matched without regard to case, as field names are.
            int total = sqlite3_bind_parameter_count(st_);
            for (int k = 1; k <= total; ++k) {
                const char* p = sqlite3_bind_parameter_name(st_, k);
                if (p && sqlite3_stricmp(p, n.c_str()) == 0) return k;
            }
        }
        return i;
    }
    int quantidadeParametros() override { return sqlite3_bind_parameter_count(st_); }
    // True while a row is ready, false once the statement is done; any other code throws with the
    // statement's SQL.
    bool passo() override {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The reset comes first so the statement can be run again after the failure; sqlite3_sql
        // still returns the text afterwards.
        sqlite3_reset(st_);
        falha(db_, rc, sqlite3_sql(st_));
    }
    int colunas() override { return sqlite3_column_count(st_); }
    std::string nomeColuna(int c) override {
        const char* n = sqlite3_column_name(st_, c);
        return n ? n : "";
    }
    std::string tipoDeclarado(int c) override {
        const char* t = sqlite3_column_decltype(st_, c);
        return t ? t : "";
    }
    Valor coluna(int c) override {
        Valor v;
        leColuna(c, v);
        return v;
    }
    void leColuna(int c, Valor& destino) override {
        // One column access, then the value's own accessors: every sqlite3_column_* call goes
        // through the connection's mutex and error check, and walks read every column. The value
        // is read at once on the connection's only thread, as the connection has no mutex anyway.
        sqlite3_value* v = sqlite3_column_value(st_, c);
        // The switch follows the type stored in this row, not the declared column type, since a
        // SQLite column can hold different types from row to row.
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: destino = Valor(); break;
        case SQLITE_INTEGER: destino = Valor(static_cast<long long>(sqlite3_value_int64(v))); break;
        case SQLITE_FLOAT: destino = Valor(sqlite3_value_double(v)); break;
        case SQLITE_TEXT: {
            auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            // The byte count is asked for after the text, so it measures the UTF-8 form just
            // produced.
            destino = Valor(std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))));
            break;
        }
        // The remaining storage type is SQLITE_BLOB.
        default: {
            auto p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
            int n = sqlite3_value_bytes(v);
            destino = Valor(Binario(p, p + n));
        }
        }
    }
    // sqlite3_clear_bindings sets every parameter back to NULL, so the next use of a cached
    // statement cannot inherit the last caller's values.
    void reinicia() override {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// UPPER that also knows the accented letters of Portuguese, so ignore-case searches agree
// with the in-memory comparisons of the engine.
void funcaoUpper(sqlite3_context* ctx, int, sqlite3_value** args) {
    // NULL in gives NULL out, as the built-in UPPER does.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    std::string r = maiusculas(std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(args[0]))));
    sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// ANO(d), MES(d), DIA(d): date parts of an ISO date, spelled the same on every backend.
template <int inicio, int tamanho>
void funcaoParteData(sqlite3_context* ctx, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    int n = sqlite3_value_bytes(args[0]);
    // Text too short for the part gives NULL: MES reads positions 5 and 6, so any text under 7
    // bytes yields NULL rather than a read past the end.
    if (n < inicio + tamanho) return sqlite3_result_null(ctx);
    int r = 0;
    for (int i = inicio; i < inicio + tamanho; ++i) {
        // Any non-digit in the part also gives NULL.
        if (!std::isdigit(static_cast<unsigned char>(p[i]))) return sqlite3_result_null(ctx);
        r = r * 10 + (p[i] - '0');
    }
    sqlite3_result_int(ctx, r);
}

// An authorizer callback that records the schema and table of every UPDATE or DELETE the statement
// being compiled would perform; other actions are allowed and not recorded.
int anotaTabelaAlterada(void* destino, int acao, const char* tabela, const char*, const char* esquema, const char*) {
    if ((acao != SQLITE_UPDATE && acao != SQLITE_DELETE) || !tabela || !esquema) return SQLITE_OK;
    if (sqlite3_strnicmp(tabela, "sqlite_", 7) == 0) return SQLITE_OK;  // the catalogue, not a table of ours
    auto& r = *static_cast<std::vector<std::pair<std::string, std::string>>*>(destino);
    std::pair<std::string, std::string> t{esquema, tabela};
    // An UPDATE of three columns calls this once per column, so a table is recorded only once.
    if (std::find(r.begin(), r.end(), t) == r.end()) r.push_back(std::move(t));
    return SQLITE_OK;
}

// Tells whether sql is one transaction-control statement. The prefix match ignores case, so
// "rollback to x" matches through "ROLLBACK". Text holding a ';' is left to sqlite3_exec, which
// runs every statement in it.
bool controleDeTransacao(std::string_view sql) {
    for (const char* inicio : {"SAVEPOINT ", "RELEASE ", "ROLLBACK", "BEGIN", "COMMIT"})
        if (sql.size() >= std::strlen(inicio) && sqlite3_strnicmp(sql.data(), inicio, static_cast<int>(std::strlen(inicio))) == 0)
            return sql.find(';') == std::string_view::npos;
    return false;
}

// Owns the database handle and a cache of prepared statements keyed by their SQL text. The handle
// is opened without a mutex, so a connection must be used by one thread at a time.
class ConexaoSqlite final : public Conexao {
public:
    explicit ConexaoSqlite(const std::string& caminho) {
        int rc = sqlite3_open_v2(caminho.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // On failure sqlite3_open_v2 may still hand back a handle, which must be closed; closing a
        // null handle does nothing.
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw ErroBanco("Não foi possível abrir o banco " + caminho + ": " + msg);
        }
        // Extended codes let falha tell primary-key and unique failures from other constraint
        // errors.
        sqlite3_extended_result_codes(db_, 1);
        // Waits up to 30000 ms for another process's lock before giving up with a busy error.
        sqlite3_busy_timeout(db_, 30000);
        // The minus sign makes SQLite read the size in KiB rather than in pages.
        executa("PRAGMA cache_size=-" + std::to_string(kCachePaginasKiB));
        // A savepoint keeps the pages it may have to put back; past a few pages SQLite would
        // write them to a temporary file, and work that saves every row under its own savepoint
        // would pay a file write for each.
        executa("PRAGMA temp_store=MEMORY");
        // An in-memory database has no file, so WAL journaling and file syncing apply only to disk
        // files.
        if (caminho != ":memory:") {
            executa("PRAGMA journal_mode=WAL");
            executa("PRAGMA synchronous=FULL");
        }
        const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        // Replaces the built-in UPPER on this connection. SQLITE_DETERMINISTIC lets SQLite use
        // these functions in indexes and fold them on constant arguments.
        sqlite3_create_function(db_, "UPPER", 1, flags, nullptr, funcaoUpper, nullptr, nullptr);
        sqlite3_create_function(db_, "ANO", 1, flags, nullptr, funcaoParteData<0, 4>, nullptr, nullptr);
        sqlite3_create_function(db_, "MES", 1, flags, nullptr, funcaoParteData<5, 2>, nullptr, nullptr);
        sqlite3_create_function(db_, "DIA", 1, flags, nullptr, funcaoParteData<8, 2>, nullptr, nullptr);
    }
    ~ConexaoSqlite() override {
        // Cached statements are finalized before closing; sqlite3_close_v2 keeps the handle alive
        // until any statement still held elsewhere is finalized too.
        cache_.clear();
        sqlite3_close_v2(db_);
    }

    // A new statement owned by the caller, never cached.
    std::unique_ptr<Comando> prepara(const std::string& sql) override {
        return std::make_unique<ComandoSqlite>(db_, sql);
    }

    // Lends the cached statement for this text, compiling it the first time. If it is already
    // lent, for example to an outer loop still walking its rows, a private statement is built
    // instead and owned by the returned object.
    ComandoEmprestado emprestado(const std::string& sql) override {
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            // When more than 500 texts are cached, every idle entry is dropped and lent ones stay.
            // Elements of an unordered_map keep their address across inserts, erases of other keys
            // and rehashes, so the flag pointer held by a lent statement stays valid.
            if (cache_.size() > 500) descartaLivres();  // bounded: generated texts vary with filters
            it = cache_.emplace(sql, Entrada{std::make_unique<ComandoSqlite>(db_, sql), false}).first;
        }
        if (it->second.ocupado) {
            auto proprio = std::make_unique<ComandoSqlite>(db_, sql);
            Comando* c = proprio.get();
            return ComandoEmprestado(c, std::move(proprio), nullptr);
        }
        it->second.ocupado = true;
        // The entry stays marked as lent while the returned object holds the flag's address.
        return ComandoEmprestado(it->second.comando.get(), nullptr, &it->second.ocupado);
    }

    void executa(const std::string& sql) override {
        // Transaction control runs several times for every action (a savepoint around each saved
        // document): compiled once, not parsed again each time.
        if (controleDeTransacao(sql)) {
            auto c = emprestado(sql);
            // One step completes a transaction-control statement.
            c->passo();
            return;
        }
        char* erro = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &erro);
        if (rc != SQLITE_OK) {
            // The message is read again by falha through sqlite3_errmsg, so the copy from
            // sqlite3_exec is only freed.
            sqlite3_free(erro);
            falha(db_, rc, sql);
        }
    }
    int64_t ultimoIdInserido() override { return sqlite3_last_insert_rowid(db_); }
    int64_t linhasAlteradas() override { return sqlite3_changes64(db_); }

    // Lists the tables a statement would update or delete from, without running it: it is compiled
    // and finalized, never stepped.
    std::vector<std::pair<std::string, std::string>> tabelasAlteradas(const std::string& sql) override {
        std::vector<std::pair<std::string, std::string>> r;
        // Compiling the statement asks the authorizer about every action it would take.
        sqlite3_set_authorizer(db_, anotaTabelaAlterada, &r);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
        // The authorizer is removed before rc is checked, so a failed compile leaves no callback
        // pointing at the local vector.
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) falha(db_, rc, sql);
        return r;
    }
    // SQLite leaves autocommit mode only between a BEGIN and its COMMIT or ROLLBACK.
    bool emTransacao() override { return sqlite3_get_autocommit(db_) == 0; }

    // Doubles each embedded quote, so a"b becomes "a""b".
    std::string citaIdentificador(std::string_view nome) override {
        std::string r = "\"";
        for (char c : nome) {
            if (c == '"') r += '"';
            r += c;
        }
        return r + "\"";
    }

    // SQLite picks affinity from substrings of the declared name: BOOLEAN_INT gets integer
    // affinity from INT, TIMESTAMP_TEXT gets text affinity from TEXT, and MONEY_REAL gets real
    // affinity from REAL. The prefix is what campoDoTipoSql reads back.
    std::string tipoSql(const DefinicaoCampo& c) override {
        // The declared type keeps the program's field type and gives SQLite the right affinity.
        switch (c.tipo) {
        case TipoCampo::Texto: return "VARCHAR(" + std::to_string(c.tamanho) + ")";
        case TipoCampo::SmallInt: return "SMALLINT";
        case TipoCampo::Inteiro: return "INT";  // not "INTEGER": a single-field key would become the row id
        case TipoCampo::AutoIncremento: return "AUTOINC_INTEGER";
        case TipoCampo::Real: return "FLOAT";
        case TipoCampo::Moeda: return "MONEY_REAL";
        case TipoCampo::Data: return "DATE_TEXT";
        case TipoCampo::Hora: return "TIME_TEXT";
        case TipoCampo::DataHora: return "TIMESTAMP_TEXT";
        case TipoCampo::Logico: return "BOOLEAN_INT";
        case TipoCampo::Memo: return "MEMO_TEXT";
        case TipoCampo::Binario: return "BLOB";
        }
        return "BLOB";
    }

    // Maps a declared type back to a field type. Case is ignored, so "varchar(40)" becomes Texto
    // of size 40; VARCHAR without a size gives 255, and an unrecognized name gives Binario of size
    // 0.
    DefinicaoCampo campoDoTipoSql(const std::string& nome, const std::string& declarado) override {
        std::string t = maiusculas(declarado);
        DefinicaoCampo c{nome, TipoCampo::Binario, 0};
        auto comeca = [&](const char* p) { return t.rfind(p, 0) == 0; };
        if (comeca("VARCHAR") || comeca("CHAR")) {
            c.tipo = TipoCampo::Texto;
            auto a = t.find('(');
            c.tamanho = a == std::string::npos ? 255 : std::atoi(t.c_str() + a + 1);
        } else if (comeca("SMALLINT")) c.tipo = TipoCampo::SmallInt;
        else if (comeca("AUTOINC")) c.tipo = TipoCampo::AutoIncremento;
        else if (comeca("INT")) c.tipo = TipoCampo::Inteiro;
        else if (comeca("FLOAT") || comeca("REAL") || comeca("DOUBLE") || comeca("NUMERIC")) c.tipo = TipoCampo::Real;
        else if (comeca("MONEY")) c.tipo = TipoCampo::Moeda;
        else if (comeca("DATE")) c.tipo = TipoCampo::Data;
        else if (comeca("TIMESTAMP")) c.tipo = TipoCampo::DataHora;
        else if (comeca("TIME")) c.tipo = TipoCampo::Hora;
        else if (comeca("BOOL")) c.tipo = TipoCampo::Logico;
        else if (comeca("MEMO") || comeca("TEXT")) c.tipo = TipoCampo::Memo;
        return c;
    }

    std::string chaveInterna() override { return "rowid"; }

    void anexa(const std::string& apelido, const std::string& caminhoBanco) override {
        // The file path is bound as a parameter, since ATTACH accepts an expression; only the
        // alias is spliced into the text, quoted.
        auto c = prepara("ATTACH DATABASE ? AS " + citaIdentificador(apelido));
        c->liga(1, Valor(caminhoBanco));
        c->passo();
    }
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
    // under the busy timeout rather than at the first write inside the transaction.
    std::string sqlIniciaTransacao() override { return "BEGIN IMMEDIATE"; }
    // Ascending is SQLite's default, so it needs no keyword.
    std::string sentido(bool descendente) override { return descendente ? " DESC" : ""; }

    bool existeTabela(const std::string& tabela) override {
        // COLLATE NOCASE folds only ASCII letters.
        auto c = emprestado("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        c->liga(1, Valor(tabela));
        return c->passo();
    }

    std::vector<std::string> tabelas() override {
        std::vector<std::string> r;
        auto c = emprestado(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
        while (c->passo()) r.push_back(c->coluna(0).comoTexto());
        return r;
    }

    std::vector<ColunaArmazenada> colunasDaTabela(const std::string& tabela) override {
        std::vector<ColunaArmazenada> r;
        // pk is 0 for a column outside the primary key, otherwise its 1-based position in that
        // key.
        auto c = emprestado("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid");
        c->liga(1, Valor(tabela));
        while (c->passo())
            r.push_back({c->coluna(0).comoTexto(), c->coluna(1).comoTexto(), static_cast<int>(c->coluna(2).comoInteiro())});
        return r;
    }

    std::vector<IndiceArmazenado> indicesDaTabela(const std::string& tabela) override {
        std::vector<IndiceArmazenado> r;
        {
            // Origin 'c' keeps indexes made by CREATE INDEX and drops those SQLite makes for
            // PRIMARY KEY and UNIQUE constraints; the tabela#chave index from criaTabelaSql has
            // origin 'c' as well. The block ends this borrow before the per-index queries.
            auto c = emprestado("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name");
            c->liga(1, Valor(tabela));
            while (c->passo()) r.push_back({c->coluna(0).comoTexto(), c->coluna(1).comoBool(), {}});
        }
        for (auto& ind : r) {
            // key = 1 keeps the indexed columns and drops the trailing rowid column; desc is 1 for
            // a descending column.
            auto c = emprestado("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
            c->liga(1, Valor(ind.nome));
            while (c->passo()) ind.campos.emplace_back(c->coluna(0).comoTexto(), c->coluna(1).comoBool());
        }
        return r;
    }

    // Returns the CREATE TABLE alone when there is no key; with a key it also returns the index
    // for key fields left blank, to be run in that order.
    std::vector<std::string> criaTabelaSql(const std::string& tabela, const std::vector<DefinicaoCampo>& campos,
                                           const std::vector<std::string>& chave) override {
        std::string sql = "CREATE TABLE " + citaIdentificador(tabela) + " (";
        for (size_t i = 0; i < campos.size(); ++i)
            sql += (i ? ", " : "") + citaIdentificador(campos[i].nome) + " " + tipoSql(campos[i]);
        if (chave.empty()) return {sql + ")"};
        std::string pk, comBrancos, onde;
        for (const auto& f : chave) {
            const auto col = citaIdentificador(f);
            pk += (pk.empty() ? "" : ", ") + col;
            // For key fields a and b this builds ifnull("a", x''), ifnull("b", x'') with WHERE "a"
            // IS NULL OR "b" IS NULL. ifnull turns every null into one fixed value, so two such
            // rows with equal keys collide in the unique index.
            comBrancos += (comBrancos.empty() ? "ifnull(" : ", ifnull(") + col + ", x'')";
            onde += (onde.empty() ? "" : " OR ") + col + " IS NULL";
        }
        // SQLite lets keys that hold a blank (null) repeat; for the desktop engine a blank is a value
        // like any other, and a cursor needs every key distinct to walk by key. Only rows with a blank
        // key field enter this index, so the others pay nothing for it.
        return {sql + ", PRIMARY KEY (" + pk + "))", "CREATE UNIQUE INDEX " + citaIdentificador(tabela + "#chave") +
                                                         " ON " + citaIdentificador(tabela) + " (" + comBrancos +
                                                         ") WHERE " + onde};
    }

    // Field pairs are a name and whether it is descending, so {"nome", true} gives ("nome" DESC).
    std::vector<std::string> criaIndiceSql(const std::string& tabela, const std::string& nomeIndice, bool unico,
                                           const std::vector<std::pair<std::string, bool>>& campos) override {
        std::string sql = std::string("CREATE ") + (unico ? "UNIQUE " : "") + "INDEX " + citaIdentificador(nomeIndice) +
                          " ON " + citaIdentificador(tabela) + " (";
        for (size_t i = 0; i < campos.size(); ++i)
            sql += (i ? ", " : "") + citaIdentificador(campos[i].first) + sentido(campos[i].second);
        return {sql + ")"};
    }

    std::vector<std::string> adicionaCampoSql(const std::string& tabela, const DefinicaoCampo& campo) override {
        return {"ALTER TABLE " + citaIdentificador(tabela) + " ADD COLUMN " + citaIdentificador(campo.nome) + " " +
                tipoSql(campo)};
    }

private:
    void descartaLivres() {
        for (auto i = cache_.begin(); i != cache_.end();) {
            // erase returns the next iterator, so the walk continues without touching a removed
            // node.
            if (i->second.ocupado) ++i;
            else i = cache_.erase(i);
        }
    }

    struct Entrada {
        std::unique_ptr<ComandoSqlite> comando;
        // True while the statement is lent out; a second request for the same text then gets a
        // private statement.
        bool ocupado;
    };
    sqlite3* db_ = nullptr;
    // Keyed by the exact SQL text, so texts that differ only in spacing or case get separate
    // entries.
    std::unordered_map<std::string, Entrada> cache_;
};

}  // namespace

// Errors opening or setting up the connection reach the caller as ErroBanco from the constructor.
std::unique_ptr<Conexao> abreConexaoSqlite(const std::string& caminhoArquivo) {
    return std::make_unique<ConexaoSqlite>(caminhoArquivo);
}

}  // namespace motor
