/*
 * Keeps the holder's locks as one-byte F_OFD_SETLK locks on its lock file, at bytes hashed with
 * FNV-1a, or hands each step to the server routines when a Servidor was given. A row lock takes
 * the table byte shared with the table's first row and the row byte exclusive, and
 * linhasPorTabela_ counts rows per table so libera drops the shared lock with the last one.
 * travaTabela turns the table byte exclusive and liberaTabela turns it back to shared or free;
 * posicoes_, linhasPorTabela_ and tabelasExclusivas_ mirror what the descriptor holds.
 */
#include "travas_registro.h"

#include "erro_banco.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace motor {

namespace {

std::string mensagemErro(const char* oQue, const std::string& caminho, int erro) {
    return std::string(oQue) + " " + caminho + ": " + std::system_category().message(erro);
}

}  // namespace

TravasRegistro::TravasRegistro(std::string caminhoArquivoTravas) : caminho_(std::move(caminhoArquivoTravas)) {}

TravasRegistro::TravasRegistro(const Servidor& servidor, std::string esquema)
    : servidor_(servidor), esquema_(std::move(esquema)) {}

TravasRegistro::~TravasRegistro() {
    // Closing the descriptor drops every lock it held, without unlocking each byte.
    if (descritor_ >= 0) ::close(descritor_);
    fechaNoServidor();
}

void TravasRegistro::abre() {
    if (servidor_) return abreNoServidor();
    if (descritor_ >= 0) return;
    // Close-on-exec: a program started from this one must not keep our file description, and with
    // it our locks, alive after we exit.
    int fd;
    do {
        fd = ::open(caminho_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw ErroBanco(mensagemErro("Não foi possível abrir o arquivo de travas", caminho_, errno));
    descritor_ = fd;
}

bool TravasRegistro::bloqueia(uint64_t inicio, uint64_t tamanho, short tipo) {
    if (servidor_) return bloqueiaNoServidor(inicio, tamanho, tipo);
    struct flock f {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = static_cast<off_t>(inicio);
    f.l_len = static_cast<off_t>(tamanho);
    f.l_pid = 0;
    int r;
    do {
        // F_OFD_SETLK never waits: a conflicting lock makes it fail with EAGAIN or EACCES instead.
        r = ::fcntl(descritor_, F_OFD_SETLK, &f);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    // A refused lock gives false; any other failure, or any failure to unlock, throws.
    if (tipo != F_UNLCK && (errno == EAGAIN || errno == EACCES)) return false;
    throw ErroBanco(mensagemErro("Não foi possível travar o registro no arquivo", caminho_, errno));
}

namespace {

uint64_t fnv1a(std::string_view tabela, const std::string_view* chaveRegistro) {
    constexpr uint64_t kBase = 14695981039346656037ull;
    constexpr uint64_t kPrimo = 1099511628211ull;
    uint64_t h = kBase;
    auto mistura = [&h](unsigned char c) {
        h ^= c;
        h *= kPrimo;
    };
    for (char c : tabela) mistura(static_cast<unsigned char>(c));
    if (chaveRegistro) {
        // The separator keeps ("ab", "c") and ("a", "bc") apart.
        mistura(0);
        for (char c : *chaveRegistro) mistura(static_cast<unsigned char>(c));
    }
    return h;
}

}  // namespace

bool TravasRegistro::trava(std::string_view tabela, std::string_view chaveRegistro) {
    const uint64_t p = posicao(tabela, chaveRegistro);
    // Already holding the row, or the table exclusively, means nothing more to lock.
    if (posicoes_.count(p)) return true;
    const uint64_t t = posicaoTabela(tabela);
    if (tabelasExclusivas_.count(t)) return true;
    abre();
    const bool primeiraDaTabela = !linhasPorTabela_.count(t);
    // The table's shared lock comes first, so while another holder has the table exclusively the
    // row is refused.
    if (primeiraDaTabela && !bloqueia(t, 1, F_RDLCK)) return false;
    if (!bloqueia(p, 1, F_WRLCK)) {
        // Undoes the table lock taken just above so a failed attempt leaves no trace.
        if (primeiraDaTabela) bloqueia(t, 1, F_UNLCK);
        return false;
    }
    ++linhasPorTabela_[t];
    posicoes_.insert(p);
    return true;
}

void TravasRegistro::libera(std::string_view tabela, std::string_view chaveRegistro) {
    const uint64_t p = posicao(tabela, chaveRegistro);
    if (!posicoes_.count(p)) return;
    bloqueia(p, 1, F_UNLCK);
    posicoes_.erase(p);
    const uint64_t t = posicaoTabela(tabela);
    auto it = linhasPorTabela_.find(t);
    // Rows of this table still held keep the shared table lock.
    if (it == linhasPorTabela_.end() || --it->second > 0) return;
    linhasPorTabela_.erase(it);
    // While the table is held exclusively, that lock stays until liberaTabela.
    if (!tabelasExclusivas_.count(t)) bloqueia(t, 1, F_UNLCK);
}

void TravasRegistro::liberaTodas() {
    if (posicoes_.empty() && tabelasExclusivas_.empty()) return;
    bloqueia(0, 0, F_UNLCK);  // length 0 reaches the end of every possible offset
    posicoes_.clear();
    linhasPorTabela_.clear();
    tabelasExclusivas_.clear();
}

bool TravasRegistro::travado(std::string_view tabela, std::string_view chaveRegistro) const {
    return posicoes_.count(posicao(tabela, chaveRegistro)) != 0;
}

bool TravasRegistro::travaTabela(std::string_view tabela) {
    const uint64_t t = posicaoTabela(tabela);
    if (tabelasExclusivas_.count(t)) return true;
    abre();
    // Our own shared lock, held for our rows, turns into the exclusive one.
    if (!bloqueia(t, 1, F_WRLCK)) return false;
    tabelasExclusivas_[t] = agora();
    return true;
}

void TravasRegistro::liberaTabela(std::string_view tabela) {
    const uint64_t t = posicaoTabela(tabela);
    if (!tabelasExclusivas_.erase(t)) return;
    // Downgrades to the shared lock when rows of this holder still count on it, else releases the
    // byte.
    bloqueia(t, 1, linhasPorTabela_.count(t) ? F_RDLCK : F_UNLCK);
}

bool TravasRegistro::tabelaTravada(std::string_view tabela) const {
    return tabelasExclusivas_.count(posicaoTabela(tabela)) != 0;
}

uint64_t TravasRegistro::tabelaTravadaDesde(std::string_view tabela) const {
    auto it = tabelasExclusivas_.find(posicaoTabela(tabela));
    return it == tabelasExclusivas_.end() ? 0 : it->second;
}

uint64_t TravasRegistro::agora() {
    // A process-wide counter whose first value is 1, so 0 can mean "not held".
    static std::atomic<uint64_t> relogio{0};
    return ++relogio;
}

uint64_t TravasRegistro::posicao(std::string_view tabela, std::string_view chaveRegistro) {
    // Masking to 62 bits keeps row bytes below 2^62, under every table byte.
    return fnv1a(tabela, &chaveRegistro) & ((uint64_t{1} << 62) - 1);
}

uint64_t TravasRegistro::posicaoTabela(std::string_view tabela) {
    // Setting bit 62 over 61 bits of hash puts table bytes in [2^62, 2^62 + 2^61), below 2^63, so
    // the off_t offset stays positive.
    return (uint64_t{1} << 62) | (fnv1a(tabela, nullptr) & ((uint64_t{1} << 61) - 1));
}

}  // namespace motor
