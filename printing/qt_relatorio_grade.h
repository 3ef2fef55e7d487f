#pragma once
// Printing what a grid shows, without a report of its own: the user picks the columns (kept per
// report in the program folder's RelCfg/<report>.cfg), then the print-type dialog, and the rows
// go out as a text report through the print state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printing/impressao_texto.h"
#include "printing/qt_fo_colunas_relatorio.h"

class QAbstractItemModel;
class QTableView;

// The folder of the reports' configuration files, created when missing; ends in "/".
std::string DirRelCfg(const Sessao& sessao);

// The whole procedure on a form's grid: column chooser, print-type dialog, "Confirma Emissao",
// progress window, the report. Errors are shown to the user, never thrown.
void ImprimeRelatorioGrade(ImpressaoTexto& impressao, const std::string& titulo, QTableView& grade,
                           const std::string& nomeRelatorio);

// The report itself over every row of the model (fetched to the end first), with these columns;
// progresso, when given, is told how many rows were done out of how many.
void ImprimeModeloGrade(ImpressaoTexto& impressao, const std::string& titulo, QAbstractItemModel& modelo,
                        const std::vector<ColunaModelo>& colunas,
                        const std::function<void(int64_t feitas, int64_t total)>& progresso = {});
