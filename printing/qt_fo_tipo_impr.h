#pragma once
// The print-type dialog: the device, text or graphic printing, the pitch, the orientation of
// graphic printing and the lines per page, written into the print state on OK; it also shows
// whether printing goes through the remote-desktop client, and lets the user switch that off.
// It remembers the device chosen last through the print state, which lives for the run.

#include <QDialog>
#include <string>
#include <vector>

#include "printing/impressao_texto.h"
#include "ui/interacao.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfoTipoImpr : public QDialog, public DialogoModal {
public:
    explicit TfoTipoImpr(ImpressaoTexto& impressao, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoTipoImpr"; }
    int executaModal() override { return exec(); }

    // Reads the print folders, fills the device lists and shows the current choices; run just
    // before the dialog is shown.
    void FormShow();

    QComboBox* cbImpressora;
    std::vector<std::string> alvos;  // the target behind each device of cbImpressora
    QRadioButton* rbCompactada;
    QRadioButton* rbNormal;
    QRadioButton* rbGrafico;
    QRadioButton* rbTexto;
    QLineEdit* edLinhas;
    QGroupBox* gbOrientacao;
    QRadioButton* rbRetrato;
    QRadioButton* rbPaisagem;
    QPushButton* btnOK;
    QLabel* lbTerminal;   // the remote-desktop status; a click switches remote printing off
    QLabel* lbDiretorio;  // the print folder

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void rbGraficoClick();
    void rbTextoClick();
    void rbRetratoClick();
    void rbPaisagemClick();
    void passoClick();
    void cbImpressoraChange(int indice);
    void lbTerminalClick();
    void btnOKClick();
    void marcaOrientacao();
    void mostraLinhas(int linhas);
    std::string dispositivo() const;

    ImpressaoTexto& impressao_;
};

// Shows the print-type dialog modally through the session's interaction port; its result code.
int EscolheTipoImpressao(ImpressaoTexto& impressao);
