/*
 * Tests reading and writing INI files through LeIni and GravaIni. Each test gets its own folder
 * under the system temp directory, named after the test. SetUp creates it and TearDown deletes it
 * with everything inside. The grava helper writes exact bytes, so CRLF endings, a BOM and
 * single-byte Windows-1252 letters reach the code as written. Write tests compare the whole
 * resulting file byte by byte and check that no sibling "*.novo" file remains. Bad input must
 * throw invalid_argument and leave the file untouched. Write failures must throw runtime_error and
 * leave the old content whole.
 */
#include "session/arquivo_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/pasta_temporaria.h"

namespace fs = std::filesystem;

namespace {

class ArquivoIni : public testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the run's random seed with the current test name, so tests in one
        // run never share files.
        pasta_ = fs::temp_directory_path() /
                 ("teste_ini_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta_);
    }
    // remove_all also clears anything a failed write leaves behind, such as a "*.novo" directory
    // created by a test.
    void TearDown() override { fs::remove_all(pasta_); }

    std::string grava(const std::string& nome, const std::string& bytes) {
        const fs::path caminho = pasta_ / nome;
        // Binary mode keeps "\r\n" and high bytes exactly as given. The temporary stream closes at
        // the end of this statement, so the file is complete before its path is returned.
        std::ofstream(caminho, std::ios::binary) << bytes;
        return caminho.string();
    }

    fs::path pasta_;
};

TEST_F(ArquivoIni, LeValoresEAusenciasDaoVazio) {
    // The lines cover a comment line, padding around the '=', a leading tab, an empty value, a
    // line with no '=' and the same key in a later section.
    const auto ini = grava("Login.ini",
                           "; gravado pelo sistema de retaguarda\n"
                           "[Login]\n"
                           "Usuario = ADM \n"
                           "\tSenha=\n"
                           "Empresa=0001\n"
                           "SemIgual\n"
                           "[Outra]\n"
                           "Usuario=OUTRO\n");
    // Blanks around both key and value are trimmed, so "Usuario = ADM " yields "ADM".
    EXPECT_EQ(LeIni(ini, "Login", "Usuario"), "ADM");
    EXPECT_EQ(LeIni(ini, "Login", "Empresa"), "0001");
    EXPECT_EQ(LeIni(ini, "Outra", "Usuario"), "OUTRO");
    // An empty value, a missing key, a line without '=', a missing section and a missing file all
    // return the same empty string. A caller cannot tell them apart.
    EXPECT_EQ(LeIni(ini, "Login", "Senha"), "");
    EXPECT_EQ(LeIni(ini, "Login", "Inexistente"), "");
    EXPECT_EQ(LeIni(ini, "Login", "SemIgual"), "");
    EXPECT_EQ(LeIni(ini, "Inexistente", "Usuario"), "");
    EXPECT_EQ(LeIni((pasta_ / "nao_existe.ini").string(), "Login", "Usuario"), "");
}

TEST_F(ArquivoIni, SecaoEChaveSemDiferencaDeMaiusculas) {
    // The section and key are in UTF-8 with accented capitals. The lookup must ignore case on Ç
    // and Ã as well as on ASCII letters.
    const auto ini = grava("a.ini", "[CONFIGURAÇÃO]\nDirDados=C:\\Dados\n");
    EXPECT_EQ(LeIni(ini, "configuração", "DIRDADOS"), "C:\\Dados");
    EXPECT_EQ(LeIni(ini, "Configuração", "dirdados"), "C:\\Dados");
}

TEST_F(ArquivoIni, FinsDeLinhaCrLfEBomUtf8) {
    // The BOM bytes come before the first header, and they must not stop "[Geral]" from being
    // recognized. The CR of each CRLF must not stay in the value.
    const auto ini = grava("b.ini", "\xEF\xBB\xBF[Geral]\r\nCaminho = /dados/empresa \r\nUltima=fim\r\n");
    EXPECT_EQ(LeIni(ini, "Geral", "Caminho"), "/dados/empresa");
    EXPECT_EQ(LeIni(ini, "geral", "Ultima"), "fim");
}

