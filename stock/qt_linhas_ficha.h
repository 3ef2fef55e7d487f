#pragma once
// The eleven movement lines of the stock cards, one table row each, and what both card windows
// do with a page: fill the lines and show the messages of the lines it brings.

#include <QStringList>
#include <functional>

#include "session/sessao.h"
#include "stock/ficha_estoque.h"

class QTableWidget;
class QWidget;

// A table of eleven empty lines under the given column titles.
QTableWidget* NovasLinhasFicha(const QStringList& titulos, QWidget* pai);
void LimpaLinhasFicha(QTableWidget& tabela);
// Fills the page's lines, each row's cells from `celulas` (the line and its 1-based number),
// after showing the messages of the page's lines.
void MostraLinhasFicha(Sessao& sessao, QTableWidget& tabela, const PaginasFicha& paginas,
                       const std::function<QStringList(const LinhaFicha&, int numero)>& celulas);
// "Saldo Fisico": four decimals on lines 1 to 10, three on line 11.
QString SaldoDaLinha(const LinhaFicha& linha, int numero);
QString Fixo(double valor, int casas, int largura = 12);
// The current month as a month box shows it, "MM/YYYY".
QString MesAtual();
