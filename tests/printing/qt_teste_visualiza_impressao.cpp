// The window of "VISUALIZAR", headless: a print file's pages in a fixed-pitch font with the looks
// of the printer's codes, the page buttons and keys, the window the desktop platform opens for a
// finished print, and a file that cannot be read.

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "printing/qt_fo_visualiza_impressao.h"
#include "printing/qt_plataforma_impressao.h"
#include "tests/printing/impressao_teste.h"

namespace {

// The viewer windows open now.
std::vector<TfoVisualizaImpressao*> janelasAbertas() {
    // Only visible windows count, so a window closed but not yet deleted is left out.
    std::vector<TfoVisualizaImpressao*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = dynamic_cast<TfoVisualizaImpressao*>(w); j && j->isVisible()) r.push_back(j);
    return r;
}

void fechaEApaga(TfoVisualizaImpressao* janela) {
    // The QPointer turns null once the window is deleted, which shows whether closing freed it.
    QPointer<TfoVisualizaImpressao> vigia(janela);
    janela->BtnFechar->click();
    // Runs the pending deleteLater now instead of waiting for an event loop that this test never
    // starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull()) << "a janela se libera ao fechar";
}

// The look of the character at a position of a block of the page.
QTextCharFormat formatoEm(const QTextEdit& texto, int bloco, int posicao) {
    QTextCursor c(texto.document()->findBlockByNumber(bloco));
    // Starting at the block's beginning, moving right by posicao+1 puts the cursor after the
    // character at posicao, and charFormat gives the format of the character before the cursor;
    // posicao 0 reads the first character.
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, posicao + 1);
    return c.charFormat();
}

class VisualizaImpressaoTeste : public ImpressaoTeste {
protected:
    std::string escreveArquivo(const std::string& nome, const std::string& bytes) {
        const auto caminho = inst.pasta.caminho() / nome;
        std::ofstream(caminho, std::ios::binary) << bytes;
        return caminho.string();
    }
    // Deletes viewers left open by a failed test so they don't show up in the next test's
    // janelasAbertas.
    void TearDown() override {
        for (auto* j : janelasAbertas()) delete j;
        ImpressaoTeste::TearDown();
    }
};

