#pragma once
// "Cadastro de Veículos": the branch's client vehicles, each with its owner, model, insurer and
// maintenance contract. A new vehicle is saved as soon as its plate is given.

#include "registers/cadastro_veiculos.h"
#include "registers/qt_janela_cadastro.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFoCadVeiculos : public JanelaCadastro {
public:
    explicit TFoCadVeiculos(Sessao& sessao, QWidget* pai = nullptr);
    ~TFoCadVeiculos() override;

    motor::Tabela& tbVeiculos = tabela;
    motor::Consulta& qrVeiculos = lista;
    // Search panel.
    QComboBox* cbOrdem;
    QLineEdit* edPesquisar;
    // The page "Veículo".
    QLineEdit* edPlaca;
    QComboBox* cbCliente;
    QLineEdit* edCodCliente;
    QPushButton* btnPesqCliente;
    QComboBox* cbSeguradora;
    QLineEdit* edCor;
    QLineEdit* edAnoFabric;
    QLineEdit* edAnoModelo;
    QComboBox* cbModelo;
    QPushButton* btnModelos;
    QLineEdit* edChassi;
    QLineEdit* edPortas;
    QGroupBox* rgCombustivel;
    QCheckBox* chkArCond;
    QCheckBox* chkDirHidr;
    QLineEdit* edMotor;
    QLineEdit* edRenavam;
    QLineEdit* edContrato;
    QLineEdit* edVencimento;
    QPlainTextEdit* mmObservacoes;

    // "?": the generic search over the branch's clients.
    void btnPesqClienteClick();
    // "C": the models register, modally; the model list is read again afterwards.
    void btnModelosClick();

protected:
    void aoMostrar() override;
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void rodaLista() override;

private:
    OrdemVeiculos ordem() const;
    void cbOrdemChange();
    void ligaModelos();

    LigacaoCombo* ligacaoCliente_ = nullptr;
    LigacaoCombo* ligacaoSeguradora_ = nullptr;
    LigacaoCombo* ligacaoModelo_ = nullptr;
};

// Opens the vehicles register modally (the quote editor's "C" does), through the port.
void AbreCadVeiculosModal(Sessao& sessao, QWidget* pai);
