// Row and table locks of TravasRegistro kept in a PostgreSQL server: each byte of the lock file
// becomes a session advisory lock with the same 64-bit number, mixed with the folder's schema so
// that folders apart stay apart. A shared byte lock is a shared advisory lock; the session's own
// locks never stand in its way, so the exclusive table lock is taken over our own shared one and
// given back by letting go of the exclusive one alone.

#include <libpq-fe.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "engine/armazenamento.h"
#include "engine/erro_banco.h"
#include "engine/travas_registro.h"

namespace motor {

namespace {

[[noreturn]] void falhaServidor(PGconn* pg, PGresult* r) {
    std::string msg = r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                                                          : PQerrorMessage(pg);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    PQclear(r);
    throw ErroBanco("Não foi possível travar o registro no servidor: " + msg);
}

}  // namespace

void TravasRegistro::abreNoServidor() {
    if (pg_ && PQstatus(pg_) == CONNECTION_OK) return;
    fechaNoServidor();
    const std::string nome = "orcamentos travas " + std::to_string(::getpid());
    const char* chaves[] = {"dbname", "application_name", nullptr};
    const char* valores[] = {servidor_->conexao.c_str(), nome.c_str(), nullptr};
    pg_ = PQconnectdbParams(chaves, valores, 1);
    if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
        std::string msg = pg_ ? PQerrorMessage(pg_) : "sem memória";
        fechaNoServidor();
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        throw ErroBanco("Não foi possível conectar ao servidor " + conexaoSemSenha(servidor_->conexao) + ": " + msg);
    }
    // A program started from this one must not keep our connection, and with it our locks.
    ::fcntl(PQsocket(pg_), F_SETFD, FD_CLOEXEC);
}

void TravasRegistro::fechaNoServidor() {
    // Let go before closing: the server ends a closed connection a moment later, and whoever
    // comes next must find the rows free, as when a lock file is closed.
    if (pg_ && PQstatus(pg_) == CONNECTION_OK && !(exclusivasNoServidor_.empty() && compartilhadasNoServidor_.empty()))
        PQclear(PQexec(pg_, "SELECT pg_advisory_unlock_all()"));
    if (pg_) PQfinish(pg_);
    pg_ = nullptr;
    exclusivasNoServidor_.clear();
    compartilhadasNoServidor_.clear();
}

bool TravasRegistro::bloqueiaNoServidor(uint64_t inicio, uint64_t tamanho, short tipo) {
    abreNoServidor();
    auto executa = [&](const char* funcao, uint64_t posicao) {
        // Rows below 2^62, tables in [2^62, 2^62 + 2^61): the schema's 61 bits keep both apart.
        const uint64_t chave = posicao ^ (posicaoTabela(esquema_) & ((uint64_t{1} << 61) - 1));
        const std::string texto = std::to_string(static_cast<int64_t>(chave));
        const char* parametros[] = {texto.c_str()};
        const std::string sql = std::string("SELECT ") + funcao + "($1::bigint)";
        PGresult* r = PQexecParams(pg_, sql.c_str(), 1, nullptr, parametros, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) falhaServidor(pg_, r);
        const bool ok = PQntuples(r) == 1 && *PQgetvalue(r, 0, 0) == 't';
        PQclear(r);
        return ok;
    };
    if (tipo == F_UNLCK && tamanho == 0) {
        PGresult* r = PQexec(pg_, "SELECT pg_advisory_unlock_all()");
        if (PQresultStatus(r) != PGRES_TUPLES_OK) falhaServidor(pg_, r);
        PQclear(r);
        exclusivasNoServidor_.clear();
        compartilhadasNoServidor_.clear();
        return true;
    }
    switch (tipo) {
    case F_WRLCK:
        if (exclusivasNoServidor_.count(inicio)) return true;
        if (!executa("pg_try_advisory_lock", inicio)) return false;
        exclusivasNoServidor_.insert(inicio);
        return true;
    case F_RDLCK:
        // From exclusive back to shared: the shared one is still held under it.
        if (exclusivasNoServidor_.erase(inicio)) executa("pg_advisory_unlock", inicio);
        if (compartilhadasNoServidor_.count(inicio)) return true;
        if (!executa("pg_try_advisory_lock_shared", inicio)) return false;
        compartilhadasNoServidor_.insert(inicio);
        return true;
    default:
        if (exclusivasNoServidor_.erase(inicio)) executa("pg_advisory_unlock", inicio);
        else if (compartilhadasNoServidor_.erase(inicio)) executa("pg_advisory_unlock_shared", inicio);
        return true;
    }
}

}  // namespace motor
