#include "session/valor_fixo.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "session/arredonda.h"

namespace {

using Largo = __int128;

int64_t cabeEm64(Largo v) {
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw std::overflow_error("Valor fora do limite");
    return static_cast<int64_t>(v);
}

// n / d rounded to the nearest whole number, ties to even.
int64_t divideParaPar(Largo n, Largo d) {
    if (d == 0) throw std::domain_error("Divisão por zero");
    Largo q = n / d;
    const Largo r = n % d;
    if (r != 0) {
        const Largo dobroResto = 2 * (r < 0 ? -r : r);
        const Largo divisor = d < 0 ? -d : d;
        if (dobroResto > divisor || (dobroResto == divisor && q % 2 != 0)) q += (n < 0) != (d < 0) ? -1 : 1;
    }
    return cabeEm64(q);
}

}  // namespace

ValorFixo ValorFixo::deReal(double v) {
    const double escalado = std::nearbyint(v * static_cast<double>(kEscala));
    // 2^63 as a double: every finite double below it converts exactly.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9223372036854775808.0)
        throw std::out_of_range("Valor fora do limite");
    return ValorFixo(static_cast<int64_t>(escalado));
}

ValorFixo ValorFixo::deValor(const motor::Valor& v) { return v.ehNulo() ? ValorFixo() : deReal(v.comoReal()); }

ValorFixo operator+(ValorFixo a, ValorFixo b) { return ValorFixo(cabeEm64(Largo(a.v_) + b.v_)); }

ValorFixo operator-(ValorFixo a, ValorFixo b) { return ValorFixo(cabeEm64(Largo(a.v_) - b.v_)); }

ValorFixo operator*(ValorFixo a, ValorFixo b) { return ValorFixo(divideParaPar(Largo(a.v_) * b.v_, ValorFixo::kEscala)); }

ValorFixo operator/(ValorFixo a, ValorFixo b) { return ValorFixo(divideParaPar(Largo(a.v_) * ValorFixo::kEscala, b.v_)); }

ValorFixo ValorFixo::arredondado(int casas) const {
    // A value of whole ten-thousandths reaches Arredonda with a binary error far below its four
    // guard digits, so the decision is the one Arredonda takes on the exact value.
    return deReal(Arredonda(casas, real()));
}
