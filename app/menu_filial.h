#pragma once
// The branch selection: the user picks a branch of the chosen company, which fixes the branch of
// the whole run and opens the main menu. Closing the main menu comes back here, with the list
// locked on the branch chosen first.

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "ui/interacao.h"

class Aplicacao;
class TfoMenuOrcTrevik;

class TMenuFilial : public QWidget, public DialogoModal {
public:
    explicit TMenuFilial(Aplicacao& aplicacao, QWidget* pai = nullptr);
    ~TMenuFilial() override;

    std::string nomeDialogo() const override { return "TMenuFilial"; }
    // Shows the window modally until it is closed; hiding it behind the main menu does not end it.
    int executaModal() override;

    void FormShow();
    void BtnAcessarClick();
    void BtnSairClick();
    // The main menu closed without ending the run: the selection comes back.
    void menuPrincipalFechado();

    TfoMenuOrcTrevik* menuPrincipal() const { return menuPrincipal_.get(); }
    bool fechado() const { return fechado_; }

    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* BtnAcessar;
    QPushButton* BtnSair;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void preencheLista();
    void defineSessaoDaFilial();

    Aplicacao& app_;
    std::unique_ptr<TfoMenuOrcTrevik> menuPrincipal_;
    QPointer<QEventLoop> laco_;
    bool fechado_ = false;
};
