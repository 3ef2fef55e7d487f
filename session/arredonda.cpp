#include "session/arredonda.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

long double arredondaParaPar(long double x) {
    const long double base = std::floor(x);
    const long double fracao = x - base;
    if (fracao > 0.5L) return base + 1;
    if (fracao < 0.5L) return base;
    return std::fmod(base, 2.0L) == 0 ? base : base + 1;
}

// The double nearest to the decimal inteiro / 10^casas (inteiro a whole number). One rounding
// only: narrowing a quotient taken in extended precision would round twice.
double decimalMaisProximo(long double inteiro, int casas, long double escala) {
    constexpr long double kMaiorExato = 9007199254740992.0L;  // 2^53: whole numbers a double holds exactly
    // Both operands exact, so the division of doubles rounds the exact quotient once.
    if (inteiro <= kMaiorExato) return static_cast<double>(inteiro) / static_cast<double>(escala);
    std::string s(static_cast<size_t>(std::snprintf(nullptr, 0, "%.0Lf", inteiro)), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.0Lf", inteiro);  // the exact digits
    if (casas > 0) s.insert(s.end() - casas, '.');
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    return r;
}

}  // namespace

double Arredonda(int casas, double valor) {
    if (!std::isfinite(valor)) return valor;
    if (casas < 1 || casas > 6) casas = 0;
    long double escala = 1;
    for (int i = 0; i < casas; ++i) escala *= 10;

    // Everything in extended precision and in whole numbers of ten-thousandths of the last
    // place; done without a 64-bit integer so that amounts too large for one still round.
    const long double q = arredondaParaPar(std::fabs(static_cast<long double>(valor) * escala * 10000.0L));
    const long double guarda = std::fmod(q, 10000.0L);
    long double k = (q - guarda) / 10000.0L;
    if (guarda >= 5000) k += 1;
    if (k == 0) return 0.0;
    const double r = decimalMaisProximo(k, casas, escala);
    return valor < 0 ? -r : r;
}

std::string DigitoEan13(const std::string& codigo) {
    if (codigo.empty()) return {};
    int soma = 0;
    for (std::size_t i = 0; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (c < '0' || c > '9') throw std::invalid_argument("Código de barras inválido: " + codigo);
        soma = (soma + (c - '0') * (i % 2 == 0 ? 1 : 3)) % 10;
    }
    return std::string(1, static_cast<char>('0' + (10 - soma) % 10));
}
