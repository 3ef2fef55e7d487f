// A print file read back for the screen: pages by form feed and by line count, the text in UTF-8,
// the printer's codes turned into looks or hidden, and a file the text engine wrote read whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "printing/paginas_impressao.h"
#include "tests/printing/impressao_teste.h"

namespace {

using namespace std::string_literals;
using Paginas = std::vector<std::vector<std::string>>;

// Checks PaginasDaImpressao, which splits the bytes of a print file into pages of LinhaImpressa,
// and LePaginasDaImpressao, which reads such a file from disk. textos reduces each page to the
// plain text of its lines through TextoDaLinha, so the layout cases can compare strings; the
// appearance cases compare whole lines of styled runs instead. The ArquivoLido fixture prints a
// two-page report through the real print engine to the preview destination. It then reads back the
// one file the platform recorded as opened, using the line count the platform recorded for that
// preview. A missing file or a folder gives std::nullopt.
Paginas textos(const std::vector<PaginaImpressa>& paginas) {
    Paginas r;
    for (const auto& pagina : paginas) {
        r.emplace_back();
        for (const auto& linha : pagina) r.back().push_back(TextoDaLinha(linha));
    }
    return r;
}

// A line count of 0 turns off splitting by count, so only form feeds start pages. A count of 2
// starts a page after every second line. A form feed right after a full page, or at the end of the
// file, adds no empty page, but a form feed at the very start gives an empty first page.
TEST(PaginasDaImpressao, PaginasPorAvancoDeFolhaEPelaContagemDeLinhas) {
    // bytes is a std::string so that cases holding NUL, built with the s suffix, keep their full
    // length; the parameter case shows the argument bytes of each code are swallowed along with
    // the code.
    const struct {
        const char* nome;
        std::string bytes;
        int linhasPorPagina;
        Paginas esperadas;
    } casos[] = {
        {"arquivo vazio", "", 66, {}},
        {"linhas em CR LF", "a\r\nb\r\n", 0, {{"a", "b"}}},
        {"linha em branco", "a\r\n\r\nb", 0, {{"a", "", "b"}}},
        {"avanço de folha", "a\r\n\fb\r\n", 0, {{"a"}, {"b"}}},
        {"avanço de folha no meio da linha", "a\fb", 0, {{"a"}, {"b"}}},
        {"avanço de folha no fim", "a\r\n\f", 0, {{"a"}}},
        {"folha em branco", "\fa\r\n", 0, {{}, {"a"}}},
        {"contagem de linhas", "a\r\nb\r\nc\r\n", 2, {{"a", "b"}, {"c"}}},
        {"folha cheia e avanço", "a\r\nb\r\n\fc\r\n", 2, {{"a", "b"}, {"c"}}},
        {"folha cheia, códigos e avanço", "a\r\nb\r\n\x0F\x1B" "2\fc\r\n", 2, {{"a", "b"}, {"c"}}},
        {"Windows-1252", "Pe\xE7" "as \x80 10,00\r\n", 0, {{"Peças € 10,00"}}},
        {"passo e espaçamento escondidos", "\x0F\x1B" "2a\x12" "b\r\n", 0, {{"ab"}}},
        {"outros controles escondidos", "A\x07" "B\x7F" "C\x1A" "D\r\n", 0, {{"ABCD"}}},
        {"tabulação", "ab\tc\r\n", 0, {{"ab      c"}}},
        {"parâmetros não aparecem",
         "\x1B" "3$x" "\x1B" "C\0\x0B" "y" "\x1B(U\x01\x00\x0A" "z" "\x1B" "B\x08\x10\0" "w" "\x1BK\x02\x00" "ab"
         "v" "\x1B" "C\x42" "u"s,
         0,
         {{"xyzwvu"}}},
    };
    // SCOPED_TRACE tags each failure with the case's name, since every case runs inside one test.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(textos(PaginasDaImpressao(c.bytes, c.linhasPorPagina)), c.esperadas);
    }
}

