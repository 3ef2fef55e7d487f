/*
 * Draws the startup window: a fixed-size frameless splash centred on the primary screen and
 * painted wholly in paintEvent, with a vertical gradient, a bold wrapped title and three smaller
 * lines stacked under it.
 */
#include "app/fo_splash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TFormSplash::TFormSplash(QWidget* pai) : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FormSplash"));
    setFixedSize(400, 161);
    // With no primary screen the window keeps its default position; otherwise the two centres are
    // made to match.
    if (const QScreen* tela = QApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

void TFormSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    fundo.setColorAt(1, QColor(0x0b, 0x25, 0x3f));
    p.fillRect(rect(), fundo);
    p.setPen(Qt::white);
    QFont titulo = font();
    titulo.setPointSize(15);
    titulo.setBold(true);
    p.setFont(titulo);
    // The title box is 368 pixels wide (400 minus two 16-pixel margins) and 56 tall, and word wrap
    // lets the long title break onto a second line inside it.
    p.drawText(QRect(16, 14, width() - 32, 56), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Controle de Orçamentos e Ordens de Serviço"));
    QFont linhas = font();
    linhas.setPointSize(9);
    p.setFont(linhas);
    const QString contato[] = {
        QStringLiteral("Tarsel Sistemas"),
        QStringLiteral("Suporte: consulte o responsável pela instalação"),
        QStringLiteral("Iniciando..."),
    };
    // The lines sit at y = 86, 108 and 130, each 20 tall, so the last ends at 150, inside the
    // 161-pixel height.
    int y = 86;
    for (const auto& linha : contato) {
        p.drawText(QRect(16, y, width() - 32, 20), Qt::AlignLeft | Qt::AlignVCenter, linha);
        y += 22;
    }
}
