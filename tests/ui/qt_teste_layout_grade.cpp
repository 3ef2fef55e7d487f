/*
 * Tests the grid layout helpers. Column width, order and visibility are saved to an ini file named
 * after the grid's objectName, then loaded into a new grid and deleted. A file that no longer fits
 * the grid's designed columns is deleted on load, and the design stays. Form geometry is saved
 * when the form closes or hides and restored on the next open; a bad file is reported as an error
 * text, and a position off every screen keeps only the size. The fixture builds a four-column
 * table with three rows and makes grids the way a form would.
 */
#include "ui/qt_layout_grade.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "ui/qt_modelo_grade.h"

namespace {

namespace fs = std::filesystem;
using motor::TipoCampo;

// Binary mode writes the bytes unchanged, embedded NULs included, and replaces any earlier
// content.
void escreve(const std::string& arquivo, const std::string& texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
}

class LayoutGradeTeste : public ::testing::Test {
protected:
    void SetUp() override {
        usaServidorDoTeste(m, pasta);
        m.defineAlias("Dados", pasta.path());
        m.banco("Dados").criaTabela({"Itens.DB",
                                     {{"Codigo", TipoCampo::Inteiro, 0},
                                      {"Nome", TipoCampo::Texto, 30},
                                      {"Valor", TipoCampo::Moeda, 0},
                                      {"Emissao", TipoCampo::Data, 0}},
                                     {{"", {"Codigo"}, true, true, false}}});
        motor::Tabela t(m, "Dados", "Itens.DB");
        t.abre();
        // Three rows, only the key filled, so the model has rows behind the grid.
        for (int i = 1; i <= 3; ++i) {
            t.insere();
            t.campo("Codigo") = i;
            t.grava();
        }
    }

    // A grid as a form designs it: its name, and a model over the given columns.
    std::unique_ptr<QTableView> grade(std::vector<ColunaGrade> colunas) {
        auto v = std::make_unique<QTableView>();
        v->setObjectName("DbgLista");
        // The model is parented to the view, so it goes away with the view.
        v->setModel(new ModeloGrade(m, {"Dados", "Itens.DB", {}, {}, {}, {}}, std::move(colunas), v.get()));
        // Every column starts at width 60, so a layout changed by the test always differs from a
        // fresh grid.
        v->horizontalHeader()->setDefaultSectionSize(60);
        return v;
    }
    static std::vector<ColunaGrade> projeto() {
        return {{"Codigo", "Código"}, {"Nome", "Nome"}, {"Valor", "Valor"}, {"Emissao", "Emissão"}};
    }

    struct Coluna {
        int logica, largura;
        bool oculta;
        // The defaulted comparison lets whole layouts be compared at once.
        bool operator==(const Coluna&) const = default;
    };
    // Per visual position: the model's column, its width (also when hidden) and visibility.
    static std::vector<Coluna> disposicao(QTableView& v) {
        QHeaderView& h = *v.horizontalHeader();
        std::vector<Coluna> r;
        for (int visual = 0; visual < h.count(); ++visual) {
            const int c = h.logicalIndex(visual);
            const bool oculta = h.isSectionHidden(c);
            // Qt reports size 0 for a hidden section, so it is shown briefly to read its real
            // width and then hidden again.
            h.showSection(c);
            r.push_back({c, h.sectionSize(c), oculta});
            if (oculta) h.hideSection(c);
        }
        return r;
    }

    std::string dirIni() const { return pasta.path() + "/ini/"; }
    // The file name comes from the view's objectName, "DbgLista".
    std::string arquivo() const { return dirIni() + "DbgLista.ini"; }

