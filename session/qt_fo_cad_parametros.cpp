/*
 * Shows the program's configuration row from QuovantaCfg.db as one check box and saves it. On
 * first show the table is opened, a row for the current branch is written if the table is empty,
 * and the first row is put into edit mode. Gravar copies the box into NaoGeraMovEstoque and writes
 * the row. Every close goes through done, which drops any unsaved change and closes the table.
 */
#include "session/qt_fo_cad_parametros.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "session/registro.h"

TfoCadParametros::TfoCadParametros(Sessao& sessao, QWidget* pai)
    : QDialog(pai),
      tbQuovantaCfg(sessao.motor, Sessao::kAlias, "QuovantaCfg.db"),
      chkNaoGeraMovEstoque(new QCheckBox(QStringLiteral("Não Gerar Movimentação de Estoque ao Encerrar OS"), this)),
      btnGravar(new QPushButton(QStringLiteral("Gravar"), this)),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      sessao_(sessao) {
    setObjectName(QStringLiteral("foCadParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    // Qt deletes the dialog once it closes, so no caller may use a pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    chkNaoGeraMovEstoque->setTristate(false);
    btnGravar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkNaoGeraMovEstoque);
    layout->addLayout(botoes);

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfoCadParametros::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    // The table is opened only if it is not open yet, so showing the dialog again after a hide
    // does not reload the row or start a second edit.
    if (!tbQuovantaCfg.ativo()) FormShow();
}

void TfoCadParametros::FormShow() {
    try {
        tbQuovantaCfg.abre();
        // An empty table gets one row for the current branch. It is written at once, so the code
        // below can fetch and edit it like any existing row.
        if (tbQuovantaCfg.vazio()) {
            tbQuovantaCfg.insere();
            tbQuovantaCfg.campo("Filial") = sessao_.FilialAtual;
            GravaRegistro(tbQuovantaCfg, sessao_.interacao);
        }
        tbQuovantaCfg.primeiro();
        // If EditaRegistro cannot put the row into edit mode, the dialog still shows the stored
        // value; btnGravarClick tries the edit again before saving.
        EditaRegistro(tbQuovantaCfg, sessao_.interacao);
        chkNaoGeraMovEstoque->setChecked(tbQuovantaCfg.campo("NaoGeraMovEstoque").comoBool());
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoCadParametros::btnGravarClick() {
    try {
        // The row may have been left unedited when another desktop held it at show.
        if (tbQuovantaCfg.estado() == motor::EstadoConjunto::Navegacao &&
            !EditaRegistro(tbQuovantaCfg, sessao_.interacao))
            return;
        tbQuovantaCfg.campo("NaoGeraMovEstoque") = chkNaoGeraMovEstoque->isChecked();
        // The dialog closes only when the write succeeds; otherwise it stays open so the user can
        // try again or cancel.
        if (GravaRegistro(tbQuovantaCfg, sessao_.interacao)) accept();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

void TfoCadParametros::btnCancelarClick() {
    tbQuovantaCfg.cancela();
    reject();
}

void TfoCadParametros::done(int resultado) {
    // FormClose runs before the base done, while the dialog still exists, because the dialog
    // deletes itself on close.
    FormClose();
    QDialog::done(resultado);
}

void TfoCadParametros::FormClose() {
    try {
        // Cancelling first discards any unsaved change before the table is closed. After a
        // successful Gravar there is nothing left to discard.
        tbQuovantaCfg.cancela();
        tbQuovantaCfg.fecha();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}
