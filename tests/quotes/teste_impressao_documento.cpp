// The quote and service-order printouts: every layout byte for byte against its golden file, and
// the page breaks, groups and totals of the edge cases.

#include <gtest/gtest.h>

#include <algorithm>

#include "quotes/impressao_documento_layouts.h"
#include "tests/quotes/impressao_documento_teste.h"

using namespace impressao_documento_teste;

namespace {

// An all-blank string becomes empty: find_last_not_of returns npos, and npos plus one wraps to 0.
std::string semBrancosAoFim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// One golden case: the expected file, the document's type and code, and the modeloFatNf layout
// selector (0 for the common layout).
struct CasoGolden {
    const char* arquivo;
    const char* tipo;
    int codigo;
    int modeloFatNf;
};

TEST_F(ImpressaoDocumento, CadaLayoutIgualAoArquivoGolden) {
    const CasoGolden casos[] = {
        {"orcamento_comum.txt", "Orc", 1, 0},
        {"ordem_comum.txt", "Osv", 5, 0},
        {"orcamento_363_com_desconto.txt", "Orc", 1, 363},
        {"orcamento_363_sem_desconto.txt", "Orc", 2, 363},
        {"orcamento_160.txt", "Orc", 3, 160},
        {"ordem_160.txt", "Osv", 7, 160},
        {"ordem_164_cnpj.txt", "Osv", 5, 164},
        {"orcamento_164_cpf.txt", "Orc", 2, 164},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // SCOPED_TRACE puts the file's name on any mismatch confereGolden reports.
        confereGolden(c.arquivo, imprime(c.tipo, c.codigo, c.modeloFatNf));
    }
}

TEST_F(ImpressaoDocumento, TodasAsLinhasDesmarcadasImprimemCabecalhoEFimSemTotais) {
    for (int modelo : {0, 363, 160}) {
        SCOPED_TRACE(modelo);
        DocumentoImpresso d = le("Orc", 1);
        // Every line is unmarked for printing. Header, customer and closing text must still
        // appear, but no group title, total or item line.
        for (auto& l : d.linhas) l.imprimir = false;
        OpcoesImpressaoDocumento opcoes;
        opcoes.modeloFatNf = modelo;
        const auto linhas = linhasDe(imprime(d, opcoes));
        EXPECT_TRUE(temLinha(linhas, "ORCAMENTO Nr.: 000001"));
        EXPECT_TRUE(temLinha(linhas, "Cliente.: 000500 - MARTA REIS"));
        for (const char* ausente : {"PECAS", "Total", "AMORTECEDOR"}) EXPECT_FALSE(temLinha(linhas, ausente)) << ausente;
        EXPECT_TRUE(temLinha(linhas, "Autorizo a execucao da presente ordem de servico."));
        // Blank lines print as a single space, so the last real line is the signature label:
        // "Cliente" after 57 spaces.
        const auto ultima = std::find_if(linhas.rbegin(), linhas.rend(), [](const std::string& l) { return l != " "; });
        ASSERT_NE(ultima, linhas.rend());
        EXPECT_EQ(semBrancosAoFim(*ultima), std::string(57, ' ') + "Cliente");
    }
}

TEST_F(ImpressaoDocumento, SoPecasSemDescontoUmGrupoETotalBrutoIgualAoLiquido) {
    // Common layout: the group's and the document's totals, and the quote's validity.
    const auto comum = linhasDe(imprime("Orc", 2, 0));
    // Quote 2 has only parts and no discount. That gives one group and gross equal to net, so only
    // the plain "Valor" lines print and no "Desconto" line does.
    EXPECT_TRUE(temLinha(comum, "------------------------------------ PECAS -------------------------------------"));
    EXPECT_FALSE(temLinha(comum, "SERVICOS"));
    EXPECT_TRUE(temLinha(comum, "Valor Pecas --------------->     205,70"));
    EXPECT_TRUE(temLinha(comum, "Valor Total --------------->     205,70"));
    EXPECT_FALSE(temLinha(comum, "Desconto"));
    EXPECT_TRUE(temLinha(comum, std::string(24, ' ') + "ORCAMENTO VALIDO POR 15 DIAS."));

    // 363: no group totals for a single group, the document's as the net total.
    const auto l363 = linhasDe(imprime("Orc", 2, 363));
    // Layout 363 omits the group total when there is a single group. It also gives the validity as
    // 1 day where the common layout gives 15.
    EXPECT_FALSE(temLinha(l363, "Total Liquido"));
    EXPECT_TRUE(temLinha(l363, "Total Geral Liquido --->     205,70"));
    EXPECT_TRUE(temLinha(l363, "ORCAMENTO VALIDO POR 1 DIA."));
}

TEST_F(ImpressaoDocumento, GruposComDescontoSomamBrutoDescontoELiquido) {
    const auto comum = linhasDe(imprime("Orc", 1, 0));
    // Parts: 2 x 150 + 4 x 12,50 gross, 2 x 15 discount; service: 1,5 x 90 gross, 1,5 x 9 discount.
    EXPECT_TRUE(temLinha(comum, "Valor Bruto Pecas --------->     350,00"));
    EXPECT_TRUE(temLinha(comum, "Valor Liquido Pecas ------->     320,00"));
    EXPECT_TRUE(temLinha(comum, "Valor Bruto Servicos ------>     135,00"));
    EXPECT_TRUE(temLinha(comum, "Desconto ------------------>      13,50"));
    EXPECT_TRUE(temLinha(comum, "Valor Total Bruto --------->     485,00"));
    EXPECT_TRUE(temLinha(comum, "Desconto Total ------------>      43,50"));
    EXPECT_TRUE(temLinha(comum, "Valor Total Liquido ------->     441,50"));

    // 363 with two groups: each group's totals, the last one's too.
    const auto l363 = linhasDe(imprime("Orc", 1, 363));
    // Exactly two net-total lines in layout 363, one per group, so the last group's total is
    // printed too.
    EXPECT_EQ(std::count_if(l363.begin(), l363.end(),
                            [](const std::string& l) { return l.find("Total Liquido --------->") != std::string::npos; }),
              2);
    EXPECT_TRUE(temLinha(l363, "Total Geral Liquido --->     441,50"));
    EXPECT_TRUE(temLinha(l363, "Cond. Pagamento: 30/60 DIAS"));
}

TEST_F(ImpressaoDocumento, OrdemLongaQuebraPaginaAntesDoRodapeEContinua) {
    for (int modelo : {0, 363}) {
        SCOPED_TRACE(modelo);
        // Order 7 is long enough to need at least two pages in both layouts.
        const auto paginas = paginasDe(imprime("Osv", 7, modelo));
        ASSERT_GE(paginas.size(), 2u);
        for (size_t p = 0; p < paginas.size(); ++p) {
            ASSERT_EQ(paginas[p].size(), 66u);
            // No line is written on the last five lines of a page.
            for (size_t l = 61; l < 66; ++l) EXPECT_EQ(paginas[p][l], " ") << "página " << p + 1 << " linha " << l + 1;
            EXPECT_EQ(paginas[p][4].find("ORDEM DE SERVICO Nr.: 000007") != std::string::npos, true);
            if (p == 0) {
                EXPECT_EQ(paginas[p][8].rfind("Cliente.: 000500", 0), 0u);
            } else {
                EXPECT_EQ(semBrancosAoFim(paginas[p][8]), std::string(33, ' ') + "CONTINUACAO");
                EXPECT_FALSE(temLinha(paginas[p], "Cliente.:"));
            }
        }
    }
}

TEST_F(ImpressaoDocumento, Ordem160QuebraEm60LinhasESecaoDeServicosComCabecalhoDaOficina) {
    const auto paginas = paginasDe(imprime("Osv", 7, 160));
    ASSERT_GE(paginas.size(), 3u);
    for (size_t p = 0; p + 1 < paginas.size(); ++p)
        for (size_t l = 60; l < 66; ++l) EXPECT_EQ(paginas[p][l], " ") << "página " << p + 1 << " linha " << l + 1;
    EXPECT_TRUE(temLinha(paginas[1], "CONTINUACAO"));
    // The last page is the services section. It starts with the workshop's name, repeats the
    // customer and lists mechanics but no parts.
    const auto& servicos = paginas.back();
    EXPECT_NE(servicos[0].find("MECANICA DO ZE"), std::string::npos);
    EXPECT_TRUE(temLinha(servicos, "Cliente.: 000500"));
    EXPECT_TRUE(temLinha(servicos, "MECANICOS"));
    EXPECT_FALSE(temLinha(servicos, "PECA DE REPOSICAO"));
}

TEST_F(ImpressaoDocumento, SemPlacaNaoImprimeVeiculoMasImprimeKm) {
    const auto pagina = paginasDe(imprime("Orc", 2, 0)).front();
    EXPECT_FALSE(temLinha(pagina, "Veiculo.:"));
    EXPECT_FALSE(temLinha(pagina, "Placa...:"));
    EXPECT_EQ(pagina[11].rfind("Km......: 98000", 0), 0u);

    const auto comPlaca = paginasDe(imprime("Orc", 1, 0)).front();
    EXPECT_EQ(semBrancosAoFim(comPlaca[12]), "Veiculo.: GOL 1.0                       Cor: PRATA");
    EXPECT_EQ(semBrancosAoFim(comPlaca[13]), "Placa...: AAA1111             Chassi: 9BWZZZ377VT004251          Ano: 2020");
    EXPECT_EQ(comPlaca[14].rfind("Km......: 45200", 0), 0u);
    // Contract number and expiry share the km line.
    EXPECT_NE(comPlaca[14].find("Contr.:CT-987  Venc.:12/2026"), std::string::npos);
}

TEST_F(ImpressaoDocumento, MecanicosDaOrdemUmaVezCadaEVendedorDaPeca) {
    const auto linhas = linhasDe(imprime("Osv", 5, 0));
    // The part's line ends with its seller. The service's line lists its mechanics once each,
    // joined by "/".
    EXPECT_TRUE(temLinha(linhas, "KIT EMBREAGEM                  2"));
    EXPECT_TRUE(temLinha(linhas, "TROCA DE EMBREAGEM             3/4"));
}

TEST_F(ImpressaoDocumento, Layout160SoEmModoTexto) {
    OpcoesImpressaoDocumento opcoes;
    opcoes.modeloFatNf = 160;
    // "G" selects graphic printing. The 160 layout must refuse it with ErroImpressao carrying
    // kImpressaoSoTexto, before any graphic page is produced.
    impressao.TipoImpressao = "G";
    try {
        ImprimeDocumento(impressao, le("Osv", 5), opcoes);
        // Reached only if no exception was thrown.
        ADD_FAILURE() << "imprimiu em modo gráfico";
    } catch (const ErroImpressao& e) {
        EXPECT_STREQ(e.what(), kImpressaoSoTexto);
    }
    EXPECT_TRUE(plataforma.paginasGraficas.empty());
}

TEST(CgcAssinatura, OnzeECatorzeDigitosOutrosComoEstao) {
    // 14 digits become 8/4-2 and 11 digits become 9-2. Any other length, empty included, is
    // returned unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"12345678000199", "12345678/0001-99"},
        {"12345678909", "123456789-09"},
        {"123", "123"},
        {"", ""},
    };
    for (const auto& [cgc, esperado] : casos) EXPECT_EQ(impressao_documento::CgcAssinatura(cgc), esperado) << cgc;
}

