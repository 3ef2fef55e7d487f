#pragma once
// "Tarsel - Consulta Movimentação de Produto :": invoice items of a date range filtered by the
// boxes, coloured by direction, with their totals; with "Ler Movimento e Financeiro" also the
// invoices involved, their items and their receivables with what was paid. Modal, made anew on
// each opening.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "session/sessao.h"
#include "stock/consulta_movimento.h"
#include "ui/interacao.h"

class ImpressaoTexto;
class ModeloGrade;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

class TfoConsultaMovProduto : public QDialog, public DialogoModal {
public:
    TfoConsultaMovProduto(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    ~TfoConsultaMovProduto() override;

    std::string nomeDialogo() const override { return "TfoConsultaMovProduto"; }
    int executaModal() override { return exec(); }

    QLineEdit* edtDataInicial;
    QLineEdit* edtDataFinal;
    QLineEdit* edtHistoricos;
    QLineEdit* edtProduto;
    QLineEdit* edtCliente;
    QLineEdit* edtMarca;
    QLineEdit* edtReferencia;
    QLineEdit* edtRefFornecedor;
    std::array<QLineEdit*, 5> edtNivel{};
    QLineEdit* edtCfop;
    QLineEdit* edtUnidade;
    QLineEdit* edtDescricao;
    QLineEdit* edtParametro;
    QCheckBox* chkLerFinanceiro;
    QPushButton* BtnHistoricos;
    QPushButton* BtnProduto;
    QPushButton* BtnCliente;
    QPushButton* BtnConsultar;
    QPushButton* BtnListar;
    QPushButton* BtnFechar;
    QPushButton* BtnAjuda;
    QLabel* lblQuantidade;
    QLabel* lblValor;
    QTabWidget* paginas;
    QTableView* grdItens;
    QProgressBar* barra;
    QTableView* grdNotas;
    QTableView* grdItensNota;
    QTableView* grdReceber;

    motor::Consulta qrItens;
    motor::Consulta qrNotas;
    motor::Consulta qrItensNota;
    motor::Tabela tbTmp303;
    std::unique_ptr<motor::TabelaMemoria> tbNotas;

    std::function<void(const std::string&)> abreEndereco;

    void BtnConsultarClick();
    void BtnListarClick();
    void BtnAjudaClick();
    // The grid pop-up's ">> Colunas do Grid - Restaurar Padrão".
    void RestauraPadraoClick();
    // A click on a column title of the item grid: sort by it and consult again.
    void ordenaPor(int coluna);
    const std::string& campoOrdem() const { return campoOrdem_; }
    // Puts the product in "Produto" and clears "Cliente", as the product register opens it.
    void abreNoProduto(int64_t codigo);

    // Closing (Fechar, Esc or the title bar) keeps the layouts and the boxes, and lets go of the data.
    void done(int resultado) override;

private:
    FiltrosMovimento filtros() const;
    void escolhe(QLineEdit* edit, const std::string& sql, const std::string& where);
    void mostraNota();
    void salvaColunas(bool todas);
    void restauraCampos();
    void gravaCampos();

    Sessao& sessao_;
    ImpressaoTexto* impressao_;
    std::unique_ptr<ModeloGrade> modeloItens_, modeloNotas_, modeloItensNota_, modeloReceber_;
    std::string campoOrdem_ = "DT_ENTRADA";
    bool primeiraConsulta_ = true;
    bool salvarColunas_ = true;
};
