/*
 * Builds and fills the fixed table of `kLinhasPorPagina` movement lines that the stock card
 * windows share. `NovasLinhasFicha` sizes the table so every line shows, `LimpaLinhasFicha` puts a
 * fresh aligned item in every cell, and `MostraLinhasFicha` clears the table and refills it from
 * the card's current page.
 */
#include "stock/qt_linhas_ficha.h"

#include <QDate>
#include <QHeaderView>
#include <QTableWidget>

QTableWidget* NovasLinhasFicha(const QStringList& titulos, QWidget* pai) {
    auto* t = new QTableWidget(kLinhasPorPagina, static_cast<int>(titulos.size()), pai);
    t->setObjectName(QStringLiteral("tblLinhas"));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The eleven lines show whole, without a scroll bar.
    const int altura = t->fontMetrics().height() + 8;
    t->verticalHeader()->setDefaultSectionSize(altura);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum height is the header, plus one fixed row height per line, plus both frame edges,
    // plus two pixels.
    t->setMinimumHeight(t->horizontalHeader()->sizeHint().height() + kLinhasPorPagina * altura + 2 * t->frameWidth() + 2);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LimpaLinhasFicha(*t);
    return t;
}

// Every cell gets a new item, so `t.item` in `MostraLinhasFicha` always finds one. Columns whose
// title starts with "Cliente" are aligned left; all the others are aligned right.
void LimpaLinhasFicha(QTableWidget& t) {
    for (int l = 0; l < t.rowCount(); ++l)
        for (int c = 0; c < t.columnCount(); ++c) {
            auto* item = new QTableWidgetItem;
            // Names read from the left, numbers from the right.
            const bool texto = t.horizontalHeaderItem(c) && t.horizontalHeaderItem(c)->text().startsWith(QStringLiteral("Cliente"));
            item->setTextAlignment((texto ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            t.setItem(l, c, item);
        }
}

void MostraLinhasFicha(Sessao& sessao, QTableWidget& t, const PaginasFicha& paginas,
                       const std::function<QStringList(const LinhaFicha&, int numero)>& celulas) {
    LimpaLinhasFicha(t);
    // All the page's messages are shown before any text is written. Rows the page does not fill
    // stay blank from the clearing.
    const auto linhas = paginas.linhasDaPagina();
    for (const LinhaFicha* l : linhas)
        for (const auto& m : MensagensDaLinha(*l)) sessao.interacao.erro(m);
    int numero = 0;
    for (const LinhaFicha* l : linhas) {
        const QStringList textos = celulas(*l, numero + 1);
        // Cells beyond the table's columns are dropped.
        for (int c = 0; c < textos.size() && c < t.columnCount(); ++c) t.item(numero, c)->setText(textos[c]);
        ++numero;
    }
}

QString Fixo(double valor, int casas, int largura) { return QString::fromStdString(FormataFixo(valor, casas, largura)); }

QString SaldoDaLinha(const LinhaFicha& linha, int numero) {
    // Only line `kLinhasPorPagina` takes three decimals; every other line takes four.
    return Fixo(linha.saldo, numero == kLinhasPorPagina ? 3 : 4);
}

QString MesAtual() { return QDate::currentDate().toString(QStringLiteral("MM/yyyy")); }