TEST_F(VisualizaImpressaoTeste, PaginasEmFonteFixaComAsAparenciasDosCodigos) {
    const std::string arquivo = escreveArquivo(
        "TMP45366.IMP",
        "\x0F\x1B" "2Linha 1 Pe\xE7" "as\r\n"
        "\x1B" "Enegrito\x1B" "F normal\r\n"
        "\x1BW1" "largo\x1BW0\r\n"
        "\fSegunda p\xE1gina\r\n"
        "\fTerceira\r\n");
    ASSERT_TRUE(VisualizaImpressao(arquivo, 3));
    const auto abertas = janelasAbertas();
    ASSERT_EQ(abertas.size(), 1u);
    TfoVisualizaImpressao& fo = *abertas[0];

    EXPECT_EQ(fo.windowTitle(), "Visualizar Impressão - TMP45366.IMP");
    EXPECT_EQ(fo.LbArquivo->text().toStdString(), "Arquivo: " + arquivo);
    const QFontMetricsF medidas(fo.Texto->document()->defaultFont());
    EXPECT_EQ(medidas.horizontalAdvance(QLatin1Char('i')), medidas.horizontalAdvance(QLatin1Char('M')))
        << "fonte de passo fixo";
    EXPECT_TRUE(fo.Texto->isReadOnly());
    EXPECT_EQ(fo.LbPagina->text(), "Página 1 de 3");
    // The control codes are stripped from the shown text and each CR LF becomes a line break.
    EXPECT_EQ(fo.Texto->toPlainText(), "Linha 1 Peças\nnegrito normal\nlargo") << "os códigos não aparecem";
    EXPECT_EQ(formatoEm(*fo.Texto, 0, 0).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatoEm(*fo.Texto, 1, 0).fontWeight(), QFont::Bold);
    // Position 8 of "negrito normal" is the "n" of "normal", which follows ESC F, so it is back to
    // normal weight.
    EXPECT_EQ(formatoEm(*fo.Texto, 1, 8).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatoEm(*fo.Texto, 2, 0).fontStretch(), 200) << "largura dupla";
    EXPECT_NE(formatoEm(*fo.Texto, 1, 0).fontStretch(), 200);
    // On the first page the buttons that go back are disabled.
    EXPECT_FALSE(fo.BtnPrimeira->isEnabled());
    EXPECT_FALSE(fo.BtnAnterior->isEnabled());

    fo.BtnProxima->click();
    EXPECT_EQ(fo.LbPagina->text(), "Página 2 de 3");
    EXPECT_EQ(fo.Texto->toPlainText(), "Segunda página");
    fo.BtnUltima->click();
    EXPECT_EQ(fo.Texto->toPlainText(), "Terceira");
    EXPECT_FALSE(fo.BtnProxima->isEnabled());
    EXPECT_FALSE(fo.BtnUltima->isEnabled());
    fo.BtnProxima->click();  // nothing past the last page
    // paginaAtual counts from zero: the third page is 2.
    EXPECT_EQ(fo.paginaAtual(), 2);

    // The window is made active so the key shortcuts that follow are delivered to it.
    QApplication::setActiveWindow(&fo);
    // Ctrl+PageUp goes back one page, from 3 to 2; Ctrl+Home goes to page 1 and Ctrl+PageDown
    // forward to page 2, index 1.
    QTest::keyClick(&fo, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(fo.LbPagina->text(), "Página 2 de 3");
    QTest::keyClick(&fo, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(fo.LbPagina->text(), "Página 1 de 3");
    QTest::keyClick(&fo, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(fo.paginaAtual(), 1);
    fechaEApaga(&fo);
}

TEST_F(VisualizaImpressaoTeste, ArquivoVazioMostraUmaPaginaEmBranco) {
    ASSERT_TRUE(VisualizaImpressao(escreveArquivo("vazio.IMP", ""), 66));
    const auto abertas = janelasAbertas();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0]->LbPagina->text(), "Página 1 de 1");
    EXPECT_EQ(abertas[0]->Texto->toPlainText(), "");
    fechaEApaga(abertas[0]);
}

TEST_F(VisualizaImpressaoTeste, RelatorioVisualizadoAbreAJanelaNoDesktop) {
    // The real desktop platform replaces the test platform, so a finished "V" print opens a real
    // viewer window.
    PlataformaImpressaoQt desktop;
    ImpressaoTexto naTela(inst.sessao, desktop);
    naTela.relogio = momentoFixo;
    naTela.DestinoImpressao = "V";
    naTela.PaginaAtual = 0;
    naTela.LarguraLinha = 40;
    naTela.LinhasDaPagina = 12;
    naTela.AbreImpressao();
    naTela.LimpaPagina();
    // Each call to CabecalhoPagina after the first prints the page before it; ImprimePagina then
    // prints the second page.
    for (int pagina = 0; pagina < 2; ++pagina) {
        naTela.CabecalhoPagina("SETORES", "");
        naTela.EscreveTexto(6, 1, "Mecânica");
    }
    naTela.ImprimePagina();
    naTela.FechaImpressao();

    const auto abertas = janelasAbertas();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0]->LbPagina->text(), "Página 1 de 2") << "páginas de LinhasDaPagina linhas";
    EXPECT_EQ(abertas[0]->LbArquivo->text().toStdString(), "Arquivo: " + naTela.ArquivoImpressao);
    EXPECT_EQ(abertas[0]->Texto->document()->findBlockByNumber(5).text().toStdString(),
              "Mecânica" + std::string(32, ' '));
    fechaEApaga(abertas[0]);

    // A file that cannot be read opens nothing: the print engine then says where the file is.
    EXPECT_FALSE(desktop.visualizaImpressao((inst.pasta.caminho() / "nao-existe.IMP").string(), 66));
    EXPECT_TRUE(janelasAbertas().empty());
}

}  // namespace
