#pragma once
// "Cadastro de Modelos": the vehicle models with their brands, listed by brand or by model.

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "registers/cadastro_modelos.h"
#include "registers/qt_janela_cadastro.h"

class QComboBox;
class QLineEdit;

class TfoCadModelos : public JanelaCadastro {
public:
    explicit TfoCadModelos(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadModelos() override;

    motor::Tabela tbModelos;
    motor::Consulta qrModelos;
    // Search panel.
    QComboBox* cbOrdem;
    QLineEdit* edPesquisar;
    // The form page.
    QLineEdit* edCodigo;
    QLineEdit* edDescricao;
    QComboBox* cbMarca;
    QLineEdit* edAnoIni;
    QLineEdit* edAnoFim;
    QLineEdit* edObservacao;

protected:
    void FormShow() override;
    void FormClose() override;
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void rodaLista() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    OrdemModelos ordem() const;
    void cbOrdemChange();
    void ligaMarcas();

    LigacaoCombo* ligacaoMarca_ = nullptr;
};

// Opens the models register modally (the vehicles register's "C" does), through the port.
void AbreCadModelosModal(Sessao& sessao, QWidget* pai);