// Each code switches one field of EstiloImpresso for the text that follows, and a line becomes
// runs of text that share a style. ESC W accepts its argument either as a digit character or as
// the raw number. Bold carries over into the next line, while SO lasts only to the end of its line
// or until DC4.
TEST(PaginasDaImpressao, CodigosDaImpressoraViramAparencia) {
    const EstiloImpresso normal{};
    const EstiloImpresso negrito{.negrito = true};
    const EstiloImpresso expandido{.expandido = true};
    const EstiloImpresso sublinhado{.sublinhado = true};
    const EstiloImpresso italico{.italico = true};
    const struct {
        const char* nome;
        std::string bytes;
        std::vector<LinhaImpressa> linhas;
    } casos[] = {
        {"ESC E e ESC F", "a\x1B" "Eb\x1B" "Fc", {{{"a", normal}, {"b", negrito}, {"c", normal}}}},
        {"passada dupla", "\x1BGd\x1BHe", {{{"d", negrito}, {"e", normal}}}},
        {"ESC W com número ou dígito",
         "\x1BW1x\x1BW0y\x1BW\x01z",
         {{{"x", expandido}, {"y", normal}, {"z", expandido}}}},
        {"sublinhado", "\x1B-1u\x1B-\x00" "v"s, {{{"u", sublinhado}, {"v", normal}}}},
        {"itálico", "\x1B" "4i\x1B" "5j", {{{"i", italico}, {"j", normal}}}},
        {"ESC ! junta os modos", "\x1B!\x28" "t\x1B!\x00" "u"s,
         {{{"t", {.negrito = true, .expandido = true}}, {"u", normal}}}},
        {"ESC @ volta ao normal",
         "\x1B" "E\x1B" "4b\x1B@c",
         {{{"b", {.negrito = true, .italico = true}}, {"c", normal}}}},
        {"negrito segue na linha seguinte", "\x1B" "Ea\r\nb", {{{"a", negrito}}, {{"b", negrito}}}},
        {"SO só até o fim da linha", "\x0Es\r\nt", {{{"s", expandido}}, {{"t", normal}}}},
        {"DC4 cancela o SO", "\x0Es\x14t", {{{"s", expandido}, {"t", normal}}}},
        {"código no meio da palavra não a separa na tela",
         "Contr.:\x1BW1" "123\x1BW0", {{{"Contr.:", normal}, {"123", expandido}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A line count of 0 keeps each case on one page, and the ASSERT guards the indexing of
        // paginas[0].
        const auto paginas = PaginasDaImpressao(c.bytes, 0);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(paginas[0], c.linhas);
    }
}

// Declares no members. It only gives these tests their own name over ImpressaoTeste's setup.
class ArquivoLido : public ImpressaoTeste {};

TEST_F(ArquivoLido, RelatorioDeDuasPaginasDoMotorDeImpressao) {
    // V is the destination the VISUALIZAR device maps to. The report must end in exactly one
    // opened file, whose page length the platform records in linhasVisualizadas.
    impressao.DestinoImpressao = "V";
    // The checks below show 60-column lines and 10-line pages.
    comecaRelatorio(60, 10);
    for (int pagina = 1; pagina <= 2; ++pagina) {
        impressao.CabecalhoPagina("CLIENTES", "");
        impressao.EscreveTexto(6, 1, "Peças");
        // The codes are written at their own columns, between the pieces of text they style.
        impressao.EscreveTexto(6, 10, "\x1B" "E");
        impressao.EscreveTexto(6, 11, "NEGRITO");
        impressao.EscreveTexto(6, 18, "\x1B" "F");
        impressao.EscreveTexto(6, 19, " fim");
    }
    terminaRelatorio();
    ASSERT_EQ(plataforma.abertos.size(), 1u);

    const auto paginas = LePaginasDaImpressao(plataforma.abertos[0], plataforma.linhasVisualizadas[0]);
    ASSERT_TRUE(paginas);
    ASSERT_EQ(paginas->size(), 2u);
    const std::string titulo = "ORDEM DE SERVICO:OFICINA CENTRAL";
    for (const auto& pagina : *paginas) {
        ASSERT_EQ(pagina.size(), 10u);
        // The title is padded to 44 columns, where the date field begins. Its 16 characters bring
        // the line to 60.
        EXPECT_EQ(TextoDaLinha(pagina[0]), titulo + std::string(44 - titulo.size(), ' ') + "DATA.:15/03/2024");
        EXPECT_EQ(TextoDaLinha(pagina[3]), std::string(60, '-'));
        // The codes take no column: the text after them keeps its place.
        EXPECT_EQ(pagina[5], (LinhaImpressa{{"Peças    ", {}},
                                            {"NEGRITO", {.negrito = true}},
                                            {" fim" + std::string(60 - 22, ' '), {}}}));
        // The tenth line of each page comes back as a single space rather than empty.
        EXPECT_EQ(TextoDaLinha(pagina[9]), " ");
    }
    // From the 45th column on, the second page shows its number zero-padded to ten digits.
    EXPECT_EQ(TextoDaLinha((*paginas)[1][2]).substr(44), "PAG..:0000000002");
}

TEST_F(ArquivoLido, ArquivoQueNaoSeLe) {
    // A path that does not exist and a path that is a folder both give std::nullopt.
    EXPECT_EQ(LePaginasDaImpressao((inst.pasta.caminho() / "nao-existe.IMP").string(), 66), std::nullopt);
    EXPECT_EQ(LePaginasDaImpressao(inst.pasta.caminho().string(), 66), std::nullopt) << "uma pasta";
}

}  // namespace
