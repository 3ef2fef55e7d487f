#pragma once
// "Cadastro de Marcas": the vehicle brands, listed in code or name order.

#include "registers/cadastro_marcas.h"
#include "registers/qt_janela_cadastro_codigo.h"

class QLineEdit;

class TfoCadMarcas : public JanelaCadastroCodigo {
public:
    explicit TfoCadMarcas(Sessao& sessao, QWidget* pai = nullptr);
    ~TfoCadMarcas() override;

    motor::Tabela& tbMarcas = tabela;
    motor::Consulta& qrMarcas = lista;
    // The form page.
    QLineEdit* edCodigo;
    QLineEdit* edDescricao;

protected:
    std::string sqlLista() const override;
};
