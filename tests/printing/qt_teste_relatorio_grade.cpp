// Grid reports on a form's grid, headless: the column chooser and its configuration file, the
// print-type dialog and the confirmation, the print file, and the error message.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/consulta.h"
#include "printing/qt_fo_colunas_relatorio.h"
#include "printing/qt_fo_tipo_impr.h"
#include "printing/qt_relatorio_grade.h"
#include "session/textos.h"
#include "tests/printing/impressao_teste.h"
#include "tests/printing/relatorio_grade_teste.h"
#include "ui/qt_janela_progresso.h"
#include "ui/qt_modelo_grade.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the grid report: 100 rows whose first three cells come from linhaDoRelatorio, the
// data behind relatorio_grade.txt, plus a fourth cell "não sai". The fourth column is hidden, so
// the default layout is the three visible columns and "não sai" appears in print only once the
// chooser shows that column.
class RelatorioGradeQt : public ImpressaoTeste {
protected:
    // Declared before the view, so the view is destroyed first and never outlives the model it
    // points to.
    QStandardItemModel modelo;
    QTableView grade;

    RelatorioGradeQt() {
        modelo.setHorizontalHeaderLabels({"Código", "Descrição", "Valor", "Observação"});
        for (int n = 1; n <= 100; ++n) {
            QList<QStandardItem*> linha;
            // The model takes ownership of the items appended with appendRow, so the raw new has
            // no matching delete.
            for (const auto& texto : linhaDoRelatorio(n)) linha << new QStandardItem(QString::fromStdString(texto));
            linha << new QStandardItem(QStringLiteral("não sai"));
            modelo.appendRow(linha);
        }
        grade.setObjectName("grade");
        grade.setModel(&modelo);
        // These widths give the print columns the golden file's rows assume: Código 10 columns and
        // Descrição 20.
        const int larguras[] = {60, 120, 80, 90};
        for (int c = 0; c < 4; ++c) grade.horizontalHeader()->resizeSection(c, larguras[c]);
        // Hiding Observação is what keeps it out of the default layout the chooser first shows.
        grade.horizontalHeader()->hideSection(3);
    }

    // The file name comes from the last argument of ImprimeRelatorioGrade; SobreOModeloDeUmaTabela
    // passes "Filiais" and checks RelCfg/Filiais.cfg.
    std::string arquivoCfg() const { return inst.sessao.pastaPrograma + "RelCfg/Pecas.cfg"; }

    // Expects the chooser, acted on by `escolhe`, then the print-type dialog (OK as it comes)
    // and "Confirma Emissao" answered with `confirma`.
    void esperaDialogos(const std::function<void(TfoColunasRelatorio&)>& escolhe, bool confirma = true) {
        // All three answers are registered before imprime() runs, because each modal dialog is
        // answered by its handler when it opens during the print.
        inst.interacao.esperaDialogo("TfoColunasRelatorio", [escolhe](DialogoModal& d) {
            auto& fo = dynamic_cast<TfoColunasRelatorio&>(d);
            escolhe(fo);
            // Returns whatever result the button click left on the dialog.
            return fo.result();
        });
        inst.interacao.esperaDialogo("TfoTipoImpr", [](DialogoModal& d) {
            auto& fo = dynamic_cast<TfoTipoImpr&>(d);
            fo.btnOK->click();
            return fo.result();
        });
        // With Nao the report stops before any file is written, as NaoConfirmarNaoImprime checks.
        inst.interacao.esperaPergunta("Confirma Emissao", confirma ? Resposta::Sim : Resposta::Nao,
                                      {.botoes = Botoes::SimNao});
    }
    void imprime() { ImprimeRelatorioGrade(impressao, "Relação de peças", grade, "Pecas"); }
    // Checks that exactly one file was opened and returns its bytes, or an empty string so back()
    // is never called on an empty list.
    std::string impresso() {
        EXPECT_EQ(plataforma.abertos.size(), 1u);
        return plataforma.abertos.empty() ? std::string() : leArquivo(plataforma.abertos.back());
    }
    static std::vector<std::string> titulosVisiveis(const QTableView& g) {
        std::vector<std::string> r;
        for (const auto& c : ColunasVisiveis(g)) r.push_back(c.relatorio.titulo);
        return r;
    }
};

