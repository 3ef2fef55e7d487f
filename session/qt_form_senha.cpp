/*
 * Builds the Qt dialog for a TFormSenha: a masked password field and an optional panel with a user
 * name and that user's password, shown as Panel1Visivel says. Besides the filter installed on the
 * whole dialog, the password box has its own filter. Enter in that box accepts at once when the
 * panel is hidden, or moves to the user field when it is shown. On acceptance the three texts are
 * written back into the form object. UsaFormSenhaQt sets the session's mostraFormSenha hook to
 * show this dialog.
 */
#include "session/qt_form_senha.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/form_senha.h"
#include "session/sessao.h"
#include "ui/qt_enter_proximo.h"

namespace {

// A maximum of zero or less sets no limit and keeps Qt's default length.
QLineEdit* edicao(const char* nome, const TextoEdicao& texto, bool mascarada, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (texto.tamanhoMaximo() > 0) e->setMaxLength(texto.tamanhoMaximo());
    if (mascarada) {
        e->setEchoMode(QLineEdit::Password);
        // The style sheet picks the mask character by its code point instead of using the
        // platform's default.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    e->setText(QString::fromStdString(texto.texto()));
    return e;
}

}  // namespace

TFormSenhaQt::TFormSenhaQt(TFormSenha& form, QWidget* pai) : QDialog(pai), form_(form) {
    setObjectName(QStringLiteral("FormSenha"));
    setWindowTitle(QString::fromStdString(form.Caption));

    EdSenha = edicao("EdSenha", form.EdSenha, true, this);
    auto* linhaSenha = new QFormLayout;
    linhaSenha->addRow(QStringLiteral("Senha:"), EdSenha);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    edUsuario = edicao("edUsuario", form.edUsuario, false, Panel1);
    edSenhaUsu = edicao("edSenhaUsu", form.edSenhaUsu, true, Panel1);
    auto* usuario = new QFormLayout(Panel1);
    usuario->setContentsMargins(0, 0, 0, 0);
    usuario->addRow(QStringLiteral("Usuário:"), edUsuario);
    usuario->addRow(QStringLiteral("Senha do usuário:"), edSenhaUsu);
    // A hidden panel's fields still exist and are still read back in accept, holding the text they
    // started with.
    Panel1->setVisible(form.Panel1Visivel);

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaSenha);
    layout->addWidget(Panel1);
    layout->addLayout(botoes);
    setLayout(layout);
    setSizeGripEnabled(false);

    setTabOrder(EdSenha, edUsuario);
    setTabOrder(edUsuario, edSenhaUsu);
    setTabOrder(edSenhaUsu, BtnOK);
    setTabOrder(BtnOK, BtnCancelar);

    FiltroEnterProximo::instala(this);
    // Installed after the form's filter, so it sees Enter in the password first.
    EdSenha->installEventFilter(this);
    // The dialog opens with the cursor in the password box.
    EdSenha->setFocus();
}

bool TFormSenhaQt::eventFilter(QObject* alvo, QEvent* evento) {
    // Only key presses on the password box are handled here; everything else goes to the base
    // filter.
    if (alvo != EdSenha || evento->type() != QEvent::KeyPress) return QDialog::eventFilter(alvo, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Returning false lets other keys, and Enter with Ctrl, Shift or Alt, go on to the box and the
    // other filters.
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
    if (Panel1->isHidden())
        accept();
    else
        edUsuario->setFocus(Qt::TabFocusReason);
    // Returning true stops Enter here, so the dialog-wide filter does not act on it as well.
    return true;
}

// All three boxes are copied into the form before the dialog closes, so the caller can read them
// after exec even though the dialog is then destroyed. Closing by reject copies nothing.
void TFormSenhaQt::accept() {
    form_.EdSenha.define(EdSenha->text().toStdString());
    form_.edUsuario.define(edUsuario->text().toStdString());
    form_.edSenhaUsu.define(edSenhaUsu->text().toStdString());
    QDialog::accept();
}

int MostraFormSenhaQt(TFormSenha& form, QWidget* pai) {
    // With no parent given, the active window is used.
    TFormSenhaQt dialogo(form, pai ? pai : QApplication::activeWindow());
    // Any close other than accept, Esc included, counts as cancel.
    return dialogo.exec() == QDialog::Accepted ? TFormSenha::kResultadoOK : TFormSenha::kResultadoCancelar;
}

void UsaFormSenhaQt(Sessao& sessao) {
    // From here on, each prompt shown through the session's hook uses this dialog, called with the
    // form alone.
    sessao.mostraFormSenha = [](TFormSenha& form) { return MostraFormSenhaQt(form); };
}
