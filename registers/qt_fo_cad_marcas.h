#pragma once
// "Cadastro de Marcas": the vehicle brands, listed in code or name order.

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "registers/cadastro_marcas.h"
#include "registers/qt_janela_cadastro.h"

class QLineEdit;

class TfoCadMarcas : public JanelaCadastro {
public:
    explicit TfoCadMarcas(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadMarcas() override;

    motor::Tabela tbMarcas;
    motor::Consulta qrMarcas;
    // Search boxes.
    QLineEdit* edPesqCodigo;
    QLineEdit* edPesqDescricao;
    // The form page.
    QLineEdit* edCodigo;
    QLineEdit* edDescricao;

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
    void entraPesquisa(OrdemMarcas ordem);

    OrdemMarcas ordem_ = OrdemMarcas::Codigo;
};
