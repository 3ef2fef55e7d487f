#pragma once
// The column chooser of grid reports: the grid's columns over the same data, where the user
// adds or removes columns (the arrow above the titles), moves and widens them. Confirmar saves
// the layout into the report's configuration file, Cancelar keeps the file, Restaurar deletes it
// so the grid's own design is the default next time; in every case the report is printed with
// the columns as they are on the chooser.

#include <QDialog>
#include <string>
#include <vector>

#include "printing/relatorio_grade.h"
#include "ui/interacao.h"

class QAbstractItemModel;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

// A column of the grid's model as the report prints it.
struct ColunaModelo {
    int coluna = 0;  // in the model
    ColunaRelatorio relatorio;
};

// A grid's column layout (order, widths, visibility, titles) in a report's configuration file,
// in the format of the grid layouts of the layouts folder.
void SalvaColunasRelatorio(QTableView& grade, const std::string& arquivo);
// Restores the layout; a file that does not fit the grid is deleted and false returned.
bool CarregaColunasRelatorio(QTableView& grade, const std::string& arquivo);
// The visible columns of the grid, in the order shown, with their header titles and widths.
std::vector<ColunaModelo> ColunasVisiveis(const QTableView& grade);

class TfoColunasRelatorio : public QDialog, public DialogoModal {
public:
    // Result codes.
    static constexpr int kConfirmar = 1;
    static constexpr int kCancelar = 2;
    static constexpr int kRestaurar = 3;

    // arquivo: the report's configuration file.
    TfoColunasRelatorio(QAbstractItemModel& modelo, std::string arquivo, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoColunasRelatorio"; }
    int executaModal() override { return exec(); }

    // Shows the columns of the configuration file, first writing the form's grid layout into it
    // when there is none (or it no longer fits).
    void FormShow(QTableView& gradeDoForm);
    // Shows or hides a column of the model, as the arrow's menu does.
    void mostraColuna(int coluna, bool visivel);
    // Why Confirmar could not save the layout; empty when it could.
    const std::string& erroGravacao() const { return erroGravacao_; }

    QLabel* lbInstrucao;
    QToolButton* btnColunas;  // the arrow over the titles
    QTableView* grade;
    QPushButton* btnConfirmar;
    QPushButton* btnCancelar;
    QPushButton* btnRestaurar;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void btnConfirmarClick();
    void btnRestaurarClick();
    void preencheMenu();

    std::string arquivo_;
    std::string erroGravacao_;
    QMenu* menuColunas_;
};
