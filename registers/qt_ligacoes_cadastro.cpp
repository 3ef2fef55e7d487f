/*
 * Implements two bindings. The money edit shows a formatted number or blank, and reads back a
 * parsed number or, failing that, the raw text. The radio group checks the button whose text
 * matches the value and reads back the checked button's text. Both report user edits through
 * usuarioMudou and call mostra once at construction.
 */
#include "registers/qt_ligacoes_cadastro.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "registers/formato_valor.h"

namespace {

// Removes mnemonic markers so "&A" compares equal to "A".
QString semAtalho(QString texto) { return texto.remove(QLatin1Char('&')); }

}  // namespace

LigacaoValor::LigacaoValor(QLineEdit& edit, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                           OpcoesLigacao opcoes)
    : LigacaoCampo(edit, QLineEdit::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      edit_(&edit) {
    edit.setAlignment(Qt::AlignRight);
    connect(&edit, &QLineEdit::textEdited, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoValor::exibe(const motor::Valor* valor) {
    // A missing or null value shows an empty box.
    edit_->setText(valor && !valor->ehNulo() ? QString::fromStdString(FormataValor(valor->comoReal())) : QString());
}

motor::Valor LigacaoValor::valorDoWidget() const {
    const std::string texto = edit_->text().toStdString();
    if (auto numero = LeValor(texto)) return *numero;
    // Not a number: the field's own conversion refuses it with its message; blank stays blank.
    return motor::Valor(texto);
}

LigacaoGrupoOpcoes::LigacaoGrupoOpcoes(QGroupBox& grupo, motor::ConjuntoDados& conjunto, std::string campo,
                                       Interacao& interacao, OpcoesLigacao opcoes)
    : LigacaoCampo(grupo, QGroupBox::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      grupo_(&grupo) {
    // Buttons are found once, at construction; a radio button added to the group later is not
    // connected.
    for (QRadioButton* opcao : grupo.findChildren<QRadioButton*>())
        connect(opcao, &QRadioButton::clicked, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoGrupoOpcoes::exibe(const motor::Valor* valor) {
    const QString texto = valor && !valor->ehNulo() ? QString::fromStdString(valor->comoTexto()) : QString();
    for (QRadioButton* opcao : grupo_->findChildren<QRadioButton*>()) {
        // Without auto-exclusivity for a moment, so that a blank value can leave every button off.
        opcao->setAutoExclusive(false);
        // An empty text checks nothing, so a blank value leaves every button off.
        opcao->setChecked(!texto.isEmpty() && semAtalho(opcao->text()) == texto);
        opcao->setAutoExclusive(true);
    }
}

motor::Valor LigacaoGrupoOpcoes::valorDoWidget() const {
    for (QRadioButton* opcao : grupo_->findChildren<QRadioButton*>())
        if (opcao->isChecked()) return motor::Valor(semAtalho(opcao->text()).toStdString());
    return {};
}
