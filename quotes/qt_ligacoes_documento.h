#pragma once
// Controls of the document editor beyond the widget kit's: a group of radio buttons that stores a
// code for each, a text box that takes fewer characters than its field, and a drop-down list of
// another table's rows that tells when it is opened and lets Delete clear the choice.

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "ui/qt_ligacao_campo.h"

class QGroupBox;
class QRadioButton;

// The group's radio buttons, in the order they were created, store the codes given for them; a
// value that is none of the codes checks none.
class LigacaoGrupoCodigos : public LigacaoCampo {
public:
    LigacaoGrupoCodigos(QGroupBox& grupo, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                        std::vector<std::string> codigos, OpcoesLigacao opcoes = {});

protected:
    bool gravaAoMudar() const override { return true; }
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    std::vector<QRadioButton*> opcoes_;
    std::vector<std::string> codigos_;
};

// A text that may be at most `maximo` characters long on this form, shorter than its field.
class LigacaoEditCurta : public LigacaoEdit {
public:
    LigacaoEditCurta(QLineEdit& edit, int maximo, motor::ConjuntoDados& conjunto, std::string campo,
                     Interacao& interacao, OpcoesLigacao opcoes = {});

protected:
    void exibe(const motor::Valor* valor) override;

private:
    QLineEdit* edit_;
    int maximo_;
};

class ComboPesquisa : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Told before the list drops down.
    std::function<void()> aoAbrir;
    // Told when Delete is pressed in it.
    std::function<void()> aoApagar;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};
