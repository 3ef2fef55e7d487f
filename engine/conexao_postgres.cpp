// The PostgreSQL backend: one database per installation, one schema per data folder. It keeps
// what the layers above see on SQLite: blank key fields that never repeat, blank before every
// value in key order, text compared byte by byte ("C"), the same UPPER and date parts, values
// read back as they were written, "Key violation." for a duplicate key, and a failed statement
// inside a transaction that leaves the rest of the transaction alive.

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armazenamento.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace motor {

namespace {

// Type OIDs of the server's built-in types (pg_type.h), fixed since forever.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

// Shared by every folder of the database: the column types that carry the program's field types,
// and the functions the engine's SQL calls.
constexpr const char* kEsquemaComum = "_motor";
// Taken while the shared schema and a folder's schema are created, so that desktops starting
// together do not both create them.
constexpr int kTravaCriacao = 0x4f52434d;  // two-number advisory lock: apart from the row locks

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string minusculasAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string literal(std::string_view s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}

std::string cita(std::string_view nome) {
    // Unquoted names in the program's SQL fold to lower case on the server: stored names are in
    // lower case so that both spellings reach them.
    std::string r = "\"";
    for (char c : minusculasAscii(nome)) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// The program's SQL names its parameters "?" and ":Nome"; the server numbers them $1, $2...
// Repeated names share one number, as SQLite's do. Quoted texts and names are left as they are.
struct SqlTraduzido {
    std::string sql;
    std::vector<std::string> nomes;  // by number - 1: ":Nome", or "" for "?"
    bool citaChaveInterna = false;   // names rowid, which SQLite returns only when named
    // An INSERT ... VALUES given "RETURNING rowid": the row's identity comes back with the
    // statement instead of costing a round trip of its own (ultimoIdInserido).
    bool retornaId = false;
};

bool letraNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// SQLite puts blanks first going up and last going down; the server does the opposite unless told.
// Every item of every ORDER BY that does not say where its blanks go is told, in the server's SQL.
std::string brancosComoNoSqlite(const std::string& sql) {
    struct Ordem {
        bool ativa = false, descendente = false, temNulls = false;
    };
    std::vector<Ordem> niveis(1);
    std::string r;
    r.reserve(sql.size() + 32);
    auto fechaItem = [&](Ordem& o) {
        if (o.ativa && !o.temNulls) r += o.descendente ? " NULLS LAST " : " NULLS FIRST ";
        o.descendente = o.temNulls = false;
    };
    auto palavraEm = [&](size_t k, std::string_view p) {
        return k + p.size() <= sql.size() && mesmoNome(std::string_view(sql).substr(k, p.size()), p) &&
               (k + p.size() == sql.size() || !letraNome(sql[k + p.size()]));
    };
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        auto& o = niveis.back();
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < sql.size() && !(sql[j] == c && (j + 1 >= sql.size() || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
            r.append(sql, i, j + 1 - i);
            i = j + 1;
        } else if (c == '(') {
            niveis.emplace_back();
            r += c;
            ++i;
        } else if (c == ')' || c == ';') {
            fechaItem(o);
            o.ativa = false;
            if (c == ')' && niveis.size() > 1) niveis.pop_back();
            r += c;
            ++i;
        } else if (c == ',' && o.ativa) {
            fechaItem(o);
            r += c;
            ++i;
        } else if (letraNome(c) && (i == 0 || !letraNome(sql[i - 1]))) {
            size_t j = i;
            while (j < sql.size() && letraNome(sql[j])) ++j;
            const auto palavra = std::string_view(sql).substr(i, j - i);
            if (mesmoNome(palavra, "ORDER")) {
                size_t k = j;
                while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
                if (palavraEm(k, "BY")) {
                    fechaItem(o);
                    o.ativa = true;
                    r.append(sql, i, k + 2 - i);
                    i = k + 2;
                    continue;
                }
            }
            if (o.ativa) {
                if (mesmoNome(palavra, "DESC")) o.descendente = true;
                else if (mesmoNome(palavra, "NULLS")) o.temNulls = true;
                else if (mesmoNome(palavra, "LIMIT") || mesmoNome(palavra, "OFFSET") || mesmoNome(palavra, "FETCH") ||
                         mesmoNome(palavra, "FOR") || mesmoNome(palavra, "UNION") || mesmoNome(palavra, "EXCEPT") ||
                         mesmoNome(palavra, "INTERSECT")) {
                    fechaItem(o);
                    o.ativa = false;
                }
            }
            r.append(sql, i, j - i);
            i = j;
        } else {
            r += c;
            ++i;
        }
    }
    fechaItem(niveis.back());
    return r;
}

SqlTraduzido traduz(const std::string& sql) {
    SqlTraduzido r;
    r.sql.reserve(sql.size() + 32);
    std::string_view primeira;
    bool temValues = false, outraForma = false;
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Quoted names are matched without regard to case, as on SQLite: stored ones are in lower case.
            r.sql += c == '"' ? minusculasAscii(std::string_view(sql).substr(i, j + 1 - i)) : sql.substr(i, j + 1 - i);
            i = j + 1;
        } else if (c == '?') {
            r.nomes.emplace_back();
            r.sql += "$" + std::to_string(r.nomes.size());
            ++i;
        } else if (c == ':' && i + 1 < sql.size() && letraNome(sql[i + 1]) && (i == 0 || sql[i - 1] != ':')) {
            size_t j = i + 1;
            while (j < sql.size() && letraNome(sql[j])) ++j;
            const std::string nome = ":" + sql.substr(i + 1, j - i - 1);
            size_t n = 0;
            while (n < r.nomes.size() && !mesmoNome(r.nomes[n], nome)) ++n;
            if (n == r.nomes.size()) r.nomes.push_back(nome);
            r.sql += "$" + std::to_string(n + 1);
            i = j;
        } else if (letraNome(c)) {
            size_t j = i;
            while (j < sql.size() && letraNome(sql[j])) ++j;
            const auto palavra = std::string_view(sql).substr(i, j - i);
            if (primeira.empty()) primeira = palavra;
            if (mesmoNome(palavra, "VALUES")) temValues = true;
            if (mesmoNome(palavra, "SELECT") || mesmoNome(palavra, "RETURNING") || mesmoNome(palavra, "CONFLICT"))
                outraForma = true;
            if (mesmoNome(palavra, "rowid")) r.citaChaveInterna = true;
            // SQLite's LIKE ignores the case of ASCII letters; ILIKE on text "C" does the same.
            if (mesmoNome(palavra, "LIKE")) r.sql += 'I';
            r.sql.append(sql, i, j - i);
            i = j;
            // SQLite's "a IS ?" compares blanks as values; the server spells it IS NOT DISTINCT FROM.
            if (mesmoNome(palavra, "IS")) {
                size_t k = j;
                while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
                bool nao = false;
                if (k + 3 <= sql.size() && mesmoNome(std::string_view(sql).substr(k, 3), "NOT") &&
                    (k + 3 == sql.size() || !letraNome(sql[k + 3]))) {
                    nao = true;
                    k += 3;
                    while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
                }
                if (k < sql.size() && (sql[k] == '?' || sql[k] == ':')) {
                    r.sql += nao ? " DISTINCT FROM " : " NOT DISTINCT FROM ";
                    i = k;
                }
            }
        } else {
            r.sql += c;
            ++i;
        }
    }
    r.sql = brancosComoNoSqlite(r.sql);
    if (mesmoNome(primeira, "INSERT") && temValues && !outraForma && r.sql.find(';') == std::string::npos) {
        r.sql += " RETURNING rowid";
        r.retornaId = true;
    }
    return r;
}

class ConexaoPostgres;

// A statement prepared on the server, shared by every command of the same text on the connection:
// a query run again and again (a report's, a routine's) is parsed and planned once. Deallocated
// when the last command using it and the connection's cache have let it go.
struct Preparado {
    Preparado(ConexaoPostgres& cx, std::string nome) : cx(cx), nome(std::move(nome)) {}
    ~Preparado();
    Preparado(const Preparado&) = delete;
    Preparado& operator=(const Preparado&) = delete;
    ConexaoPostgres& cx;
    std::string nome;
    bool noServidor = false;
    Resultado descricao{nullptr, PQclear};  // the result's shape, asked once
};

class ComandoPostgres final : public Comando {
public:
    ComandoPostgres(ConexaoPostgres& cx, const std::string& sql);
    ~ComandoPostgres() override;

    void liga(int i, const Valor& v) override {
        if (i < 1 || i > static_cast<int>(valores_.size()))
            throw ErroBanco("parâmetro " + std::to_string(i) + " fora da faixa (" + sqlOriginal_ + ")");
        valores_[static_cast<size_t>(i - 1)] = v;
    }
    int indiceParametro(std::string_view nome) override {
        std::string n(nome);
        if (n.empty()) return 0;
        if (n[0] != ':') n = ":" + n;
        for (size_t k = 0; k < traduzido_.nomes.size(); ++k)
            if (mesmoNome(traduzido_.nomes[k], n)) return static_cast<int>(k + 1);
        return 0;
    }
    int quantidadeParametros() override { return static_cast<int>(valores_.size()); }
    bool passo() override;
    int colunas() override {
        descreve();
        return static_cast<int>(visiveis_.size());
    }
    std::string nomeColuna(int c) override {
        descreve();
        return PQfname(forma(), visiveis_.at(static_cast<size_t>(c)));
    }
    std::string tipoDeclarado(int c) override;
    Valor coluna(int c) override {
        Valor v;
        leColuna(c, v);
        return v;
    }
    void leColuna(int c, Valor& destino) override;
    void reinicia() override {
        resultado_.reset();
        linha_ = -1;
        std::fill(valores_.begin(), valores_.end(), Valor());
    }

private:
    // The shape of the result: of the last execution, else of the statement's description.
    PGresult* forma() { return resultado_ ? resultado_.get() : preparado_->descricao.get(); }
    void descreve();

    ConexaoPostgres& cx_;
    std::string sqlOriginal_;
    SqlTraduzido traduzido_;
    std::shared_ptr<Preparado> preparado_;
    std::vector<Valor> valores_;
    Resultado resultado_{nullptr, PQclear};
    std::vector<int> visiveis_;  // result columns shown, by position
    bool descrito_ = false;
    int linha_ = -1;
};

class ConexaoPostgres final : public Conexao {
public:
    ConexaoPostgres(const std::string& conexao, const std::string& esquema, const std::string& nomeAplicacao)
        : esquema_(minusculasAscii(esquema)) {
        const char* chaves[] = {"dbname", "application_name", "client_encoding", nullptr};
        const char* valores[] = {conexao.c_str(), nomeAplicacao.c_str(), "UTF8", nullptr};
        // expand_dbname: the first dbname is the whole connection string.
        pg_ = PQconnectdbParams(chaves, valores, 1);
        if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
            std::string msg = pg_ ? PQerrorMessage(pg_) : "sem memória";
            PQfinish(pg_);
            pg_ = nullptr;
            while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
            throw ErroBanco("Não foi possível conectar ao servidor " + conexaoSemSenha(conexao) + ": " + msg);
        }
        PQsetNoticeProcessor(pg_, [](void*, const char*) {}, nullptr);
        preparaEsquemas();
    }
    ~ConexaoPostgres() override {
        fechando_ = true;  // the statements go with the connection
        cache_.clear();
        preparados_.clear();
        PQfinish(pg_);
    }

    PGconn* pg() { return pg_; }
    bool fechando() const { return fechando_; }

    // Runs a statement that `envia` sends (a PQsend... call, true when sent); inside a transaction
    // a failure is undone alone, as on SQLite, instead of leaving the whole transaction refusing
    // every later statement. The savepoint and its release go with the statement in one pipeline:
    // one round trip to the server, not three.
    template <typename F>
    Resultado protegido(F&& envia, const std::string& contexto) {
        idInserido_.reset();
        if (!emTransacao()) {
            if (!envia()) falha(nullptr, contexto);
            Resultado r = resultadoDoEnvio();
            if (!bemSucedido(r.get())) falha(r.get(), contexto);
            return r;
        }
        preparaPontoDeSalvamento();
        if (!PQenterPipelineMode(pg_)) falha(nullptr, contexto);
        const bool enviado = PQsendQueryPrepared(pg_, kSalva, 0, nullptr, nullptr, nullptr, 0) && envia() &&
                             PQsendQueryPrepared(pg_, kLibera, 0, nullptr, nullptr, nullptr, 0) && PQpipelineSync(pg_);
        if (!enviado) {
            // The connection is lost; what it says is the reason.
            const std::string msg = PQerrorMessage(pg_);
            PQexitPipelineMode(pg_);
            throw ErroBanco(msg + " (" + contexto + ")");
        }
        Resultado salva = resultadoDoEnvio();
        Resultado r = resultadoDoEnvio();
        Resultado libera = resultadoDoEnvio();
        while (PGresult* fim = PQgetResult(pg_)) {
            const bool sincronizado = PQresultStatus(fim) == PGRES_PIPELINE_SYNC;
            PQclear(fim);
            if (sincronizado) break;
        }
        PQexitPipelineMode(pg_);
        if (!bemSucedido(salva.get())) falha(salva.get(), contexto);
        if (!bemSucedido(r.get())) {
            comando("ROLLBACK TO \"#comando\"; RELEASE \"#comando\"");
            falha(r.get(), contexto);
        }
        if (!bemSucedido(libera.get())) falha(libera.get(), contexto);
        return r;
    }

    // The statement prepared on the server for a translated text: the one already there, or a new one.
    std::shared_ptr<Preparado> preparado(const std::string& sql, int parametros, const std::string& contexto) {
        if (auto it = preparados_.find(sql); it != preparados_.end()) return it->second;
        auto p = std::make_shared<Preparado>(*this, "c" + std::to_string(++comandos_));
        // Prepared now, as SQLite does, so that a statement the server cannot run is refused at once.
        protegido([&] { return PQsendPrepare(pg_, p->nome.c_str(), sql.c_str(), parametros, nullptr) == 1; }, contexto);
        p->noServidor = true;
        if (preparados_.size() >= kPreparadosGuardados) esqueceLivres();
        preparados_.emplace(sql, p);
        return p;
    }

    [[noreturn]] void falha(PGresult* r, const std::string& contexto) {
        const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        if (estado && std::string_view(estado) == "23505") throw ErroBanco(kViolacaoChave);
        std::string msg = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                                                            : PQresultErrorMessage(r)
                            : PQerrorMessage(pg_);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        throw ErroBanco(contexto.empty() ? msg : msg + " (" + contexto + ")");
    }

    // A statement without parameters, as it is.
    Resultado comando(const std::string& sql) {
        idInserido_.reset();
        Resultado r(PQexec(pg_, sql.c_str()), PQclear);
        const auto estado = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) falha(r.get(), sql);
        return r;
    }

    void anotaAlteradas(PGresult* r) {
        const char* n = PQcmdTuples(r);
        alteradas_ = n && *n ? std::atoll(n) : 0;
    }
    void anotaIdInserido(int64_t id) { idInserido_ = id; }

    // The declared type of a table's column (the shared schema's types carry the program's ones).
    std::string tipoDaColuna(Oid tabela, int coluna) {
        const auto chave = std::make_pair(tabela, coluna);
        auto it = tipos_.find(chave);
        if (it != tipos_.end()) return it->second;
        auto c = emprestado("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = ? AND attnum = ?");
        c->liga(1, Valor(static_cast<long long>(tabela)));
        c->liga(2, Valor(coluna));
        std::string tipo = c->passo() ? c->coluna(0).comoTexto() : std::string();
        return tipos_[chave] = tipo;
    }

    std::unique_ptr<Comando> prepara(const std::string& sql) override {
        return std::make_unique<ComandoPostgres>(*this, sql);
    }

    ComandoEmprestado emprestado(const std::string& sql) override {
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            if (cache_.size() > 500) descartaLivres();
            it = cache_.emplace(sql, Entrada{std::make_unique<ComandoPostgres>(*this, sql), false}).first;
        }
        if (it->second.ocupado) {
            auto proprio = std::make_unique<ComandoPostgres>(*this, sql);
            Comando* c = proprio.get();
            return ComandoEmprestado(c, std::move(proprio), nullptr);
        }
        it->second.ocupado = true;
        return ComandoEmprestado(it->second.comando.get(), nullptr, &it->second.ocupado);
    }

    void executa(const std::string& sql) override {
        auto r = comando(sql);
        anotaAlteradas(r.get());
        // A statement prepared before a table changed its columns could no longer run ("cached
        // plan must not change result type"): after a change of the schema the next commands
        // prepare their text again.
        if (mudaEsquema(sql)) esqueceLivres(true);
    }

    int64_t ultimoIdInserido() override {
        if (idInserido_) return *idInserido_;
        auto r = comando("SELECT lastval()");
        return std::atoll(PQgetvalue(r.get(), 0, 0));
    }
    int64_t linhasAlteradas() override { return alteradas_; }

    // The program's UPDATE and DELETE name their one table right after the keyword, and no table
    // of ours has triggers: the statement's own text says what it changes.
    std::vector<std::pair<std::string, std::string>> tabelasAlteradas(const std::string& sql) override {
        size_t i = 0;
        auto espacos = [&] {
            while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        };
        auto palavra = [&]() -> std::string {
            espacos();
            size_t j = i;
            while (j < sql.size() && letraNome(sql[j])) ++j;
            auto r = sql.substr(i, j - i);
            i = j;
            return r;
        };
        auto nome = [&]() -> std::string {
            espacos();
            if (i < sql.size() && sql[i] == '"') {
                size_t j = i + 1;
                while (j < sql.size() && !(sql[j] == '"' && (j + 1 >= sql.size() || sql[j + 1] != '"'))) j += sql[j] == '"' ? 2 : 1;
                auto r = sql.substr(i, j + 1 - i);
                i = j + 1;
                return r;
            }
            return palavra();
        };
        auto semAspas = [](std::string n) {
            if (n.size() >= 2 && n.front() == '"') {
                std::string r;
                for (size_t k = 1; k + 1 < n.size(); ++k) {
                    r += n[k];
                    if (n[k] == '"') ++k;
                }
                return r;
            }
            return minusculasAscii(n);
        };
        auto inicio = palavra();
        if (mesmoNome(inicio, "DELETE")) {
            if (!mesmoNome(palavra(), "FROM")) return {};
        } else if (!mesmoNome(inicio, "UPDATE")) {
            return {};
        }
        auto primeiro = nome();
        espacos();
        if (i < sql.size() && sql[i] == '.') {
            ++i;
            auto tabela = nome();
            return {{primeiro, semAspas(tabela)}};
        }
        return {{"main", semAspas(primeiro)}};
    }

    bool emTransacao() override { return PQtransactionStatus(pg_) != PQTRANS_IDLE; }

    std::string citaIdentificador(std::string_view nome) override { return cita(nome); }

    std::string tipoSql(const DefinicaoCampo& c) override {
        switch (c.tipo) {
        case TipoCampo::Texto: return "varchar(" + std::to_string(c.tamanho) + ") COLLATE \"C\"";
        case TipoCampo::SmallInt: return "smallint";
        case TipoCampo::Inteiro: return "bigint";
        case TipoCampo::AutoIncremento: return "autoinc_integer";
        case TipoCampo::Real: return "double precision";
        case TipoCampo::Moeda: return "money_real";
        case TipoCampo::Data: return "date_text";
        case TipoCampo::Hora: return "time_text";
        case TipoCampo::DataHora: return "timestamp_text";
        case TipoCampo::Logico: return "boolean_int";
        case TipoCampo::Memo: return "memo_text";
        case TipoCampo::Binario: return "bytea";
        }
        return "bytea";
    }

    DefinicaoCampo campoDoTipoSql(const std::string& nome, const std::string& declarado) override {
        const std::string t = minusculasAscii(declarado);
        DefinicaoCampo c{nome, TipoCampo::Binario, 0};
        auto comeca = [&](const char* p) { return t.rfind(p, 0) == 0; };
        if (comeca("character varying") || comeca("character") || comeca("varchar")) {
            c.tipo = TipoCampo::Texto;
            auto a = t.find('(');
            c.tamanho = a == std::string::npos ? 255 : std::atoi(t.c_str() + a + 1);
        } else if (comeca("smallint")) c.tipo = TipoCampo::SmallInt;
        else if (comeca("autoinc")) c.tipo = TipoCampo::AutoIncremento;
        else if (comeca("bigint") || comeca("integer")) c.tipo = TipoCampo::Inteiro;
        else if (comeca("double") || comeca("real") || comeca("numeric")) c.tipo = TipoCampo::Real;
        else if (comeca("money")) c.tipo = TipoCampo::Moeda;
        else if (comeca("date")) c.tipo = TipoCampo::Data;
        else if (comeca("timestamp")) c.tipo = TipoCampo::DataHora;
        else if (comeca("time")) c.tipo = TipoCampo::Hora;
        else if (comeca("bool")) c.tipo = TipoCampo::Logico;
        else if (comeca("memo") || comeca("text")) c.tipo = TipoCampo::Memo;
        return c;
    }

    std::string chaveInterna() override { return "rowid"; }

    // Another folder is another schema of the same database: its tables are reached by name.
    void anexa(const std::string&, const std::string&) override {}

    std::string sqlIniciaTransacao() override { return "BEGIN"; }
    std::string sentido(bool descendente) override { return descendente ? " DESC NULLS LAST" : " NULLS FIRST"; }

    bool existeTabela(const std::string& tabela) override {
        auto c = emprestado("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = ?");
        c->liga(1, Valor(minusculasAscii(tabela)));
        return c->passo();
    }

    std::vector<std::string> tabelas() override {
        std::vector<std::string> r;
        auto c = emprestado("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename");
        while (c->passo()) r.push_back(c->coluna(0).comoTexto());
        return r;
    }

    std::vector<ColunaArmazenada> colunasDaTabela(const std::string& tabela) override {
        std::vector<ColunaArmazenada> r;
        {
            auto c = emprestado(
                "SELECT coalesce(col_description(a.attrelid, a.attnum), a.attname), format_type(a.atttypid, a.atttypmod) "
                "FROM pg_attribute a WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped "
                "AND a.attname <> 'rowid' ORDER BY a.attnum");
            c->liga(1, Valor(qualificado(tabela)));
            while (c->passo()) r.push_back({c->coluna(0).comoTexto(), c->coluna(1).comoTexto(), 0});
        }
        auto chave = colunasDoIndice(qualificado(tabela + "#chave"));
        for (size_t k = 0; k < chave.size(); ++k)
            for (auto& col : r)
                if (mesmoNome(col.nome, chave[k].first)) col.posicaoChave = static_cast<int>(k + 1);
        return r;
    }

    std::vector<IndiceArmazenado> indicesDaTabela(const std::string& tabela) override {
        std::vector<IndiceArmazenado> r;
        {
            auto c = emprestado(
                "SELECT coalesce(obj_description(i.indexrelid, 'pg_class'), x.relname), i.indisunique, x.relname "
                "FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid WHERE i.indrelid = to_regclass(?) "
                "ORDER BY 1");
            c->liga(1, Valor(qualificado(tabela)));
            while (c->passo()) {
                auto armazenado = c->coluna(2).comoTexto();
                if (armazenado.find('/') == std::string::npos) continue;  // the key and the row identity
                r.push_back({c->coluna(0).comoTexto(), c->coluna(1).comoBool(), {}});
                r.back().campos = colunasDoIndice(qualificado(armazenado));
            }
        }
        return r;
    }

    std::vector<std::string> criaTabelaSql(const std::string& tabela, const std::vector<DefinicaoCampo>& campos,
                                           const std::vector<std::string>& chave) override {
        const auto nome = cita(tabela);
        // The row identity SQLite gives every table; last, so that ALTER TABLE ADD keeps the
        // program's fields in their order.
        std::string sql = "CREATE TABLE " + nome + " (";
        for (const auto& c : campos) sql += cita(c.nome) + " " + tipoSql(c) + ", ";
        sql += "rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)";
        for (const auto& c : campos) sql += "; " + comentaColuna(tabela, c.nome);
        if (!chave.empty()) {
            std::vector<std::pair<std::string, bool>> colunas;
            for (const auto& f : chave) colunas.emplace_back(f, false);
            // A blank is a key value like any other: one blank key only.
            sql += "; " + indiceSql(tabela, tabela + "#chave", true, colunas, " NULLS NOT DISTINCT");
        }
        // One round trip for the table, its comments and its key: an installation creates hundreds.
        return {sql};
    }

    std::vector<std::string> criaIndiceSql(const std::string& tabela, const std::string& nomeIndice, bool unico,
                                           const std::vector<std::pair<std::string, bool>>& campos) override {
        return {indiceSql(tabela, nomeIndice, unico, campos, "")};
    }

    std::vector<std::string> adicionaCampoSql(const std::string& tabela, const DefinicaoCampo& campo) override {
        return {"ALTER TABLE " + cita(tabela) + " ADD COLUMN " + cita(campo.nome) + " " + tipoSql(campo) + "; " +
                comentaColuna(tabela, campo.nome)};
    }

