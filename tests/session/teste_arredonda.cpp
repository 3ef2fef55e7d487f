/*
 * Tests Arredonda, which rounds a double to a number of decimal places, and DigitoEan13, which
 * computes a barcode check digit. A parameterized table fixes known results: halves go away from
 * zero, places outside 0..6 count as 0, and four guard digits reaching 5000 round up. One test
 * checks that the result is the double nearest to the decimal answer. Another compares 300000
 * random inputs against a reference that rounds printf text. A last rounding test checks that a
 * zero result is never negative. The EAN tests use real codes, codes of other lengths, the empty
 * code and the exact error text for non-digits.
 */
#include "session/arredonda.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>
#include <stdexcept>
#include <string>

namespace {

struct CasoArredonda {
    const char* nome;
    int casas;
    double valor;
    double esperado;
};

// For the guard cases at 2 places, take 2.34499951: the digits after 2.34 are 4999.51, which round
// to 5000, so the result is 2.35. For 2.34499949 those digits are 4999.49, which round to 4999, so
// the result is 2.34.
const CasoArredonda casosArredonda[] = {
    {"meio_sobe", 2, 2.345, 2.35},
    {"abaixo_do_meio_desce", 2, 2.344, 2.34},
    {"guarda_arredonda_para_5000", 2, 2.3449999, 2.35},
    {"guarda_no_limite_de_cima", 2, 2.34499951, 2.35},
    {"guarda_no_limite_de_baixo", 2, 2.34499949, 2.34},
    {"erro_binario_1_005", 2, 1.005, 1.01},
    {"erro_binario_0_285", 2, 0.285, 0.29},
    {"erro_binario_1_015", 2, 1.015, 1.02},
    {"erro_binario_2_675", 2, 2.675, 2.68},
    {"zero_casas_2_5_nao_vai_ao_par", 0, 2.5, 3},
    {"zero_casas_3_5", 0, 3.5, 4},
    {"negativo_meio", 2, -2.345, -2.35},
    {"negativo_zero_casas", 0, -2.5, -3},
    {"sete_casas_vale_zero", 7, 1.23456789, 1},
    {"casas_negativas_valem_zero", -1, 2.5, 3},
    {"percentual_quatro_casas", 4, 12.345678, 12.3457},
    {"seis_casas", 6, 1.2345675, 1.234568},
    // The product lands exactly on 1734999.5 at the guard scale: the tie goes to the even
    // 1735000, so the guard digits read 5000 and the value goes up.
    {"empate_exato_na_escala_de_guarda", 4, 0.017349995, 0.0174},
    {"grande_com_fracao_binaria_exata", 2, 123456789.125, 123456789.13},
    {"grande_perto_do_limite_de_64_bits", 2, 9000000000000.125, 9000000000000.13},
    {"grande_alem_de_64_bits", 2, 10000000000000.125, 10000000000000.13},
    {"muito_grande", 2, 1e15, 1e15},
};

class Arredondamento : public testing::TestWithParam<CasoArredonda> {};

// Exact double equality is intended: each result must be the same double the compiler makes from
// the expected literal.
TEST_P(Arredondamento, DaOValorEsperado) {
    const auto& c = GetParam();
    EXPECT_EQ(Arredonda(c.casas, c.valor), c.esperado) << c.casas << " casas de " << c.valor;
}

// The case's nome field becomes the test name, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Casos, Arredondamento, testing::ValuesIn(casosArredonda),
                         [](const auto& info) { return std::string(info.param.nome); });

// The nearest double to a decimal text, as the compiler reads a literal.
double decimalMaisProximo(const std::string& texto) {
    double d = 0;
    // from_chars rounds to the nearest double. If parsing fails, d keeps its 0.
    std::from_chars(texto.data(), texto.data() + texto.size(), d);
    return d;
}

// The rounding done on decimal text: the exact value of the double rounded half-even to four
// guard digits below the last place (printf works on the exact binary value), then up when the
// guard digits reach 5000.
std::string arredondaEmTexto(int casas, double valor) {
    char buf[512];
    // Takes the absolute value with four extra decimals. For 2.3449999 at 2 places this prints
    // "2.345000". The guard digits are then "5000", so "2.34" is raised to "2.35".
    std::snprintf(buf, sizeof buf, "%.*f", casas + 4, std::fabs(valor));
    std::string s(buf);
    const bool sobe = std::stoi(s.substr(s.size() - 4)) >= 5000;
    s.resize(s.size() - 4);
    // With 0 places, cutting the guard digits leaves a trailing '.', which would otherwise take
    // part in the carry.
    if (s.back() == '.') s.pop_back();
    // Adds one at the last digit and carries left, skipping the point. If the carry runs past the
    // first digit, a '1' is put in front: "9.99" becomes "10.00".
    for (size_t i = s.size(); sobe && i-- > 0;) {
        if (s[i] == '.') continue;
        if (s[i] < '9') {
            ++s[i];
            break;
        }
        s[i] = '0';
        if (i == 0) s.insert(s.begin(), '1');
    }
    // A negative input that rounds to zero gives "-0.00…", which parses as -0.0. The comparison at
    // the call site treats both zeros as equal.
    return (valor < 0 ? "-" : "") + s;
}

