// "Cadastro de Modelos", headless: the list with each model's brand and its search order, the
// brand a model must have, and the window run modally through the port.

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "registers/qt_fo_cad_modelos.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;

namespace {

struct FoCadModelos : CadastroTeste {
    void SetUp() override {
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 1}, {"Descricao", "Volkswagen"}});
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 2}, {"Descricao", "Fiat"}});
        gravaLinha(inst.motor, "ModeVeic.db",
                   {{"Codigo", 1}, {"Descricao", "Gol"}, {"Cod_Marca", 1}, {"Ano_Ini", 1994}, {"Ano_Fim", 2023}});
        gravaLinha(inst.motor, "ModeVeic.db", {{"Codigo", 2}, {"Descricao", "Uno"}, {"Cod_Marca", 2}});
        gravaLinha(inst.motor, "ModeVeic.db", {{"Codigo", 3}, {"Descricao", "Fusca"}, {"Cod_Marca", 1}});
        gravaLinha(inst.motor, "ModeVeic.db", {{"Codigo", 4}, {"Descricao", "Sem marca"}, {"Cod_Marca", 9}});
    }
};

// The seeded models appear under both search orders, the grid's columns, and a search that is
// cleared by entering the box or by changing the order.
TEST_F(FoCadModelos, ListaPorModeloOuPorMarcaEPesquisa) {
    TfoCadModelos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Cadastro de Modelos");
    EXPECT_EQ(fo.Paginas->tabText(1), "Cadastro");
    EXPECT_EQ(legendas(fo.PaginaLista), (QStringList{"Ordem de Pesquisa", "Pesquisar"}));
    EXPECT_EQ(legendas(fo.PaginaCadastro),
              (QStringList{"Código", "Descrição", "Marca", "Ano Inicial", "Ano Final", "Observações"}));
    EXPECT_EQ(itens(fo.cbOrdem), (QStringList{"Marca", "Modelo"}));
    // "Modelo" is the order the window starts in, although it is the second item in the list.
    EXPECT_EQ(fo.cbOrdem->currentText(), "Modelo");
    EXPECT_EQ(titulosGrade(fo.Grade),
              (QStringList{"Codigo", "Cod Marca", "Marca", "Descrição", "Ano Ini", "Ano Fim", "Observação"}));
    // Rows come sorted by description, and model 4 is missing because its brand 9 is not among the
    // seeded brands.
    EXPECT_EQ(colunaGrade(fo.Grade, 3), (QStringList{"Fusca", "Gol", "Uno"})) << "a model without brand is left out";
    // Column 4 is "Ano Ini": only Gol has years, so the other two rows show an empty cell rather
    // than a zero.
    EXPECT_EQ(colunaGrade(fo.Grade, 4), (QStringList{"", "1994", ""}));

    // Lower-case "u" still lands on "Uno", so the search ignores case; "Fusca" also contains a "u"
    // but does not start with one.
    digita(fo.edPesquisar, "u");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 3), "Uno");
    // Entering the search box empties whatever was typed before.
    entra(fo.edPesquisar);
    EXPECT_EQ(fo.edPesquisar->text(), "");

    digita(fo.edPesquisar, "fus");
    // Switching to "Marca" clears the text typed under the old order, keeps the focus in the
    // search box and re-sorts the rows by brand name.
    fo.cbOrdem->setCurrentIndex(0);
    EXPECT_EQ(fo.edPesquisar->text(), "");
    EXPECT_EQ(fo.focusWidget(), fo.edPesquisar);
    EXPECT_EQ(colunaGrade(fo.Grade, 2), (QStringList{"Fiat", "Volkswagen", "Volkswagen"}));
    digita(fo.edPesquisar, "VOLKS");
    // Row 1 is the first of the two Volkswagen rows, found by an upper-case prefix.
    EXPECT_EQ(linhaAtual(fo.Grade), 1);
}

TEST_F(FoCadModelos, GravarSemMarcaERecusadoEComMarcaGrava) {
    TfoCadModelos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(itens(fo.cbMarca), (QStringList{"Fiat", "Volkswagen"}));
    fo.BtnIncluir->click();
    // The new code is 5, one above the highest seeded code 4, which counts even though that model
    // is hidden from the grid.
    EXPECT_EQ(fo.edCodigo->text(), "5");
    EXPECT_EQ(fo.focusWidget(), fo.edDescricao);
    digita(fo.edDescricao, "Saveiro");
    digita(fo.edAnoIni, "1982");
    // The expected message is queued before the click, so the box the save raises is answered by
    // the script.
    roteiro.esperaMensagem("Não selecionou marca...", TipoMensagem::Erro);
    fo.BtnGravar->click();
    EXPECT_TRUE(fo.editando());
    EXPECT_EQ(fo.focusWidget(), fo.cbMarca);
    // Still the four seeded rows, so the refused save wrote nothing to the table.
    EXPECT_EQ(contaLinhas(inst.motor, "ModeVeic.db"), 4);

    escolhe(fo.cbMarca, "Volkswagen");
    fo.BtnGravar->click();
    EXPECT_FALSE(fo.editando());
    // The row is read back by its key 5, with brand code 1 taken from the chosen "Volkswagen".
    EXPECT_EQ(leLinha(inst.motor, "ModeVeic.db", {5}, {"Descricao", "Cod_Marca", "Ano_Ini"}),
              (Campos{{"Descricao", "Saveiro"}, {"Cod_Marca", 1}, {"Ano_Ini", 1982}}));
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 3), "Saveiro");
}

TEST_F(FoCadModelos, CancelarAInclusaoNaoDeixaModeloEAlterarMostraAMarca) {
    TfoCadModelos fo(inst.sessao);
    fo.show();
    fo.BtnIncluir->click();
    digita(fo.edDescricao, "Saveiro");
    fo.BtnCancelar->click();
    EXPECT_EQ(contaLinhas(inst.motor, "ModeVeic.db"), 4);

    // In description order the rows are Fusca, Gol and Uno, so row 2 is Uno.
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(2, 0));  // Uno
    fo.BtnAlterar->click();
    EXPECT_EQ(fo.cbMarca->currentText(), "Fiat");
    escolhe(fo.cbMarca, "Volkswagen");
    fo.BtnCancelar->click();
    // Cancelling the edit leaves the stored brand at Fiat's code 2, not Volkswagen's code 1.
    EXPECT_EQ(leLinha(inst.motor, "ModeVeic.db", {2}, {"Cod_Marca"}), (Campos{{"Cod_Marca", 2}}));
}

TEST_F(FoCadModelos, AbertoModalmentePelaPorta) {
    roteiro.esperaDialogo("TfoCadModelos", [](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoCadModelos&>(d);
        fo.show();
        EXPECT_EQ(colunaGrade(fo.Grade, 3), (QStringList{"Fusca", "Gol", "Uno"}));
        fo.BtnFechar->click();
        // Closing the dialog also closes its table.
        EXPECT_FALSE(fo.tbModelos.ativo());
        return fo.result();
    });
    // The port is called with no parent widget and runs the dialog scripted above.
    AbreCadModelosModal(inst.sessao, nullptr);
}

}  // namespace