private:
    std::string qualificado(const std::string& nome) { return cita(esquema_) + "." + cita(nome); }

    // The index with the name the program gave it, kept in its comment.
    std::string indiceSql(const std::string& tabela, const std::string& nomeIndice, bool unico,
                          const std::vector<std::pair<std::string, bool>>& campos, const char* sufixo) {
        std::string sql = std::string("CREATE ") + (unico ? "UNIQUE " : "") + "INDEX " + cita(nomeIndice) + " ON " +
                          cita(tabela) + " (";
        for (size_t i = 0; i < campos.size(); ++i) sql += (i ? ", " : "") + cita(campos[i].first) + sentido(campos[i].second);
        return sql + ")" + sufixo + "; COMMENT ON INDEX " + cita(nomeIndice) + " IS " + literal(nomeIndice);
    }

    // Names are stored in lower case; the name as the program spelled it goes with the column.
    std::string comentaColuna(const std::string& tabela, const std::string& coluna) {
        return "COMMENT ON COLUMN " + cita(tabela) + "." + cita(coluna) + " IS " + literal(coluna);
    }

    std::vector<std::pair<std::string, bool>> colunasDoIndice(const std::string& indice) {
        std::vector<std::pair<std::string, bool>> r;
        auto c = emprestado(
            "SELECT coalesce(col_description(a.attrelid, a.attnum), a.attname), (i.indoption[k.n - 1] & 1) = 1 "
            "FROM pg_index i CROSS JOIN LATERAL generate_series(1, i.indnkeyatts) AS k(n) "
            "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k.n - 1] "
            "WHERE i.indexrelid = to_regclass(?) ORDER BY k.n");
        c->liga(1, Valor(indice));
        while (c->passo()) r.emplace_back(c->coluna(0).comoTexto(), c->coluna(1).comoBool());
        return r;
    }

    void preparaEsquemas() {
        std::string maiusculas, minusculas;
        // UPPER as the engine's own: ASCII and the Latin-1 letters (U+00E0..U+00FE but U+00F7).
        for (unsigned c = 0xE0; c <= 0xFE; ++c) {
            if (c == 0xF7) continue;
            minusculas += static_cast<char>(0xC3);
            minusculas += static_cast<char>(0x80 | (c & 0x3F));
            maiusculas += static_cast<char>(0xC3);
            maiusculas += static_cast<char>(0x80 | ((c - 0x20) & 0x3F));
        }
        const std::string comum = cita(kEsquemaComum);
        auto parte = [&](const char* nome, int inicio, int tamanho) {
            return "CREATE FUNCTION " + comum + "." + nome + "(text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT "
                   "PARALLEL SAFE AS $$ SELECT CASE WHEN substr($1, " + std::to_string(inicio) + ", " +
                   std::to_string(tamanho) + ") ~ '^[0-9]{" + std::to_string(tamanho) + "}$' THEN substr($1, " +
                   std::to_string(inicio) + ", " + std::to_string(tamanho) + ")::integer END $$; ";
        };
        comando("BEGIN");
        try {
            comando("SELECT pg_advisory_xact_lock(" + std::to_string(kTravaCriacao) + ", 1)");
            auto existe = comando("SELECT 1 FROM pg_namespace WHERE nspname = " + literal(kEsquemaComum));
            if (PQntuples(existe.get()) == 0) {
                comando("CREATE SCHEMA " + comum + "; " +
                        "CREATE DOMAIN " + comum + ".autoinc_integer AS bigint; " +
                        "CREATE DOMAIN " + comum + ".money_real AS double precision; " +
                        "CREATE DOMAIN " + comum + ".date_text AS text COLLATE \"C\"; " +
                        "CREATE DOMAIN " + comum + ".time_text AS text COLLATE \"C\"; " +
                        "CREATE DOMAIN " + comum + ".timestamp_text AS text COLLATE \"C\"; " +
                        "CREATE DOMAIN " + comum + ".boolean_int AS smallint; " +
                        "CREATE DOMAIN " + comum + ".memo_text AS text COLLATE \"C\"; " +
                        "CREATE FUNCTION " + comum + ".upper(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                        "PARALLEL SAFE AS $$ SELECT translate(pg_catalog.upper($1 COLLATE \"C\"), " +
                        literal(minusculas) + ", " + literal(maiusculas) + ") $$; " + parte("ano", 1, 4) +
                        parte("mes", 6, 2) + parte("dia", 9, 2));
            }
            comando("CREATE SCHEMA IF NOT EXISTS " + cita(esquema_));
            comando("COMMIT");
        } catch (...) {
            PQclear(PQexec(pg_, "ROLLBACK"));
            throw;
        }
        // The shared functions before the built-in ones: UPPER is the engine's.
        comando("SET search_path = " + cita(esquema_) + ", " + comum + ", pg_catalog");
    }

    static constexpr const char* kSalva = "#salva";
    static constexpr const char* kLibera = "#libera";
    static constexpr size_t kPreparadosGuardados = 500;

    static bool bemSucedido(PGresult* r) {
        const auto estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
    }

    // The results of one statement sent: the first failure, else the last result.
    Resultado resultadoDoEnvio() {
        Resultado r(PQgetResult(pg_), PQclear);
        while (PGresult* mais = PQgetResult(pg_)) {
            if (bemSucedido(r.get())) r.reset(mais);
            else PQclear(mais);
        }
        return r;
    }

    void preparaPontoDeSalvamento() {
        if (pontoPreparado_) return;
        for (auto [nome, sql] : {std::pair{kSalva, "SAVEPOINT \"#comando\""}, {kLibera, "RELEASE \"#comando\""}}) {
            Resultado r(PQprepare(pg_, nome, sql, 0, nullptr), PQclear);
            if (!bemSucedido(r.get())) falha(r.get(), sql);
        }
        pontoPreparado_ = true;
    }

    static bool mudaEsquema(std::string_view sql) {
        size_t i = 0;
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        size_t j = i;
        while (j < sql.size() && letraNome(sql[j])) ++j;
        const auto palavra = sql.substr(i, j - i);
        return mesmoNome(palavra, "ALTER") || mesmoNome(palavra, "DROP") || mesmoNome(palavra, "CREATE");
    }

    // Lets go of the prepared statements no command uses (all of them, `todos`, or only what keeps
    // the cache bounded); one still in use goes with its last command.
    void esqueceLivres(bool todos = false) {
        if (todos) {
            preparados_.clear();
            return;
        }
        for (auto i = preparados_.begin(); i != preparados_.end();) {
            if (i->second.use_count() == 1) i = preparados_.erase(i);
            else ++i;
        }
    }

    void descartaLivres() {
        for (auto i = cache_.begin(); i != cache_.end();) {
            if (i->second.ocupado) ++i;
            else i = cache_.erase(i);
        }
    }

    struct Entrada {
        std::unique_ptr<ComandoPostgres> comando;
        bool ocupado;
    };
    PGconn* pg_ = nullptr;
    std::string esquema_;
    int64_t alteradas_ = 0;
    std::optional<int64_t> idInserido_;  // returned by the last statement, an INSERT
    long long comandos_ = 0;
    std::map<std::pair<Oid, int>, std::string> tipos_;
    std::unordered_map<std::string, Entrada> cache_;
    std::unordered_map<std::string, std::shared_ptr<Preparado>> preparados_;  // by translated text
    bool pontoPreparado_ = false;
    bool fechando_ = false;
};

Preparado::~Preparado() {
    PGconn* pg = cx.pg();
    if (noServidor && !cx.fechando() && PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) != PQTRANS_INERROR)
        PQclear(PQexec(pg, ("DEALLOCATE " + nome).c_str()));
}

