// Print files written for each edge case of the page, compared byte for byte with golden files.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/printing/impressao_teste.h"

namespace {

class ArquivoImpressao : public ImpressaoTeste {
protected:
    // One page of width 40 and 10 lines under the standard header, with what `escreve` adds;
    // the bytes of the print file.
    std::string umaPagina(const std::function<void(ImpressaoTexto&)>& escreve) {
        comecaRelatorio(40, 10);
        impressao.CabecalhoPagina("TITULO DO RELATORIO", "");
        escreve(impressao);
        terminaRelatorio();
        EXPECT_EQ(plataforma.abertos.size(), 1u);
        return plataforma.abertos.empty() ? std::string() : leArquivo(plataforma.abertos.back());
    }
};

TEST_F(ArquivoImpressao, CasosDaPaginaConferemComOsArquivosEsperados) {
    const struct {
        const char* golden;
        std::function<void(ImpressaoTexto&)> escreve;
    } casos[] = {
        // ESC E at column 10 takes no print column: the text at column 11 prints right after it.
        {"codigo_controle.txt",
         [](ImpressaoTexto& i) {
             i.EscreveTexto(6, 1, "Nome:");
             i.EscreveTexto(6, 10, "\x1B" "E");
             i.EscreveTexto(6, 11, "NEGRITO");
             i.EscreveTexto(6, 18, "\x1B" "F");
             i.EscreveTexto(6, 19, "|fim");
             i.EscreveTexto(7, 1, "\x0E");  // a one-byte code alone on its line
         }},
        // Lines never written and lines of blanks are each written as a single blank.
        {"linhas_em_branco.txt",
         [](ImpressaoTexto& i) {
             i.EscreveTexto(6, 1, "   ");
             i.EscreveTexto(8, 5, "meio da pagina");
         }},
        // Text past column 40 stays on the page but is not printed.
        {"alem_da_largura.txt",
         [](ImpressaoTexto& i) {
             i.EscreveTexto(6, 35, "0123456789");
             i.EscreveTexto(7, 41, "fora");
         }},
        // A cell holding 1A ends the printed line; accented texts go out in Windows-1252.
        {"fim_de_linha_e_acentos.txt",
         [](ImpressaoTexto& i) {
             i.EscreveTexto(6, 1, "Ação - Peça nº 1 — 10€");
             i.EscreveTexto(7, 1, "antes");
             i.EscreveTexto(7, 6, "\x1A");
             i.EscreveTexto(7, 7, "depois");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        plataforma.abertos.clear();
        confereGolden(c.golden, umaPagina(c.escreve));
    }
}

TEST_F(ArquivoImpressao, DetalhesQueOsArquivosEsperadosGuardam) {
    const std::string controle = umaPagina([](ImpressaoTexto& i) {
        i.EscreveTexto(6, 10, "\x1B" "E");
        i.EscreveTexto(6, 11, "NEGRITO");
    });
    EXPECT_NE(controle.find(std::string(9, ' ') + "\x1B" "ENEGRITO" + std::string(40 - 10 - 7, ' ') + "\r\n"),
              std::string::npos);
    EXPECT_EQ(controle.rfind("\x0F\x1B" "2", 0), 0u) << "a página começa pelo passo e pelo espaçamento";

    plataforma.abertos.clear();
    const std::string largura = umaPagina([](ImpressaoTexto& i) { i.EscreveTexto(6, 35, "0123456789"); });
    EXPECT_NE(largura.find(std::string(34, ' ') + "012345\r\n"), std::string::npos);
    EXPECT_EQ(impressao.buffer.celula(6, 41), "6");  // kept in the page

    plataforma.abertos.clear();
    const std::string acentos = umaPagina([](ImpressaoTexto& i) { i.EscreveTexto(6, 1, "Ação €"); });
    EXPECT_NE(acentos.find("A\xE7\xE3o \x80"), std::string::npos);
}

TEST_F(ArquivoImpressao, RelatorioSemLinhasGravaArquivoVazioEAbreMesmoAssim) {
    comecaRelatorio(100, 66);
    terminaRelatorio();
    ASSERT_EQ(plataforma.abertos.size(), 1u);
    EXPECT_EQ(impressao.PaginaAtual, 1);
    EXPECT_TRUE(std::filesystem::exists(plataforma.abertos[0]));
    confereGolden("vazio.txt", leArquivo(plataforma.abertos[0]));
}

TEST_F(ArquivoImpressao, CabecalhoComSubtituloPoeORiscoNaLinhaCincoEContaAsPaginas) {
    comecaRelatorio(100, 66);
    impressao.CabecalhoPagina("PRIMEIRA", "SUB");
    EXPECT_EQ(impressao.LinhaAtual, 5);
    EXPECT_EQ(impressao.buffer.celula(4, 1), "S");
    EXPECT_EQ(impressao.buffer.celula(5, 100), "-");
    impressao.EscreveTexto(6, 1, "linha da primeira pagina");
    impressao.CabecalhoPagina("SEGUNDA", "");
    EXPECT_EQ(impressao.LinhaAtual, 4);
    EXPECT_EQ(impressao.buffer.celula(6, 1), " ") << "o cabeçalho limpa a página anterior";
    terminaRelatorio();
    EXPECT_EQ(impressao.PaginaAtual, 3);
    const std::string bytes = leArquivo(plataforma.abertos.at(0));
    EXPECT_NE(bytes.find("PAG..:0000000001"), std::string::npos);
    EXPECT_NE(bytes.find("PAG..:0000000002"), std::string::npos);
    EXPECT_NE(bytes.find("ORDEM DE SERVICO:OFICINA CENTRAL"), std::string::npos);
    EXPECT_NE(bytes.find("DATA.:15/03/2024"), std::string::npos);
    EXPECT_NE(bytes.find("HORA.:  14:30:00"), std::string::npos);
    // Per page the pitch and spacing codes and a line end per line; header lines keep their
    // trailing blanks, the other lines are a single blank.
    EXPECT_EQ(bytes.size(), 2u * 3 + 2 * 66 * 2 + (6 * 100 + 60) + (4 * 100 + 62));
}

}  // namespace
