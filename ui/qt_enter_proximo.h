#pragma once
// Enter in a form's control moves on to the next control, as Tab does. Memos (QTextEdit,
// QPlainTextEdit), grids and their cell editors keep Enter, and so does any widget whose dynamic
// property "enterNormal" is true, together with everything inside it. On a push button Enter
// clicks it.

#include <QObject>

class QWidget;

class FiltroEnterProximo : public QObject {
public:
    // Installs the filter on every control of the form, including those created later. The filter
    // belongs to the form and lives as long as it does.
    static FiltroEnterProximo* instala(QWidget* formulario);

    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    explicit FiltroEnterProximo(QWidget* formulario);
    void instalaEm(QObject* objeto);
    static bool mantemEnter(QWidget* controle);
    static void focaProximo(QWidget* controle);

    QWidget* formulario_;
};
