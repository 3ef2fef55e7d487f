// The consult windows, headless: the movement consult's refusals, totals, sort, layouts and
// help page; the balances per product grid pressed twice; the entries consult's grid.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "stock/qt_fo_cons_saldos_por_produto.h"
#include "stock/qt_fo_consulta_entradas_produtos.h"
#include "stock/qt_fo_consulta_mov_produto.h"
#include "stock/qt_grade_produtos.h"
#include "tests/stock/saldos_teste.h"
#include "ui/qt_layout_grade.h"

using saldos_teste::SaldosTeste;

namespace {

constexpr int kProduto = 7;

// The fixture is one product, a customer and two notes with one item each. The items hold three
// units under parameter 1 and one unit under parameter 51, with BT_ICMS of 30.0 and 12.5.
struct ConsultasJanelas : SaldosTeste {
    ConsultasJanelas() {
        produto(kProduto);
        insere("Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", kCliente}, {"NOME", "AUTO PECAS LTDA"}, {"Sistema", "0"}});
        nota(1, 1, "2024-03-02");
        item({.nota = 1, .produto = kProduto, .quantidade = 3, .data = "2024-03-02",
              .outros = {{"DESCR_PROD", "PECA 7"}, {"Parametro", 1}, {"BT_ICMS", 30.0}}});
        nota(2, 51, "2024-03-03");
        item({.nota = 2, .produto = kProduto, .quantidade = 1, .data = "2024-03-03",
              .outros = {{"DESCR_PROD", "PECA 7"}, {"Parametro", 51}, {"BT_ICMS", 12.5}}});
    }
    // Reads the horizontal header text of column c.
    static QString titulo(QTableView* g, int c) { return g->model()->headerData(c, Qt::Horizontal).toString(); }
};

