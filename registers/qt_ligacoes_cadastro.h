#pragma once
// Two bindings the registers need beyond the widget kit's: money typed and shown as
// "#,###,##0.00", and a group of radio buttons that stores the text of the one chosen.

#include <string>

#include "ui/qt_ligacao_campo.h"

class QGroupBox;
class QLineEdit;

class LigacaoValor : public LigacaoCampo {
public:
    LigacaoValor(QLineEdit& edit, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                 OpcoesLigacao opcoes = {});

protected:
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QLineEdit* edit_;
};

// The group's radio buttons are its items, in the order they were created; a value that is none
// of their texts checks none.
class LigacaoGrupoOpcoes : public LigacaoCampo {
public:
    LigacaoGrupoOpcoes(QGroupBox& grupo, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                       OpcoesLigacao opcoes = {});

protected:
    bool gravaAoMudar() const override { return true; }
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QGroupBox* grupo_;
};
