#pragma once
// "Escolhe documento a incluir": which kind of document "Incluir" creates, a quote or a service
// order. The choice is kept for the whole run and offered again the next time.

#include <QDialog>
#include <memory>
#include <string>

#include "ui/interacao.h"

class QPushButton;
class QRadioButton;

// The last kind chosen, kept by the program for the run: "Orc" until the user picks another.
struct EscolhaDocumento {
    std::string tipo = "Orc";
};

class TfoEscolheDocumento : public QDialog, public DialogoModal {
public:
    // The branch's variant 531 always starts on "Ordem Serviço"; any other, on the kept choice.
    TfoEscolheDocumento(EscolhaDocumento& escolha, int modeloFatNf, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoEscolheDocumento"; }
    int executaModal() override { return exec(); }

    QRadioButton* rbOrcamento;
    QRadioButton* rbOrdemServico;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

    // "Ok": the kind chosen is kept, and the dialog closes accepted.
    void btnOkClick();
    // The kind chosen by "Ok" ("Orc" or "Osv").
    const std::string& tipo() const { return escolha_.tipo; }

private:
    EscolhaDocumento& escolha_;
};