TEST_F(RelatorioGradeQt, PrimeiraImpressaoGravaALayoutPadraoEImprimeAsColunasVisiveis) {
    // Starting at normal pitch makes the check below show that the grid report switches to
    // compressed print itself.
    impressao.CodigoCompressao = kPassoNormal;
    esperaDialogos([&](TfoColunasRelatorio& fo) {
        EXPECT_TRUE(fs::exists(arquivoCfg())) << "a layout da grade é gravada antes de mostrar";
        EXPECT_EQ(fo.windowTitle(), "Aguarde o procedimento...");
        EXPECT_EQ(fo.size(), QSize(850, 235));
        EXPECT_EQ(fo.lbInstrucao->text(), "Escolha as colunas presentes no relatório, e configure o posicionamento e "
                                          "tamanho através do grid :");
        EXPECT_EQ(fo.grade->toolTip(), "Clique na seta (parte superior) para adicionar ou remover colunas; Altere a "
                                       "ordem das colunas; Aumente ou diminua o tamanho das colunas;");
        EXPECT_EQ(fo.btnConfirmar->toolTip(), "Clique para salvar o layout do relatório e em seguida imprimir...");
        EXPECT_EQ(fo.btnCancelar->toolTip(),
                  "Clique para sair sem salvar o layout do relatório e em seguida imprimir...");
        EXPECT_EQ(fo.btnRestaurar->toolTip(), "Clique para sair sem salvar e restaurar o layout original do "
                                              "relatório e em seguida imprimir...");
        EXPECT_TRUE(fo.btnConfirmar->font().bold());
        EXPECT_EQ(titulosVisiveis(*fo.grade), (std::vector<std::string>{"Código", "Descrição", "Valor"}));
        // Cancelar leaves the saved default layout alone and still prints, so the output must
        // match the golden file.
        fo.btnCancelar->click();
    });
    // The progress window as the print file closes, after the last row.
    QStringList progresso;
    // Runs whenever the platform processes events; it records a snapshot of every visible progress
    // window at that moment.
    plataforma.aoProcessarEventos = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* janela = dynamic_cast<JanelaProgresso*>(w); janela && janela->isVisible())
                progresso << janela->windowTitle() << QString("%1x%2").arg(janela->width()).arg(janela->height())
                          << janela->legenda()
                          << QString("%1/%2").arg(janela->barra()->value()).arg(janela->barra()->maximum());
    };
    imprime();
    // A single snapshot is expected, taken with the bar at its maximum, which equals the model's
    // 100 rows.
    EXPECT_EQ(progresso,
              (QStringList{"Aguarde o procedimento...", "428x98", "Gerando Relação de peças...", "100/100"}));
    EXPECT_EQ(impressao.CodigoCompressao, "\017") << "o relatório começa compactado";
    confereGolden("relatorio_grade.txt", impresso());
    // Printing must leave the grid's repainting switched back on.
    EXPECT_TRUE(grade.updatesEnabled());
}

TEST_F(RelatorioGradeQt, ConfirmarGuardaAEscolhaERestaurarApagaOArquivo) {
    esperaDialogos([](TfoColunasRelatorio& fo) {
        // Hides Valor and shows Observação at 120 pixels; Confirmar then saves this layout to the
        // cfg file before printing.
        fo.mostraColuna(2, false);
        fo.mostraColuna(3, true);
        fo.grade->horizontalHeader()->resizeSection(3, 120);
        fo.btnConfirmar->click();
    });
    imprime();
    const std::string primeiro = impresso();
    EXPECT_EQ(primeiro.find("VALOR"), std::string::npos);
    // Row 1 as printed: "001" plus 7 blanks fills Código's 10 columns, "Peça número 1" (13
    // characters) plus 7 blanks fills Descrição's 20, and Observação follows where Valor used to
    // be, with accented letters as Windows-1252 bytes.
    EXPECT_NE(primeiro.find("001       Pe\xE7" "a n\xFAmero 1       n\xE3o sai"), std::string::npos);

    // Cleared so that the one-file check in impresso() applies to the next print only.
    plataforma.abertos.clear();
    esperaDialogos([](TfoColunasRelatorio& fo) {
        // The layout confirmed above is read back from the cfg file.
        EXPECT_EQ(titulosVisiveis(*fo.grade), (std::vector<std::string>{"Código", "Descrição", "Observação"}));
        fo.btnRestaurar->click();
    });
    imprime();
    EXPECT_FALSE(fs::exists(arquivoCfg()));
    EXPECT_EQ(impresso().find("VALOR"), std::string::npos) << "imprime com as colunas do seletor";

    // Next time the grid's own columns are the default again.
    plataforma.abertos.clear();
    esperaDialogos([](TfoColunasRelatorio& fo) {
        // With the cfg file gone, the chooser again starts from the grid's visible columns.
        EXPECT_EQ(titulosVisiveis(*fo.grade), (std::vector<std::string>{"Código", "Descrição", "Valor"}));
        fo.btnCancelar->click();
    });
    imprime();
    // Same golden file as the first test: the restore leaves no trace in the default output.
    confereGolden("relatorio_grade.txt", impresso());
}