ComandoPostgres::ComandoPostgres(ConexaoPostgres& cx, const std::string& sql)
    : cx_(cx), sqlOriginal_(sql), traduzido_(traduz(sql)) {
    const int parametros = static_cast<int>(traduzido_.nomes.size());
    try {
        preparado_ = cx.preparado(traduzido_.sql, parametros, sql);
    } catch (const ErroBanco&) {
        if (!traduzido_.retornaId) throw;
        // A table without the engine's row identity: the statement as the program wrote it.
        constexpr std::string_view kRetorno = " RETURNING rowid";
        traduzido_.sql.resize(traduzido_.sql.size() - kRetorno.size());
        traduzido_.retornaId = false;
        preparado_ = cx.preparado(traduzido_.sql, parametros, sql);
    }
    valores_.resize(traduzido_.nomes.size());
}

ComandoPostgres::~ComandoPostgres() = default;

void ComandoPostgres::descreve() {
    if (descrito_) return;
    // The identity an INSERT returns is no row of its result.
    if (traduzido_.retornaId) {
        descrito_ = true;
        return;
    }
    if (!resultado_ && !preparado_->descricao) {
        Resultado d(PQdescribePrepared(cx_.pg(), preparado_->nome.c_str()), PQclear);
        if (!d || PQresultStatus(d.get()) != PGRES_COMMAND_OK) cx_.falha(d.get(), sqlOriginal_);
        preparado_->descricao = std::move(d);
    }
    PGresult* f = forma();
    visiveis_.clear();
    for (int k = 0; k < PQnfields(f); ++k) {
        // SQLite returns a table's row identity only when the statement names it.
        if (!traduzido_.citaChaveInterna && PQftable(f, k) != InvalidOid && std::string_view(PQfname(f, k)) == "rowid")
            continue;
        visiveis_.push_back(k);
    }
    descrito_ = true;
}

