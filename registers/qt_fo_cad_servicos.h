#pragma once
// "Cadastro de Serviços": the services quotes and service orders sell, with their prices.

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "registers/cadastro_servicos.h"
#include "registers/qt_janela_cadastro.h"

class QLineEdit;

class TfoCadServicos : public JanelaCadastro {
public:
    explicit TfoCadServicos(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadServicos() override;

    motor::Tabela tbServicos;
    motor::Consulta qrServicos;
    // Search boxes.
    QLineEdit* edPesqCodigo;
    QLineEdit* edPesqDescricao;
    // The form page.
    QLineEdit* edCodigo;
    QLineEdit* edDescricao;
    QLineEdit* edUnidade;
    QLineEdit* edPreco;
    QLineEdit* edComissao;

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
    void entraPesquisa(OrdemServicos ordem);

    OrdemServicos ordem_ = OrdemServicos::Codigo;
};
