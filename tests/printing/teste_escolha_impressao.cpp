// The device lists of the print-type dialog, its lines per page and destinations; the text
// helpers of printing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "printing/buffer_pagina.h"
#include "printing/escolha_impressao.h"
#include "session/textos.h"
#include "tests/printing/impressao_teste.h"

namespace {

// Checks how the print-type dialog builds its device list, how many lines a graphic page holds,
// which destination each device maps to, the UTF-8 to Windows-1252 conversion, character removal
// and the page buffer's cell rules. The Dispositivos fixture writes Printers.txt files into the
// program and data folders and fills the platform's installed-printer list before it calls
// CarregaDispositivos, so each case must set up its files before that call. kFixos is the tail
// every expected device list ends with, and mais appends it to the entries a case expects.
const std::vector<std::string> kFixos = {"LPT1", "BROWSER", "EXCEL", "VISUALIZAR"};

// Takes a by value, so the caller's vector is left alone. The result is a followed by b:
// mais({"LPT2"}, kFixos) gives five entries with LPT2 first.
std::vector<std::string> mais(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Dispositivos : public ImpressaoTeste {
protected:
    void escreve(const std::string& pasta, const std::string& nome, const std::string& conteudo) {
        // Binary mode keeps the \r\n line ends exactly as written, so the loader sees CR LF files
        // as given.
        std::ofstream(std::filesystem::path(pasta) / nome, std::ios::binary) << conteudo;
    }
};

// The program folder's file wins. Neither the data folder's entry nor the installed printer
// appears, and each line of the file is its own target unchanged.
TEST_F(Dispositivos, PrintersTxtDoProgramaDaAsDuasListas) {
    escreve(inst.sessao.pastaPrograma, "Printers.txt", "\\\\servidor\\matricial\r\nLPT2\r\n");
    escreve(inst.sessao.DirDados, "Printers.txt", "da empresa\r\n");
    plataforma.instaladas = {"Instalada on fila"};
    const auto lista = CarregaDispositivos(inst.sessao, plataforma);
    EXPECT_EQ(lista.dispositivos, mais({"\\\\servidor\\matricial", "LPT2"}, kFixos));
    EXPECT_EQ(lista.alvos, lista.dispositivos);
}

// With no program file, the data folder's PRINTERS.TXT is found even though its name is in upper
// case, and an LF-only line end is accepted.
TEST_F(Dispositivos, SemOArquivoDoProgramaUsaODaEmpresaSemDiferencaDeCaixa) {
    escreve(inst.sessao.DirDados, "PRINTERS.TXT", "Impressora da oficina\n");
    const auto lista = CarregaDispositivos(inst.sessao, plataforma);
    EXPECT_EQ(lista.dispositivos, mais({"Impressora da oficina"}, kFixos));
}

TEST_F(Dispositivos, SemArquivoUsaAsImpressorasInstaladas) {
    // The expected targets are the text after " on " with a trailing colon removed, the address
    // without its IP_ prefix, and a long name cut to 50 characters, so the 60 x's come back as 50.
    plataforma.instaladas = {"Epson LX-300 on epson_lx300", "Matricial on LPT2:", "IP_10.0.0.5",
                             "Longa on " + std::string(60, 'x')};
    const auto lista = CarregaDispositivos(inst.sessao, plataforma);
    EXPECT_EQ(lista.dispositivos, mais(plataforma.instaladas, kFixos));
    EXPECT_EQ(lista.alvos, mais({"epson_lx300", "LPT2", "10.0.0.5", std::string(50, 'x')}, kFixos));

    // With an empty installed list and no files, only the fixed devices remain.
    plataforma.instaladas.clear();
    EXPECT_EQ(CarregaDispositivos(inst.sessao, plataforma).dispositivos, kFixos);
}

// Each pair of the two flags has its own count. Setting the second flag lowers the count in both
// cases, 99 to 73 and 70 to 50.
TEST(EscolhaImpressao, LinhasDoModoGrafico) {
    EXPECT_EQ(LinhasModoGrafico(true, false), 99);
    EXPECT_EQ(LinhasModoGrafico(true, true), 73);
    EXPECT_EQ(LinhasModoGrafico(false, false), 70);
    EXPECT_EQ(LinhasModoGrafico(false, true), 50);
}

// In these cases VISUALIZAR, BROWSER and EXCEL map the same way whatever the flags. LPT1 and an
// empty name give "T" when both text and remote are set, and "I" otherwise.
TEST(EscolhaImpressao, DestinoDoDispositivo) {
    const struct {
        const char* dispositivo;
        bool texto, remoto;
        const char* destino;
    } casos[] = {
        {"VISUALIZAR", true, false, "V"}, {"VISUALIZAR", true, true, "V"}, {"BROWSER", true, true, "BROWSER"},
        {"EXCEL", false, false, "EXCEL"}, {"LPT1", true, false, "I"},      {"LPT1", true, true, "T"},
        {"LPT1", false, true, "I"},       {"", true, true, "T"},
    };
    // The streamed text names the failing row, because every EXPECT in the loop reports the same
    // source position.
    for (const auto& c : casos)
        EXPECT_EQ(DestinoDoDispositivo(c.dispositivo, c.texto, c.remoto), c.destino)
            << c.dispositivo << " texto=" << c.texto << " remoto=" << c.remoto;
}

TEST(Utf8ParaWindows1252, UmBytePorCaractere) {
    EXPECT_EQ(Utf8ParaWindows1252("serviço"), "servi\xE7o");
    // Characters outside Latin-1 that the code page does hold, such as the euro sign and
    // typographic quotes, map to bytes between 0x80 and 0x9F.
    EXPECT_EQ(Utf8ParaWindows1252("€ “x” – É"), "\x80 \x93x\x94 \x96 \xC9");
    EXPECT_EQ(Utf8ParaWindows1252("\xC2\x81"), "\x81");  // back from its C1 code point
    EXPECT_EQ(Utf8ParaWindows1252("日本 🔧"), "?? ?");     // not in the code page
    EXPECT_EQ(Utf8ParaWindows1252("a\xE7o"), "a?o");       // a broken sequence is one "?"
    EXPECT_EQ(Utf8ParaWindows1252("\xC3"), "?");
    EXPECT_EQ(Utf8ParaWindows1252(""), "");
    // This is a round trip over every byte from space upward: the byte is converted to UTF-8 and
    // back, and it must come out the same. Bytes at 0x80 or above that Windows1252ParaUtf8 returns
    // unchanged are skipped.
    for (int b = 0x20; b < 0x100; ++b) {
        const std::string byte(1, static_cast<char>(b));
        if (b >= 0x80 && Windows1252ParaUtf8(byte) == byte) continue;
        EXPECT_EQ(Utf8ParaWindows1252(Windows1252ParaUtf8(byte)), byte) << b;
    }
}

// The removed text may be more than one byte long: removing "ç" leaves the other accented letter
// intact. An empty pattern returns the input as it was.
TEST(RemoveCaractere, TiraTodasAsOcorrencias) {
    EXPECT_EQ(RemoveCaractere("LPT2:", ":"), "LPT2");
    EXPECT_EQ(RemoveCaractere("a:b:c", ":"), "abc");
    EXPECT_EQ(RemoveCaractere("ação", "ç"), "aão");
    EXPECT_EQ(RemoveCaractere("abc", ""), "abc");
}

// Writes that begin before column 1 lose their leading characters. Writes to rows outside the page
// are ignored without failing. A whole escape sequence can sit in one cell until a plain character
// overwrites it.
TEST(BufferPagina, CelulasForaDaPaginaESequenciasSobrescritas) {
    BufferPagina b;
    b.escreve(1, -1, "abcd");  // the two characters before column 1 are lost
    EXPECT_EQ(b.celula(1, 1), "c");
    // Starting at column 299, the second character still lands in column 300.
    b.escreve(1, 299, "xyz");
    EXPECT_EQ(b.celula(1, 300), "y");
    // Row 5001 and row 0 lie outside the page, and these calls must simply not fail.
    b.escreve(5001, 1, "x");
    b.escreve(0, 1, "x");
    b.escreveCelula(2, 3, "\x1B" "E");
    EXPECT_EQ(b.celula(2, 3), "\x1B" "E");
    b.escreve(2, 1, "abc");  // a character over the sequence replaces it
    EXPECT_EQ(b.celula(2, 3), "c");
    std::string linha;
    // Appends the first 5 cells of row 2 to linha. The unwritten cells 4 and 5 come out as spaces.
    b.acrescentaLinha(2, 5, linha);
    EXPECT_EQ(linha, "abc  ");
    // limpa sets every written cell back to a space, in every row.
    b.limpa();
    EXPECT_EQ(b.celula(1, 1), " ");
    EXPECT_EQ(b.celula(2, 1), " ");
}

}  // namespace
