#pragma once
// Answers a modal dialog in a headless test: once the dialog is up (inside its own exec()),
// acao runs with it, as the user would act on it.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

inline void quandoModalAbrir(std::function<void(QWidget*)> acao, int tentativas = 200) {
    QTimer::singleShot(10, [acao = std::move(acao), tentativas] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            acao(modal);
        } else if (tentativas > 0) {
            quandoModalAbrir(acao, tentativas - 1);
        } else {
            ADD_FAILURE() << "nenhum diálogo modal apareceu";
        }
    });
}

// The dialog's push button with the given text; nullptr when there is none.
inline QPushButton* botaoComTexto(QWidget* dialogo, const QString& texto) {
    for (QPushButton* b : dialogo->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    return nullptr;
}

// Clicks the button; without it the test fails and the dialog is closed so the test cannot hang.
inline void clica(QWidget* dialogo, const QString& texto) {
    if (QPushButton* b = botaoComTexto(dialogo, texto)) {
        b->click();
    } else {
        ADD_FAILURE() << "o diálogo não tem o botão \"" << texto.toStdString() << "\"";
        if (auto* d = qobject_cast<QDialog*>(dialogo)) d->reject();
    }
}

inline QStringList textosDosBotoes(QWidget* dialogo) {
    QStringList textos;
    for (QPushButton* b : dialogo->findChildren<QPushButton*>())
        if (b->isVisible()) textos << b->text();
    return textos;
}
