#pragma once
// "Consulta de Saldos por Produto": the product grid, the month, and "OK" fills the grid of
// colours by sizes (with the other stores of the group when "Todas as Lojas" is checked).

#include <QWidget>
#include <memory>

#include "engine/tabela.h"
#include "session/sessao.h"

class GradeProdutos;
class ModeloGrade;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

class TfoConsSaldosPorProduto : public QWidget {
public:
    explicit TfoConsSaldosPorProduto(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoConsSaldosPorProduto() override;

    GradeProdutos* produtos;
    QLineEdit* edtMesAno;
    QPushButton* BtnOK;
    QPushButton* BtnFechar;
    QCheckBox* chkTodasLojas;
    QCheckBox* chkOcultarCor;
    QCheckBox* chkOcultarTamanhos;
    QProgressBar* barra;
    QTableView* grdSaldos;
    motor::Tabela tbTmp019;

    void BtnOKClick();
    void abreNoProduto(int64_t codigo, const std::string& mesAno);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void mostraColunas();
    void gravaOpcoes();

    Sessao& sessao_;
    std::unique_ptr<ModeloGrade> modelo_;
};
