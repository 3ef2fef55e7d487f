#pragma once
// The product grid of the stock consults with its three search boxes: entering the code box
// sorts by code and typing finds the product exactly; the name and reference boxes sort by
// "Nome" and "referencia do produto" and typing goes to the nearest. Only the session branch's
// products are listed. Whoever holds it is told when the current product changes.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/qt_modelo_grade.h"

class QLineEdit;
class QTableView;

class GradeProdutos : public QWidget {
public:
    GradeProdutos(Sessao& sessao, std::vector<ColunaGrade> colunas, QWidget* pai);
    ~GradeProdutos() override;

    motor::Tabela tbProdutos;
    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QLineEdit* edtReferencia;
    QTableView* grdProdutos;

    // Opens the table (on index "Nome") and fills the grid; does nothing when it is open.
    void abre();
    void fecha();
    // Finds the product (branch, code); false when there is none.
    bool posicionaCodigo(int64_t codigo);
    // The code of the product the table stands on; 0 when none.
    int64_t produtoAtual() const;

    std::function<void()> aoMudarProduto;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void monta();
    void mostraProdutoAtual();
    void trocaIndice(const std::string& nomeIndice);
    void produtoEscolhido(int linha);
    void codigoDigitado();
    void textoDigitado(QLineEdit* edit, const std::string& indice);
    void avisa();

    Sessao& sessao_;
    std::vector<ColunaGrade> colunas_;
    std::unique_ptr<ModeloGrade> modelo_;
    bool posicionando_ = false;
};
