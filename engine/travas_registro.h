#pragma once
// Row locks shared by every process and every cursor that opens the same data folder.
//
// Each lock is a one-byte open-file-description lock on a lock file beside the database. The
// operating system drops such locks when the holder closes its descriptor or its process dies
// (even by SIGKILL), so a crashed desktop never leaves a row locked. Each holder opens its own
// file description, so two holders in one process exclude each other as two processes do.
//
// A whole table can be locked too, for work that edits many of its rows in one transaction: a
// lock per row would cost time in proportion to the locks already held. Every row lock also holds
// a shared lock on its table's byte, so a table lock is refused while another holder edits any of
// its rows, and a row lock while another holder has the table.
//
// A holder is meant for one cursor (or the cursors of one piece of work) and is not safe to share
// between threads.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/servidor.h"

struct pg_conn;

namespace motor {

class TravasRegistro {
public:
    // The lock file is opened (and created) on first use, not here.
    explicit TravasRegistro(std::string caminhoArquivoTravas);
    // The same locks taken in a PostgreSQL server as advisory locks of a connection of this holder's
    // own (opened on first use), for the folder kept in that schema: seen by every desktop on
    // every machine, and let go by the server when the connection ends, the holder's process dies
    // or its machine stops answering.
    TravasRegistro(const Servidor& servidor, std::string esquema);
    ~TravasRegistro();
    TravasRegistro(const TravasRegistro&) = delete;
    TravasRegistro& operator=(const TravasRegistro&) = delete;

    // `tabela` is the storage name of the table (as nomeArmazenado gives it); `chaveRegistro` the
    // row's key as text. Never waits: true when this holder now holds the row (also when it already
    // did), false when another holder, in this process or another, holds it. Throws ErroBanco
    // when the lock file cannot be opened or locked.
    bool trava(std::string_view tabela, std::string_view chaveRegistro);
    // Does nothing when this holder does not hold the row.
    void libera(std::string_view tabela, std::string_view chaveRegistro);
    void liberaTodas();
    // Whether THIS holder holds the row by a lock of its own (not by its table's); says nothing
    // about other holders.
    bool travado(std::string_view tabela, std::string_view chaveRegistro) const;

    // Every row of the table for this holder alone, until liberaTabela: false when another holder
    // holds the table or one of its rows. Row locks of this holder go on as they were, and while
    // the table is held its rows take no lock of their own.
    bool travaTabela(std::string_view tabela);
    void liberaTabela(std::string_view tabela);
    bool tabelaTravada(std::string_view tabela) const;
    // When the table lock was taken (a moment of agora()), 0 when it is not held.
    uint64_t tabelaTravadaDesde(std::string_view tabela) const;

    // Moments of this process, always increasing: a cursor notes when it read its rows, so that
    // under a table lock taken earlier it knows them current, unless one of the cursors sharing
    // these locks has written since.
    static uint64_t agora();
    void marcaEscrita() { ultimaEscrita_ = agora(); }
    uint64_t ultimaEscrita() const { return ultimaEscrita_; }

    // The byte locked for a row: FNV-1a 64 over the table name, one zero byte and the key,
    // keeping the low 62 bits. Every build and every desktop must compute the same value.
    static uint64_t posicao(std::string_view tabela, std::string_view chaveRegistro);
    // The byte of a table: FNV-1a 64 over its name, in [2^62, 2^62 + 2^61), apart from the rows.
    static uint64_t posicaoTabela(std::string_view tabela);

private:
    void abre();
    bool bloqueia(uint64_t inicio, uint64_t tamanho, short tipo);
    // The server side of abre and bloqueia (travas_servidor.cpp).
    void abreNoServidor();
    void fechaNoServidor();
    bool bloqueiaNoServidor(uint64_t inicio, uint64_t tamanho, short tipo);

    std::string caminho_;
    int descritor_ = -1;
    std::optional<Servidor> servidor_;
    std::string esquema_;
    pg_conn* pg_ = nullptr;
    std::set<uint64_t> exclusivasNoServidor_, compartilhadasNoServidor_;
    std::set<uint64_t> posicoes_;                 // rows held one by one
    std::map<uint64_t, int> linhasPorTabela_;     // table byte (held shared) -> rows held in it
    std::map<uint64_t, uint64_t> tabelasExclusivas_;  // table bytes held exclusively -> since when
    uint64_t ultimaEscrita_ = 0;
};

}  // namespace motor
