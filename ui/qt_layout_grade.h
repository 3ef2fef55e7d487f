#pragma once
// Per-user layouts kept as small ini files in the layouts folder (dirIni, ending in "/" or not):
// a grid's columns in dirIni + the grid's objectName() + ".ini", a form's size and position in
// dirIni + the form's name + ".ini".
//
// A grid's file keeps, in visual order, each column's field, title, width and visibility. Over a
// ModeloGrade a column is known by its field; over any other model, by its header text.

#include <optional>
#include <string>

class QTableView;
class QWidget;

// Restores the saved column layout. A file that no longer fits the grid's designed columns (a
// different count, an unknown field) or that cannot be read is deleted and the design kept.
void CarregaColunasGrade(QTableView& grade, const std::string& dirIni);
// Writes the grid's current column layout when salvar is true; otherwise does nothing.
void SalvaColunasGrade(bool salvar, QTableView& grade, const std::string& dirIni);
// Deletes the saved layout, so the grid opens with its designed columns next time.
void ApagaColunasGrade(QTableView& grade, const std::string& dirIni);

// Creates dirIni when missing, restores the form's size and position from its file, and writes
// them back whenever the form closes or hides. A file that cannot be read is left alone and
// nothing is restored: the answer is the error text, so that the caller can tell the user and
// delete the file (the next close writes a fresh one). nullopt when all went well, including
// when there was no file yet.
std::optional<std::string> RestauraPosicaoForm(const std::string& nome, QWidget& form, const std::string& dirIni);
// The file RestauraPosicaoForm reads and writes.
std::string ArquivoPosicaoForm(const std::string& nome, const std::string& dirIni);