bool ComandoPostgres::passo() {
    if (!resultado_) {
        std::vector<std::string> textos(valores_.size());
        std::vector<const char*> ponteiros(valores_.size(), nullptr);
        std::vector<int> tamanhos(valores_.size(), 0), formatos(valores_.size(), 0);
        for (size_t i = 0; i < valores_.size(); ++i) {
            const auto& v = valores_[i];
            switch (v.tipo()) {
            case Valor::Tipo::Nulo: continue;
            case Valor::Tipo::Real: {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.17g", v.comoReal());
                textos[i] = buf;
                break;
            }
            case Valor::Tipo::Binario: {
                const auto& b = v.comoBinario();
                textos[i].assign(b.begin(), b.end());
                formatos[i] = 1;
                break;
            }
            default: textos[i] = v.comoTexto();
            }
            ponteiros[i] = textos[i].data();
            tamanhos[i] = static_cast<int>(textos[i].size());
        }
        resultado_ = cx_.protegido(
            [&] {
                return PQsendQueryPrepared(cx_.pg(), preparado_->nome.c_str(), static_cast<int>(valores_.size()),
                                           ponteiros.data(), tamanhos.data(), formatos.data(), 0) == 1;
            },
            sqlOriginal_);
        cx_.anotaAlteradas(resultado_.get());
        if (traduzido_.retornaId) {
            if (const int n = PQntuples(resultado_.get()); n > 0)
                cx_.anotaIdInserido(std::strtoll(PQgetvalue(resultado_.get(), n - 1, 0), nullptr, 10));
        }
        if (!descrito_) descreve();
        linha_ = -1;
    }
    const int linhas = traduzido_.retornaId ? 0 : PQntuples(resultado_.get());
    if (linha_ + 1 < linhas) {
        ++linha_;
        return true;
    }
    linha_ = linhas;
    return false;
}

