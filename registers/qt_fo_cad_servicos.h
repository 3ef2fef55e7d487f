#pragma once
// "Cadastro de Serviços": the services quotes and service orders sell, with their prices.

#include "registers/cadastro_servicos.h"
#include "registers/qt_janela_cadastro_codigo.h"

class QLineEdit;

class TfoCadServicos : public JanelaCadastroCodigo {
public:
    explicit TfoCadServicos(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadServicos() override;

    motor::Tabela& tbServicos = tabela;
    motor::Consulta& qrServicos = lista;
    // The form page.
    QLineEdit* edCodigo;
    QLineEdit* edDescricao;
    QLineEdit* edUnidade;
    QLineEdit* edPreco;
    QLineEdit* edComissao;

protected:
    std::string sqlLista() const override;
};
