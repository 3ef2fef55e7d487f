/*
 * Lets the user pick a fiscal region from a combo and see its states listed beneath. The combo is
 * filled from RegioesDoEscolhedor and starts on "Região - 1", or on the first entry when that text
 * is absent. Each change of region refills the list from EstadosDaRegiao. "Confirma" stores the
 * digits of the combo text, "Cancelar" clears the stored value, and EscolheRegiaoFiscal runs the
 * dialog through the session's port and returns that value.
 */
#include "products/qt_fo_cons_regiao_fiscal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "products/regiao_fiscal.h"
#include "session/textos.h"
#include "ui/acao_protegida.h"

TfoConsRegiaoFiscal::TfoConsRegiaoFiscal(Sessao& sessao, QWidget* pai)
    : QDialog(pai),
      cbRegiao(new QComboBox(this)),
      lbEstados(new QListWidget(this)),
      btnConfirma(new QPushButton(QStringLiteral("Confirma"), this)),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      sessao_(sessao) {
    setObjectName(QStringLiteral("foConsRegiaoFiscal"));
    setWindowTitle(QStringLiteral("Tarsel - Escolher Região Fiscal:"));
    cbRegiao->setObjectName(QStringLiteral("cbRegiao"));
    lbEstados->setObjectName(QStringLiteral("lbEstados"));
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(new QLabel(QStringLiteral("Região Fiscal:"), this));
    corpo->addWidget(cbRegiao);
    corpo->addWidget(new QLabel(QStringLiteral("Estados vinculados a esta região fiscal:"), this));
    corpo->addWidget(lbEstados, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancelar);
    corpo->addLayout(botoes);

    // A load failure is reported by ExecutaProtegido and leaves the combo empty.
    ExecutaProtegido(sessao_.interacao, [this] {
        for (const auto& r : RegioesDoEscolhedor(sessao_.motor)) cbRegiao->addItem(QString::fromStdString(r));
    });
    const int primeira = cbRegiao->findText(QStringLiteral("Região - 1"));
    cbRegiao->setCurrentIndex(primeira >= 0 ? primeira : 0);
    // The index is set before the signal is connected, so the first list of states is filled by
    // this explicit call.
    cbRegiaoChange();
    connect(cbRegiao, &QComboBox::currentIndexChanged, this, [this] { cbRegiaoChange(); });
    connect(btnConfirma, &QPushButton::clicked, this, [this] {
        // SoDigitos keeps the digits of the text; "Região - 1" gives "1".
        WSelRegFisc_foConsRegiaoFiscal = SoDigitos(cbRegiao->currentText().toStdString());
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        WSelRegFisc_foConsRegiaoFiscal.clear();
        reject();
    });
}

void TfoConsRegiaoFiscal::cbRegiaoChange() {
    lbEstados->clear();
    ExecutaProtegido(sessao_.interacao, [this] {
        for (const auto& [sigla, nome] : EstadosDaRegiao(sessao_.motor, SoDigitos(cbRegiao->currentText().toStdString())))
            lbEstados->addItem(QString::fromStdString(sigla + " - " + nome));
    });
}

std::string EscolheRegiaoFiscal(Sessao& sessao, QWidget* pai) {
    TfoConsRegiaoFiscal fo(sessao, pai);
    sessao.interacao.executa(fo);
    // The field is read whatever the dialog returned: "Cancelar" clears it, and closing the window
    // leaves it as it started.
    return fo.WSelRegFisc_foConsRegiaoFiscal;
}
