// Money as the registers show it ("#,###,##0.00") and read it back.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "registers/formato_valor.h"

namespace {

// Thousands are grouped with dots and the decimal part follows a comma, rounded to two places, so
// 999.999 becomes 1.000,00. A negative value that rounds to zero is shown without a sign.
TEST(FormatoValor, AgrupaMilharesEArredondaADuasCasas) {
    const std::pair<double, const char*> casos[] = {
        {0.0, "0,00"},          {0.5, "0,50"},         {12.3, "12,30"},           {999.999, "1.000,00"},
        {1234.5, "1.234,50"},   {1234567.891, "1.234.567,89"}, {-1234.5, "-1.234,50"}, {-0.001, "0,00"},
    };
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(FormataValor(valor), esperado) << valor;
}

// The test expects "12.5" as 12.5, but "1.500" and "1.234.567" as grouped thousands. Blank text,
// letters, two commas and trailing characters give nullopt.
TEST(FormatoValor, LeOQueODigitadoDiz) {
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"1.234,50", 1234.5}, {"1234,5", 1234.5},  {" 12,30 ", 12.3}, {"12.5", 12.5},    {"1.500", 1500.0},
        {"1.234.567", 1234567.0}, {"-3,25", -3.25}, {"+7", 7.0},     {"", std::nullopt}, {"  ", std::nullopt},
        {"abc", std::nullopt}, {"1,2,3", std::nullopt}, {"12,3x", std::nullopt},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(LeValor(texto), esperado) << texto;
}

// The second argument sets the number of places. -0.0004 rounds to 0,000, shown without a sign.
TEST(FormatoValor, QuantidadesComTresCasas) {
    const std::pair<double, const char*> casos[] = {
        {3.0, "3,000"}, {1234.5, "1.234,500"}, {0.0004, "0,000"}, {-0.0004, "0,000"}, {-2.5, "-2,500"},
    };
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(FormataValor(valor, 3), esperado) << valor;
}

TEST(FormatoValor, OQueSeMostraVoltaIgual) {
    for (double v : {0.0, 0.01, 15.0, 1234.56, 98765432.1}) EXPECT_DOUBLE_EQ(*LeValor(FormataValor(v)), v);
}

}  // namespace
