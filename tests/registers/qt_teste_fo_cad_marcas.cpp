// "Cadastro de Marcas", headless: the list and its two search boxes, the include, alter, delete
// and cancel roads with their messages, Enter moving on, and the grid's layout and the window's
// size kept between openings.

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

#include "registers/qt_fo_cad_marcas.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

// Three brands with codes 1, 2 and 5: there is a gap below the highest code, 5.
struct FoCadMarcas : CadastroTeste {
    void SetUp() override {
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 1}, {"Descricao", "Volkswagen"}});
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 2}, {"Descricao", "Fiat"}});
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 5}, {"Descricao", "Chevrolet"}});
    }
};

// The window opens on the list page with focus in the grid, listed by code. The list page's
// caption reads "Codigo" and the register page's "Código".
TEST_F(FoCadMarcas, AbreNaListaEmOrdemDeCodigoEPesquisaPorCodigoOuDescricao) {
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Cadastro de Marcas");
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaLista);
    EXPECT_EQ(fo.Paginas->tabText(0), "Lista");
    EXPECT_EQ(fo.Paginas->tabText(1), "Cadastro");
    EXPECT_EQ(legendas(fo.PaginaLista), (QStringList{"Codigo", "Descrição"}));
    EXPECT_EQ(legendas(fo.PaginaCadastro), (QStringList{"Código", "Descrição"}));
    EXPECT_EQ(fo.focusWidget(), fo.Grade);
    EXPECT_EQ(fo.BtnIncluir->text(), "  Incluir");
    EXPECT_TRUE(fo.BtnIncluir->isEnabled());
    EXPECT_FALSE(fo.BtnGravar->isEnabled());
    EXPECT_EQ(titulosGrade(fo.Grade), (QStringList{"Codigo", "Descricao"}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"1", "2", "5"}));

    // Entering the description box clears both and lists by name.
    fo.edPesqCodigo->setText("9");
    // Entering the description box clears the code box and lists by description. Typing "vOl"
    // lands on Volkswagen, so the search ignores case.
    entra(fo.edPesqDescricao);
    EXPECT_EQ(fo.edPesqCodigo->text(), "");
    EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Chevrolet", "Fiat", "Volkswagen"}));
    digita(fo.edPesqDescricao, "vOl");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 1), "Volkswagen");

    // Entering the code box clears the description box and goes back to code order; typing "5"
    // moves to code 5.
    entra(fo.edPesqCodigo);
    EXPECT_EQ(fo.edPesqDescricao->text(), "");
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"1", "2", "5"}));
    digita(fo.edPesqCodigo, "5");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 0), "5");
    digita(fo.edPesqCodigo, "3");  // codes match exactly: no move
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 0), "5");
}

// Incluir proposes the highest code plus one, 5+1=6, and moves to the register page with focus on
// the description. It disables Incluir, Alterar, Excluir and Fechar and enables Gravar and
// Cancelar until the brand is stored.
TEST_F(FoCadMarcas, IncluirPropoeOProximoCodigoEGravarVoltaParaALista) {
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    fo.BtnIncluir->click();
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaCadastro);
    EXPECT_EQ(fo.focusWidget(), fo.edDescricao);
    EXPECT_EQ(fo.edCodigo->text(), "6");
    EXPECT_FALSE(fo.BtnIncluir->isEnabled());
    EXPECT_FALSE(fo.BtnAlterar->isEnabled());
    EXPECT_FALSE(fo.BtnExcluir->isEnabled());
    EXPECT_FALSE(fo.BtnFechar->isEnabled());
    EXPECT_TRUE(fo.BtnGravar->isEnabled());
    EXPECT_TRUE(fo.BtnCancelar->isEnabled());
    digita(fo.edDescricao, "Ford");
    fo.BtnGravar->click();

    EXPECT_EQ(leLinha(inst.motor, "MarcVeic.db", {6}, {"Descricao"}), (Campos{{"Descricao", "Ford"}}));
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaLista);
    EXPECT_EQ(fo.focusWidget(), fo.Grade);
    // Back on the list in code order, the new brand is the fourth row, index 3, and is the current
    // one.
    EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Volkswagen", "Fiat", "Chevrolet", "Ford"}));
    EXPECT_EQ(linhaAtual(fo.Grade), 3);
    EXPECT_TRUE(fo.BtnIncluir->isEnabled());
    EXPECT_FALSE(fo.BtnCancelar->isEnabled());
}

// Grid row 1 is Fiat, code 2. After storing, editing ends and both the table and the current grid
// row carry the new text.
TEST_F(FoCadMarcas, AlterarEGravarMudaAMarcaDaLinha) {
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(1, 0));
    fo.BtnAlterar->click();
    ASSERT_TRUE(fo.editando());
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaCadastro);
    EXPECT_EQ(fo.focusWidget(), fo.edDescricao);
    EXPECT_EQ(fo.edDescricao->text(), "Fiat");
    digita(fo.edDescricao, "Fiat Automóveis");
    fo.BtnGravar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(leLinha(inst.motor, "MarcVeic.db", {2}, {"Descricao"}), (Campos{{"Descricao", "Fiat Automóveis"}}));
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 1), "Fiat Automóveis");
}

