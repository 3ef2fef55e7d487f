/*
 * Shows the NCM consultation address from EnderecoConsultaNcm as a link, and opens it in a browser
 * when the dialog is shown, when the link is clicked, and on "Abrir no navegador". An injected
 * abreEndereco takes precedence over QDesktopServices. AbreConsultaNcm runs the dialog modally
 * through the session's port.
 */
#include "products/qt_fo_consulta_ncm.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "products/consulta_ncm.h"

TfoConsultaNCM::TfoConsultaNCM(const Sessao& sessao, std::function<void(const std::string&)> abreEndereco,
                               QWidget* pai)
    : QDialog(pai),
      endereco(EnderecoConsultaNcm(sessao)),
      lbEndereco(new QLabel(this)),
      btnAbrir(new QPushButton(QStringLiteral("Abrir no navegador"), this)),
      btnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      abreEndereco_(std::move(abreEndereco)) {
    setObjectName(QStringLiteral("foConsultaNCM"));
    setWindowTitle(QStringLiteral("Tarsel - Consulta NCM:"));
    // HTML escaping keeps characters such as & or < in the address from breaking the rich-text
    // label; the same text serves as href and as the visible text.
    const auto texto = QString::fromStdString(endereco).toHtmlEscaped();
    lbEndereco->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(texto));
    lbEndereco->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A click on the link goes through navega, so the injected opener is honoured.
    connect(lbEndereco, &QLabel::linkActivated, this, [this] { navega(); });
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(new QLabel(QStringLiteral("Consulta pública da Nomenclatura Comum do Mercosul (NCM):"), this));
    corpo->addWidget(lbEndereco);
    corpo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAbrir);
    botoes->addWidget(btnFechar);
    corpo->addLayout(botoes);
    connect(btnAbrir, &QPushButton::clicked, this, [this] { navega(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TfoConsultaNCM::navega() {
    if (abreEndereco_) abreEndereco_(endereco);
    else QDesktopServices::openUrl(QUrl(QString::fromStdString(endereco)));
}

int TfoConsultaNCM::executaModal() {
    // The window is maximized and the page opened before exec, so the browser opens as the dialog
    // appears.
    setWindowState(windowState() | Qt::WindowMaximized);
    navega();
    return exec();
}

void AbreConsultaNcm(Sessao& sessao, const std::function<void(const std::string&)>& abreEndereco, QWidget* pai) {
    TfoConsultaNCM fo(sessao, abreEndereco, pai);
    sessao.interacao.executa(fo);
}
