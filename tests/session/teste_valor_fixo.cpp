// The fixed-point number of money and quantities: half-even on products and quotients, exact
// sums, the edges to the stored floating point and the rounding to cents through Arredonda.

#include "session/valor_fixo.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

// Two short builders. v goes through deReal, which rounds a double to the nearest ten-thousandth.
// dm takes the stored integer directly, so dm(3) is 0.0003.
ValorFixo v(double x) { return ValorFixo::deReal(x); }
ValorFixo dm(int64_t dezMilesimos) { return ValorFixo::dezMilesimos(dezMilesimos); }

TEST(ValorFixo, ProdutosEQuocientesArredondamAoDecimoMilesimoParaOPar) {
    struct Caso {
        const char* nome;
        ValorFixo resultado;
        int64_t esperado;  // ten-thousandths
    };
    // Each product or quotient keeps four decimals, and an exact half goes to the even neighbour.
    // For example, dm(3) * 0.5 is 1.5 ten-thousandths, which rounds to 2, while dm(1) * 0.5 is
    // 0.5, which rounds to 0. Negative halves mirror this. The discount case gives 19.99 * 10 =
    // 199.9, divided by 100 = 1.999, stored as 19990.
    const Caso casos[] = {
        {"produto exato", v(3) * v(3.335), 100050},
        {"produto com meio para o par abaixo", dm(1) * v(0.5), 0},
        {"produto com meio para o par acima", dm(3) * v(0.5), 2},
        {"produto acima do meio", dm(3) * v(0.6), 2},
        {"produto negativo com meio", dm(-3) * v(0.5), -2},
        {"produto negativo abaixo do meio", dm(-1) * v(0.4), 0},
        {"quociente de dizima", v(1) / v(3), 3333},
        {"quociente que sobe", v(2) / v(3), 6667},
        {"quociente com meio para o par abaixo", dm(1) / v(2), 0},
        {"quociente com meio para o par acima", dm(3) / v(2), 2},
        {"quociente negativo", v(-2) / v(3), -6667},
        {"divisor negativo com meio", dm(3) / v(-2), -2},
        {"percentual de desconto", v(19.99) * v(10) / v(100), 19990},
        {"horas de noventa minutos", ValorFixo::unidades(5400) / ValorFixo::unidades(3600), 15000},
    };
    for (const auto& c : casos) EXPECT_EQ(c.resultado.emDezMilesimos(), c.esperado) << c.nome;
}

// Ten additions of 0.1 reach exactly one unit because each 0.1 is held as the integer 1000, where
// summing doubles would drift.
TEST(ValorFixo, SomasSaoExatasOndeOPontoFlutuanteErra) {
    ValorFixo soma;
    for (int i = 0; i < 10; ++i) soma += v(0.1);
    EXPECT_EQ(soma, ValorFixo::unidades(1));
    // The == on real() holds because the exact fixed sum converts back to the double nearest 0.3,
    // unlike 0.1 + 0.2 done in doubles.
    EXPECT_EQ((v(0.1) + v(0.2)).real(), 0.3);
    EXPECT_EQ((v(0.3) - v(0.1)).real(), 0.2);
    EXPECT_EQ(-v(1.5), v(-1.5));
}

// Entry rounds to the nearest ten-thousandth: 2.34449 gives 23445, 2.34441 gives 23444 and
// -0.00006 gives -1. Tiny errors in a stored double therefore vanish.
TEST(ValorFixo, EntraESaiDoCampoArmazenadoNoDecimoMilesimoMaisProximo) {
    EXPECT_EQ(v(2.34449).emDezMilesimos(), 23445);
    EXPECT_EQ(v(2.34441).emDezMilesimos(), 23444);
    EXPECT_EQ(v(-0.00006).emDezMilesimos(), -1);
    EXPECT_EQ(v(1.0000000000001).emDezMilesimos(), 10000);
    // A blank engine value reads as zero.
    EXPECT_EQ(ValorFixo::deValor(motor::Valor()), ValorFixo());
    EXPECT_EQ(ValorFixo::deValor(motor::Valor(7)), ValorFixo::unidades(7));
    EXPECT_EQ(v(18.0001).real(), 18.0001);
    EXPECT_EQ(v(18.0001).valor().comoReal(), 18.0001);
}

// Digits past the cents are dropped toward zero, so -1.999 gives -1.99 rather than -2.00.
TEST(ValorFixo, TruncaCentavosEmDirecaoAoZero) {
    EXPECT_EQ(v(1.999).truncadoCentavos(), v(1.99));
    EXPECT_EQ(v(1.9999).truncadoCentavos(), v(1.99));
    EXPECT_EQ(v(-1.999).truncadoCentavos(), v(-1.99));
    EXPECT_EQ(v(5).truncadoCentavos(), v(5));
}

// Unlike the half-even products, arredondado takes halves away from zero. For example, 2.345 gives
// 2.35, and at zero places 2.5 gives 3 and -2.5 gives -3.
TEST(ValorFixo, ArredondaComAsRegrasDeArredonda) {
    struct Caso {
        int casas;
        double valor, esperado;
    };
    const Caso casos[] = {
        {2, 2.345, 2.35},  {2, 2.3449, 2.34}, {2, 10.005, 10.01}, {2, -2.345, -2.35}, {2, 0.005, 0.01},
        {2, 1.005, 1.01},  {0, 2.5, 3},       {0, -2.5, -3},      {4, 12.3457, 12.3457}, {2, 99999999.995, 100000000},
    };
    for (const auto& c : casos) EXPECT_EQ(v(c.valor).arredondado(c.casas), v(c.esperado)) << c.valor << " " << c.casas;
}

// Division by zero throws domain_error, non-finite or too-large doubles throw out_of_range, and
// int64 overflow in sums or products throws overflow_error.
TEST(ValorFixo, ForaDoLimiteEhErro) {
    EXPECT_THROW(v(1) / ValorFixo(), std::domain_error);
    EXPECT_THROW(ValorFixo::deReal(std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(ValorFixo::deReal(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(ValorFixo::deReal(1e20), std::out_of_range);
    const auto grande = ValorFixo::dezMilesimos(std::numeric_limits<int64_t>::max());
    EXPECT_THROW(grande + dm(1), std::overflow_error);
    EXPECT_THROW(grande * v(2), std::overflow_error);
}

}  // namespace
