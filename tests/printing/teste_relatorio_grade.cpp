// Grid reports: column positions by on-screen width, pages of rows under the header and the
// column titles, compared with a golden file.

#include <gtest/gtest.h>

#include "printing/relatorio_grade.h"
#include "tests/printing/impressao_teste.h"
#include "tests/printing/relatorio_grade_teste.h"

namespace {

TEST(PosicoesColunas, AvancamPelaLarguraEmPixelsDivididaPorSeis) {
    EXPECT_EQ(PosicoesColunas({{"A", 120}, {"B", 65}, {"C", 5}, {"D", 10}}), (std::vector<int>{1, 21, 31, 31}));
    EXPECT_TRUE(PosicoesColunas({}).empty());
}

class RelatorioGrade : public ImpressaoTeste {
protected:
    // The rows of linhaDoRelatorio, 1 to `linhas`.
    std::string imprime(int linhas) {
        int n = 0;
        EscreveRelatorioGrade(impressao, "Relação de peças", {{"Código", 60}, {"Descrição", 120}, {"Valor", 80}},
                              [&](std::vector<std::string>& textos) {
                                  if (n == linhas) return false;
                                  textos = linhaDoRelatorio(++n);
                                  return true;
                              });
        EXPECT_EQ(plataforma.abertos.size(), 1u);
        return plataforma.abertos.empty() ? std::string() : leArquivo(plataforma.abertos.back());
    }
    // Line `linha` (1-based) of page `pagina`, without its line end.
    static std::string linhaDaPagina(const std::string& bytes, int pagina, int linha, int linhasDaPagina = 66) {
        size_t p = 0;
        for (int i = 0; i < (pagina - 1) * linhasDaPagina + linha - 1; ++i) p = bytes.find("\r\n", p) + 2;
        if (linha == 1) p += 3;  // the pitch and spacing codes that open the page
        return bytes.substr(p, bytes.find("\r\n", p) - p);
    }
};

TEST_F(RelatorioGrade, CemLinhasEmPaginasDeSessentaESeis) {
    impressao.LinhasPorPagina = 66;
    const std::string bytes = imprime(100);
    confereGolden("relatorio_grade.txt", bytes);

    EXPECT_EQ(impressao.LinhasDaPagina, 66);
    EXPECT_EQ(impressao.LarguraLinha, 100);
    EXPECT_EQ(linhaDaPagina(bytes, 1, 3).substr(0, 16), "Rela\xE7\xE3o de pe\xE7" "as");
    EXPECT_EQ(linhaDaPagina(bytes, 1, 5),
              "C\xD3" "DIGO    DESCRI\xC7\xC3O           VALOR" + std::string(100 - 35, ' '));
    EXPECT_EQ(linhaDaPagina(bytes, 1, 6), " ");
    EXPECT_EQ(linhaDaPagina(bytes, 1, 7).substr(0, 16), "001       Pe\xE7" "a n");
    // Rows run to line 61 (66 - 5); the 56th opens the second page.
    EXPECT_EQ(linhaDaPagina(bytes, 1, 61).substr(0, 3), "055");
    EXPECT_EQ(linhaDaPagina(bytes, 1, 62), " ");
    EXPECT_EQ(linhaDaPagina(bytes, 2, 3).substr(84), "PAG..:0000000002");
    EXPECT_EQ(linhaDaPagina(bytes, 2, 7).substr(0, 3), "056");
    // A text longer than its column is overwritten from the next column's position.
    EXPECT_EQ(linhaDaPagina(bytes, 1, 13).substr(10, 25), "Descri\xE7\xE3o bem mais l21,07");
}

TEST_F(RelatorioGrade, GraficoPaisagemUsaCentoESessentaColunas) {
    impressao.TipoImpressao = "G";
    impressao.Orientacao = "P";
    impressao.LinhasPorPagina = 50;
    int n = 0;
    EscreveRelatorioGrade(impressao, "T", {{"A", 60}}, [&](std::vector<std::string>& textos) {
        textos = {"x"};
        return n++ < 1;
    });
    EXPECT_EQ(impressao.LarguraLinha, 160);
    EXPECT_EQ(impressao.LinhasDaPagina, 50);
    ASSERT_EQ(plataforma.paginasGraficas.size(), 1u);
    EXPECT_EQ(plataforma.paginasGraficas[0].linhas[0].size(), 160u);
}

}  // namespace
