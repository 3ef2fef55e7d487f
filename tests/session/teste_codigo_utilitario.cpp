// The utility access code: a salted hash that matches the typed answer in any case, and its
// place in the installation's tarsel.ini.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>

#include "session/arquivo_ini.h"
#include "session/codigo_utilitario.h"
#include "tests/engine/pasta_temporaria.h"

namespace {

// Few iterations keep the tests quick; the stored count is what the check uses.
constexpr int kPoucas = 1000;

// Computed apart from this code (PBKDF2-HMAC-SHA256 of the UTF-8 upper-case code, salt 00..0f).
const std::string kEmpenhoConhecido =
    "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
    "ea389a62e4373a98253e26faed5e941ec9b77db25166924879cadadcacd60fb7";
// A second stored hash, for a code with accented letters. It shows that the upper-casing covers
// letters beyond ASCII.
const std::string kAcaoConhecido =
    "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
    "3d918d922fc87eabc01b5cef2a92484038c2611374935cc084312283f43fb09b";

TEST(CodigoUtilitario, ConfereORespostaEmMaiusculas) {
    // The code is given in mixed case, yet "EMPENHO" and "empenho" both match. So the hash is
    // taken of the upper-cased code, as it is for the typed answer.
    const std::string feito = HashCodigoUtilitario("Empenho", kPoucas);
    struct Caso {
        std::string guardado, digitado;
        bool confere;
    };
    // Only differences of case are forgiven. A trailing blank, a missing letter, an empty answer
    // or dropped accents ("ACAO") must fail.
    const Caso casos[] = {
        {kEmpenhoConhecido, "EMPENHO", true},
        {kEmpenhoConhecido, "empenho", true},
        {kEmpenhoConhecido, "EmPeNhO", true},
        {kEmpenhoConhecido, "EMPENHO ", false},
        {kEmpenhoConhecido, "EMPENH", false},
        {kEmpenhoConhecido, "", false},
        {kAcaoConhecido, "ação", true},
        {kAcaoConhecido, "AÇÃO", true},
        {kAcaoConhecido, "ACAO", false},
        {feito, "EMPENHO", true},
        {feito, "empenho", true},
        {feito, "OUTRO", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado + " em " + c.guardado);
        EXPECT_EQ(ConfereCodigoUtilitario(c.guardado, c.digitado), c.confere);
    }
}

// A malformed stored string never matches, even for the right answer. This covers a wrong scheme,
// too few or too many '$' fields, an empty, zero, negative, non-numeric or oversized count, an
// empty or odd-length salt, and a hash that is too short, too long or not hex.
TEST(CodigoUtilitario, HashGuardadoVazioOuMalFormadoNuncaConfere) {
    const std::string sal = "000102030405060708090a0b0c0d0e0f";
    const std::string hash = "ea389a62e4373a98253e26faed5e941ec9b77db25166924879cadadcacd60fb7";
    const std::string casos[] = {
        "",
        "EMPENHO",
        "pbkdf2-sha1$1000$" + sal + "$" + hash,
        "pbkdf2-sha256$1000$" + sal,
        "pbkdf2-sha256$1000$" + sal + "$" + hash + "$",
        "pbkdf2-sha256$$" + sal + "$" + hash,
        "pbkdf2-sha256$0$" + sal + "$" + hash,
        "pbkdf2-sha256$-1000$" + sal + "$" + hash,
        "pbkdf2-sha256$1000x$" + sal + "$" + hash,
        "pbkdf2-sha256$99999999999$" + sal + "$" + hash,
        "pbkdf2-sha256$1000$$" + hash,
        "pbkdf2-sha256$1000$" + sal + "$",
        "pbkdf2-sha256$1000$" + sal + "$" + hash.substr(0, 62),
        "pbkdf2-sha256$1000$" + sal + "$" + hash + "00",
        "pbkdf2-sha256$1000$" + sal.substr(1) + "$" + hash,
        "pbkdf2-sha256$1000$" + sal + "$" + hash.substr(0, 63) + "g",
    };
    for (const auto& guardado : casos) {
        SCOPED_TRACE(guardado);
        EXPECT_FALSE(ConfereCodigoUtilitario(guardado, "EMPENHO"));
        EXPECT_FALSE(ConfereCodigoUtilitario(guardado, ""));
    }
}

// Without a count, HashCodigoUtilitario uses 600000 iterations and a 16-byte salt written as 32
// hex digits. "pbkdf2-sha256$600000$" is 21 characters long, so substr(21, 32) is the salt. Two
// calls must draw different salts.
TEST(CodigoUtilitario, DoisHashesDoMesmoCodigoDiferemPeloSal) {
    const auto a = HashCodigoUtilitario("EMPENHO");
    const auto b = HashCodigoUtilitario("EMPENHO");
    const std::regex formato(R"(pbkdf2-sha256\$600000\$[0-9a-f]{32}\$[0-9a-f]{64})");
    EXPECT_TRUE(std::regex_match(a, formato)) << a;
    EXPECT_TRUE(std::regex_match(b, formato)) << b;
    EXPECT_NE(a.substr(21, 32), b.substr(21, 32));
    EXPECT_NE(a, b);
    EXPECT_TRUE(ConfereCodigoUtilitario(a, "empenho"));
    EXPECT_TRUE(ConfereCodigoUtilitario(b, "EMPENHO"));
}

// Each test gets a fresh temporary folder, and "tarsel.ini" sits inside it. escreve writes raw
// bytes, so CRLF endings are kept.
class CodigoNoIni : public testing::Test {
protected:
    PastaTemporaria pasta;
    std::filesystem::path ini = pasta.caminho() / "tarsel.ini";
    void escreve(const std::string& conteudo) { std::ofstream(ini, std::ios::binary) << conteudo; }
};

TEST_F(CodigoNoIni, GravaELeMantendoAsOutrasLinhas) {
    escreve("[Tarsel]\r\nPATH=/dados/\r\nRaiz=/dados/\r\n");
    // Before any write, a missing [Utilitarios] section reads as an empty code.
    EXPECT_EQ(LeCodigoUtilitario(pasta.path()), "");
    GravaCodigoUtilitario(pasta.path(), kEmpenhoConhecido);
    // The code goes into key CodigoCorrigeEmpenho of a new [Utilitarios] section. That section is
    // appended after a blank line, and the existing lines are kept.
    EXPECT_EQ(leArquivo(ini),
              "[Tarsel]\r\nPATH=/dados/\r\nRaiz=/dados/\r\n\r\n[Utilitarios]\r\nCodigoCorrigeEmpenho=" +
                  kEmpenhoConhecido + "\r\n");
    EXPECT_EQ(LeCodigoUtilitario(pasta.path()), kEmpenhoConhecido);

    // A second write replaces the value in place. The old hash must be gone from the file, and
    // other keys must still read as before.
    GravaCodigoUtilitario(pasta.path(), kAcaoConhecido);
    EXPECT_EQ(LeCodigoUtilitario(pasta.path()), kAcaoConhecido);
    EXPECT_EQ(LeIni(ini.string(), "Tarsel", "PATH"), "/dados/");
    EXPECT_EQ(leArquivo(ini).find(kEmpenhoConhecido), std::string::npos);
}

// Without tarsel.ini, reading gives an empty code. Writing throws runtime_error and does not
// create the file.
TEST_F(CodigoNoIni, SemTarselIniNaoGrava) {
    EXPECT_EQ(LeCodigoUtilitario(pasta.path()), "");
    EXPECT_THROW(GravaCodigoUtilitario(pasta.path(), kEmpenhoConhecido), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

}  // namespace
