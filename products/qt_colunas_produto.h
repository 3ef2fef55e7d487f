#pragma once
// ">> Colunas do Grid - Restaurar Padrão" of the product register's grids.

#include <string>

#include "ui/interacao.h"

class QTableView;

// Deletes the grid's saved layout, so that it opens with its designed columns, and tells the
// form not to save its layouts when it closes (restaurarGrids false), which would write the old
// ones back; then says "Para concluir esta alteração, a tela será fechada!!!". The form closes
// after it.
void RestauraPadraoColunasGrade(QTableView& grade, const std::string& dirIni, bool& restaurarGrids,
                                Interacao& interacao);
