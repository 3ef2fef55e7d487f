#pragma once
// The program's number for money and quantities: whole ten-thousandths in a 64-bit integer.
// Sums and differences are exact; every product and quotient is rounded to the nearest
// ten-thousandth, ties to even, so that a chain of steps gives the same result on every desktop
// and report. The tables store floating-point fields: values enter with deReal / deValor and
// leave with real(), each time to the nearest ten-thousandth.

#include <compare>
#include <cstdint>

#include "engine/valor.h"

class ValorFixo {
public:
    static constexpr int64_t kEscala = 10000;

    constexpr ValorFixo() = default;
    static constexpr ValorFixo dezMilesimos(int64_t v) { return ValorFixo(v); }
    static constexpr ValorFixo unidades(int64_t v) { return ValorFixo(v * kEscala); }
    // To the nearest ten-thousandth, ties to even; std::out_of_range when not finite or too big.
    static ValorFixo deReal(double v);
    // A stored field; blank reads as 0.
    static ValorFixo deValor(const motor::Valor& v);

    constexpr int64_t emDezMilesimos() const { return v_; }
    double real() const { return static_cast<double>(v_) / static_cast<double>(kEscala); }
    motor::Valor valor() const { return motor::Valor(real()); }

    // std::overflow_error when a result leaves the range; division by zero is std::domain_error.
    friend ValorFixo operator+(ValorFixo a, ValorFixo b);
    friend ValorFixo operator-(ValorFixo a, ValorFixo b);
    friend ValorFixo operator*(ValorFixo a, ValorFixo b);
    friend ValorFixo operator/(ValorFixo a, ValorFixo b);
    ValorFixo operator-() const { return ValorFixo() - *this; }
    ValorFixo& operator+=(ValorFixo o) { return *this = *this + o; }
    ValorFixo& operator-=(ValorFixo o) { return *this = *this - o; }
    friend constexpr auto operator<=>(ValorFixo a, ValorFixo b) = default;

    // The value times 100 with its fraction dropped, divided by 100 (toward zero).
    ValorFixo truncadoCentavos() const { return ValorFixo(v_ / 100 * 100); }
    // Rounded to `casas` places by Arredonda, the rounding of every stored total.
    ValorFixo arredondado(int casas) const;

private:
    constexpr explicit ValorFixo(int64_t dezMilesimos) : v_(dezMilesimos) {}
    int64_t v_ = 0;
};
