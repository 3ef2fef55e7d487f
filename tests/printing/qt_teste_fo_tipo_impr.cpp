// The print-type dialog, headless: what it shows, what each control does, and what OK writes
// into the print state.

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "printing/qt_fo_tipo_impr.h"
#include "tests/printing/impressao_teste.h"

namespace {

// The combo's entries in list order, for comparing the whole list at once.
QStringList itens(const QComboBox& cb) {
    QStringList r;
    for (int i = 0; i < cb.count(); ++i) r << cb.itemText(i);
    return r;
}

// Chooses a device as the user does, which also runs the list's handler.
void escolheDispositivo(TfoTipoImpr& fo, const QString& texto) {
    // ASSERT_GE returns from this helper on a missing entry; the caller goes on without a device
    // chosen.
    const int i = fo.cbImpressora->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    fo.cbImpressora->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to run the dialog's handler.
    emit fo.cbImpressora->activated(i);
}

// Visibility relative to the dialog, which holds even though the headless dialog itself is never
// shown on screen.
bool visivel(const TfoTipoImpr& fo, const QWidget* w) { return w->isVisibleTo(&fo); }

class FoTipoImpr : public ImpressaoTeste {
protected:
    // Shows the dialog through the interaction port; `preenche` acts on it as the user would.
    int escolhe(const std::function<void(TfoTipoImpr&)>& preenche) {
        // The handler must be registered before EscolheTipoImpressao shows the dialog. Its return
        // value, the dialog's result after the clicks, is what the modal call returns.
        inst.interacao.esperaDialogo("TfoTipoImpr", [&](DialogoModal& d) {
            auto& fo = dynamic_cast<TfoTipoImpr&>(d);
            preenche(fo);
            return fo.result();
        });
        return EscolheTipoImpressao(impressao);
    }
    void escreve(const std::string& pasta, const std::string& nome, const std::string& conteudo) {
        std::ofstream(std::filesystem::path(pasta) / nome, std::ios::binary) << conteudo;
    }
};

TEST_F(FoTipoImpr, PrimeiraVezNoDesktopComecaEmVisualizarTextoCompactado) {
    const int resultado = escolhe([&](TfoTipoImpr& fo) {
        EXPECT_EQ(fo.windowTitle(), "Tipo de Impressão");
        // No close button: the dialog can only be left through OK.
        EXPECT_FALSE(fo.windowFlags() & Qt::WindowCloseButtonHint);
        QStringList textos, rotulos;
        for (const QAbstractButton* b : std::initializer_list<const QAbstractButton*>{
                 fo.rbCompactada, fo.rbNormal, fo.rbGrafico, fo.rbTexto, fo.rbRetrato, fo.rbPaisagem, fo.btnOK})
            textos << b->text();
        EXPECT_EQ(textos, (QStringList{"Compactada", "Normal", "Grafico", "Texto", "Retrato", "Paisagem", "OK"}));
        // The two status labels are checked by text below; the rest are sorted so the order in
        // which the dialog creates them does not matter.
        for (const QLabel* l : fo.findChildren<QLabel*>())
            if (l != fo.lbTerminal && l != fo.lbDiretorio) rotulos << l->text();
        rotulos.sort();
        EXPECT_EQ(rotulos, (QStringList{"Impressora", "Linhas por pagina"}));
        EXPECT_EQ(itens(*fo.cbImpressora), (QStringList{"LPT1", "BROWSER", "EXCEL", "VISUALIZAR"}));
        EXPECT_EQ(fo.cbImpressora->currentText(), "VISUALIZAR");
        EXPECT_TRUE(fo.rbCompactada->isChecked());
        EXPECT_TRUE(fo.rbTexto->isChecked());
        EXPECT_FALSE(visivel(fo, fo.gbOrientacao));
        // Lines per page are shown padded to three digits.
        EXPECT_EQ(fo.edLinhas->text(), "066");
        EXPECT_EQ(fo.lbTerminal->text(), "*** Impressão Local");
        EXPECT_TRUE(fo.lbTerminal->styleSheet().contains("blue"));
        EXPECT_EQ(fo.lbDiretorio->text().toStdString(), "Dir. de impressão: " + pastaLocal());
        fo.btnOK->click();
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    // OK with the defaults stores the device, destination V, text type, compressed code, portrait
    // orientation and 66 lines.
    EXPECT_EQ(impressao.DispositivoImpressao, "VISUALIZAR");
    EXPECT_EQ(impressao.ArquivoImpressao, "VISUALIZAR");
    EXPECT_EQ(impressao.DestinoImpressao, "V");
    EXPECT_EQ(impressao.TipoImpressao, "T");
    EXPECT_EQ(impressao.CodigoCompressao, "\017");
    EXPECT_EQ(impressao.Orientacao, "R");
    EXPECT_EQ(impressao.LinhasPorPagina, 66);
}

TEST_F(FoTipoImpr, TerminalRemotoComecaSemDispositivoEImprimeNoCliente) {
    inst.sessao.TerminalRemoto = true;
    // With kPassoNormal preset, the dialog opens with Normal checked, showing that the button
    // follows the stored code.
    impressao.CodigoCompressao = kPassoNormal;
    escolhe([&](TfoTipoImpr& fo) {
        EXPECT_EQ(fo.lbTerminal->text(), "*** Impressão via TS Habilitada");
        EXPECT_TRUE(fo.lbTerminal->styleSheet().contains("red"));
        EXPECT_EQ(fo.lbDiretorio->text(), "Dir. de impressão:  em \\\\tsclient\\C");
        // A remote terminal starts with no device chosen, so the user must pick one.
        EXPECT_EQ(fo.cbImpressora->currentIndex(), -1);
        EXPECT_TRUE(fo.rbNormal->isChecked());
        escolheDispositivo(fo, "LPT1");
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.DestinoImpressao, "T");
    EXPECT_EQ(impressao.ArquivoImpressao, "LPT1");
    // Choosing LPT1 on a remote terminal sends the print to the client (T); Normal stays and comes
    // back as its code.
    EXPECT_EQ(impressao.CodigoCompressao, "\022");

    // The program folder's setting names the client folder over the company's parameter.
    GravaIni(ArquivoConfigPrograma(inst.sessao), "DirImpTmpTS", {{"Dir", "F"}});
    // The company parameter says E but the program folder's DirImpTmpTS says F, and F must win.
    defineParametroTexto("DirImpTmp", "E");
    escolhe([&](TfoTipoImpr& fo) {
        EXPECT_EQ(fo.lbDiretorio->text(), "Dir. de impressão:  em \\\\tsclient\\F");
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.DirImpressaoRemota, "F");
}

TEST_F(FoTipoImpr, ServidorTxtDizQueATsEstaDesabilitada) {
    // An empty SERVIDOR.TXT in the program folder is enough; only its presence is tested.
    escreve(inst.sessao.pastaPrograma, "SERVIDOR.TXT", "");
    escolhe([&](TfoTipoImpr& fo) {
        EXPECT_EQ(fo.lbTerminal->text(), "*** Impressão via TS Desabilitada");
        EXPECT_TRUE(fo.lbTerminal->styleSheet().contains("red"));
        fo.btnOK->click();
    });
}

TEST_F(FoTipoImpr, CliqueNoStatusDesligaATsParaORestoDaSessao) {
    inst.sessao.TerminalRemoto = true;
    escolhe([&](TfoTipoImpr& fo) {
        // A release event alone, sent straight to the label, is what the status label reacts to.
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(fo.lbTerminal, &solta);
        EXPECT_FALSE(visivel(fo, fo.lbTerminal));
        escolheDispositivo(fo, "LPT1");
        fo.btnOK->click();
    });
    EXPECT_FALSE(inst.sessao.TerminalRemoto);
    EXPECT_EQ(impressao.DestinoImpressao, "I");
}

TEST_F(FoTipoImpr, PrintersTxtEImpressorasInstaladasDaoOsAlvos) {
    // Printers.txt lines, with their CR LF ends stripped, come before the fixed entries.
    escreve(inst.sessao.pastaPrograma, "Printers.txt", "matricial\r\n/dev/usb/lp0\r\n");
    escolhe([&](TfoTipoImpr& fo) {
        EXPECT_EQ(itens(*fo.cbImpressora),
                  (QStringList{"matricial", "/dev/usb/lp0", "LPT1", "BROWSER", "EXCEL", "VISUALIZAR"}));
        escolheDispositivo(fo, "/dev/usb/lp0");
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.ArquivoImpressao, "/dev/usb/lp0");
    EXPECT_EQ(impressao.DestinoImpressao, "I");

    std::filesystem::remove(inst.sessao.pastaPrograma + "Printers.txt");
    // An installed printer's name is kept whole as the device. The port after " on " becomes the
    // print file: "LPT2" here, without the colon.
    plataforma.instaladas = {"Matricial do balcão on LPT2:"};
    escolhe([&](TfoTipoImpr& fo) {
        escolheDispositivo(fo, "Matricial do balcão on LPT2:");
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.DispositivoImpressao, "Matricial do balcão on LPT2:");
    EXPECT_EQ(impressao.ArquivoImpressao, "LPT2");
}

TEST_F(FoTipoImpr, SegundaVezComecaNoDispositivoEscolhidoNaPrimeira) {
    escreve(inst.sessao.pastaPrograma, "Printers.txt", "matricial\r\nlaser\r\n");
    escolhe([&](TfoTipoImpr& fo) {
        escolheDispositivo(fo, "laser");
        fo.btnOK->click();
    });
    // The second showing opens on laser, the device chosen the first time.
    escolhe([&](TfoTipoImpr& fo) {
        EXPECT_EQ(fo.cbImpressora->currentText(), "laser");
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.ArquivoImpressao, "laser");
}

TEST_F(FoTipoImpr, GraficoMostraAOrientacaoEAsLinhasDaTabela) {
    escolhe([&](TfoTipoImpr& fo) {
        fo.rbGrafico->click();
        EXPECT_TRUE(visivel(fo, fo.gbOrientacao));
        EXPECT_TRUE(fo.rbRetrato->isChecked());
        EXPECT_FALSE(fo.cbImpressora->isEnabled());
        // Choosing graphic calls the platform's printer setup once and disables the device list.
        EXPECT_EQ(plataforma.configuracoesGraficas, 1);
        const struct {
            QRadioButton* botao;
            const char* linhas;
        } passos[] = {
            {fo.rbRetrato, "099"}, {fo.rbPaisagem, "073"}, {fo.rbNormal, "050"},
            {fo.rbRetrato, "070"}, {fo.rbCompactada, "099"}, {fo.rbNormal, "070"},
        };
        for (const auto& p : passos) {
            p.botao->click();
            EXPECT_EQ(fo.edLinhas->text(), p.linhas) << p.botao->text().toStdString();
        }
        fo.rbPaisagem->click();
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.TipoImpressao, "G");
    EXPECT_EQ(impressao.Orientacao, "P");
    // Paisagem with Normal gives the final 50 lines and the normal-pitch code.
    EXPECT_EQ(impressao.CodigoCompressao, "\022");
    EXPECT_EQ(impressao.LinhasPorPagina, 50);

    // Shown again in graphic mode: the orientation and the lines chosen last.
    escolhe([&](TfoTipoImpr& fo) {
        EXPECT_TRUE(fo.rbGrafico->isChecked());
        EXPECT_TRUE(fo.rbPaisagem->isChecked());
        EXPECT_EQ(fo.edLinhas->text(), "050");
        fo.rbTexto->click();
        EXPECT_FALSE(visivel(fo, fo.gbOrientacao));
        EXPECT_TRUE(fo.cbImpressora->isEnabled());
        // Back in text mode the field returns to 66 whatever the graphic table gave.
        EXPECT_EQ(fo.edLinhas->text(), "066");
        fo.btnOK->click();
    });
    EXPECT_EQ(impressao.TipoImpressao, "T");
    // Orientation is not reset by leaving graphic mode; the hidden group still holds Paisagem.
    EXPECT_EQ(impressao.Orientacao, "P") << "o grupo escondido guarda a escolha";
}

TEST_F(FoTipoImpr, VisualizarBrowserEExcelVoltamParaTexto) {
    for (const char* dispositivo : {"VISUALIZAR", "BROWSER", "EXCEL"}) {
        SCOPED_TRACE(dispositivo);
        // Each pass starts from graphic, so forcing text mode is seen for every special device.
        impressao.TipoImpressao = "G";
        escolhe([&](TfoTipoImpr& fo) {
            escolheDispositivo(fo, dispositivo);
            EXPECT_TRUE(fo.rbTexto->isChecked());
            EXPECT_FALSE(visivel(fo, fo.gbOrientacao));
            EXPECT_EQ(fo.edLinhas->text(), "066");
            fo.btnOK->click();
        });
        EXPECT_EQ(impressao.TipoImpressao, "T");
    }
    EXPECT_EQ(impressao.DestinoImpressao, "EXCEL");
    // After the last pass, EXCEL, the destination is EXCEL and 90 lines are stored, though the
    // field showed 066 before OK.
    EXPECT_EQ(impressao.LinhasPorPagina, 90);
}

TEST_F(FoTipoImpr, LinhasQueNaoCabemSobOCabecalhoMantemODialogoAberto) {
    const std::string mensagem =
        "Linhas por pagina deve ser no mínimo 11: com menos, o cabeçalho da página não deixa lugar para nenhuma "
        "linha do relatório.";
    inst.interacao.esperaDialogo("TfoTipoImpr", [&](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoTipoImpr&>(d);
        fo.rbNormal->click();
        // Each value below 11, leading zeros included, is refused by OK, and the print state keeps
        // its earlier 66 lines and compressed code.
        for (const char* linhas : {"0", "5", "10", "010"}) {
            SCOPED_TRACE(linhas);
            fo.edLinhas->setText(linhas);
            fo.btnOK->click();
            EXPECT_NE(fo.result(), QDialog::Accepted);
            EXPECT_EQ(impressao.LinhasPorPagina, 66);
            EXPECT_EQ(impressao.CodigoCompressao, kCompactada) << "nada muda enquanto o OK é recusado";
        }
        fo.edLinhas->setText("11");
        fo.btnOK->click();
        return fo.result();
    });
    // One error message per refused OK, four in all, registered before the dialog runs; TearDown
    // fails if any expected message is not shown.
    for (int i = 0; i < 4; ++i) inst.interacao.esperaMensagem(mensagem, TipoMensagem::Erro);
    EXPECT_EQ(EscolheTipoImpressao(impressao), QDialog::Accepted);
    EXPECT_EQ(impressao.LinhasPorPagina, 11);
    EXPECT_EQ(impressao.CodigoCompressao, kPassoNormal);
}

TEST_F(FoTipoImpr, LinhasQueNaoSaoNumeroMantemODialogoAberto) {
    inst.interacao.esperaDialogo("TfoTipoImpr", [&](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoTipoImpr&>(d);
        fo.edLinhas->clear();
        fo.btnOK->click();
        EXPECT_NE(fo.result(), QDialog::Accepted);
        fo.edLinhas->setText("60");
        fo.btnOK->click();
        return fo.result();
    });
    // An empty field is refused with an integer-parse message that quotes the empty text.
    inst.interacao.esperaMensagem("'' não é um número inteiro válido", TipoMensagem::Erro);
    EXPECT_EQ(EscolheTipoImpressao(impressao), QDialog::Accepted);
    EXPECT_EQ(impressao.LinhasPorPagina, 60);
}

}  // namespace
