/*
 * Turns a Valor, a variant holding nothing, a 64-bit integer, a double, a text or bytes, into each
 * other kind on demand, and gives two Valors a total order. Text reaches numbers through one
 * locale-free parser that takes a comma as the decimal point, and reals reach integers through a
 * clamped rounding, so comoInteiro on text goes text, real, integer. Every method reads the
 * variant through tipo(), whose enum follows the order of the variant's alternatives.
 */
#include "valor.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace motor {

namespace {

// Independent of the process locale: a desktop in pt_BR must still read "3.5" as 3.5.
double textoParaReal(std::string_view t) {
    // The copy is needed to swap commas for points, so "3,5" reads as 3.5; parsing stops at the
    // first character that cannot continue the number, so "12abc" gives 12.
    std::string s(t);
    for (auto& c : s)
        if (c == ',') c = '.';
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // from_chars takes no leading plus sign, so one is skipped after the spaces: " +7" gives 7.
    if (i < s.size() && s[i] == '+') ++i;
    double r = 0.0;
    auto [fim, erro] = std::from_chars(s.data() + i, s.data() + s.size(), r);
    // Empty or non-numeric text, and a number past the double range such as "1e999", give 0.
    return erro == std::errc() && fim != s.data() + i ? r : 0.0;
}

// The nearest whole number; a value past the 64-bit range reads as its nearest end, and NaN as 0
// (a plain conversion would be undefined and gives the most negative number in practice).
int64_t inteiroMaisProximo(double d) {
    if (std::isnan(d)) return 0;
    // This literal rounds to the double 2^63, the first value past INT64_MAX, so everything from
    // 2^63 up clamps; -2^63 is exact and maps to INT64_MIN.
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    // llround sends halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int64_t>(std::llround(d));
}

}  // namespace

int64_t Valor::comoInteiro() const {
    switch (tipo()) {
    case Tipo::Nulo: return 0;
    case Tipo::Inteiro: return std::get<int64_t>(v_);
    case Tipo::Real: return inteiroMaisProximo(std::get<double>(v_));
    case Tipo::Texto: return inteiroMaisProximo(textoParaReal(std::get<std::string>(v_)));
    case Tipo::Binario: return 0;
    }
    return 0;
}

double Valor::comoReal() const {
    switch (tipo()) {
    case Tipo::Nulo: return 0.0;
    case Tipo::Inteiro: return static_cast<double>(std::get<int64_t>(v_));
    case Tipo::Real: return std::get<double>(v_);
    case Tipo::Texto: return textoParaReal(std::get<std::string>(v_));
    case Tipo::Binario: return 0.0;
    }
    return 0.0;
}

std::string Valor::comoTexto() const {
    switch (tipo()) {
    case Tipo::Nulo: return {};
    case Tipo::Inteiro: return std::to_string(std::get<int64_t>(v_));
    case Tipo::Real: {
        // Shortest text that reads back as the same double (15 significant digits first,
        // which keeps 0.1 as "0.1" instead of its exact binary expansion).
        double d = std::get<double>(v_);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
        double relido = 0.0;
        std::from_chars(buf, r.ptr, relido);
        // Example: 0.30000000000000004 prints as "0.3" at 15 digits, reads back as a different
        // double, and is printed again with 17.
        if (relido != d) r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17);
        return std::string(buf, r.ptr);
    }
    case Tipo::Texto: return std::get<std::string>(v_);
    case Tipo::Binario: {
        const auto& b = std::get<motor::Binario>(v_);
        return std::string(b.begin(), b.end());
    }
    }
    return {};
}

bool Valor::comoBool() const {
    switch (tipo()) {
    case Tipo::Nulo: return false;
    case Tipo::Inteiro: return std::get<int64_t>(v_) != 0;
    case Tipo::Real: return std::get<double>(v_) != 0.0;
    case Tipo::Texto: {
        const auto& s = std::get<std::string>(v_);
        if (s.empty()) return false;
        // Only the first character counts, without case: "Sim", "true", "yes" and "10" are true;
        // "0", "não" and "2" are false.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return c == 'T' || c == 'S' || c == 'Y' || c == '1';
    }
    case Tipo::Binario: return !std::get<motor::Binario>(v_).empty();
    }
    return false;
}

const motor::Binario& Valor::comoBinario() const {
    // A static empty vector lets non-binary values return a reference that outlives the call.
    static const motor::Binario vazio;
    if (auto* b = std::get_if<motor::Binario>(&v_)) return *b;
    return vazio;
}

int Valor::compara(const Valor& o) const {
    auto classe = [](Tipo t) {
        switch (t) {
        case Tipo::Nulo: return 0;
        case Tipo::Inteiro:
        case Tipo::Real: return 1;
        case Tipo::Texto: return 2;
        case Tipo::Binario: return 3;
        }
        return 0;
    };
    int ca = classe(tipo()), cb = classe(o.tipo());
    if (ca != cb) return ca < cb ? -1 : 1;
    switch (ca) {
    case 0: return 0;
    case 1:
        // Two integers are compared exactly; through double, 9007199254740993 and 9007199254740992
        // would compare equal. A mixed pair goes through double.
        if (tipo() == Tipo::Inteiro && o.tipo() == Tipo::Inteiro) {
            auto a = std::get<int64_t>(v_), b = std::get<int64_t>(o.v_);
            return a < b ? -1 : (a > b ? 1 : 0);
        } else {
            double a = comoReal(), b = o.comoReal();
            return a < b ? -1 : (a > b ? 1 : 0);
        }
    case 2: {
        int r = std::get<std::string>(v_).compare(std::get<std::string>(o.v_));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    default: {
        const auto& a = std::get<motor::Binario>(v_);
        const auto& b = std::get<motor::Binario>(o.v_);
        if (a == b) return 0;
        return a < b ? -1 : 1;
    }
    }
}

}  // namespace motor
