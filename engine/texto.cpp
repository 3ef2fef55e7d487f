/*
 * Works on UTF-8 text byte by byte, counting a character at each byte that is not a 10xxxxxx
 * continuation byte, and converts between dd/mm/yyyy texts and ISO dates. The parsers trim spaces,
 * split on a separator with partes, check each piece with inteiroCurto and the calendar with
 * dataValida, then rebuild the text with formata; dataHoraParaIso chains dataParaIso and
 * horaParaIso.
 */
#include "texto.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace motor {

namespace {

// Bytes 0x80..0xBF continue a multibyte sequence, so they never start a character.
bool continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

bool dataValida(int d, int m, int a) {
    if (a < 1 || a > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = dias[m - 1];
    // Gregorian leap rule: 2000 and 2024 give February 29 days, 1900 gives 28.
    if (m == 2 && ((a % 4 == 0 && a % 100 != 0) || a % 400 == 0)) max = 29;
    return d <= max;
}

std::string formata(const char* fmt, int a, int b, int c) {
    char buf[48];
    // The values checked beforehand keep the output to 10 characters at most.
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

std::string cortaUtf8(std::string_view texto, int caracteres) {
    if (caracteres <= 0) return {};
    size_t i = 0;
    int n = 0;
    while (i < texto.size()) {
        if (!continuacao(static_cast<unsigned char>(texto[i]))) {
            // Stops at the start byte of the character after the limit, so the continuation bytes
            // of the last kept character are included: cutting "aé" (61 C3 A9) to 1 stops at C3
            // and keeps only 61.
            if (n == caracteres) break;
            ++n;
        }
        ++i;
    }
    return std::string(texto.substr(0, i));
}

size_t caracteresUtf8(std::string_view texto) {
    size_t n = 0;
    for (char c : texto)
        if (!continuacao(static_cast<unsigned char>(c))) ++n;
    return n;
}

std::string maiusculas(std::string_view texto) {
    std::string r(texto);
    for (size_t i = 0; i < r.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(r[i]);
        if (c < 0x80) {
            r[i] = static_cast<char>(std::toupper(c));
        } else if (c == 0xC3 && i + 1 < r.size()) {
            // U+00E0..U+00FE (except U+00F7) map to U+00C0..U+00DE: second byte minus 0x20.
            unsigned char d = static_cast<unsigned char>(r[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) r[i + 1] = static_cast<char>(d - 0x20);
            // Skips the second byte so it is never read as a lead byte.
            ++i;
        }
    }
    return r;
}

namespace {

// Digits only, between min and max of them.
std::optional<int> inteiroCurto(std::string_view s, size_t min, size_t max) {
    if (s.size() < min || s.size() > max) return std::nullopt;
    int r = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        r = r * 10 + (c - '0');
    }
    return r;
}

std::vector<std::string_view> partes(std::string_view s, char separador) {
    std::vector<std::string_view> r;
    size_t i = 0;
    for (;;) {
        size_t j = s.find(separador, i);
        if (j == std::string_view::npos) {
            // An empty text or a trailing separator yields an empty last piece, which inteiroCurto
            // then rejects.
            r.push_back(s.substr(i));
            return r;
        }
        r.push_back(s.substr(i, j - i));
        i = j + 1;
    }
}

std::string_view apara(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> dataParaIso(std::string_view s) {
    s = apara(s);
    std::optional<int> dia, mes, ano;
    // The slash form is day/month/year and the dash form year-month-day: "5/1/2024" gives
    // 2024-01-05.
    if (auto p = partes(s, '/'); p.size() == 3) {
        dia = inteiroCurto(p[0], 1, 2), mes = inteiroCurto(p[1], 1, 2), ano = inteiroCurto(p[2], 4, 4);
    } else if (auto q = partes(s, '-'); q.size() == 3) {
        ano = inteiroCurto(q[0], 4, 4), mes = inteiroCurto(q[1], 1, 2), dia = inteiroCurto(q[2], 1, 2);
    }
    if (!dia || !mes || !ano || !dataValida(*dia, *mes, *ano)) return std::nullopt;
    return formata("%04d-%02d-%02d", *ano, *mes, *dia);
}

std::optional<std::string> horaParaIso(std::string_view s) {
    auto p = partes(apara(s), ':');
    if (p.size() != 2 && p.size() != 3) return std::nullopt;
    auto h = inteiroCurto(p[0], 1, 2), m = inteiroCurto(p[1], 2, 2);
    // Minutes and seconds need two digits, hours one or two: "9:05" passes, "9:5" fails.
    auto seg = p.size() == 3 ? inteiroCurto(p[2], 2, 2) : std::optional<int>(0);
    if (!h || !m || !seg || *h > 23 || *m > 59 || *seg > 59) return std::nullopt;
    return formata("%02d:%02d:%02d", *h, *m, *seg);
}

std::optional<std::string> dataHoraParaIso(std::string_view s) {
    s = apara(s);
    size_t espaco = s.find(' ');
    auto data = dataParaIso(s.substr(0, espaco));
    if (!data) return std::nullopt;
    if (espaco == std::string_view::npos) return *data + " 00:00:00";
    // The piece keeps its leading space; horaParaIso trims it.
    auto hora = horaParaIso(s.substr(espaco));
    if (!hora) return std::nullopt;
    return *data + " " + *hora;
}

std::string isoParaTextoBr(std::string_view iso) {
    // Only a text shaped like yyyy-mm-dd is reordered; whatever follows the date, such as a time
    // part, is appended as is.
    if (iso.size() >= 10 && iso[4] == '-' && iso[7] == '-') {
        std::string r;
        r.reserve(iso.size());
        r.append(iso.substr(8, 2)).append("/").append(iso.substr(5, 2)).append("/").append(iso.substr(0, 4));
        if (iso.size() > 10) r.append(iso.substr(10));
        return r;
    }
    return std::string(iso);
}

}  // namespace motor