TEST_F(ArquivoIni, ArquivoEmWindows1252VoltaEmUtf8) {
    // The file stores its accented letters as single Windows-1252 bytes. The caller still passes
    // UTF-8 names and gets UTF-8 values back.
    const auto ini = grava("c.ini", "[Impress\xE3o]\r\nDescri\xE7\xE3o=Ordem de servi\xE7o\r\n");
    EXPECT_EQ(LeIni(ini, "Impressão", "Descrição"), "Ordem de serviço");
    EXPECT_EQ(LeIni(ini, "IMPRESSÃO", "DESCRIÇÃO"), "Ordem de serviço");
}

TEST_F(ArquivoIni, ComentarioSecaoRepetidaEAspas) {
    const auto ini = grava("d.ini",
                           "[S]\n"
                           ";Chave=comentada\n"
                           "Chave=primeira\n"
                           "Chave=segunda\n"
                           "Aspas=\" com brancos \"\n"
                           "Simples='x'\n"
                           "Meia=\"x\n"
                           "Igual=a=b\n"
                           "[s]\n"
                           "Nova=da segunda secao\n");
    // Only the first of two equal keys counts. A line starting with ';' is a comment, so ";Chave"
    // is never a key.
    EXPECT_EQ(LeIni(ini, "S", "Chave"), "primeira");
    EXPECT_EQ(LeIni(ini, "S", ";Chave"), "");
    // A value wrapped in matching double or single quotes loses the quotes but keeps its inner
    // blanks. A lone opening quote, as in "Meia", stays in the value.
    EXPECT_EQ(LeIni(ini, "S", "Aspas"), " com brancos ");
    EXPECT_EQ(LeIni(ini, "S", "Simples"), "x");
    EXPECT_EQ(LeIni(ini, "S", "Meia"), "\"x");
    // Only the first '=' splits the line, so later '=' characters belong to the value.
    EXPECT_EQ(LeIni(ini, "S", "Igual"), "a=b");
    // As with the Windows profile functions, only the first section of a name is read.
    EXPECT_EQ(LeIni(ini, "S", "Nova"), "");
}

using Chaves = std::vector<std::pair<std::string, std::string>>;

