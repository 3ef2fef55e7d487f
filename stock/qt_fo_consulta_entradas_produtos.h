#pragma once
// "Tarsel - Consulta Entradas de Produtos:": the purchase entries of a product from a start date
// up to today, newest first, and a few facts of the product. Modal, made anew on each opening.

#include <QDialog>
#include <memory>

#include "engine/tabela_memoria.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class ModeloGrade;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TfoConsultaEntradasProdutos : public QDialog, public DialogoModal {
public:
    explicit TfoConsultaEntradasProdutos(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoConsultaEntradasProdutos() override;

    std::string nomeDialogo() const override { return "TfoConsultaEntradasProdutos"; }
    int executaModal() override { return exec(); }

    QLineEdit* edtAPartirDe;
    QLineEdit* edtCodigo;
    QLabel* lblDescricao;
    QPushButton* BtnProduto;
    QPushButton* BtnConsultar;
    QPushButton* BtnFechar;
    QTableView* grdEntradas;
    QLabel* lblDataLista10;
    QLabel* lblLista10;
    QLabel* lblFornecedor;
    std::unique_ptr<motor::TabelaMemoria> tbEntradas;

    void BtnConsultarClick();
    // Finds the product (branch, code) and shows what "+ informações" says of it.
    void mostraProduto();
    void abreNoProduto(int64_t codigo);

    void done(int resultado) override;

private:
    Sessao& sessao_;
    std::unique_ptr<ModeloGrade> modelo_;
};