TEST_F(RelatorioGradeQt, NaoConfirmarNaoImprime) {
    esperaDialogos([](TfoColunasRelatorio& fo) { fo.btnCancelar->click(); }, false);
    imprime();
    EXPECT_TRUE(plataforma.abertos.empty());
    // Answering No stops the report before even the folder for print files is created.
    EXPECT_FALSE(fs::exists(pastaLocal()));
}

TEST_F(RelatorioGradeQt, ErroDeGravacaoVaiParaAMensagemDoRelatorio) {
    const std::string arquivo = (inst.pasta.caminho() / "arquivo").string();
    std::ofstream(arquivo) << "x";
    // The print folder is set to a path beneath a regular file, so creating the print file fails
    // with ENOTDIR.
    GravaIni(ArquivoConfigInstalacao(inst.sessao), "DirImpTmp", {{"Dir", arquivo + "/pasta"}});
    esperaDialogos([](TfoColunasRelatorio& fo) { fo.btnCancelar->click(); });
    // The file name comes from the fixture's fixed clock; the same name is derived in the
    // NomeArquivoImpressao test.
    inst.interacao.esperaMensagem("Erro ao gerar relatório padronizado :\r\rErro de entrada/saída em " + arquivo +
                                      "/pasta/TMP453666041666667.IMP: " + std::strerror(ENOTDIR),
                                  TipoMensagem::Erro);
    imprime();
    // The grid's repainting is restored even when the report fails.
    EXPECT_TRUE(grade.updatesEnabled());
}

TEST_F(RelatorioGradeQt, SobreOModeloDeUmaTabela) {
    // A grid over a database table with two columns and their titles, instead of an item model.
    ModeloGrade filiais(inst.motor, {Sessao::kAlias, "Filial.DB", {}, {}, {}, {}},
                        {{"Filial", "Filial"}, {"NOME", "Nome da filial"}});
    QTableView gradeFiliais;
    gradeFiliais.setModel(&filiais);
    inst.interacao.esperaDialogo("TfoColunasRelatorio", [](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoColunasRelatorio&>(d);
        fo.btnConfirmar->click();
        return fo.result();
    });
    inst.interacao.esperaDialogo("TfoTipoImpr", [](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoTipoImpr&>(d);
        fo.btnOK->click();
        return fo.result();
    });
    inst.interacao.esperaPergunta("Confirma Emissao", Resposta::Sim);
    ImprimeRelatorioGrade(impressao, "Filiais", gradeFiliais, "Filiais");
    const std::string bytes = impresso();
    // Titles are printed in capitals, each padded to its column's width.
    EXPECT_NE(bytes.find("FILIAL          NOME DA FILIAL"), std::string::npos);
    motor::Consulta q(inst.motor, Sessao::kAlias, "SELECT NOME FROM Filial ORDER BY Filial");
    q.abre();
    int linhas = 0;
    // Each NOME read from the table must appear in the print once converted to Windows-1252; the
    // table holds two rows.
    for (q.primeiro(); !q.eof(); q.proximo(), ++linhas)
        EXPECT_NE(bytes.find(Utf8ParaWindows1252(q.campo("NOME").comoTexto())), std::string::npos);
    EXPECT_EQ(linhas, 2);
    // Confirmar saved this grid's layout under the name passed as the last argument.
    EXPECT_TRUE(fs::exists(inst.sessao.pastaPrograma + "RelCfg/Filiais.cfg"));
}

}  // namespace
