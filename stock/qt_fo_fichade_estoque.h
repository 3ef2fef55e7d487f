#pragma once
// "Ficha de Estoque", the general stock card: a depot range, the second unit, unit prices,
// price lists and pending orders. "Iniciar" gathers the whole card and shows its first page of
// eleven lines; "Proximo" turns to the next. Pressing "Iniciar" again starts over and closing
// drops the card: nothing is left waiting.

#include <QWidget>
#include <array>

#include "session/sessao.h"
#include "stock/ficha_estoque.h"

class GradeProdutos;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFoFichadeEstoque : public QWidget {
public:
    explicit TFoFichadeEstoque(Sessao& sessao, QWidget* pai = nullptr);
    ~TFoFichadeEstoque() override;

    QLineEdit* edtDepositoDe;
    QLineEdit* edtDepositoAte;
    QLineEdit* edtMesAno;
    QLineEdit* edtTamanho;
    QCheckBox* chkQuant2;
    QLineEdit* edtValorAnterior;
    QLineEdit* edtQtdAnterior;
    QTableWidget* tblLinhas;
    QLineEdit* edtValorFinal;
    QLineEdit* edtQtdFinal;
    std::array<QLabel*, 5> lblTituloLista{};
    std::array<QLabel*, 5> lblLista{};
    QLineEdit* edtVales;
    QLineEdit* edtPedidos;
    QLineEdit* edtCompras;
    GradeProdutos* produtos;
    QPushButton* BtnIniciar;
    QPushButton* BtnProximo;
    QPushButton* BtnFechar;

    void BtnIniciarClick();
    void BtnProximoClick();
    // Puts the product in the code box's place (the grid follows) and the month box on `mesAno`.
    void abreNoProduto(int64_t codigo, const std::string& mesAno);

    const PaginasFicha& paginas() const { return paginas_; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void limpa();
    void mostraPagina();
    void gravaDepositos();

    Sessao& sessao_;
    TabelasFicha tabelas_;  // opened on the first "Iniciar", closed with the window
    PaginasFicha paginas_;
};
