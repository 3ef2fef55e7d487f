#pragma once
// "Consulta OS com empenho": the products of every branch above and, for the one picked, the
// open service orders that hold it below, with their total. Closing only hides the window; the
// menu shows the same one again.

#include <QWidget>
#include <memory>
#include <string>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "session/sessao.h"

class ModeloGrade;
class QLineEdit;
class QPushButton;
class QTableView;

class TfoConsOrdServComEmpenho : public QWidget {
public:
    explicit TfoConsOrdServComEmpenho(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoConsOrdServComEmpenho() override;

    motor::Tabela tbProdutos;
    motor::Consulta qrItens;
    // The window's copy of qrItens with the total row; the tables never see that row.
    std::unique_ptr<motor::TabelaMemoria> tbItens;

    QTableView* grdProdutos;
    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QPushButton* BtnOK;
    QPushButton* BtnFechar;
    QTableView* grdItens;

    void edtCodigoEnter();
    void edtCodigoChange();
    void edtNomeEnter();
    void edtNomeChange();
    void BtnOKClick();
    void BtnFecharClick();

    ModeloGrade* modeloProdutos() const { return modeloProdutos_.get(); }
    ModeloGrade* modeloItens() const { return modeloItens_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void FormShow();
    void FormClose();
    // The upper grid in the table's order, from its first row.
    void montaGradeProdutos();
    // Selects in the upper grid the row the table stands on, reading rows until it comes.
    void mostraProdutoAtual();
    void produtoEscolhido(int linha);
    void trocaIndice(const std::string& nomeIndice);

    Sessao& sessao_;
    std::unique_ptr<ModeloGrade> modeloProdutos_;
    std::unique_ptr<ModeloGrade> modeloItens_;
    bool posicionando_ = false;
};