TEST_F(ConsultasJanelas, MovimentoRecusaConsultaEOrdena) {
    TfoConsultaMovProduto fo(sessao, nullptr);
    EXPECT_EQ(fo.windowTitle(), "Tarsel - Consulta Movimentação de Produto :");
    EXPECT_EQ(fo.lblQuantidade->text(), "Quantidade : 0");
    EXPECT_EQ(fo.lblValor->text(), "Valor : R$ 0,00");
    for (auto* nivel : fo.edtNivel) EXPECT_FALSE(nivel->text().isEmpty());

    // The expected warning is queued before the click that raises it, and Listar stays disabled
    // after the refusal.
    roteiro.esperaMensagem("Selecione intervalo de datas!", TipoMensagem::Aviso);
    fo.BtnConsultar->click();
    EXPECT_FALSE(fo.BtnListar->isEnabled());

    fo.edtDataInicial->setText("01/03/2024");
    fo.edtDataFinal->setText("31/03/2024");
    // Semicolons are refused, so the items query is not opened.
    fo.edtParametro->setText("1; 51");
    roteiro.esperaMensagem("O campo \"Parametro\" aceita apenas números inteiros separados por vírgula",
                           TipoMensagem::Aviso);
    fo.BtnConsultar->click();
    EXPECT_FALSE(fo.qrItens.ativo());

    fo.edtParametro->clear();
    fo.abreNoProduto(kProduto);
    // Both items are counted: 3 plus 1 gives 4,00, and 30.0 plus 12.5 gives R$ 42,50.
    fo.BtnConsultar->click();
    EXPECT_EQ(fo.lblQuantidade->text(), "Quantidade : 4,00");
    EXPECT_EQ(fo.lblValor->text(), "Valor : R$ 42,50");
    EXPECT_TRUE(fo.BtnListar->isEnabled());
    ASSERT_EQ(fo.grdItens->model()->rowCount(), 2);
    EXPECT_EQ(titulo(fo.grdItens, 1), "Nota");
    EXPECT_EQ(fo.grdItens->model()->index(0, 1).data().toString(), "1");

    // Enter in the grid walks the row's columns, from the last back to the first.
    const int colunas = fo.grdItens->model()->columnCount();
    // Starting one column before the last shows both a plain step and the wrap, and the wrap stays
    // on row 1.
    fo.grdItens->setCurrentIndex(fo.grdItens->model()->index(1, colunas - 2));
    QTest::keyClick(fo.grdItens, Qt::Key_Return);
    EXPECT_EQ(fo.grdItens->currentIndex().column(), colunas - 1);
    QTest::keyClick(fo.grdItens, Qt::Key_Return);
    EXPECT_EQ(fo.grdItens->currentIndex().column(), 0);
    EXPECT_EQ(fo.grdItens->currentIndex().row(), 1);

    // Sorting by quantity puts the one-unit item of note 2 first. The sorted column's header turns
    // blue while the others stay black.
    fo.ordenaPor(9);  // "Qtd"
    EXPECT_EQ(fo.campoOrdem(), "QUANTIDADE");
    EXPECT_EQ(fo.grdItens->model()->index(0, 1).data().toString(), "2");
    EXPECT_EQ(fo.grdItens->model()->headerData(9, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::blue));
    EXPECT_EQ(fo.grdItens->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
}

TEST_F(ConsultasJanelas, MovimentoNotasLayoutsCamposEAjuda) {
    {
        // Appends a help site to the installation's ini so the help button has a base address. The
        // inner scope closes the file before the window reads it.
        std::ofstream ini(sessao.pastaInstalacao + "tarsel.ini", std::ios::app);
        ini << "[Ajuda]\r\nSite=https://ajuda.exemplo/\r\n";
    }
    std::string aberto;
    {
        TfoConsultaMovProduto fo(sessao, nullptr);
        fo.show();  // as the port's exec would
        // Replacing the opener lets the test capture the address instead of opening it.
        fo.abreEndereco = [&](const std::string& e) { aberto = e; };
        fo.edtDataInicial->setText("01/03/2024");
        fo.edtDataFinal->setText("31/03/2024");
        // Typing a brand and then clearing it must leave no filter, since both notes still appear.
        fo.edtMarca->setText("BOSCH");
        fo.edtMarca->clear();
        // Reading the financial side builds the notes page, which is why tbNotas exists after the
        // consult.
        fo.chkLerFinanceiro->setChecked(true);
        fo.BtnConsultar->click();
        ASSERT_TRUE(fo.tbNotas);
        EXPECT_EQ(fo.grdNotas->model()->rowCount(), 2);
        EXPECT_EQ(fo.grdItensNota->model()->rowCount(), 1);
        // Moving column 1 to visual position 5 gives the next window a layout to restore.
        fo.grdItens->horizontalHeader()->moveSection(1, 5);
        fo.BtnAjuda->click();
        EXPECT_EQ(aberto, "https://ajuda.exemplo/Help/Faturamento/Hlp_FoConsultaMovProduto.html");
        // Closing saves the boxes and the grid layout that the next window reads back.
        fo.BtnFechar->click();
    }
    TfoConsultaMovProduto fo(sessao, nullptr);
    fo.show();
    EXPECT_EQ(fo.edtDataInicial->text(), "01/03/2024");  // the boxes come back
    EXPECT_TRUE(fo.chkLerFinanceiro->isChecked());
    fo.BtnConsultar->click();
    EXPECT_EQ(fo.grdItens->horizontalHeader()->visualIndex(1), 5);  // and the layout
    roteiro.esperaMensagem("Para concluir esta alteração, a tela deverá ser fechada!!!", TipoMensagem::Informacao);
    // A restored default takes effect only after closing, as the message says, and a fresh window
    // shows column 1 back in place.
    fo.RestauraPadraoClick();
    fo.BtnFechar->click();
    TfoConsultaMovProduto depois(sessao, nullptr);
    depois.BtnConsultar->click();
    EXPECT_EQ(depois.grdItens->horizontalHeader()->visualIndex(1), 1);
}

TEST_F(ConsultasJanelas, SaldosOkDuasVezesMesmaGrade) {
    // With one balance row of six units for the month, each of the two OK presses must rebuild the
    // same 23-column grid with one row. A second press therefore adds no rows or columns.
    saldo("202403", kProduto, 6, 0, "", 1);
    TfoConsSaldosPorProduto fo(sessao);
    EXPECT_TRUE(fo.chkTodasLojas->isHidden());
    fo.abreNoProduto(kProduto, "03/2024");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        fo.BtnOKClick();
        auto* m = fo.grdSaldos->model();
        ASSERT_EQ(m->columnCount(), 23);
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(titulo(fo.grdSaldos, 2), "Qtd");
        EXPECT_EQ(titulo(fo.grdSaldos, 3), "Con");
        EXPECT_EQ(titulo(fo.grdSaldos, 22), "Nome Loja");
        EXPECT_EQ(m->index(0, 0).data().toString(), "Única (1)");
        EXPECT_EQ(m->index(0, 2).data().toString(), "6,00");
    }
    // Hiding sizes hides size columns such as 3 but keeps the quantity and the store name; hiding
    // colour hides column 0.
    fo.chkOcultarTamanhos->setChecked(true);
    EXPECT_FALSE(fo.grdSaldos->isColumnHidden(2));
    EXPECT_TRUE(fo.grdSaldos->isColumnHidden(3));
    EXPECT_FALSE(fo.grdSaldos->isColumnHidden(22));
    fo.chkOcultarCor->setChecked(true);
    EXPECT_TRUE(fo.grdSaldos->isColumnHidden(0));
    // Closing saves the checkboxes, so the next window starts with colour hidden.
    fo.close();
    TfoConsSaldosPorProduto outra(sessao);
    EXPECT_TRUE(outra.chkOcultarCor->isChecked());
}

// The product's one purchase since the start date is listed, with a two-digit year and the amount
// in Brazilian format.
TEST_F(ConsultasJanelas, EntradasListaComprasDoProduto) {
    TfoConsultaEntradasProdutos fo(sessao);
    fo.abreNoProduto(kProduto);
    EXPECT_EQ(fo.lblDescricao->text(), "PECA 7");
    fo.edtAPartirDe->setText("01/01/2024");
    fo.BtnConsultarClick();
    ASSERT_EQ(fo.grdEntradas->model()->rowCount(), 1);
    EXPECT_EQ(fo.grdEntradas->model()->index(0, 3).data().toString(), "02/03/24");
    EXPECT_EQ(fo.grdEntradas->model()->index(0, 6).data().toString(), "10,00");
}

}  // namespace
