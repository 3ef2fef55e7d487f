#pragma once
// "Tarsel - Pesquisa por Observação do Produto:": the branch's products and their observation
// lines, searched by code list, name, brand, observation, observation 1 and reference. Picking a
// row ("Selecionar" or a double click) leaves its code in codigoEscolhido; "Cancelar" leaves 0.
// Used by the product register and by the quote's part picker.

#include <QDialog>
#include <cstdint>
#include <memory>

#include "engine/consulta.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class GradeDados;
class QLineEdit;
class QPushButton;
class QTableView;

class TfoPesquisaObsProduto : public QDialog, public DialogoModal {
public:
    explicit TfoPesquisaObsProduto(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoPesquisaObsProduto() override;

    std::string nomeDialogo() const override { return "TfoPesquisaObsProduto"; }
    int executaModal() override { return exec(); }

    QLineEdit* edCodigo;
    QLineEdit* edNome;
    QLineEdit* edMarca;
    QLineEdit* edObservacao;
    QLineEdit* edObserv1;
    QLineEdit* edReferencia;
    QPushButton* btnPesquisar;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;
    QTableView* grdPesquisa;
    motor::Consulta qrPesquisa;

    int64_t codigoEscolhido = 0;
    // Whether closing keeps the grid's columns as the user left them.
    bool RestaurarGrids = true;

    void btnPesquisarClick();
    void btnSelecionarClick();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    Sessao& sessao_;
    std::unique_ptr<GradeDados> grade_;
};

// Opens the search through the session's port and answers the code picked, 0 for none.
int64_t PesquisaProdutoPorObservacao(Sessao& sessao, QWidget* pai);