struct CasoDecimal {
    int casas;
    double valor;
    const char* decimal;
};

// The final division, done in extended precision and then narrowed, could land one double away
// from the decimal result.
TEST(Arredonda, DaODoubleMaisProximoDoResultadoDecimal) {
    const CasoDecimal casos[] = {
        {6, 0.002877, "0.002877"},
        {6, 0.0028765, "0.002877"},
        {6, -0.002877, "-0.002877"},
        {5, 0.00123, "0.00123"},
        {4, 12.3457, "12.3457"},
        {3, 0.123, "0.123"},
        {2, 0.29, "0.29"},
        {1, 0.3, "0.3"},
        {6, 12345678901.234567, "12345678901.234568"},     // past 2^53 ten-millionths
        {2, 123456789012345.67, "123456789012345.67"},
        {4, 987654321098.76543, "987654321098.7654"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Arredonda(c.casas, c.valor), decimalMaisProximo(c.decimal)) << c.casas << " casas de " << c.decimal;
}

TEST(Arredonda, ValoresAleatoriosConferemComOArredondamentoEmTexto) {
    // A fixed seed makes every run draw the same inputs, so a failure can be repeated.
    std::mt19937_64 gerador(20240105);
    std::uniform_int_distribution<int> inteiros(0, 7), decimais(1, 8), algarismo(0, 9), sinal(0, 1);
    auto algarismos = [&](int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += static_cast<char>('0' + algarismo(gerador));
        return s;
    };
    int falhas = 0;
    // The loop stops after 10 failures to keep the report short.
    for (int i = 0; i < 300000 && falhas < 10; ++i) {
        // Amounts, quantities and rates as they are typed: up to 15 significant digits.
        const std::string texto = (sinal(gerador) ? "-" : "") + ("0" + algarismos(inteiros(gerador))) + "." +
                                  algarismos(decimais(gerador));
        const double valor = decimalMaisProximo(texto);
        // The number of places cycles through 1 to 6.
        const int casas = 1 + i % 6;
        const double esperado = decimalMaisProximo(arredondaEmTexto(casas, valor));
        const double obtido = Arredonda(casas, valor);
        if (obtido != esperado && !(obtido == 0 && esperado == 0)) {
            ++falhas;
            ADD_FAILURE() << casas << " casas de " << texto << ": " << std::setprecision(17) << obtido
                          << " em vez de " << arredondaEmTexto(casas, valor);
        }
    }
}

// Negative inputs that round to zero must return +0.0, not -0.0.
TEST(Arredonda, ResultadoZeroNuncaENegativo) {
    for (double v : {-0.0, -0.004, -0.00004}) {
        const double r = Arredonda(2, v);
        EXPECT_EQ(r, 0.0) << v;
        EXPECT_FALSE(std::signbit(r)) << v;
    }
}

struct CasoEan {
    const char* codigo;
    const char* digito;
};

// The check digit weights the digits 1, 3, 1, 3… from the left, and then takes the amount that
// lifts the sum to a multiple of 10.
TEST(DigitoEan13, DaODecimoTerceiroDigitoDeCodigosReais) {
    const CasoEan casos[] = {
        {"400638133393", "1"},  // 4006381333931
        {"978030640615", "7"},  // ISBN 978-0-306-40615-7
        {"590123412345", "7"},  // 5901234123457
        {"978123456789", "7"},  // ISBN 978-1-234-56789-7
        {"001234567890", "5"},  // UPC-A 012345678905 as EAN-13
        {"000000000000", "0"},
    };
    for (const auto& c : casos) EXPECT_EQ(DigitoEan13(c.codigo), c.digito) << c.codigo;
}

TEST(DigitoEan13, CodigosDeOutroTamanhoPesamDaEsquerda) {
    EXPECT_EQ(DigitoEan13("123"), "0");   // 1 + 6 + 3 = 10
    EXPECT_EQ(DigitoEan13("1234"), "8");  // 1 + 6 + 3 + 12 = 22
    // 7 × 1 = 7, and 10 − 7 = 3.
    EXPECT_EQ(DigitoEan13("7"), "3");
}

// An empty code returns an empty string rather than "0" or an error.
TEST(DigitoEan13, CodigoVazioNaoTemDigito) { EXPECT_EQ(DigitoEan13(""), ""); }

// Any non-digit throws invalid_argument, including a space, a hyphen or a point. The message is a
// fixed prefix followed by the whole code.
TEST(DigitoEan13, CaractereQueNaoEDigitoEErro) {
    for (const char* codigo : {"78910A0031550", " 789", "789-1", "7.8"}) {
        try {
            DigitoEan13(codigo);
            ADD_FAILURE() << "sem erro para " << codigo;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Código de barras inválido: ") + codigo);
        }
    }
}

}  // namespace
