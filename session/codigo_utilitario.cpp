/*
 * Hashes and checks the access code of a utility with PBKDF2-HMAC-SHA256 from OpenSSL, and reads
 * or writes the stored hash in the installation's ini file. HashCodigoUtilitario draws a random
 * salt, derives a key from the upper-cased code and joins scheme, count, salt and key with '$'.
 * ConfereCodigoUtilitario splits such a text back, checks each piece, derives again with the
 * stored salt and count, and compares the keys in constant time. The two ini functions only build
 * the path and hand off to LeIni and GravaIni.
 */
#include "session/codigo_utilitario.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/texto.h"
#include "session/arquivo_ini.h"

namespace fs = std::filesystem;

namespace {

// The first '$' piece of every hash; ConfereCodigoUtilitario refuses any other tag.
constexpr std::string_view kEsquema = "pbkdf2-sha256";
// 16 salt bytes become 32 hex characters; the key is 32 bytes, the length of a SHA-256 digest.
constexpr size_t kBytesSal = 16;
constexpr size_t kBytesHash = 32;
// A stored hash is trusted for its count, but not to keep the menu busy for minutes.
constexpr long long kMaximoIteracoes = 10'000'000;

constexpr const char* kIni = "tarsel.ini";
constexpr const char* kSecao = "Utilitarios";
constexpr const char* kChave = "CodigoCorrigeEmpenho";

using Bytes = std::vector<unsigned char>;

// Two lowercase digits per byte, high nibble first: the byte 0x3A gives "3a".
std::string hex(const Bytes& bytes) {
    static constexpr char digitos[] = "0123456789abcdef";
    std::string r;
    for (unsigned char b : bytes) {
        r += digitos[b >> 4];
        r += digitos[b & 0x0F];
    }
    return r;
}

// An empty or odd-length text is refused; each pair is read in base 16 and must be used up
// entirely, so "3g" fails.
std::optional<Bytes> deHex(std::string_view texto) {
    if (texto.empty() || texto.size() % 2) return std::nullopt;
    Bytes r;
    for (size_t i = 0; i < texto.size(); i += 2) {
        unsigned int b = 0;
        auto [fim, erro] = std::from_chars(texto.data() + i, texto.data() + i + 2, b, 16);
        if (erro != std::errc() || fim != texto.data() + i + 2) return std::nullopt;
        r.push_back(static_cast<unsigned char>(b));
    }
    return r;
}

// The code compares in upper case, whatever case it was typed or defined in.
Bytes deriva(const std::string& codigo, const Bytes& sal, int iteracoes) {
    const std::string texto = motor::maiusculas(codigo);
    Bytes r(kBytesHash);
    // The requested output length is r.size(), so the key is always kBytesHash bytes; any return
    // other than 1 throws.
    if (PKCS5_PBKDF2_HMAC(texto.data(), static_cast<int>(texto.size()), sal.data(), static_cast<int>(sal.size()),
                          iteracoes, EVP_sha256(), static_cast<int>(r.size()), r.data()) != 1)
        throw std::runtime_error("Não foi possível calcular o código de acesso");
    return r;
}

// Empty pieces are kept: "a$$b" gives "a", "", "b", and an empty text gives one empty piece. The
// views point into texto, so its storage must outlive the result.
std::vector<std::string_view> partes(std::string_view texto, char separador) {
    std::vector<std::string_view> r;
    for (;;) {
        const auto p = texto.find(separador);
        r.push_back(texto.substr(0, p));
        if (p == std::string_view::npos) return r;
        texto.remove_prefix(p + 1);
    }
}

}  // namespace

std::string HashCodigoUtilitario(const std::string& codigo, int iteracoes) {
    // The same bounds as the checker, so every hash made here can be checked there.
    if (iteracoes < 1 || iteracoes > kMaximoIteracoes) throw std::invalid_argument("Número de iterações fora do limite");
    Bytes sal(kBytesSal);
    if (RAND_bytes(sal.data(), static_cast<int>(sal.size())) != 1)
        throw std::runtime_error("Não foi possível obter bytes aleatórios para o código de acesso");
    return std::string(kEsquema) + "$" + std::to_string(iteracoes) + "$" + hex(sal) + "$" +
           hex(deriva(codigo, sal, iteracoes));
}

bool ConfereCodigoUtilitario(const std::string& hashGuardado, const std::string& digitado) {
    const auto p = partes(hashGuardado, '$');
    // An empty hash yields one piece and fails here.
    if (p.size() != 4 || p[0] != kEsquema) return false;
    long long iteracoes = 0;
    auto [fim, erro] = std::from_chars(p[1].data(), p[1].data() + p[1].size(), iteracoes);
    // The whole second piece must be a number; a negative one parses but is below 1.
    if (erro != std::errc() || fim != p[1].data() + p[1].size() || iteracoes < 1 || iteracoes > kMaximoIteracoes)
        return false;
    const auto sal = deHex(p[2]);
    const auto esperado = deHex(p[3]);
    if (!sal || !esperado || esperado->size() != kBytesHash) return false;
    // The count is at most 10,000,000 here, so the narrowing to int cannot overflow.
    const auto calculado = deriva(digitado, *sal, static_cast<int>(iteracoes));
    // Its running time does not depend on where the bytes first differ.
    return CRYPTO_memcmp(calculado.data(), esperado->data(), kBytesHash) == 0;
}

std::string LeCodigoUtilitario(const std::string& pastaInstalacao) {
    return LeIni((fs::path(pastaInstalacao) / kIni).string(), kSecao, kChave);
}

void GravaCodigoUtilitario(const std::string& pastaInstalacao, const std::string& hash) {
    const auto arquivo = fs::path(pastaInstalacao) / kIni;
    std::error_code erro;
    // The error_code overload reports a failure to query the file as "not a regular file" instead
    // of throwing.
    if (!fs::is_regular_file(arquivo, erro)) throw std::runtime_error("Não há " + arquivo.string());
    GravaIni(arquivo.string(), kSecao, {{kChave, hash}});
}