TEST(LinhasDoMemo, QuebraEmBrancosSemPassarDaLarguraNemPerderTexto) {
    const std::string texto =
        "Cliente aguarda pecas originais; trocar tambem as palhetas do limpador se houver tempo antes\r\n"
        "\nUMAPALAVRAMUITOLONGAQUENAOCABENALINHA";
    // At width 20, words wrap at blanks. "\r\n" followed by "\n" yields one empty line. A word
    // longer than the width is cut at 20 characters and continues on the next line.
    const auto linhas = impressao_documento::LinhasDoMemo(texto, 20);
    const std::vector<std::string> esperado{"Cliente aguarda", "pecas originais;", "trocar tambem as",
                                            "palhetas do limpador", "se houver tempo", "antes", "",
                                            "UMAPALAVRAMUITOLONGA", "QUENAOCABENALINHA"};
    EXPECT_EQ(linhas, esperado);
}

TEST_F(ImpressaoDocumento, ObservacoesLongasTerminamNaColuna80) {
    const auto linhas = linhasDe(imprime("Orc", 1, 0));
    // The observations memo wraps to end by column 80, with continuation lines indented 13 spaces
    // under the text after "Observacoes: ".
    auto it = std::find_if(linhas.begin(), linhas.end(),
                           [](const std::string& l) { return l.rfind("Observacoes: ", 0) == 0; });
    ASSERT_NE(it, linhas.end());
    EXPECT_EQ(semBrancosAoFim(*it), "Observacoes: Cliente aguarda pecas originais; trocar tambem as palhetas do");
    EXPECT_EQ(semBrancosAoFim(*(it + 1)), "             limpador se houver tempo antes da entrega combinada com o cliente.");
    EXPECT_EQ(semBrancosAoFim(*(it + 2)), "             Ligar antes.");
}

}  // namespace
