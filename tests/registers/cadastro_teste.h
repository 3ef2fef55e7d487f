#pragma once
// What the register window tests add: reading what a grid shows, and typing and moving in and
// out of controls as the user would.

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "tests/registers/dados_cadastro.h"

namespace cadastro_teste {

inline QString celula(const QTableView* grade, int linha, int coluna) {
    return grade->model()->index(linha, coluna).data().toString();
}

inline QStringList colunaGrade(const QTableView* grade, int coluna) {
    QStringList r;
    auto* m = grade->model();
    if (!m) return r;
    while (m->canFetchMore({})) m->fetchMore({});
    for (int l = 0; l < m->rowCount(); ++l) r << m->index(l, coluna).data().toString();
    return r;
}

inline QStringList titulosGrade(const QTableView* grade) {
    QStringList r;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        r << grade->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

// The captions of a page in the order they stand: its labels, and the titles of its groups and
// check boxes.
inline QStringList legendas(const QWidget* pagina) {
    QStringList r;
    for (const QWidget* w : pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* l = qobject_cast<const QLabel*>(w)) r << l->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w)) r << g->title();
        else if (auto* c = qobject_cast<const QCheckBox*>(w)) r << c->text();
    }
    return r;
}

inline int linhaAtual(const QTableView* grade) { return grade->currentIndex().row(); }

inline void entra(QWidget* w) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// Types into an edit as the user would, one key per character (accents included): the text
// replaced, the binding told.
inline void digita(QLineEdit* edit, const QString& texto) {
    edit->selectAll();
    if (texto.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &tecla);
    }
}

// Picks the item with that text in a drop-down list, as a click on it does.
inline void escolhe(QComboBox* combo, const QString& texto) {
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

inline QStringList itens(const QComboBox* combo) {
    QStringList r;
    for (int i = 0; i < combo->count(); ++i) r << combo->itemText(i);
    return r;
}

}  // namespace cadastro_teste
