#pragma once
// "Ficha de Estoque", the reduced stock card: a size and a colour (the depot) picked from combos,
// the movements' quantity, average cost and running balance. It pages as TFoFichadeEstoque does.

#include <QWidget>

#include "session/sessao.h"
#include "stock/ficha_estoque.h"

class GradeProdutos;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfoConsFichaEstoque2 : public QWidget {
public:
    explicit TfoConsFichaEstoque2(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoConsFichaEstoque2() override;

    GradeProdutos* produtos;
    QLineEdit* edtMesAno;
    QComboBox* cbTamanho;
    QComboBox* cbCor;
    QLineEdit* edtValorAnterior;
    QLineEdit* edtQtdAnterior;
    QTableWidget* tblLinhas;
    QLineEdit* edtValorFinal;
    QLineEdit* edtQtdFinal;
    QPushButton* BtnIniciar;
    QPushButton* BtnProximo;
    QPushButton* BtnFechar;

    void BtnIniciarClick();
    void BtnProximoClick();
    // Refills the size combo with "TODOS" and the product's sizes, as entering it does.
    void cbTamanhoEnter();
    void abreNoProduto(int64_t codigo, const std::string& mesAno);

    const PaginasFicha& paginas() const { return paginas_; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void produtoMudou();
    void limpa();
    void mostraPagina();

    Sessao& sessao_;
    TabelasFicha tabelas_;  // opened on the first "Iniciar", closed with the window
    PaginasFicha paginas_;
};
