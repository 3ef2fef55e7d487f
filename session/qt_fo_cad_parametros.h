#pragma once
// The "Parâmetros" form: this program's own configuration row (QuovantaCfg.db), kept in edit
// mode while the form is up. It frees itself when closed.

#include <QDialog>

#include "engine/tabela.h"
#include "session/sessao.h"

class QCheckBox;
class QPushButton;

class TfoCadParametros : public QDialog {
public:
    explicit TfoCadParametros(Sessao& sessao, QWidget* pai = nullptr);

    motor::Tabela tbQuovantaCfg;
    QCheckBox* chkNaoGeraMovEstoque;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

    // Every way of closing (the buttons, Esc, the title bar) ends here.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void btnGravarClick();
    void btnCancelarClick();
    void FormClose();

    Sessao& sessao_;
};
