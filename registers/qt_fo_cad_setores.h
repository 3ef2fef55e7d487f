#pragma once
// "Tarsel - Cadastro de Setores": the sectors items are attributed to, on one page: the grid of
// the sectors beside the panel of the current one. A fresh window is shown modally each time;
// in external-call mode including, changing and deleting need the user's permissions, and every
// save and delete is written to the audit log.

#include <functional>
#include <string>

#include "registers/qt_janela_cadastro.h"

class ImpressaoTexto;
class QLineEdit;

class TFoCadSetores : public JanelaCadastro {
public:
    // impressao: the run's print state, for "Imprimir" (disabled without one).
    TFoCadSetores(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    ~TFoCadSetores() override;

    motor::Tabela& tbSetores = tabela;
    QLineEdit* edDescricao;
    QLineEdit* edPercentual;
    QPushButton* BtnImprimir;
    QPushButton* BtnAjuda;

    // How "Ajuda" opens its page; the desktop's browser unless replaced.
    std::function<void(const std::string&)> abreEndereco;

    void BtnImprimirClick();
    void BtnAjudaClick();

protected:
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    ImpressaoTexto* impressao_;
};

// Opens a fresh sectors register modally (the quote editor does when no sector exists).
void AbreCadSetoresModal(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai);