std::string ComandoPostgres::tipoDeclarado(int c) {
    descreve();
    PGresult* f = forma();
    const int k = visiveis_.at(static_cast<size_t>(c));
    const Oid tabela = PQftable(f, k);
    return tabela == InvalidOid ? std::string() : cx_.tipoDaColuna(tabela, PQftablecol(f, k));
}

void ComandoPostgres::leColuna(int c, Valor& destino) {
    PGresult* r = resultado_.get();
    const int k = visiveis_.at(static_cast<size_t>(c));
    if (!r || linha_ < 0 || linha_ >= PQntuples(r) || PQgetisnull(r, linha_, k)) {
        destino = Valor();
        return;
    }
    const char* p = PQgetvalue(r, linha_, k);
    const auto n = static_cast<size_t>(PQgetlength(r, linha_, k));
    switch (PQftype(r, k)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: destino = Valor(static_cast<long long>(std::strtoll(p, nullptr, 10))); break;
    case kBool: destino = Valor(static_cast<long long>(*p == 't')); break;
    case kFloat4:
    case kFloat8: destino = Valor(std::strtod(p, nullptr)); break;
    case kNumeric:
        // A sum of integers is an integer on SQLite, and a number on the server: whole ones read
        // back as integers.
        if (std::string_view(p, n).find_first_of(".eEN") == std::string_view::npos && n < 19)
            destino = Valor(static_cast<long long>(std::strtoll(p, nullptr, 10)));
        else
            destino = Valor(std::strtod(p, nullptr));
        break;
    case kBytea: {
        size_t tamanho = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &tamanho);
        destino = Valor(Binario(b, b + tamanho));
        PQfreemem(b);
        break;
    }
    default: destino = Valor(std::string_view(p, n));
    }
}

}  // namespace

