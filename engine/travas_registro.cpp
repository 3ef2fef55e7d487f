#include "travas_registro.h"

#include "erro_banco.h"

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

TravasRegistro::~TravasRegistro() {
    if (descritor_ >= 0) ::close(descritor_);
}

void TravasRegistro::abre() {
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
    struct flock f {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = static_cast<off_t>(inicio);
    f.l_len = static_cast<off_t>(tamanho);
    f.l_pid = 0;
    int r;
    do {
        r = ::fcntl(descritor_, F_OFD_SETLK, &f);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    if (tipo == F_WRLCK && (errno == EAGAIN || errno == EACCES)) return false;
    throw ErroBanco(mensagemErro("Não foi possível travar o registro no arquivo", caminho_, errno));
}

bool TravasRegistro::trava(std::string_view tabela, std::string_view chaveRegistro) {
    const uint64_t p = posicao(tabela, chaveRegistro);
    if (posicoes_.count(p)) return true;
    abre();
    if (!bloqueia(p, 1, F_WRLCK)) return false;
    posicoes_.insert(p);
    return true;
}

void TravasRegistro::libera(std::string_view tabela, std::string_view chaveRegistro) {
    const uint64_t p = posicao(tabela, chaveRegistro);
    if (!posicoes_.count(p)) return;
    bloqueia(p, 1, F_UNLCK);
    posicoes_.erase(p);
}

void TravasRegistro::liberaTodas() {
    if (posicoes_.empty()) return;
    bloqueia(0, 0, F_UNLCK);  // length 0 reaches the end of every possible offset
    posicoes_.clear();
}

bool TravasRegistro::travado(std::string_view tabela, std::string_view chaveRegistro) const {
    return posicoes_.count(posicao(tabela, chaveRegistro)) != 0;
}

uint64_t TravasRegistro::posicao(std::string_view tabela, std::string_view chaveRegistro) {
    constexpr uint64_t kBase = 14695981039346656037ull;
    constexpr uint64_t kPrimo = 1099511628211ull;
    uint64_t h = kBase;
    auto mistura = [&h](unsigned char c) {
        h ^= c;
        h *= kPrimo;
    };
    for (char c : tabela) mistura(static_cast<unsigned char>(c));
    // The separator keeps ("ab", "c") and ("a", "bc") apart.
    mistura(0);
    for (char c : chaveRegistro) mistura(static_cast<unsigned char>(c));
    return h & ((uint64_t{1} << 62) - 1);
}

}  // namespace motor
