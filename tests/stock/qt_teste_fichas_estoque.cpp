// The two stock card windows, headless: the pages of eleven lines turned by "Proximo" without a
// loop of their own, "Iniciar" pressed again or the window closed while a page waits, the
// messages of an item without header shown once with its page, and the reduced card's combos.

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "stock/qt_fo_cons_ficha_estoque2.h"
#include "stock/qt_fo_fichade_estoque.h"
#include "stock/qt_grade_produtos.h"
#include "tests/stock/saldos_teste.h"

using saldos_teste::SaldosTeste;

namespace {

constexpr int kProduto = 7;

struct FichasEstoqueJanela : SaldosTeste {
    FichasEstoqueJanela() {
        produto(kProduto);
        produto(kProduto + 1);
        insere("Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", kCliente}, {"NOME", "AUTO PECAS LTDA"}});
        saldo("202402", kProduto, 100, 500);
        saldo("202403", kProduto, 0, 0);  // the month's row, which "Iniciar" recomputes
        nota(1, 51, "2024-03-01");
        for (int i = 1; i <= 12; ++i)
            item({.nota = 1, .item = i, .produto = kProduto, .quantidade = 1, .data = "2024-03-01"});
    }
    static QString celula(QTableWidget* t, int linha, int coluna) { return t->item(linha, coluna)->text(); }
};

TEST_F(FichasEstoqueJanela, PaginasSemEsperaEIniciarDeNovo) {
    TFoFichadeEstoque fo(sessao);
    fo.abreNoProduto(kProduto, "03/2024");
    EXPECT_EQ(fo.windowTitle(), "Ficha de Estoque");
    EXPECT_EQ(fo.edtDepositoDe->text(), "1");
    EXPECT_FALSE(fo.BtnProximo->isEnabled());

    fo.BtnIniciar->click();
    EXPECT_EQ(fo.edtQtdAnterior->text(), "    100,0000");
    EXPECT_EQ(fo.edtValorAnterior->text(), "    500,0000");
    EXPECT_EQ(celula(fo.tblLinhas, 0, 0), "01");
    EXPECT_EQ(celula(fo.tblLinhas, 0, 2), "500 AUTO PECAS LTDA");
    EXPECT_EQ(celula(fo.tblLinhas, 0, 3), "51");
    EXPECT_EQ(celula(fo.tblLinhas, 0, 8), "     99,0000");
    EXPECT_EQ(celula(fo.tblLinhas, 9, 8), "     90,0000");
    EXPECT_EQ(celula(fo.tblLinhas, 10, 8), "      89,000");  // line 11: three decimals
    EXPECT_TRUE(fo.BtnProximo->isEnabled());
    EXPECT_TRUE(fo.edtQtdFinal->text().isEmpty());  // the closing comes with the last page

    fo.BtnIniciar->click();  // starts over: the first page again, nothing left of the other run
    EXPECT_EQ(fo.paginas().pagina(), 0);
    EXPECT_EQ(celula(fo.tblLinhas, 10, 8), "      89,000");

    fo.BtnProximo->click();
    EXPECT_EQ(celula(fo.tblLinhas, 0, 8), "     88,0000");
    EXPECT_EQ(celula(fo.tblLinhas, 1, 0), "");  // a cleared page after the twelfth
    EXPECT_FALSE(fo.BtnProximo->isEnabled());
    EXPECT_EQ(fo.edtQtdFinal->text(), "     88,0000");
    EXPECT_EQ(fo.edtValorFinal->text(), "    440,0000");  // 88 × the average of 5
    EXPECT_EQ(fo.edtVales->text(), "      0,0000");
    fo.BtnProximo->click();  // disabled: nothing moves
    EXPECT_EQ(fo.paginas().pagina(), 1);
}

