#include "conversao_campo.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace motor {

namespace {

std::string aparado(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

[[noreturn]] void invalido(const std::string& texto, const DefinicaoCampo& c, const char* oque) {
    throw ErroBanco("'" + texto + "' não é " + oque + " válido para o campo " + c.nome);
}

double numeroDeTexto(const std::string& original, const DefinicaoCampo& c) {
    std::string s = aparado(original);
    for (auto& ch : s)
        if (ch == ',') ch = '.';
    const char* inicio = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    double d = 0.0;
    auto [fim, erro] = std::from_chars(inicio, s.data() + s.size(), d);
    if (s.empty() || erro != std::errc() || fim != s.data() + s.size() || !std::isfinite(d))
        invalido(original, c, "um número");
    return d;
}

}  // namespace

Valor normalizaValor(const DefinicaoCampo& c, const Valor& v) {
    if (v.ehNulo()) return v;
    const bool texto = v.tipo() == Valor::Tipo::Texto;
    switch (c.tipo) {
    case TipoCampo::Texto: {
        if (v.tipo() == Valor::Tipo::Texto) {
            const auto& s = std::get<std::string>(v.bruto());
            if (s.empty()) return Valor();
            if (c.tamanho > 0 && s.size() > static_cast<size_t>(c.tamanho)) return Valor(cortaUtf8(s, c.tamanho));
            return v;
        }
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
        if (v.tipo() == Valor::Tipo::Inteiro) return v;
        if (texto) {
            auto s = aparado(v.comoTexto());
            if (s.empty()) return Valor();
            double d = numeroDeTexto(s, c);
            if (d != std::floor(d)) invalido(s, c, "um valor inteiro");
            return Valor(static_cast<long long>(d));
        }
        return Valor(static_cast<long long>(v.comoInteiro()));
    }
    case TipoCampo::Real:
    case TipoCampo::Moeda: {
        if (v.tipo() == Valor::Tipo::Real) return v;
        if (texto) {
            auto s = aparado(v.comoTexto());
            if (s.empty()) return Valor();
            return Valor(numeroDeTexto(s, c));
        }
        return Valor(v.comoReal());
    }
    case TipoCampo::Logico: {
        if (texto) {
            auto s = maiusculas(aparado(v.comoTexto()));
            if (s.empty()) return Valor();
            if (s == "TRUE" || s == "T" || s == "S" || s == "SIM" || s == "1") return Valor(true);
            if (s == "FALSE" || s == "F" || s == "N" || s == "NAO" || s == "NÃO" || s == "0") return Valor(false);
            invalido(v.comoTexto(), c, "um valor lógico");
        }
        return Valor(v.comoBool());
    }
    case TipoCampo::Data: {
        auto s = aparado(v.comoTexto());
        if (s.empty()) return Valor();
        auto iso = dataParaIso(s.size() > 10 && s[10] == ' ' ? s.substr(0, 10) : s);
        if (!iso) invalido(s, c, "uma data");
        return Valor(*iso);
    }
    case TipoCampo::Hora: {
        auto s = aparado(v.comoTexto());
        if (s.empty()) return Valor();
        auto iso = horaParaIso(s);
        if (!iso) invalido(s, c, "uma hora");
        return Valor(*iso);
    }
    case TipoCampo::DataHora: {
        auto s = aparado(v.comoTexto());
        if (s.empty()) return Valor();
        auto iso = dataHoraParaIso(s);
        if (!iso) invalido(s, c, "uma data e hora");
        return Valor(*iso);
    }
    case TipoCampo::Binario: return v;
    }
    return v;
}

std::string textoExibido(const DefinicaoCampo& c, const Valor& v) {
    if (v.ehNulo()) return {};
    switch (c.tipo) {
    case TipoCampo::Data:
    case TipoCampo::DataHora: return isoParaTextoBr(v.comoTexto());
    case TipoCampo::Real:
    case TipoCampo::Moeda: {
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
