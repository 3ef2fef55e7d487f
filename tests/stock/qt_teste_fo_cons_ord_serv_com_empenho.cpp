// "Consulta OS com empenho", headless: the product grid of every branch, finding a product by
// code and by name, the open orders that hold it with their total, and closing that only hides.

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include "stock/qt_fo_cons_ord_serv_com_empenho.h"
#include "tests/session/instalacao_teste.h"
#include "tests/stock/empenho_teste.h"
#include "ui/qt_modelo_grade.h"

using namespace empenho_teste;

namespace {

// The fixture has four products over two branches and items of product 20 in four documents. These
// are an open order of 1234.5 units, an order with situation E and an end date, an order with
// situation B, and a budget of type Orc.
struct FoConsOrdServComEmpenho : ::testing::Test {
    InstalacaoTeste inst;

    void SetUp() override {
        gravaProduto(inst.motor, 1, 10, 0.0, "PASTILHA DE FREIO");
        gravaProduto(inst.motor, 1, 20, 0.0, "FILTRO DE OLEO");
        gravaProduto(inst.motor, 1, 30, 0.0, "AMORTECEDOR");
        gravaProduto(inst.motor, 2, 5, 0.0, "VELA");
        gravaDocumento(inst.motor, 1, "Osv", 7);
        gravaItem(inst.motor, 1, "Osv", 7, "Peca", 1, 20, 1234.5, "FILTRO DE OLEO");
        gravaDocumento(inst.motor, 1, "Osv", 8, "E", "2024-05-02");
        gravaItem(inst.motor, 1, "Osv", 8, "Peca", 3, 20, 2, "FILTRO DE OLEO MOTOR");
        gravaDocumento(inst.motor, 1, "Osv", 9, "B", "2024-05-03");
        gravaItem(inst.motor, 1, "Osv", 9, "Peca", 1, 20, 50);
        gravaDocumento(inst.motor, 1, "Orc", 7);
        gravaItem(inst.motor, 1, "Orc", 7, "Peca", 1, 20, 60);
    }
    // Every message queued on the interaction script must have been shown by the end of each test.
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    static QString celula(const QTableView* grade, int linha, int coluna) {
        return grade->model()->index(linha, coluna).data().toString();
    }
    static QString codigoAtual(const QTableView* grade) {
        return celula(grade, grade->currentIndex().row(), 0);
    }
    // Sends focus-in straight to the edit, so the window's on-enter handling runs without real
    // keyboard focus.
    static void entra(QLineEdit* edit) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &e);
    }
};

TEST_F(FoConsOrdServComEmpenho, ProcuraPorCodigoEPorNomeEListaAsOrdensComTotal) {
    TfoConsOrdServComEmpenho fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Consulta OS com empenho");
    // The code box starts at 0 and is emptied when focus enters it.
    EXPECT_EQ(fo.edtCodigo->text(), "0");
    EXPECT_EQ(fo.BtnOK->text(), "OK");
    EXPECT_EQ(fo.BtnFechar->text(), "Fechar");

    // Every branch's products, in key order.
    auto* produtos = fo.grdProdutos->model();
    ASSERT_EQ(produtos->rowCount(), 4);
    EXPECT_EQ(produtos->headerData(0, Qt::Horizontal).toString(), "Codigo");
    EXPECT_EQ(produtos->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(produtos->headerData(2, Qt::Horizontal).toString(), "Unp");
    EXPECT_EQ(celula(fo.grdProdutos, 3, 1), "VELA");

    entra(fo.edtCodigo);
    EXPECT_EQ(fo.edtCodigo->text(), "");
    fo.edtCodigo->setText("15");  // nearest (branch 1, 15)
    EXPECT_EQ(codigoAtual(fo.grdProdutos), "20");

    // Only orders 7 and 8 are listed, because order 9 with situation B and the Orc budget are left
    // out. The total row adds 1234.5 and 2 to give 1.236,50.
    fo.BtnOK->click();
    const auto* itens = fo.grdItens->model();
    ASSERT_EQ(itens->rowCount(), 3);
    const QString cabecalhos[] = {"Numero", "Item", "Descrição", "Quantidade"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(itens->headerData(c, Qt::Horizontal).toString(), cabecalhos[c]);
    EXPECT_EQ(celula(fo.grdItens, 0, 0), "7");
    EXPECT_EQ(celula(fo.grdItens, 0, 3), "1.234,50");
    EXPECT_EQ(celula(fo.grdItens, 1, 0), "8");  // closed with an end date, but situation "E"
    EXPECT_EQ(celula(fo.grdItens, 1, 1), "3");
    EXPECT_EQ(celula(fo.grdItens, 1, 2), "FILTRO DE OLEO MOTOR");
    EXPECT_EQ(celula(fo.grdItens, 2, 0), "");
    // The total row has no number, and its label is padded with 34 spaces in the description
    // column.
    EXPECT_EQ(celula(fo.grdItens, 2, 2), QString(34, ' ') + "TOTAL:");
    EXPECT_EQ(celula(fo.grdItens, 2, 3), "1.236,50");

    // Each press rebuilds the list from scratch, so the total row is not duplicated.
    fo.BtnOK->click();  // one total row per press
    EXPECT_EQ(fo.grdItens->model()->rowCount(), 3);

    // Entering the name box switches the product table to the Nome index, and the grid reorders
    // alphabetically.
    entra(fo.edtNome);
    EXPECT_EQ(fo.tbProdutos.nomeIndice(), "Nome");
    EXPECT_EQ(celula(fo.grdProdutos, 0, 1), "AMORTECEDOR");  // the grid follows the order
    // P finds PASTILHA DE FREIO, code 10. No order holds code 10, so only a zero total is listed.
    fo.edtNome->setText("P");
    EXPECT_EQ(codigoAtual(fo.grdProdutos), "10");
    fo.BtnOK->click();
    ASSERT_EQ(fo.grdItens->model()->rowCount(), 1);  // only the total
    EXPECT_EQ(celula(fo.grdItens, 0, 3), "0,00");

    // Picking a row in the grid is what OK reads.
    fo.grdProdutos->setCurrentIndex(fo.grdProdutos->model()->index(1, 0));
    // Choosing a grid row moves the table's cursor to that product.
    EXPECT_EQ(fo.tbProdutos.campo("NOME1").comoTexto(), "FILTRO DE OLEO");

    // Entering the code box again returns to the primary index, so code 10 is first again.
    entra(fo.edtCodigo);
    EXPECT_EQ(fo.tbProdutos.nomeIndice(), "");
    EXPECT_EQ(celula(fo.grdProdutos, 0, 0), "10");
}

// Fechar hides the window and closes both tables. Showing it again reopens the products table,
// which then sees a product written while it was hidden.
TEST_F(FoConsOrdServComEmpenho, FecharSoEscondeEMostrarReabre) {
    TfoConsOrdServComEmpenho fo(inst.sessao);
    fo.show();
    fo.BtnOK->click();
    fo.BtnFechar->click();
    EXPECT_FALSE(fo.isVisible());
    EXPECT_FALSE(fo.tbProdutos.ativo());
    EXPECT_FALSE(fo.qrItens.ativo());
    gravaProduto(inst.motor, 1, 40, 0.0, "CORREIA");  // seen when shown again
    fo.show();
    EXPECT_TRUE(fo.tbProdutos.ativo());
    EXPECT_EQ(fo.grdProdutos->model()->rowCount(), 5);
}

}  // namespace
