#include "session/textos.h"

#include <cstddef>
#include <cstdint>

namespace {

bool ehContinuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

// One character of UTF-8 text read at `i`: its code point and the bytes it takes. A broken
// sequence (a bad lead byte, cut short, overlong, a surrogate, past U+10FFFF) is not `valido`;
// its bytes are the lead byte and the continuation bytes that follow it.
struct CaractereUtf8 {
    char32_t codigo = 0;
    std::size_t bytes = 1;
    bool valido = false;
};

CaractereUtf8 leCaractereUtf8(std::string_view texto, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    if (c < 0x80) return {c, 1, true};
    std::size_t extra;
    char32_t cp, minimo;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, minimo = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, minimo = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, minimo = 0x10000;
    } else {
        return {};
    }
    std::size_t k = 1;
    for (; k <= extra && i + k < texto.size() && ehContinuacao(static_cast<unsigned char>(texto[i + k])); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(texto[i + k]) & 0x3F);
    const bool valido = k > extra && cp >= minimo && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    return {cp, k, valido};
}

// Windows-1252 bytes 0x80 to 0x9F, where the code page differs from Latin-1; the five unassigned
// bytes keep their C1 code points.
constexpr char16_t faixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a code point; '?' for one the code page lacks.
char byteWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (faixa80[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

std::size_t contaCaracteres(const std::string& texto) {
    std::size_t n = 0;
    for (unsigned char c : texto)
        if (!ehContinuacao(c)) ++n;
    return n;
}

void acrescentaUtf8(std::string& saida, char32_t c) {
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else if (c < 0x800) {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        saida += static_cast<char>(0xE0 | (c >> 12));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Cuts the digits into groups of the given sizes, putting each separator before the group that
// follows it; groups past the end of the text are left out.
template <std::size_t N>
std::string juntaGrupos(const std::string& digitos, const std::size_t (&tamanhos)[N], const char (&separadores)[N]) {
    std::string saida;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < N && pos < digitos.size(); ++i) {
        if (i > 0) saida += separadores[i];
        saida += digitos.substr(pos, tamanhos[i]);
        pos += tamanhos[i];
    }
    return saida;
}

}  // namespace

std::string CompletaEsquerda(const std::string& texto, int tamanho, char caractere) {
    const std::size_t atual = contaCaracteres(texto);
    if (tamanho <= 0 || atual >= static_cast<std::size_t>(tamanho)) return texto;
    return std::string(static_cast<std::size_t>(tamanho) - atual, caractere) + texto;
}

std::string SoDigitos(const std::string& texto) {
    std::string saida;
    for (char c : texto)
        if (c >= '0' && c <= '9') saida += c;
    return saida;
}

std::string FormataCnpjCpf(const std::string& digitos) {
    if (digitos.size() == 14) return juntaGrupos(digitos, {2, 3, 3, 4, 2}, {' ', '.', '.', '/', '-'});
    return juntaGrupos(digitos, {3, 3, 3, 2}, {' ', '.', '.', '-'});
}

std::string DataSql(const std::string& dataDdMmAaaa) {
    std::string saida = "'";
    for (char c : dataDdMmAaaa) saida += (c == '/') ? '.' : c;
    return saida + "'";
}

bool EhUtf8Valido(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = leCaractereUtf8(bytes, i);
        if (!c.valido) return false;
        i += c.bytes;
    }
    return true;
}

std::string Windows1252ParaUtf8(const std::string& bytes) {
    std::string saida;
    saida.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        acrescentaUtf8(saida, (c >= 0x80 && c < 0xA0) ? faixa80[c - 0x80] : c);
    }
    return saida;
}

std::string Utf8ParaWindows1252(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const auto c = leCaractereUtf8(texto, i);
        // A broken sequence stands for one unknown character; the next byte starts afresh.
        saida += c.valido ? byteWindows1252(c.codigo) : '?';
        i += c.bytes;
    }
    return saida;
}
