/*
 * Implements the document editor's extra controls. The radio group pairs its buttons with codes by
 * position and writes the code on each click. The short text box applies its length limit again
 * after every display. The search drop-down calls its optional callbacks before opening and on
 * Delete.
 */
#include "quotes/qt_ligacoes_documento.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

LigacaoGrupoCodigos::LigacaoGrupoCodigos(QGroupBox& grupo, motor::ConjuntoDados& conjunto, std::string campo,
                                         Interacao& interacao, std::vector<std::string> codigos, OpcoesLigacao opcoes)
    : LigacaoCampo(grupo, QGroupBox::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      codigos_(std::move(codigos)) {
    // Buttons pair with codigos_ by position; a count mismatch throws before any button is
    // connected.
    for (QRadioButton* opcao : grupo.findChildren<QRadioButton*>()) opcoes_.push_back(opcao);
    if (opcoes_.size() != codigos_.size())
        throw std::invalid_argument("Opções e códigos de tamanhos diferentes: " + nomeCampo());
    for (QRadioButton* opcao : opcoes_) connect(opcao, &QRadioButton::clicked, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoGrupoCodigos::exibe(const motor::Valor* valor) {
    // A null or blank value gives an empty code, which checks no button.
    const std::string codigo = valor && !valor->ehNulo() ? valor->comoTexto() : std::string();
    for (size_t i = 0; i < opcoes_.size(); ++i) {
        // Without auto-exclusivity for a moment, so that a blank value can leave every button off.
        opcoes_[i]->setAutoExclusive(false);
        opcoes_[i]->setChecked(!codigo.empty() && codigos_[i] == codigo);
        opcoes_[i]->setAutoExclusive(true);
    }
}

motor::Valor LigacaoGrupoCodigos::valorDoWidget() const {
    // The first checked button's code is used; with none checked the result is a blank Valor.
    for (size_t i = 0; i < opcoes_.size(); ++i)
        if (opcoes_[i]->isChecked()) return motor::Valor(codigos_[i]);
    return {};
}

LigacaoEditCurta::LigacaoEditCurta(QLineEdit& edit, int maximo, motor::ConjuntoDados& conjunto, std::string campo,
                                   Interacao& interacao, OpcoesLigacao opcoes)
    : LigacaoEdit(edit, conjunto, std::move(campo), interacao, std::move(opcoes)), edit_(&edit), maximo_(maximo) {
    edit.setMaxLength(maximo);
}

void LigacaoEditCurta::exibe(const motor::Valor* valor) {
    LigacaoEdit::exibe(valor);
    // Set again after the base display, so the box keeps its maximo_ limit.
    edit_->setMaxLength(maximo_);
}

void ComboPesquisa::showPopup() {
    if (aoAbrir) aoAbrir();
    QComboBox::showPopup();
}

void ComboPesquisa::keyPressEvent(QKeyEvent* evento) {
    // Delete is taken here only when aoApagar is set; otherwise the combo handles the key itself.
    if (evento->key() == Qt::Key_Delete && aoApagar) {
        aoApagar();
        return;
    }
    QComboBox::keyPressEvent(evento);
}
