/*
 * Restores a grid's designed columns by deleting its saved layout, and stops the form from saving
 * that layout again when it closes.
 */
#include "products/qt_colunas_produto.h"

#include "ui/qt_layout_grade.h"

void RestauraPadraoColunasGrade(QTableView& grade, const std::string& dirIni, bool& restaurarGrids,
                                Interacao& interacao) {
    ApagaColunasGrade(grade, dirIni);
    restaurarGrids = false;
    interacao.informa("Para concluir esta alteração, a tela será fechada!!!");
}
