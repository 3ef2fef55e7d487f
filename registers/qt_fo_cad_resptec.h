#pragma once
// "Cadastro de Responsável ": the workshop team (receptionists, technicians, mechanics...), on
// one page: the grid of the members beside the panel of the current one.

#include "registers/qt_janela_cadastro.h"

class QComboBox;
class QLineEdit;

class TfoCadResptec : public JanelaCadastro {
public:
    explicit TfoCadResptec(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadResptec() override;

    motor::Tabela& tbResptec = tabela;
    QLineEdit* edNome;
    QLineEdit* edCodigo;
    QComboBox* cbQualificacao;
    QLineEdit* edFone1;
    QLineEdit* edFone2;
    QLineEdit* edFone3;

protected:
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
};
