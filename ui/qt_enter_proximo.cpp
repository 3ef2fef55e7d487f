#include "ui/qt_enter_proximo.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

FiltroEnterProximo::FiltroEnterProximo(QWidget* formulario) : QObject(formulario), formulario_(formulario) {}

FiltroEnterProximo* FiltroEnterProximo::instala(QWidget* formulario) {
    auto* filtro = new FiltroEnterProximo(formulario);
    filtro->instalaEm(formulario);
    return filtro;
}

void FiltroEnterProximo::instalaEm(QObject* objeto) {
    if (objeto == this) return;
    objeto->installEventFilter(this);
    for (QObject* filho : objeto->findChildren<QObject*>())
        if (filho != this) filho->installEventFilter(this);
}

bool FiltroEnterProximo::mantemEnter(QWidget* controle) {
    for (QWidget* w = controle; w; w = w->parentWidget()) {
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            return true;
        if (w->property("enterNormal").toBool()) return true;
        if (w->isWindow()) break;
    }
    return false;
}

// The same walk Tab makes: along the focus chain to the next enabled, visible control of the same
// window that takes focus by Tab.
void FiltroEnterProximo::focaProximo(QWidget* controle) {
    QWidget* janela = controle->window();
    for (QWidget* w = controle->nextInFocusChain(); w && w != controle; w = w->nextInFocusChain()) {
        if (w->window() != janela || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        if (!w->isEnabled() || !w->isVisibleTo(janela)) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

bool FiltroEnterProximo::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() == QEvent::ChildAdded) {
        instalaEm(static_cast<QChildEvent*>(evento)->child());
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;

    auto* controle = qobject_cast<QWidget*>(alvo);
    // A key a control ignored travels up to its parents; only the control with focus acts, and
    // only inside the form's own window (not in a combo's popup list).
    if (!controle || !controle->hasFocus() || controle->window() != formulario_->window()) return false;
    if (mantemEnter(controle)) return false;
    if (auto* botao = qobject_cast<QPushButton*>(controle)) {
        botao->click();
        return true;
    }
    focaProximo(controle);
    return true;
}
