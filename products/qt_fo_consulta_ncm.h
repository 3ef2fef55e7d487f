#pragma once
// "Tarsel - Consulta NCM:": the public NCM consultation page. The program carries no web engine
// of its own, so the window names the page and, as it is shown, opens it in the desktop's
// browser ("Abrir no navegador" opens it again). Nothing is read back into the product.

#include <QDialog>
#include <functional>
#include <string>

#include "session/sessao.h"
#include "ui/interacao.h"

class QLabel;
class QPushButton;

class TfoConsultaNCM : public QDialog, public DialogoModal {
public:
    // abreEndereco: how the desktop opens an address; empty uses the desktop's default browser.
    TfoConsultaNCM(const Sessao& sessao, std::function<void(const std::string&)> abreEndereco,
                   QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoConsultaNCM"; }
    int executaModal() override;

    const std::string endereco;
    QLabel* lbEndereco;
    QPushButton* btnAbrir;
    QPushButton* btnFechar;

    void navega();

private:
    std::function<void(const std::string&)> abreEndereco_;
};

// "w" beside the NCM: the window, modally through the session's port.
void AbreConsultaNcm(Sessao& sessao, const std::function<void(const std::string&)>& abreEndereco, QWidget* pai);
