#pragma once
// A read-only grid over one of the window's data sets, read lazily by a ModeloGrade: picking a
// line puts the data set on its row, and the grid follows the data set when the window moves it.
// Its column layout is restored when it gets its first model and saved when the window closes.
// It belongs to the window, not to the grid, and must die before the data set it shows.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "ui/qt_modelo_grade.h"

class QTableView;
namespace motor {
class ConjuntoDados;
}

class GradeDados : public QObject {
public:
    // dirIni: the layouts folder. The grid's objectName names its layout file.
    GradeDados(QTableView& grade, std::string dirIni);
    ~GradeDados() override;

    // Shows the model's rows; cursor is the data set whose rows they are (a query the model
    // walks, or a table the model reads through a cursor of its own). The layout is loaded the
    // first time, and kept when the grid gets another model.
    void mostra(motor::ConjuntoDados& cursor, std::unique_ptr<ModeloGrade> modelo);
    // Reads the rows again (the model's cursor is reopened) and goes to the data set's row.
    void recarrega();
    // Selects the line of the data set's current row, reading blocks until it is found.
    void posicionaNoCursor();
    // Puts the data set on the grid's current line; false when the grid shows no line.
    bool cursorNaLinhaAtual();
    int linhas() const;
    bool temModelo() const { return modelo_ != nullptr; }
    // The data set whose rows the grid shows; null before mostra and after solta.
    motor::ConjuntoDados* cursor() const { return cursor_; }
    // Saves the layout (when one was loaded and salvarLayout) and lets go of the model; the next
    // mostra loads the saved layout again.
    void solta(bool salvarLayout = true);
    // While true, moving in the grid does not move the data set (a row is being edited).
    void defineTravada(bool travada) { travada_ = travada; }

    // Told after the data set moved to another line, by the user or by posicionaNoCursor.
    std::function<void()> aoMudarLinha;
    // Told when the data set cannot go to the line picked (the row is gone); without it the
    // failure is only logged, as the view that picked the line cannot handle it.
    std::function<void(const std::string&)> aoFalhar;

private:
    void linhaEscolhida(int linha);

    QTableView& grade_;
    std::string dirIni_;
    std::unique_ptr<ModeloGrade> modelo_;
    motor::ConjuntoDados* cursor_ = nullptr;
    bool layoutCarregado_ = false;
    bool posicionando_ = false;
    bool travada_ = false;
};
