/*
 * Checks the session's text helpers. CompletaEsquerda pads on the left, counting characters rather
 * than bytes. SoDigitos keeps only the digits 0 to 9. FormataCnpjCpf shapes a digit string as a
 * CNPJ or CPF by its length. DataSql turns a slash date into a quoted, dotted literal. The last
 * two helpers check or convert text to UTF-8. Table cases run in a loop, and the streamed input
 * names the failing one.
 */
#include "session/textos.h"

#include <gtest/gtest.h>

namespace {

// The cases cover shorter, longer and equal texts, an empty text, and widths of zero or below.
// Zero or negative widths leave the text as it is, and a longer text is not cut.
TEST(CompletaEsquerda, PreencheAteOTamanho) {
    struct {
        const char* texto;
        int tamanho;
        char caractere;
        const char* esperado;
    } casos[] = {
        {"123", 6, '0', "000123"},
        {"1234567", 6, '0', "1234567"},
        {"123456", 6, '0', "123456"},
        {"", 3, '0', "000"},
        {"ab", 4, ' ', "  ab"},
        {"12", 0, '0', "12"},
        {"12", -3, '0', "12"},
        {"ção", 5, '*', "**ção"},  // counted in characters, not bytes
    };
    // The loop runs inside a single test, so the streamed text and width tell which case failed.
    for (const auto& c : casos)
        EXPECT_EQ(CompletaEsquerda(c.texto, c.tamanho, c.caractere), c.esperado) << c.texto << " / " << c.tamanho;
}

TEST(SoDigitos, GuardaSoOsAlgarismosEmOrdem) {
    EXPECT_EQ(SoDigitos("12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(SoDigitos("(11) 9876-5432 ramal ½ ção"), "1198765432");
    EXPECT_EQ(SoDigitos("abc"), "");
    EXPECT_EQ(SoDigitos(""), "");
}

// The marks are placed by digit count. Fourteen digits get the CNPJ shape and eleven get the CPF
// shape. Shorter strings get as many CPF marks as they reach, so five digits give 123.45. Twelve
// to fifteen digits are cut back to the CPF shape.
TEST(FormataCnpjCpf, CortaPeloTamanho) {
    struct {
        const char* digitos;
        const char* esperado;
    } casos[] = {
        {"12345678000195", "12.345.678/0001-95"},
        {"12345678901", "123.456.789-01"},
        {"1234567890", "123.456.789-0"},
        {"123456789", "123.456.789"},
        {"12345", "123.45"},
        {"123", "123"},
        {"1", "1"},
        {"", ""},
        {"123456789012", "123.456.789-01"},     // twelve digits: cut as CPF, the rest dropped
        {"123456789012345", "123.456.789-01"},  // fifteen too
    };
    for (const auto& c : casos) EXPECT_EQ(FormataCnpjCpf(c.digitos), c.esperado) << c.digitos;
}

// Only the separators change: day, month and year keep their order and leading zeros.
TEST(DataSql, TrocaBarrasPorPontosEPoeAspas) {
    EXPECT_EQ(DataSql("05/01/2024"), "'05.01.2024'");
    EXPECT_EQ(DataSql("25/12/2023"), "'25.12.2023'");
    EXPECT_EQ(DataSql(""), "''");
}

// Each rejected case breaks a different UTF-8 rule. A validator that dropped one of those checks
// would fail here alone.
TEST(Utf8, ValidaSequencias) {
    EXPECT_TRUE(EhUtf8Valido(""));
    EXPECT_TRUE(EhUtf8Valido("Ordem de serviço – €"));
    EXPECT_TRUE(EhUtf8Valido("\xF0\x9F\x94\xA7"));     // U+1F527
    EXPECT_FALSE(EhUtf8Valido("servi\xE7o"));          // "ç" in Windows-1252
    EXPECT_FALSE(EhUtf8Valido("\xC3"));                // cut short
    EXPECT_FALSE(EhUtf8Valido("\xC0\xAF"));            // overlong "/"
    EXPECT_FALSE(EhUtf8Valido("\xED\xA0\x80"));        // surrogate
    EXPECT_FALSE(EhUtf8Valido("\xF4\x90\x80\x80"));    // past U+10FFFF
    EXPECT_FALSE(EhUtf8Valido("\x80"));                // lone continuation byte
}

// Bytes above ASCII go through the Windows-1252 table, including its punctuation range, while
// plain ASCII passes through unchanged.
TEST(Windows1252, ConverteParaUtf8) {
    EXPECT_EQ(Windows1252ParaUtf8("servi\xE7o"), "serviço");
    EXPECT_EQ(Windows1252ParaUtf8("\x80 \x93x\x94 \x96 \xC9"), "€ “x” – É");
    EXPECT_EQ(Windows1252ParaUtf8("\x81"), "\xC2\x81");  // unassigned: kept as its C1 code point
    EXPECT_EQ(Windows1252ParaUtf8("ABC"), "ABC");
}

}  // namespace
