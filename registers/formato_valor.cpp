/*
 * Formats numbers with dot-grouped thousands and a comma before the decimals. It also reads such
 * text back, taking numbers written with a decimal point as well.
 */
#include "registers/formato_valor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

std::string FormataValor(double valor) { return FormataValor(valor, 2); }

std::string FormataValor(double valor, int casas) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*f", casas, valor);
    std::string s = texto;
    // A value that rounds to zero, such as -0.001, prints as "-0.00", so its sign is removed here.
    if (s.find_first_not_of("-0.") == std::string::npos) s.erase(0, s.front() == '-' ? 1 : 0);  // no "-0,00"
    const bool negativo = s.front() == '-';
    if (negativo) s.erase(0, 1);
    const size_t ponto = s.find('.');
    const std::string inteiro = s.substr(0, ponto);
    const std::string decimais = ponto == std::string::npos ? std::string() : "," + s.substr(ponto + 1);
    std::string agrupado;
    for (size_t i = 0; i < inteiro.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits after it, so "1234567"
        // becomes "1.234.567".
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += '.';
        agrupado += inteiro[i];
    }
    return (negativo ? "-" : "") + agrupado + decimais;
}

std::optional<double> LeValor(const std::string& texto) {
    std::string s;
    for (char c : texto)
        if (!std::isspace(static_cast<unsigned char>(c))) s += c;
    if (s.empty()) return std::nullopt;
    const auto pontos = std::count(s.begin(), s.end(), '.');
    const size_t virgula = s.find(',');
    std::string numero;
    if (virgula != std::string::npos) {
        if (s.find(',', virgula + 1) != std::string::npos) return std::nullopt;
        // With a comma present, dots are dropped and the comma becomes the point, so "1.234,50"
        // reads 1234.5. A second comma makes the text not a number.
        for (char c : s)
            if (c != '.') numero += c == ',' ? '.' : c;
    } else if (pontos == 1 && s.size() - s.find('.') - 1 != 3) {
        numero = s;
    } else {
        // Two or more dots, or one dot followed by exactly three digits, are taken as thousand
        // marks, so "1.234" reads 1234.
        for (char c : s)
            if (c != '.') numero += c;
    }
    const char* inicio = numero.data() + (!numero.empty() && numero.front() == '+' ? 1 : 0);
    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(inicio, numero.data() + numero.size(), valor);
    if (erro != std::errc() || fim != numero.data() + numero.size() || !std::isfinite(valor)) return std::nullopt;
    return valor;
}
