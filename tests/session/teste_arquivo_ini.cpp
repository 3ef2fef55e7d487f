#include "session/arquivo_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class ArquivoIni : public testing::Test {
protected:
    void SetUp() override {
        pasta_ = fs::temp_directory_path() /
                 ("teste_ini_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta_);
    }
    void TearDown() override { fs::remove_all(pasta_); }

    std::string grava(const std::string& nome, const std::string& bytes) {
        const fs::path caminho = pasta_ / nome;
        std::ofstream(caminho, std::ios::binary) << bytes;
        return caminho.string();
    }

    fs::path pasta_;
};

TEST_F(ArquivoIni, LeValoresEAusenciasDaoVazio) {
    const auto ini = grava("Login.ini",
                           "; gravado pelo sistema de retaguarda\n"
                           "[Login]\n"
                           "Usuario = ADM \n"
                           "\tSenha=\n"
                           "Empresa=0001\n"
                           "SemIgual\n"
                           "[Outra]\n"
                           "Usuario=OUTRO\n");
    EXPECT_EQ(LeIni(ini, "Login", "Usuario"), "ADM");
    EXPECT_EQ(LeIni(ini, "Login", "Empresa"), "0001");
    EXPECT_EQ(LeIni(ini, "Outra", "Usuario"), "OUTRO");
    EXPECT_EQ(LeIni(ini, "Login", "Senha"), "");
    EXPECT_EQ(LeIni(ini, "Login", "Inexistente"), "");
    EXPECT_EQ(LeIni(ini, "Login", "SemIgual"), "");
    EXPECT_EQ(LeIni(ini, "Inexistente", "Usuario"), "");
    EXPECT_EQ(LeIni((pasta_ / "nao_existe.ini").string(), "Login", "Usuario"), "");
}

TEST_F(ArquivoIni, SecaoEChaveSemDiferencaDeMaiusculas) {
    const auto ini = grava("a.ini", "[CONFIGURAÇÃO]\nDirDados=C:\\Dados\n");
    EXPECT_EQ(LeIni(ini, "configuração", "DIRDADOS"), "C:\\Dados");
    EXPECT_EQ(LeIni(ini, "Configuração", "dirdados"), "C:\\Dados");
}

TEST_F(ArquivoIni, FinsDeLinhaCrLfEBomUtf8) {
    const auto ini = grava("b.ini", "\xEF\xBB\xBF[Geral]\r\nCaminho = /dados/empresa \r\nUltima=fim\r\n");
    EXPECT_EQ(LeIni(ini, "Geral", "Caminho"), "/dados/empresa");
    EXPECT_EQ(LeIni(ini, "geral", "Ultima"), "fim");
}

TEST_F(ArquivoIni, ArquivoEmWindows1252VoltaEmUtf8) {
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
    EXPECT_EQ(LeIni(ini, "S", "Chave"), "primeira");
    EXPECT_EQ(LeIni(ini, "S", ";Chave"), "");
    EXPECT_EQ(LeIni(ini, "S", "Aspas"), " com brancos ");
    EXPECT_EQ(LeIni(ini, "S", "Simples"), "x");
    EXPECT_EQ(LeIni(ini, "S", "Meia"), "\"x");
    EXPECT_EQ(LeIni(ini, "S", "Igual"), "a=b");
    // As with the Windows profile functions, only the first section of a name is read.
    EXPECT_EQ(LeIni(ini, "S", "Nova"), "");
}

}  // namespace