std::unique_ptr<Conexao> abreConexaoPostgres(const std::string& conexao, const std::string& esquema,
                                             const std::string& nomeAplicacao) {
    return std::make_unique<ConexaoPostgres>(conexao, esquema, nomeAplicacao);
}

std::string conexaoSemSenha(std::string_view conexao) {
    std::string r(conexao);
    // URI form: postgresql://usuario:senha@servidor/banco
    auto esquema = r.find("://");
    if (esquema != std::string::npos) {
        auto arroba = r.find('@', esquema + 3);
        auto barra = r.find('/', esquema + 3);
        if (arroba != std::string::npos && (barra == std::string::npos || arroba < barra)) {
            auto doisPontos = r.find(':', esquema + 3);
            if (doisPontos != std::string::npos && doisPontos < arroba) r.erase(doisPontos, arroba - doisPontos);
        }
        for (auto p = r.find("password="); p != std::string::npos; p = r.find("password=", p)) {
            auto fim = r.find('&', p);
            r.erase(p, fim == std::string::npos ? std::string::npos : fim - p + 1);
        }
        return r;
    }
    // key = value form; a value may be quoted with '...' and hold escaped quotes.
    std::string saida;
    size_t i = 0;
    while (i < r.size()) {
        while (i < r.size() && std::isspace(static_cast<unsigned char>(r[i]))) ++i;
        size_t inicio = i;
        while (i < r.size() && r[i] != '=' && !std::isspace(static_cast<unsigned char>(r[i]))) ++i;
        const auto chave = r.substr(inicio, i - inicio);
        while (i < r.size() && (std::isspace(static_cast<unsigned char>(r[i])) || r[i] == '=')) ++i;
        size_t inicioValor = i;
        if (i < r.size() && r[i] == '\'') {
            ++i;
            while (i < r.size() && r[i] != '\'') i += r[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            while (i < r.size() && !std::isspace(static_cast<unsigned char>(r[i]))) ++i;
        }
        i = std::min(i, r.size());
        if (chave.empty() || mesmoNome(chave, "password")) continue;
        saida += (saida.empty() ? "" : " ") + chave + "=" + r.substr(inicioValor, i - inicioValor);
    }
    return saida;
}

}  // namespace motor