// Runs a table of GravaIni cases. Each case starts from a known file, or from no file, and writes
// the given keys. It then checks the exact bytes, that no "caso.ini.novo" remains, and that LeIni
// reads each value back unchanged.
TEST_F(ArquivoIni, GravaUmaChaveMantendoAsOutrasLinhas) {
    struct Caso {
        const char* descricao;
        std::optional<std::string> antes;  // no file when missing
        std::string secao;
        Chaves chaves;
        std::string depois;
    };
    // From the expected texts: every line is written back with CRLF, even from an LF file. A new
    // key goes after the last line of its section's first occurrence, before any blank line. A new
    // section is appended after one blank line. A replaced line becomes "Key=value" in the
    // caller's spelling. A BOM is kept. The file stays in Windows-1252 unless a new value needs
    // accents, and then all of it becomes UTF-8. Values with edge blanks, or wrapped in double
    // quotes, get an extra pair of double quotes.
    const Caso casos[] = {
        {"chave trocada onde está", "[Tarsel]\r\nPATH=/a/\r\nRaiz=/a/\r\n", "Tarsel", {{"PATH", "/b/"}},
         "[Tarsel]\r\nPATH=/b/\r\nRaiz=/a/\r\n"},
        {"chave nova no fim da sua seção", "[utilitarios]\nOutro=1\n\n[Tarsel]\nPATH=/dados/\n", "Utilitarios",
         {{"CodigoCorrigeEmpenho", "pbkdf2-sha256$1000$00$ff"}},
         "[utilitarios]\r\nOutro=1\r\nCodigoCorrigeEmpenho=pbkdf2-sha256$1000$00$ff\r\n"
         "\r\n[Tarsel]\r\nPATH=/dados/\r\n"},
        {"seção nova no fim", "[Tarsel]\r\nPATH=/dados/\r\nRaiz=/dados/\r\n", "Utilitarios",
         {{"CodigoCorrigeEmpenho", "x"}},
         "[Tarsel]\r\nPATH=/dados/\r\nRaiz=/dados/\r\n\r\n[Utilitarios]\r\nCodigoCorrigeEmpenho=x\r\n"},
        {"última linha sem fim de linha", "[Tarsel]\r\nPATH=/a/", "Ajuda", {{"Endereco", "http://ajuda.local/"}},
         "[Tarsel]\r\nPATH=/a/\r\n\r\n[Ajuda]\r\nEndereco=http://ajuda.local/\r\n"},
        {"linha em branco no fim não dobra", "[Tarsel]\r\nPATH=/a/\r\n\r\n", "Ajuda", {{"Endereco", "x"}},
         "[Tarsel]\r\nPATH=/a/\r\n\r\n[Ajuda]\r\nEndereco=x\r\n"},
        {"comentários e outras linhas intactos",
         "; gravado à mão\r\n[Tarsel]\r\n;PATH=/velho/\r\n  Raiz = /r/ \r\nsem igual\r\nPATH=/a/\r\n\r\n"
         "[Ajuda]\r\nPATH=/ajuda/\r\n",
         "Tarsel", {{"PATH", "/b/"}},
         "; gravado à mão\r\n[Tarsel]\r\n;PATH=/velho/\r\n  Raiz = /r/ \r\nsem igual\r\nPATH=/b/\r\n\r\n"
         "[Ajuda]\r\nPATH=/ajuda/\r\n"},
        {"maiúsculas não importam", "[TARSEL]\r\n path = /a/\r\n", "Tarsel", {{"PATH", "/b/"}},
         "[TARSEL]\r\nPATH=/b/\r\n"},
        {"nem nos acentos", "[CONFIGURAÇÃO]\r\ndescrição=a\r\n", "configuração", {{"DESCRIÇÃO", "b"}},
         "[CONFIGURAÇÃO]\r\nDESCRIÇÃO=b\r\n"},
        {"só a primeira de duas seções de mesmo nome", "[S]\r\nA=1\r\n[s]\r\nA=2\r\nB=2\r\n", "S",
         {{"A", "9"}, {"B", "3"}}, "[S]\r\nA=9\r\nB=3\r\n[s]\r\nA=2\r\nB=2\r\n"},
        {"arquivo que falta é criado", std::nullopt, "Tarsel", {{"PATH", "/d/"}, {"Raiz", "/d/"}},
         "[Tarsel]\r\nPATH=/d/\r\nRaiz=/d/\r\n"},
        {"arquivo vazio", "", "BaseLogin", {{"Base", "/login/"}}, "[BaseLogin]\r\nBase=/login/\r\n"},
        {"BOM mantido", "\xEF\xBB\xBF[Tarsel]\r\nPATH=/a/\r\n", "Tarsel", {{"PATH", "/b/"}},
         "\xEF\xBB\xBF[Tarsel]\r\nPATH=/b/\r\n"},
        {"Windows-1252 mantido quando o novo é ASCII",
         "[Impress\xE3o]\r\nT\xEDtulo=Or\xE7" "amento\r\n[Tarsel]\r\nPATH=/a/\r\n", "Tarsel", {{"PATH", "/b/"}},
         "[Impress\xE3o]\r\nT\xEDtulo=Or\xE7" "amento\r\n[Tarsel]\r\nPATH=/b/\r\n"},
        {"Windows-1252 passa a UTF-8 com um valor acentuado", "[Ajuda]\r\nT\xEDtulo=Manual\r\n", "Tarsel",
         {{"Raiz", "/home/joão/"}}, "[Ajuda]\r\nTítulo=Manual\r\n\r\n[Tarsel]\r\nRaiz=/home/joão/\r\n"},
        {"valores que a leitura apararia vão entre aspas", std::nullopt, "S",
         {{"Brancos", " x "}, {"Aspas", "\"x\""}, {"Simples", "'"}, {"Igual", "a=b"}, {"Vazio", ""}},
         "[S]\r\nBrancos=\" x \"\r\nAspas=\"\"x\"\"\r\nSimples='\r\nIgual=a=b\r\nVazio=\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        const fs::path caminho = pasta_ / "caso.ini";
        // Removing the file first makes the cases without "antes" really start with no file.
        // Otherwise they would see the previous case's output.
        fs::remove(caminho);
        if (c.antes) grava("caso.ini", *c.antes);
        GravaIni(caminho.string(), c.secao, c.chaves);
        EXPECT_EQ(leArquivo(caminho), c.depois);
        // The write goes through a sibling file with ".novo" appended, as the last test shows. On
        // success that sibling must not remain.
        EXPECT_FALSE(fs::exists(pasta_ / "caso.ini.novo"));
        for (const auto& [chave, valor] : c.chaves) EXPECT_EQ(LeIni(caminho.string(), c.secao, chave), valor) << chave;
    }
}

// A write that turns a Windows-1252 file into UTF-8 must keep the untouched keys readable. Here
// "Título" still yields "Manual".
TEST_F(ArquivoIni, OutrasChavesContinuamLegiveisDepoisDeGravar) {
    const auto ini = grava("e.ini", "[Ajuda]\r\nT\xEDtulo=Manual\r\n[Tarsel]\r\nPATH=/a/\r\n");
    GravaIni(ini, "Tarsel", {{"Raiz", "/home/joão/"}});
    EXPECT_EQ(LeIni(ini, "Ajuda", "Título"), "Manual");
    EXPECT_EQ(LeIni(ini, "Tarsel", "PATH"), "/a/");
    EXPECT_EQ(LeIni(ini, "Tarsel", "Raiz"), "/home/joão/");
}

// Each rejected input must throw invalid_argument and leave the file byte-identical. The rejected
// inputs are: CR or LF in a section, key or value, which would add lines; '=' in a key; a blank
// key; a key starting with ';' or '['; an empty section; ']' in a section; and bytes that are not
// valid UTF-8.
TEST_F(ArquivoIni, QuebraDeLinhaENomesInvalidosSaoRecusadosSemGravar) {
    const std::string antes = "[S]\r\nK=antigo\r\n";
    const auto ini = grava("f.ini", antes);
    const std::pair<std::string, Chaves> recusados[] = {
        {"S", {{"K", "a\r\nb"}}},
        {"S", {{"K", "a\nB=injetada"}}},
        {"S", {{"K", "a\r"}}},
        {"S", {{"K\n[T]\nX", "v"}}},
        {"S\r\n[T]", {{"K", "v"}}},
        {"S", {{"A=B", "v"}}},
        {"S", {{" ", "v"}}},
        {"S", {{";K", "v"}}},
        {"S", {{"[K]", "v"}}},
        {"", {{"K", "v"}}},
        {"S]", {{"K", "v"}}},
        {"S", {{"K", "bom"}, {"L", "mau\n"}}},
        // the file is written in UTF-8: other bytes would garble every other line
        {"S", {{"K", "\xff"}}},
        {"S\xe7", {{"K", "v"}}},
        {"S", {{"Ch\xe1ve", "v"}}},
    };
    for (const auto& [secao, chaves] : recusados) {
        // The trace shows the last pair, because in each case that pair is the rejected one.
        SCOPED_TRACE(secao + " " + chaves.back().first + "=" + chaves.back().second);
        EXPECT_THROW(GravaIni(ini, secao, chaves), std::invalid_argument);
        EXPECT_EQ(leArquivo(ini), antes);
    }
    // When no file exists, a rejected call must not create one.
    EXPECT_THROW(GravaIni((pasta_ / "g.ini").string(), "S", {{"K", "a\nb"}}), std::invalid_argument);
    EXPECT_FALSE(fs::exists(pasta_ / "g.ini"));
}

TEST_F(ArquivoIni, SemPoderGravarLancaEMantemOArquivo) {
    // The parent folder "falta" does not exist. The write fails and must not create that folder.
    EXPECT_THROW(GravaIni((pasta_ / "falta" / "a.ini").string(), "S", {{"K", "v"}}), std::runtime_error);
    EXPECT_FALSE(fs::exists(pasta_ / "falta"));

    // The file written beside cannot be created: the old file stays whole.
    const auto ini = grava("b.ini", "[S]\r\nK=antigo\r\n");
    // A directory sitting at the ".novo" name stops the sibling file from being created. The
    // original file and that directory must both survive.
    fs::create_directory(pasta_ / "b.ini.novo");
    EXPECT_THROW(GravaIni(ini, "S", {{"K", "novo"}}), std::runtime_error);
    EXPECT_EQ(leArquivo(ini), "[S]\r\nK=antigo\r\n");
    EXPECT_TRUE(fs::is_directory(pasta_ / "b.ini.novo"));

    // Nor can it be renamed over a folder; nothing is left beside it.
    fs::create_directory(pasta_ / "c.ini");
    // Here the sibling file can be written, but renaming it over a directory fails. The sibling
    // must then be deleted, and the directory left as it was.
    EXPECT_THROW(GravaIni((pasta_ / "c.ini").string(), "S", {{"K", "v"}}), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(pasta_ / "c.ini"));
    EXPECT_FALSE(fs::exists(pasta_ / "c.ini.novo"));
}

}  // namespace
