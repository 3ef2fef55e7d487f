#pragma once
// "Tarsel - Escolher Região Fiscal:": the regions of the states, and region 9 always, in a combo
// with the states of the chosen one listed below it. "Confirma" leaves the region's digits in
// WSelRegFisc_foConsRegiaoFiscal; "Cancelar" leaves it empty.

#include <QDialog>
#include <string>

#include "session/sessao.h"
#include "ui/interacao.h"

class QComboBox;
class QListWidget;
class QPushButton;

class TfoConsRegiaoFiscal : public QDialog, public DialogoModal {
public:
    explicit TfoConsRegiaoFiscal(Sessao& sessao, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoConsRegiaoFiscal"; }
    int executaModal() override { return exec(); }

    QComboBox* cbRegiao;
    QListWidget* lbEstados;
    QPushButton* btnConfirma;
    QPushButton* btnCancelar;

    std::string WSelRegFisc_foConsRegiaoFiscal;

    void cbRegiaoChange();

private:
    Sessao& sessao_;
};

// Runs the chooser through the session's port; the region's digits, empty when cancelled.
std::string EscolheRegiaoFiscal(Sessao& sessao, QWidget* pai);
