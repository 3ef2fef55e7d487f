#pragma once
// "Cadastro e Consulta de Markup :": the branch's markup compositions in a grid beside the panel
// of the current one, with a search by code or description. Every save and deletion is written
// to the audit log. Opened modally by the button "$" of the product register.

#include "registers/qt_janela_cadastro.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

class TfoCadMarkup : public JanelaCadastro {
public:
    explicit TfoCadMarkup(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadMarkup() override;

    motor::Tabela& tbMarkup = tabela;
    QWidget* pnPesquisa;
    QLineEdit* edPesqCodigo;
    QLineEdit* edPesqDescricao;
    QPushButton* btnLocaliza;
    QLineEdit* edDescricao;
    QLineEdit* edDesconto[5];
    QLineEdit* edIcmsEntrada;
    QLineEdit* edIpi;
    QLineEdit* edSubstTrib;
    QLineEdit* edDifIcms;
    QLineEdit* edPis;
    QLineEdit* edCofins;
    QLineEdit* edIcmsDebito;
    QLineEdit* edFrete;
    QLineEdit* edComissoes;
    QLineEdit* edMargemLucro;
    QLineEdit* edDtCadastro;
    QLineEdit* edDtManutencao;
    QGroupBox* rgModeloCalculo;
    QRadioButton* rbModelo1;

    void btnLocalizaClick();

protected:
    void aoMostrar() override;
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;

private:
    void editandoMarkup(bool sim, bool incluindo = false);
};

// Runs a fresh markup register modally through the session's port.
void AbreCadMarkupModal(Sessao& sessao, QWidget* pai);