// The brand is gone from the table while the list still shows it. Alterar shows the error, does
// not start editing and stays on the list.
TEST_F(FoCadMarcas, AlterarSemALinhaNaTabelaAvisa) {
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    // Another desktop deleted the brand the list still shows.
    motor::Tabela outra(inst.motor, Sessao::kAlias, "MarcVeic.db");
    outra.abre();
    ASSERT_TRUE(outra.buscaChave({1}));
    outra.exclui();
    roteiro.esperaMensagem("Erro ao localizar registro para edição...", TipoMensagem::Erro);
    fo.BtnAlterar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaLista);
}

// Row 2 is code 5. Answering "Nao" keeps all three rows; answering "Sim" deletes it from both the
// table and the grid.
TEST_F(FoCadMarcas, ExcluirPerguntaEApagaALinhaDaGrade) {
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(2, 0));
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Nao, {.botoes = Botoes::SimNao});
    fo.BtnExcluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "MarcVeic.db"), 3);
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Sim);
    fo.BtnExcluir->click();
    EXPECT_EQ(leLinha(inst.motor, "MarcVeic.db", {5}, {"Codigo"}), Campos{});
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"1", "2"}));
}

// With every brand deleted, Excluir asks no question. Incluir proposes 1, and cancelling leaves
// the table empty and returns to the list. A second include again proposes 1 and stores it.
TEST_F(FoCadMarcas, TabelaVaziaComecaNoUmEExcluirNadaFaz) {
    for (int codigo : {1, 2, 5}) {
        motor::Tabela t(inst.motor, Sessao::kAlias, "MarcVeic.db");
        t.abre();
        ASSERT_TRUE(t.buscaChave({codigo}));
        t.exclui();
    }
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    fo.BtnExcluir->click();  // no question on an empty list

    fo.BtnIncluir->click();
    EXPECT_EQ(fo.edCodigo->text(), "1");
    digita(fo.edDescricao, "Ford");
    fo.BtnCancelar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaLista);
    EXPECT_EQ(contaLinhas(inst.motor, "MarcVeic.db"), 0);

    fo.BtnIncluir->click();
    digita(fo.edDescricao, "Ford");
    fo.BtnGravar->click();
    EXPECT_EQ(leLinha(inst.motor, "MarcVeic.db", {1}, {"Descricao"}), (Campos{{"Descricao", "Ford"}}));
}

TEST_F(FoCadMarcas, EnterPassaAoProximoCampo) {
    TfoCadMarcas fo(inst.sessao);
    fo.show();
    // The window is made active so that the key press moves focus as QApplication::focusWidget
    // reports it.
    QApplication::setActiveWindow(&fo);
    fo.BtnIncluir->click();
    fo.edCodigo->setFocus();
    // Return in the code box moves focus to the description box; Cancelar then drops the pending
    // insert.
    QTest::keyClick(fo.edCodigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), fo.edDescricao);
    fo.BtnCancelar->click();
}

// Closing cancels the pending include, closes the table and writes grdMarcas.ini under DirIni.
// Showing again reopens the table and the saved column width, which also survives rerunning the
// list. A new window takes the saved size as it is constructed, before show, and the grid width on
// show.
TEST_F(FoCadMarcas, FecharGuardaALayoutDaGradeEAJanelaVoltaComAsTabelasAbertas) {
    {
        TfoCadMarcas fo(inst.sessao);
        fo.show();
        fo.resize(700, 480);
        fo.Grade->horizontalHeader()->resizeSection(1, 222);
        fo.BtnIncluir->click();
        fo.close();  // closing while including drops the new brand
        EXPECT_FALSE(fo.tbMarcas.ativo());
        EXPECT_FALSE(fo.editando());
        EXPECT_EQ(contaLinhas(inst.motor, "MarcVeic.db"), 3);
        EXPECT_TRUE(std::filesystem::exists(inst.sessao.DirIni + "grdMarcas.ini"));

        // Shown again after closing.
        fo.show();
        EXPECT_TRUE(fo.tbMarcas.ativo());
        EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"1", "2", "5"}));
        EXPECT_EQ(fo.Grade->horizontalHeader()->sectionSize(1), 222);
        // Running the list again keeps the layout too.
        entra(fo.edPesqDescricao);
        EXPECT_EQ(fo.Grade->horizontalHeader()->sectionSize(1), 222);
        fo.close();
    }
    TfoCadMarcas outra(inst.sessao);
    EXPECT_EQ(outra.size(), QSize(700, 480)) << "restored as the window is made";
    outra.show();
    EXPECT_EQ(outra.Grade->horizontalHeader()->sectionSize(1), 222);
}

}  // namespace
