/*
 * Turns a value given by the program into the stored form of a field's type, and a stored value
 * into the text shown on screen. normalizaValor switches on the field type: text is cut to the
 * field's size, numbers and logical words given as text are parsed, whole numbers are rounded and
 * checked against the range of their type, and dates and times go through the ISO converters. A
 * value that cannot be converted stops the conversion with an ErroBanco naming the value and the
 * field. textoExibido goes the other way, for display only.
 */
#include "conversao_campo.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace motor {

namespace {

// Trims the blanks that isspace knows from both ends; an all-blank text gives "".
std::string aparado(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

[[noreturn]] void invalido(std::string texto, const DefinicaoCampo& c, const char* oque) {
    // A control byte (a NUL above all) would cut or garble the message the user reads.
    for (auto& ch : texto)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    // The message reads, for example, "'abc' não é um número válido para o campo Valor".
    throw ErroBanco("'" + texto + "' não é " + oque + " para o campo " + c.nome);
}

// Every comma becomes a dot, so "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5" and fails. A
// leading '+' is stepped over before from_chars. Empty text, a partial parse such as "12x", and
// inf or nan all fail, and the message quotes the text as the caller gave it.
double numeroDeTexto(const std::string& original, const DefinicaoCampo& c) {
    std::string s = aparado(original);
    for (auto& ch : s)
        if (ch == ',') ch = '.';
    const char* inicio = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    double d = 0.0;
    auto [fim, erro] = std::from_chars(inicio, s.data() + s.size(), d);
    if (s.empty() || erro != std::errc() || fim != s.data() + s.size() || !std::isfinite(d))
        invalido(original, c, "um número válido");
    return d;
}

// Whole numbers as the field holds them: a smallint in 16 bits, an integer and an
// autoincrement in 64.
struct FaixaInteira {
    int64_t minimo, maximo;
};

FaixaInteira faixa(const DefinicaoCampo& c) {
    if (c.tipo == TipoCampo::SmallInt) return {INT16_MIN, INT16_MAX};
    return {INT64_MIN, INT64_MAX};
}

[[noreturn]] void foraDaFaixa(const std::string& texto, const DefinicaoCampo& c) {
    // For a SmallInt the message ends "a faixa vai de -32768 a 32767".
    const auto f = faixa(c);
    throw ErroBanco("'" + texto + "' não é um valor válido para o campo " + c.nome + ": a faixa vai de " +
                    std::to_string(f.minimo) + " a " + std::to_string(f.maximo));
}

Valor inteiroDoCampo(int64_t n, const std::string& texto, const DefinicaoCampo& c) {
    const auto f = faixa(c);
    // For a field that is not a SmallInt the range is the whole of int64_t, so this check always
    // passes.
    if (n < f.minimo || n > f.maximo) foraDaFaixa(texto, c);
    return Valor(static_cast<long long>(n));
}

// A fraction rounds to the nearest whole number, as the field accessors do.
Valor inteiroDoCampo(double d, const std::string& texto, const DefinicaoCampo& c) {
    // NaN and infinities are refused before rounding, because converting them to an integer would
    // have no defined result.
    if (!std::isfinite(d)) invalido(texto, c, "um número válido");
    // std::round sends halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double inteiro = std::round(d);
    // 2^63 is the first double past the 64-bit range; below it every whole double converts.
    if (inteiro >= 9223372036854775808.0 || inteiro < -9223372036854775808.0) foraDaFaixa(texto, c);
    // The range of the field is checked after rounding: 40000.4 in a SmallInt becomes 40000 and is
    // refused.
    return inteiroDoCampo(static_cast<int64_t>(inteiro), texto, c);
}

// The caller passes trimmed text that is never empty, so s[0] exists.
Valor inteiroDeTexto(const std::string& s, const DefinicaoCampo& c) {
    // Digits alone are read as a whole number, exactly: through a double, 2^63 - 1 would not fit.
    const char* inicio = s.data() + (s[0] == '+' ? 1 : 0);
    int64_t n = 0;
    auto [fim, erro] = std::from_chars(inicio, s.data() + s.size(), n);
    if (fim == s.data() + s.size()) {
        // Digits past the int64_t range, such as "9223372036854775808", still consume the whole
        // text and give result_out_of_range, so they are refused here instead of being read as a
        // double.
        if (erro == std::errc::result_out_of_range) foraDaFaixa(s, c);
        if (erro == std::errc()) return inteiroDoCampo(n, s, c);
    }
    // Text that is not plain digits, such as "12,0", "12.50" or "1e3", goes through a double. A
    // fraction is refused ("12.5"), while "12,0" gives 12.
    double d = numeroDeTexto(s, c);
    if (d != std::floor(d)) invalido(s, c, "um valor inteiro válido");
    return inteiroDoCampo(d, s, c);
}

}  // namespace

Valor normalizaValor(const DefinicaoCampo& c, const Valor& v) {
    // A null value stays null for every field type.
    if (v.ehNulo()) return v;
    const bool texto = v.tipo() == Valor::Tipo::Texto;
    switch (c.tipo) {
    case TipoCampo::Texto: {
        if (v.tipo() == Valor::Tipo::Texto) {
            const auto& s = std::get<std::string>(v.bruto());
            // Only the empty string becomes null here; "  " is kept as it is, because text values
            // are not trimmed.
            if (s.empty()) return Valor();
            if (c.tamanho > 0 && s.size() > static_cast<size_t>(c.tamanho)) return Valor(cortaUtf8(s, c.tamanho));
            return v;
        }
        // A number or a logical value is written as text first, then blanked or cut like any other
        // text.
        auto s = v.comoTexto();
        if (s.empty()) return Valor();
        return Valor(c.tamanho > 0 ? cortaUtf8(s, c.tamanho) : s);
    }
    case TipoCampo::Memo: {
        auto s = v.comoTexto();
        return s.empty() ? Valor() : Valor(std::move(s));
    }
    case TipoCampo::SmallInt:
    case TipoCampo::Inteiro:
    case TipoCampo::AutoIncremento: {
        if (texto) {
            auto s = aparado(v.comoTexto());
            if (s.empty()) return Valor();
            return inteiroDeTexto(s, c);
        }
        // An integer keeps its exact value and is only checked against the range. Any other kind
        // goes through comoReal and rounding, so a real 2.5 stores as 3.
        if (v.tipo() == Valor::Tipo::Inteiro) return inteiroDoCampo(v.comoInteiro(), v.comoTexto(), c);
        return inteiroDoCampo(v.comoReal(), v.comoTexto(), c);
    }
    case TipoCampo::Real:
    case TipoCampo::Moeda: {
        if (texto) {
            auto s = aparado(v.comoTexto());
            if (s.empty()) return Valor();
            return Valor(numeroDeTexto(s, c));
        }
        const double d = v.comoReal();
        if (!std::isfinite(d)) invalido(v.comoTexto(), c, "um número válido");
        // An integer given to a Real or Moeda field is stored as a double; a real is passed on
        // unchanged.
        return v.tipo() == Valor::Tipo::Real ? v : Valor(d);
    }
    case TipoCampo::Logico: {
        if (texto) {
            // The words are matched after maiusculas, so "sim" and "Sim" both give true. Any other
            // non-blank text is refused.
            auto s = maiusculas(aparado(v.comoTexto()));
            if (s.empty()) return Valor();
            if (s == "TRUE" || s == "T" || s == "S" || s == "SIM" || s == "1") return Valor(true);
            if (s == "FALSE" || s == "F" || s == "N" || s == "NAO" || s == "NÃO" || s == "0") return Valor(false);
            invalido(v.comoTexto(), c, "um valor lógico válido");
        }
        return Valor(v.comoBool());
    }
    case TipoCampo::Data: {
        auto s = aparado(v.comoTexto());
        if (s.empty()) return Valor();
        // Text with a space at position 10, such as "05/01/2024 10:00", keeps only its first ten
        // characters, so a date followed by a time still converts.
        auto iso = dataParaIso(s.size() > 10 && s[10] == ' ' ? s.substr(0, 10) : s);
        if (!iso) invalido(s, c, "uma data válida");
        return Valor(*iso);
    }
    case TipoCampo::Hora: {
        auto s = aparado(v.comoTexto());
        if (s.empty()) return Valor();
        auto iso = horaParaIso(s);
        if (!iso) invalido(s, c, "uma hora válida");
        return Valor(*iso);
    }
    case TipoCampo::DataHora: {
        auto s = aparado(v.comoTexto());
        if (s.empty()) return Valor();
        auto iso = dataHoraParaIso(s);
        if (!iso) invalido(s, c, "uma data e hora válida");
        return Valor(*iso);
    }
    // Binary values are stored untouched.
    case TipoCampo::Binario: return v;
    }
    return v;
}

std::string textoExibido(const DefinicaoCampo& c, const Valor& v) {
    if (v.ehNulo()) return {};
    switch (c.tipo) {
    case TipoCampo::Data:
    // Hora values fall to the default case and show as they are stored.
    case TipoCampo::DataHora: return isoParaTextoBr(v.comoTexto());
    case TipoCampo::Real:
    case TipoCampo::Moeda: {
        // Going through Valor(double) makes a value stored as an integer read as a decimal too,
        // before the dot becomes a comma.
        auto s = Valor(v.comoReal()).comoTexto();
        for (auto& ch : s)
            if (ch == '.') ch = ',';
        return s;
    }
    case TipoCampo::Logico: return v.comoBool() ? "True" : "False";
    default: return v.comoTexto();
    }
}

}  // namespace motor
