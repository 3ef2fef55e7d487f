// "Cadastro de Produtos", headless: the searches that open a dialog ("Pesquisa por Observações"
// and "Pesquisa Avançada") and put the list on the code picked.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_pesq_avancada_produtos.h"
#include "products/qt_fo_pesquisa_obs_produto.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;

namespace {

// Fixture with four products, where code 8 belongs to branch 2, and one observation on code 7, so
// the searches can tell the branches apart and match on observation text. The window is built and
// shown only after the rows are written.
struct FoCadProdutoPesquisas : CadastroTeste {
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;

    void SetUp() override {
        produto(inst.motor, 5, "PORCA", {{"MARCA", "ACME"}});
        produto(inst.motor, 6, "ARRUELA");
        produto(inst.motor, 7, "ZINCO");
        produto(inst.motor, 8, "PORCA OUTRA FILIAL", {}, 2);
        gravaLinha(inst.motor, "ObseProd.db",
                   {{"Filial", 1}, {"Cod_Reduz", 7}, {"Sequencia", 1}, {"Observacao", "USAR NO LADO ESQUERDO"}});
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
    }
    // Column 1 of the list's grid holds the product code, so this reads the code on the row the
    // list is on.
    QString codigoAtual() const { return celula(fo->Grade, linhaAtual(fo->Grade), 1); }
};

TEST_F(FoCadProdutoPesquisas, PesquisaPorObservacaoSelecionadaVaiAoCodigoNaOrdemCodigo) {
    // The list opens in "Nome" order, so the later switch to "Codigo" can only come from picking a
    // result.
    ASSERT_EQ(fo->cbOrdem->currentText(), "Nome");
    roteiro.esperaDialogo("TfoPesquisaObsProduto", [](DialogoModal& d) {
        auto& p = dynamic_cast<TfoPesquisaObsProduto&>(d);
        EXPECT_EQ(p.windowTitle(), "Tarsel - Pesquisa por Observação do Produto:");
        // Lower-case "esquerdo" finds "USAR NO LADO ESQUERDO", so the observation search ignores
        // case and matches part of the text.
        digita(p.edObservacao, "esquerdo");
        p.btnPesquisar->click();
        EXPECT_EQ(titulosGrade(p.grdPesquisa), (QStringList{"Filial", "Código", "Lista1", "Descrição", "Marca",
                                                            "Observ1", "Referência", "Observação"}));
        EXPECT_EQ(colunaGrade(p.grdPesquisa, 1), QStringList{"7"});
        EXPECT_EQ(colunaGrade(p.grdPesquisa, 7), QStringList{"USAR NO LADO ESQUERDO"});
        // Enter walks the grid's columns.
        p.grdPesquisa->setCurrentIndex(p.grdPesquisa->model()->index(0, 7));
        QTest::keyClick(p.grdPesquisa, Qt::Key_Return);
        EXPECT_EQ(p.grdPesquisa->currentIndex().column(), 0);
        p.btnSelecionar->click();
        return p.result();
    });
    fo->btnPesquisaObs->click();
    // Picking a row puts the list in code order, types the code into the search edit and moves the
    // list to that product.
    EXPECT_EQ(fo->cbOrdem->currentText(), "Codigo");
    EXPECT_EQ(fo->edPesquisa->text(), "7");
    EXPECT_EQ(codigoAtual(), "7");
}

TEST_F(FoCadProdutoPesquisas, PesquisaPorObservacaoCanceladaOuComCodigosInvalidosNaoMexeNaLista) {
    roteiro.esperaDialogo("TfoPesquisaObsProduto", [this](DialogoModal& d) {
        auto& p = dynamic_cast<TfoPesquisaObsProduto&>(d);
        // "5,x" is refused before any search runs, which is why the grid has no model yet on the
        // next check.
        digita(p.edCodigo, "5,x");
        roteiro.esperaMensagem("O campo \"Código\" aceita apenas números inteiros separados por vírgula",
                               TipoMensagem::Erro);
        p.btnPesquisar->click();
        EXPECT_EQ(p.grdPesquisa->model(), nullptr);
        digita(p.edCodigo, "5");
        p.btnPesquisar->click();
        // Code 5 has no row in ObseProd.db and still comes back, with an empty observation cell.
        EXPECT_EQ(colunaGrade(p.grdPesquisa, 7), QStringList{""}) << "no observation, still found";
        p.btnCancelar->click();
        return p.result();
    });
    fo->btnPesquisaObs->click();
    // After a cancel, the order and the search text are as they were before the dialog opened.
    EXPECT_EQ(fo->cbOrdem->currentText(), "Nome");
    EXPECT_EQ(fo->edPesquisa->text(), "");
}

TEST_F(FoCadProdutoPesquisas, PesquisaAvancadaEscolheDeTodasAsFiliaisECancelarDeixaALista) {
    digita(fo->edPesquisa, "PORCA");
    ASSERT_EQ(codigoAtual(), "5");
    roteiro.esperaDialogo("TfoPesqAvancadaProdutos", [](DialogoModal& d) {
        auto& p = dynamic_cast<TfoPesqAvancadaProdutos&>(d);
        EXPECT_EQ(p.windowTitle(), "Pesquisa Avançada de Produtos");
        // The search text "PORCA" also brings code 8 from branch 2, so the advanced search looks
        // in every branch.
        EXPECT_EQ(colunaGrade(p.grdProdutos, 1), (QStringList{"5", "8"}));
        p.btnFechar->click();
        return p.result();
    });
    fo->btnPesquisaAvancada->click();
    EXPECT_EQ(fo->cbOrdem->currentText(), "Nome");
    EXPECT_EQ(fo->edPesquisa->text(), "PORCA");
    EXPECT_EQ(codigoAtual(), "5");

    digita(fo->edPesquisa, "ZIN");
    roteiro.esperaDialogo("TfoPesqAvancadaProdutos", [](DialogoModal& d) {
        auto& p = dynamic_cast<TfoPesqAvancadaProdutos&>(d);
        // A double-click on row 0 picks that product in the same way a select button would, here
        // code 7 for "ZIN".
        p.grdProdutos->setCurrentIndex(p.grdProdutos->model()->index(0, 2));
        p.grdProdutosDblClick();
        return p.result();
    });
    fo->btnPesquisaAvancada->click();
    EXPECT_EQ(fo->cbOrdem->currentText(), "Codigo");
    EXPECT_EQ(fo->edPesquisa->text(), "7");
    EXPECT_EQ(codigoAtual(), "7");

    fo->edPesquisa->clear();
    // With the search edit empty no dialog is scripted, so the button must return without opening
    // one.
    fo->btnPesquisaAvancada->click();  // nothing to search: no dialog
}

}  // namespace
