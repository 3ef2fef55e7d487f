#pragma once
// "Observações dos Fornecedores do Produto": the six notes about suppliers 1 to 6 of a product
// ("ObsFornProd.DB"), kept by the installations of one variant. The row is found, or created
// empty, and held in edit while the dialog is open; "Gravar" posts it, "Cancelar" drops the
// typing.

#include <QDialog>
#include <cstdint>
#include <memory>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class QLineEdit;
class QPushButton;

class TfoRecebeObsFornProd : public QDialog, public DialogoModal {
public:
    // `obs` stands on the product's row in edit.
    TfoRecebeObsFornProd(Sessao& sessao, motor::Tabela& obs, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoRecebeObsFornProd"; }
    int executaModal() override { return exec(); }

    QLineEdit* edFornecedor[6];
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

    void btnGravarClick();
    void btnCancelarClick();

private:
    Sessao& sessao_;
    motor::Tabela& obs_;
};

// Double click on a supplier of page "Secundário": the product's row, found or inserted empty,
// put in edit and shown in the dialog through the session's port.
void AbreObsFornecedoresProduto(Sessao& sessao, int64_t codigo, QWidget* pai);
