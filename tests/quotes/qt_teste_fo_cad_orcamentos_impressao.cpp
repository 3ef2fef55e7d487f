// The editor's page "Impressão", headless: "Visualizar" from the list row, the "Imprimir" marks,
// the print through the print-type dialog, "<< Voltar", and the page preview saved as PDF with the
// same lines as the text print.

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "printing/qt_fo_tipo_impr.h"
#include "printing/qt_previa_impressao.h"
#include "tests/quotes/impressao_documento_teste.h"
#include "tests/quotes/janela_teste.h"

using namespace impressao_documento_teste;
using janela_teste::paginasVisiveis;
using janela_teste::vaiAoDocumento;

namespace {

// The lines of a text print file with its printer codes taken out, as paper shows them.
std::vector<std::string> linhasSemCodigos(const std::string& bytes) {
    std::vector<std::string> linhas;
    size_t inicio = 0;
    // Lines are split on "\r\n". Any bytes after the last separator are not returned.
    for (size_t fim; (fim = bytes.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2) {
        std::string linha;
        for (size_t i = inicio; i < fim; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            // The skip leaves i on the last byte of the code, and the loop's ++i steps past it:
            // ESC W n drops three bytes and any other ESC drops two. Other bytes below 0x20 are
            // dropped one at a time.
            if (c == 0x1B) i += bytes[i + 1] == 'W' ? 2 : 1;  // ESC W n, ESC 2
            else if (c >= 0x20) linha += bytes[i];
        }
        linhas.push_back(linha);
    }
    return linhas;
}

// The window is bound to the fixture's impressao and shown when the fixture is built, so each test
// starts on the list.
class PaginaImpressao : public ImpressaoDocumento {
protected:
    TfoCadOrcamentos fo{inst.sessao};

    PaginaImpressao() {
        fo.impressao = &impressao;
        fo.show();
    }

    void visualiza(const char* documento) {
        vaiAoDocumento(fo.DBGrid1, documento);
        fo.btnImpOrca->click();
    }
    // Reads column c of DBGrid5 for every row, as the displayed strings.
    QStringList coluna(int c) {
        QStringList r;
        for (int l = 0; l < fo.DBGrid5->model()->rowCount(); ++l)
            r << fo.DBGrid5->model()->index(l, c).data().toString();
        return r;
    }
    // Column 6 holds the "Imprimir" mark, and it is unchecked through the model's check-state
    // role.
    void desmarca(int linha) {
        auto* m = fo.DBGrid5->model();
        ASSERT_TRUE(m->setData(m->index(linha, 6), Qt::Unchecked, Qt::CheckStateRole));
    }
    // Answers the print-type dialog with OK.
    void esperaTipoImpressao() {
        inst.interacao.esperaDialogo("TfoTipoImpr", [](DialogoModal& d) {
            auto& fo = dynamic_cast<TfoTipoImpr&>(d);
            fo.btnOK->click();
            return fo.result();
        });
    }
};

TEST_F(PaginaImpressao, VisualizarMostraAsLinhasMarcadasEImprimirSoAsMarcadas) {
    // The document tables are snapshotted here and compared after printing, to show that the marks
    // touched no table.
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    visualiza("Orc 1");
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Impressão"});
    EXPECT_FALSE(fo.PainelBotoes->isVisible());
    EXPECT_EQ(coluna(3), (QStringList{"AMORTECEDOR DIANTEIRO COFAP TURBOGAS", "BIELETA", "MAO DE OBRA SUSPENSAO"}));
    EXPECT_EQ(coluna(5), (QStringList{"135,00", "12,50", "81,00"}));
    EXPECT_EQ(coluna(6), (QStringList{"Sim", "Sim", "Sim"}));
    EXPECT_EQ(fo.edValidadeOrc->text(), "1 DIA");
    EXPECT_FALSE(fo.chkServSolic->isVisible());

    desmarca(1);
    EXPECT_EQ(coluna(6), (QStringList{"Sim", "Não", "Sim"}));
    esperaTipoImpressao();
    inst.interacao.esperaPergunta("Confirma Emissao", Resposta::Sim, {.botoes = Botoes::SimNao});
    // Button19 prints. The print-type dialog comes first, then the confirmation, and then the
    // written file is opened, which is recorded in plataforma.abertos.
    fo.Button19->click();
    ASSERT_EQ(plataforma.abertos.size(), 1u);
    const std::string impresso = leArquivo(plataforma.abertos.back());
    // The unmarked row left the grid and the print; the tables never saw the marks.
    EXPECT_EQ(coluna(3), (QStringList{"AMORTECEDOR DIANTEIRO COFAP TURBOGAS", "MAO DE OBRA SUSPENSAO"}));
    EXPECT_EQ(impresso.find("BIELETA"), std::string::npos);
    EXPECT_NE(impresso.find("AMORTECEDOR"), std::string::npos);
    EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);

    // The expected output is "Orc 1" read from the tables, with its second line (index 1, BIELETA)
    // removed, and printed with default options. It must match byte for byte.
    DocumentoImpresso esperado = le("Orc", 1);
    esperado.linhas.erase(esperado.linhas.begin() + 1);
    OpcoesImpressaoDocumento opcoes;
    EXPECT_EQ(impresso, imprime(esperado, opcoes));

    // Button21 is "<< Voltar". It restores the list page and the button panel hidden while
    // printing.
    fo.Button21->click();
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Lista"});
    EXPECT_TRUE(fo.PainelBotoes->isVisible());
    EXPECT_TRUE(fo.btnImpOrca->isEnabled());
}

// Answering No to "Confirma Emissao" leaves the file unopened.
TEST_F(PaginaImpressao, SemConfirmarNadaSeImprime) {
    visualiza("Osv 5");
    esperaTipoImpressao();
    inst.interacao.esperaPergunta("Confirma Emissao", Resposta::Nao, {.botoes = Botoes::SimNao});
    fo.Button19->click();
    EXPECT_TRUE(plataforma.abertos.empty());
}

// With ModeloFatNf 363, chkServSolic is shown and chkServExec starts checked. Unchecking it drops
// the "Serv.Exec..:" line, and the validity typed here is printed.
TEST_F(PaginaImpressao, Variante363MostraOsServicosEscolhidos) {
    inst.sessao.ModeloFatNf = 363;
    visualiza("Orc 1");
    EXPECT_TRUE(fo.chkServSolic->isVisible());
    EXPECT_TRUE(fo.chkServExec->isChecked());
    fo.chkServExec->setChecked(false);
    fo.edValidadeOrc->setText("10 DIAS");
    esperaTipoImpressao();
    inst.interacao.esperaPergunta("Confirma Emissao", Resposta::Sim, {.botoes = Botoes::SimNao});
    fo.Button19->click();
    ASSERT_EQ(plataforma.abertos.size(), 1u);
    const auto linhas = linhasDe(leArquivo(plataforma.abertos.back()));
    EXPECT_TRUE(temLinha(linhas, "ORCAMENTO VALIDO POR 10 DIAS."));
    EXPECT_TRUE(temLinha(linhas, "Serv.Solic.: Barulho na suspensao dianteira"));
    EXPECT_FALSE(temLinha(linhas, "Serv.Exec..:"));
}

TEST_F(PaginaImpressao, PreviaEPdfTemAsMesmasLinhasDaImpressaoTexto) {
    // Both models run the same steps. Model 160 also needs LinhasOficina160 for the expected text.
    for (int modelo : {0, 160}) {
        SCOPED_TRACE(modelo);
        inst.sessao.ModeloFatNf = modelo;
        visualiza("Osv 7");
        std::vector<std::string> desenhadas, noPdf;
        size_t paginasPrevia = 0;
        const std::string pdf = (inst.pasta.caminho() / ("previa" + std::to_string(modelo) + ".pdf")).string();
        // Inside the preview, the pages are counted and the file prompt is answered with the pdf
        // path. SalvaPdfImpressao draws the same pages into a separate ".conferido.pdf" while
        // recording each line's text. SalvaPdfClick then writes the file that is checked below.
        inst.interacao.esperaDialogo("TfoPreviaImpressao", [&](DialogoModal& d) {
            auto& previa = dynamic_cast<TfoPreviaImpressao&>(d);
            paginasPrevia = previa.paginas().size();
            // "Salvar PDF" draws the same lines as the preview.
            previa.perguntaArquivo = [&] { return pdf; };
            LinhaDesenhada anota = [&](int, int, const std::string& t) { desenhadas.push_back(t); };
            EXPECT_TRUE(SalvaPdfImpressao(previa.paginas(), previa.linhasPorPagina(), pdf + ".conferido.pdf", anota));
            previa.SalvaPdfClick();
            return 0;
        });
        fo.Button20->click();
        EXPECT_TRUE(plataforma.abertos.empty());  // the preview is no print: the viewer stays closed

        OpcoesImpressaoDocumento opcoes;
        opcoes.modeloFatNf = modelo;
        if (modelo == 160) opcoes.linhasOficina160 = LinhasOficina160(inst.sessao, le("Osv", 7).filial);
        const auto texto = linhasSemCodigos(imprime(le("Osv", 7), opcoes));
        // The drawn lines must equal the text print's lines once its printer codes are taken out.
        EXPECT_EQ(desenhadas, texto);
        EXPECT_GE(paginasPrevia, 2u);

        const std::string bytes = leArquivo(pdf);
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
        // The pattern matches "/Type /Page" objects but not "/Type /Pages". The count is therefore
        // the number of pages in the file, which must equal the preview's.
        const std::regex pagina(R"(/Type\s*/Page[^s])");
        EXPECT_EQ(static_cast<size_t>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), pagina),
                                                    std::sregex_iterator())),
                  paginasPrevia);
        // The opened files are cleared and the list is restored before the next model.
        plataforma.abertos.clear();
        fo.Button21->click();
    }
}

}  // namespace