    PastaTemporaria pasta;
    motor::Motor m;
};

TEST_F(LayoutGradeTeste, ColunasSalvasVoltamComLarguraOrdemEVisibilidade) {
    auto v = grade(projeto());
    QHeaderView& h = *v->horizontalHeader();
    h.resizeSection(1, 150);
    // Moves logical column 2 (Valor) to visual position 0.
    h.moveSection(h.visualIndex(2), 0);  // Valor first
    // The width is set before hiding, so the hidden column's own width must survive the save and
    // load.
    h.resizeSection(3, 90);
    h.hideSection(3);
    const auto salva = disposicao(*v);
    // The first argument is the signal to save; with false nothing is written.
    SalvaColunasGrade(true, *v, dirIni());
    ASSERT_TRUE(fs::exists(arquivo()));
    {
        QSettings ini(QString::fromStdString(arquivo()), QSettings::IniFormat);
        // Entries are stored in visual order: entry 0 is Valor after the move, and entry 3 still
        // carries the designed title of Emissao.
        ASSERT_EQ(ini.beginReadArray("Colunas"), 4);
        ini.setArrayIndex(0);
        EXPECT_EQ(ini.value("Campo").toString(), "Valor");
        ini.setArrayIndex(3);
        EXPECT_EQ(ini.value("Titulo").toString(), "Emissão");
    }

    auto outra = grade(projeto());
    // A fresh grid differs from the saved layout, so equality after loading proves the load
    // worked.
    EXPECT_NE(disposicao(*outra), salva);
    CarregaColunasGrade(*outra, dirIni());
    EXPECT_EQ(disposicao(*outra), salva);
    EXPECT_TRUE(outra->horizontalHeader()->isSectionHidden(3));
    // Loading keeps the file.
    EXPECT_TRUE(fs::exists(arquivo()));

    ApagaColunasGrade(*outra, dirIni());
    EXPECT_FALSE(fs::exists(arquivo()));
}

TEST_F(LayoutGradeTeste, SemOSinalDeSalvarNadaEEscrito) {
    auto v = grade(projeto());
    SalvaColunasGrade(false, *v, dirIni());
    EXPECT_FALSE(fs::exists(arquivo()));

    SalvaColunasGrade(true, *v, dirIni());
    const std::string antes = leArquivo(arquivo());
    v->horizontalHeader()->resizeSection(0, 200);
    // The width changed, but with the signal off the existing file is left as it was.
    SalvaColunasGrade(false, *v, dirIni());
    EXPECT_EQ(leArquivo(arquivo()), antes);
}

TEST_F(LayoutGradeTeste, ArquivoQueNaoServeAoProjetoEApagadoEOProjetoFica) {
    // The file is written for a three-column design with column 0 at width 111; each case below
    // spoils it in a different way.
    auto tres = grade({{"Codigo", "Código"}, {"Nome", "Nome"}, {"Valor", "Valor"}});
    tres->horizontalHeader()->resizeSection(0, 111);
    SalvaColunasGrade(true, *tres, dirIni());
    const std::string deTres = leArquivo(arquivo());
    auto trocaCampo = deTres;
    // 10 is the length of "Campo=Nome", so only that entry's field name changes.
    trocaCampo.replace(trocaCampo.find("Campo=Nome"), 10, "Campo=Xyz");
    auto larguraTexto = deTres;
    // 11 is the length of "Largura=111", so the width becomes text and everything else stays.
    larguraTexto.replace(larguraTexto.find("Largura=111"), 11, "Largura=abc");

    struct Caso {
        const char* nome;
        std::string conteudo;
        std::vector<ColunaGrade> colunas;
    };
    const std::vector<ColunaGrade> comEmissao = {{"Codigo", "Código"}, {"Nome", "Nome"}, {"Valor", "Valor"}, {"Emissao", "Emissão"}};
    const std::vector<ColunaGrade> semEmissao(comEmissao.begin(), comEmissao.end() - 1);
    // Each case is a file that does not fit the grid it is loaded into; loading must delete it and
    // leave the designed layout untouched.
    const Caso casos[] = {
        {"o projeto ganhou uma coluna", deTres, comEmissao},
        {"o projeto perdeu uma coluna", deTres, {{"Codigo", "Código"}, {"Nome", "Nome"}}},
        {"campo que o projeto não tem", trocaCampo, semEmissao},
        {"largura que não é número", larguraTexto, semEmissao},
        {"arquivo vazio", "", semEmissao},
        {"arquivo ilegível", std::string("\0\x01\xff[[[\n=\n", 9), semEmissao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escreve(arquivo(), c.conteudo);
        auto v = grade(c.colunas);
        const auto doProjeto = disposicao(*v);
        CarregaColunasGrade(*v, dirIni());
        EXPECT_FALSE(fs::exists(arquivo()));
        EXPECT_EQ(disposicao(*v), doProjeto);
    }

    // The same file over the design it was written for still loads.
    escreve(arquivo(), deTres);
    auto v = grade(semEmissao);
    CarregaColunasGrade(*v, dirIni());
    // Over the design it was written for, the saved width 111 reaches column 0.
    EXPECT_EQ(v->horizontalHeader()->sectionSize(0), 111);
}

TEST_F(LayoutGradeTeste, PosicaoDoFormVoltaEArquivoDanificadoEInformado) {
    // A folder that does not exist yet.
    const std::string pastaIni = pasta.path() + "/novo/ini/";
    {
        QWidget form;
        // With no file there is nothing to restore and no error, but the folder is created.
        EXPECT_EQ(RestauraPosicaoForm("FoTeste", form, pastaIni), std::nullopt);
        EXPECT_TRUE(fs::is_directory(pastaIni));
        form.setGeometry(40, 50, 320, 210);
        form.show();
        // Closing writes the geometry, so the file exists afterwards.
        form.close();
    }
    ASSERT_TRUE(fs::exists(ArquivoPosicaoForm("FoTeste", pastaIni)));
    {
        QDialog dialogo;
        // A QDialog under the same name gets the geometry the QWidget saved.
        EXPECT_EQ(RestauraPosicaoForm("FoTeste", dialogo, pastaIni), std::nullopt);
        EXPECT_EQ(dialogo.geometry(), QRect(40, 50, 320, 210));
        dialogo.show();
        dialogo.setGeometry(60, 70, 330, 220);
        // The next form gets 60,70,330,220, so hiding a dialog saves its geometry too.
        dialogo.accept();  // a dialog hides without a close
    }
    {
        QWidget form;
        RestauraPosicaoForm("FoTeste", form, pastaIni);
        EXPECT_EQ(form.geometry(), QRect(60, 70, 330, 220));
    }

    struct Caso {
        const char* conteudo;
        std::string erro;
    };
    // Each case returns its error text and leaves the form's geometry as it was.
    const Caso casos[] = {
        {"[Posicao]\nEsquerda=abc\nTopo=1\nLargura=100\nAltura=100\nMaximizado=0\n", "Valor inválido em Esquerda: 'abc'"},
        {"[Posicao]\nEsquerda=1\nTopo=1\nAltura=100\nMaximizado=0\n", "Valor ausente: Largura"},
        {"lixo\n\x01\x02", "Valor ausente: Esquerda"},
        {"[Posicao]\nEsquerda=1\nTopo=1\nLargura=0\nAltura=100\nMaximizado=0\n", "Tamanho inválido"},
    };
    const std::string arquivo = ArquivoPosicaoForm("foMenuOrcTrevik", pastaIni);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo);
        escreve(arquivo, c.conteudo);
        QWidget form;
        form.setGeometry(10, 20, 200, 150);
        EXPECT_EQ(RestauraPosicaoForm("foMenuOrcTrevik", form, pastaIni), c.erro);
        EXPECT_EQ(form.geometry(), QRect(10, 20, 200, 150));
        // The caller deletes the file and goes on; the next close writes a good one.
        fs::remove(arquivo);
        form.show();
        form.close();
        QWidget seguinte;
        EXPECT_EQ(RestauraPosicaoForm("foMenuOrcTrevik", seguinte, pastaIni), std::nullopt);
        // The close above wrote a good file holding the form's unchanged geometry, and that
        // geometry comes back.
        EXPECT_EQ(seguinte.geometry(), QRect(10, 20, 200, 150));
    }
}

TEST_F(LayoutGradeTeste, PosicaoForaDeQualquerTelaGuardaSoOTamanho) {
    fs::create_directories(dirIni());
    // -9000,-9000 lies off every screen; the restore keeps the size 250x120 and leaves the form
    // where it was.
    escreve(dirIni() + "FoLonge.ini", "[Posicao]\nEsquerda=-9000\nTopo=-9000\nLargura=250\nAltura=120\nMaximizado=0\n");
    QWidget form;
    form.move(15, 25);
    EXPECT_EQ(RestauraPosicaoForm("FoLonge", form, dirIni()), std::nullopt);
    EXPECT_EQ(form.size(), QSize(250, 120));
    EXPECT_EQ(form.pos(), QPoint(15, 25));
}

}  // namespace
