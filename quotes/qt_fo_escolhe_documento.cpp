/*
 * Asks whether "Incluir" creates a quote or a service order, working through an EscolhaDocumento
 * that the caller owns and that outlives the dialog. The constructor checks the radio button
 * matching the stored kind; "Ok" writes the checked kind back and accepts, while "Cancelar"
 * rejects without writing. Variant kModeloSempreOrdem overwrites the stored kind with the service
 * order in the constructor itself.
 */
#include "quotes/qt_fo_escolhe_documento.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "quotes/documento.h"

namespace {

// The billing variant for which the dialog always starts on "Ordem Serviço".
constexpr int kModeloSempreOrdem = 531;

}  // namespace

TfoEscolheDocumento::TfoEscolheDocumento(EscolhaDocumento& escolha, int modeloFatNf, QWidget* pai)
    : QDialog(pai), escolha_(escolha) {
    setObjectName(QStringLiteral("foEscolheDocumento"));
    setWindowTitle(QStringLiteral("Escolhe documento a incluir"));
    auto* grupo = new QGroupBox(QStringLiteral(" Incluir "), this);
    rbOrcamento = new QRadioButton(QStringLiteral("Orçamento"), grupo);
    rbOrdemServico = new QRadioButton(QStringLiteral("Ordem Serviço"), grupo);
    auto* opcoes = new QVBoxLayout(grupo);
    opcoes->addWidget(rbOrcamento);
    opcoes->addWidget(rbOrdemServico);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnOk->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // This write happens before the dialog is shown, so the stored kind becomes the service order
    // even if the user then cancels.
    if (modeloFatNf == kModeloSempreOrdem) escolha_.tipo = documento::kOrdemServico;
    (escolha_.tipo == documento::kOrdemServico ? rbOrdemServico : rbOrcamento)->setChecked(true);
}

void TfoEscolheDocumento::btnOkClick() {
    // Any state other than "Ordem Serviço" checked stores kOrcamento.
    escolha_.tipo = rbOrdemServico->isChecked() ? documento::kOrdemServico : documento::kOrcamento;
    accept();
}
