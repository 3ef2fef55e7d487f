#pragma once
// "Cadastro de Modelos": the vehicle models with their brands, listed by brand or by model.

#include "registers/cadastro_modelos.h"
#include "registers/qt_janela_cadastro_codigo.h"

class QComboBox;
class QLineEdit;

class TfoCadModelos : public JanelaCadastroCodigo {
public:
    explicit TfoCadModelos(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadModelos() override;

    motor::Tabela& tbModelos = tabela;
    motor::Consulta& qrModelos = lista;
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
    std::string sqlLista() const override;
    std::optional<Recusa> recusa() const override;
    void aoMostrar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    OrdemModelos ordem() const;
    void cbOrdemChange();

    LigacaoCombo* ligacaoMarca_ = nullptr;
};

// Opens the models register modally (the vehicles register's "C" does), through the port.
void AbreCadModelosModal(Sessao& sessao, QWidget* pai);
