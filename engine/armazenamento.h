#pragma once
// The small storage interface beneath the engine. Everything above it (cursors, queries,
// schema) talks only to these two classes, so that a server backend can be added without
// touching the layers above the engine.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/definicao_tabela.h"
#include "engine/valor.h"

namespace motor {

// Pages a connection keeps in memory, in KiB: month-end walks come back to the rows they read a
// moment before, and SQLite's default of 2 MiB would read them from the disk again.
constexpr int kCachePaginasKiB = 32 * 1024;

class Comando {
public:
    virtual ~Comando() = default;
    // Parameters are numbered from 1; named ones (":Nome") are found by indiceParametro.
    virtual void liga(int indice, const Valor& valor) = 0;
    virtual int indiceParametro(std::string_view nome) = 0;  // 0 when absent
    virtual int quantidadeParametros() = 0;
    // Steps to the next result row; false at the end. A unique-key failure raises
    // ErroBanco with the exact text "Key violation.".
    virtual bool passo() = 0;
    virtual int colunas() = 0;
    virtual std::string nomeColuna(int coluna) = 0;
    // Declared type of a result column that names a table column, empty for expressions.
    virtual std::string tipoDeclarado(int coluna) = 0;
    virtual Valor coluna(int coluna) = 0;
    // Same as coluna, writing into an existing value (keeps its text buffer: fewer allocations).
    virtual void leColuna(int coluna, Valor& destino) = 0;
    virtual void reinicia() = 0;  // reset and clear bindings
};

class Conexao;

// A table's column as the database keeps it; posicaoChave counts from 1 in the primary key, 0 outside it.
struct ColunaArmazenada {
    std::string nome;
    std::string tipoDeclarado;
    int posicaoChave = 0;
};

// An index made by criaIndiceSql, as the database keeps it: its stored name and its columns with
// their direction (true when descending).
struct IndiceArmazenado {
    std::string nome;
    bool unico = false;
    std::vector<std::pair<std::string, bool>> campos;
};

// A cached prepared statement borrowed for one use; reset when returned.
class ComandoEmprestado {
public:
    ComandoEmprestado(Comando* c, std::unique_ptr<Comando> proprio, bool* ocupado)
        : c_(c), proprio_(std::move(proprio)), ocupado_(ocupado) {}
    ComandoEmprestado(ComandoEmprestado&& o) noexcept
        : c_(o.c_), proprio_(std::move(o.proprio_)), ocupado_(o.ocupado_) { o.c_ = nullptr; o.ocupado_ = nullptr; }
    ComandoEmprestado(const ComandoEmprestado&) = delete;
    ComandoEmprestado& operator=(const ComandoEmprestado&) = delete;
    ComandoEmprestado& operator=(ComandoEmprestado&&) = delete;
    ~ComandoEmprestado() {
        if (c_) c_->reinicia();
        if (ocupado_) *ocupado_ = false;
    }
    Comando* operator->() const { return c_; }
    Comando& operator*() const { return *c_; }

private:
    Comando* c_;
    std::unique_ptr<Comando> proprio_;
    bool* ocupado_;
};

class Conexao {
public:
    virtual ~Conexao() = default;
    virtual std::unique_ptr<Comando> prepara(const std::string& sql) = 0;
    // A statement from the connection's cache; a second borrow of the same text while the
    // first is out gets a fresh one, so re-entrant use is safe.
    virtual ComandoEmprestado emprestado(const std::string& sql) = 0;
    virtual void executa(const std::string& sql) = 0;  // no parameters, no result
    virtual int64_t ultimoIdInserido() = 0;
    virtual int64_t linhasAlteradas() = 0;
    // The tables whose rows a statement would change (UPDATE and DELETE, also through triggers),
    // found without running it, as {schema, table}: schema "main" for this database, else the
    // name given to anexa.
    virtual std::vector<std::pair<std::string, std::string>> tabelasAlteradas(const std::string& sql) = 0;
    virtual bool emTransacao() = 0;

    // What differs between databases.
    virtual std::string citaIdentificador(std::string_view nome) = 0;
    virtual std::string tipoSql(const DefinicaoCampo& campo) = 0;
    virtual DefinicaoCampo campoDoTipoSql(const std::string& nome, const std::string& tipoDeclarado) = 0;
    virtual std::string chaveInterna() = 0;  // the row identity column
    // Makes the tables of another database reachable in SQL as apelido.tabela.
    virtual void anexa(const std::string& apelido, const std::string& caminhoBanco) = 0;
    // Starts the outermost transaction (nested ones are savepoints, the same on every database).
    virtual std::string sqlIniciaTransacao() = 0;
    // An ORDER BY or index column's direction: blank (null) always before every value going up.
    virtual std::string sentido(bool descendente) = 0;

    // The catalogue. Table names are storage names (nomeArmazenado); every table of ours is in it.
    virtual bool existeTabela(const std::string& tabela) = 0;
    virtual std::vector<std::string> tabelas() = 0;  // in name order
    virtual std::vector<ColunaArmazenada> colunasDaTabela(const std::string& tabela) = 0;
    virtual std::vector<IndiceArmazenado> indicesDaTabela(const std::string& tabela) = 0;
    // The statements that create a table whose primary key (empty for none) holds a blank like any
    // other value: two rows never share a key, blanks included.
    virtual std::vector<std::string> criaTabelaSql(const std::string& tabela, const std::vector<DefinicaoCampo>& campos,
                                                   const std::vector<std::string>& chave) = 0;
    virtual std::vector<std::string> criaIndiceSql(const std::string& tabela, const std::string& nomeIndice, bool unico,
                                                   const std::vector<std::pair<std::string, bool>>& campos) = 0;
    virtual std::vector<std::string> adicionaCampoSql(const std::string& tabela, const DefinicaoCampo& campo) = 0;
};

// Opens (creating when missing) an SQLite database; ":memory:" gives a private in-memory one.
std::unique_ptr<Conexao> abreConexaoSqlite(const std::string& caminhoArquivo);

// Opens a connection to a PostgreSQL server (a libpq connection string) working in one schema of
// its database, created when missing. nomeAplicacao is what the server shows as the holder of
// this connection's locks.
std::unique_ptr<Conexao> abreConexaoPostgres(const std::string& conexao, const std::string& esquema,
                                             const std::string& nomeAplicacao);
// The connection string as it may be shown or written to a log: without its password.
std::string conexaoSemSenha(std::string_view conexao);

}  // namespace motor