TEST_F(FichasEstoqueJanela, FecharComPaginaEsperandoNaoDeixaNada) {
    TFoFichadeEstoque fo(sessao);
    fo.show();
    fo.abreNoProduto(kProduto, "03/2024");
    fo.edtDepositoDe->setText("2");
    fo.edtDepositoAte->setText("3");
    fo.BtnIniciar->click();
    fo.close();
    EXPECT_FALSE(fo.paginas().ativa());
    EXPECT_FALSE(fo.produtos->tbProdutos.ativo());

    TFoFichadeEstoque outra(sessao);  // the depot boxes come back
    EXPECT_EQ(outra.edtDepositoDe->text(), "2");
    EXPECT_EQ(outra.edtDepositoAte->text(), "3");
}

TEST_F(FichasEstoqueJanela, MensagensDoItemSemCabecalhoUmaVezComSuaPagina) {
    item({.nota = 8, .item = 1, .produto = kProduto, .quantidade = 1, .data = "2024-03-09"});  // 13th, no header
    TFoFichadeEstoque fo(sessao);
    fo.abreNoProduto(kProduto, "03/2024");
    roteiro.esperaMensagem("Nota nao cadastrada:8-1-500-09/03/2024", TipoMensagem::Informacao);  // the recomputation's
    fo.BtnIniciar->click();  // first page: none of the card's own
    roteiro.esperaMensagem("Nota nao cadastrada: 8-1 500 09/03/2024", TipoMensagem::Erro)
        .esperaMensagem("Saldo incorreto", TipoMensagem::Erro);
    fo.BtnProximo->click();
    EXPECT_EQ(celula(fo.tblLinhas, 1, 3), "");
    EXPECT_EQ(celula(fo.tblLinhas, 1, 8), "     88,0000");
    fo.BtnProximo->click();  // the last page: shown once only
}

TEST_F(FichasEstoqueJanela, MesIncompletoNaoLista) {
    TFoFichadeEstoque fo(sessao);
    fo.abreNoProduto(kProduto, "");
    fo.edtMesAno->setText("13/2024");
    roteiro.esperaMensagem("Mês inválido: 13/2024", TipoMensagem::Erro);
    fo.BtnIniciar->click();
    EXPECT_EQ(celula(fo.tblLinhas, 0, 0), "");
    EXPECT_FALSE(fo.paginas().ativa());
}

TEST_F(FichasEstoqueJanela, FichaReduzidaPorCorETamanho) {
    insere("Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", kProduto}, {"TAMANHO", "G"}});
    nota(2, 51, "2024-03-02");
    item({.nota = 2, .item = 1, .produto = kProduto, .quantidade = 4, .data = "2024-03-02", .tamanho = "G",
          .deposito = 2});
    TfoConsFichaEstoque2 fo(sessao);
    fo.abreNoProduto(kProduto, "03/2024");
    ASSERT_EQ(fo.cbCor->count(), 8);  // the installation's seven colours
    EXPECT_EQ(fo.cbCor->itemText(0), "000 - TODAS");
    EXPECT_EQ(fo.cbCor->itemText(2), "002 - Preto");
    fo.cbTamanhoEnter();
    ASSERT_EQ(fo.cbTamanho->count(), 2);
    fo.cbTamanho->setCurrentIndex(1);
    fo.cbCor->setCurrentIndex(2);
    fo.BtnIniciar->click();
    EXPECT_EQ(celula(fo.tblLinhas, 0, 2), "AUTO PECAS LTDA");
    EXPECT_EQ(celula(fo.tblLinhas, 0, 4), "      4,0000");
    EXPECT_EQ(celula(fo.tblLinhas, 0, 6), "     -4,0000");
    EXPECT_EQ(celula(fo.tblLinhas, 1, 0), "");
    EXPECT_EQ(fo.edtQtdFinal->text(), "     -4,0000");

    fo.produtos->posicionaCodigo(kProduto + 1);  // another product resets both combos
    EXPECT_EQ(fo.cbTamanho->count(), 1);
    EXPECT_EQ(fo.cbCor->currentIndex(), 0);
    EXPECT_FALSE(fo.paginas().ativa());
}

}  // namespace
