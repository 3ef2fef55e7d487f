/*
 * Binds a QTableView to a ModeloGrade and a data set, and moves them in both directions. When the
 * user picks a line, linhaEscolhida moves the data set to that row's marker. posicionaNoCursor
 * does the reverse and selects the line that holds the data set's marker. posicionando_ stops the
 * two from feeding each other, and travada_ stops the grid from moving the data set. mostra loads
 * the layout file only once; solta saves it and releases everything, so the next mostra reads the
 * file again.
 */
#include "ui/qt_grade_dados.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>
#include <exception>

#include "engine/conjunto_dados.h"
#include "ui/qt_layout_grade.h"

GradeDados::GradeDados(QTableView& grade, std::string dirIni)
    : grade_(grade), dirIni_(std::move(dirIni)) {
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    grade.setSelectionMode(QAbstractItemView::SingleSelection);
    grade.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade.verticalHeader()->hide();
    grade.verticalHeader()->setDefaultSectionSize(grade.fontMetrics().height() + 6);
    grade.setWordWrap(false);
    grade.horizontalHeader()->setSectionsMovable(true);
}

// The view is detached before modelo_ is destroyed with this object, so it is never left pointing
// at a deleted model.
GradeDados::~GradeDados() { grade_.setModel(nullptr); }

void GradeDados::mostra(motor::ConjuntoDados& cursor, std::unique_ptr<ModeloGrade> modelo) {
    // Once a layout is loaded, the header's state (order, widths, hidden sections) is saved here
    // and restored after the new model is set.
    const QByteArray layout = layoutCarregado_ ? grade_.horizontalHeader()->saveState() : QByteArray();
    grade_.setModel(modelo.get());
    modelo_ = std::move(modelo);
    cursor_ = &cursor;
    // Each setModel brings a new selection model, so the connection is made again on every mostra.
    connect(grade_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { linhaEscolhida(atual.row()); });
    if (layoutCarregado_) {
        grade_.horizontalHeader()->restoreState(layout);
    } else {
        CarregaColunasGrade(grade_, dirIni_);
        layoutCarregado_ = true;
    }
    posicionaNoCursor();
}

void GradeDados::recarrega() {
    if (!modelo_) return;
    QHeaderView* cabecalho = grade_.horizontalHeader();
    // The header state is saved around the reload so that column order and widths survive the
    // model's reset.
    const QByteArray layout = cabecalho->saveState();
    modelo_->recarrega();
    cabecalho->restoreState(layout);
    posicionaNoCursor();
}

void GradeDados::posicionaNoCursor() {
    if (!modelo_ || !cursor_ || !cursor_->ativo() || cursor_->vazio()) return;
    const int64_t marcador = cursor_->marcador();
    const int linha = modelo_->buscaLinhaDoMarcador(marcador);
    // -1 means no line holds the marker, and the selection is left as it is.
    if (linha < 0) return;
    // posicionando_ makes linhaEscolhida ignore the currentRowChanged that setCurrentIndex fires,
    // so the data set is not sent back onto its own row. aoMudarLinha is told once, below.
    posicionando_ = true;
    // Keeps the current column. With no current index, column() is -1, so column 0 is used.
    const QModelIndex indice = modelo_->index(linha, std::max(0, grade_.currentIndex().column()));
    grade_.setCurrentIndex(indice);
    grade_.scrollTo(indice);
    posicionando_ = false;
    if (aoMudarLinha) aoMudarLinha();
}

bool GradeDados::cursorNaLinhaAtual() {
    if (!modelo_ || !cursor_ || !cursor_->ativo() || modelo_->rowCount() == 0) return false;
    // When there is no current line (row -1), the first line is taken.
    const int linha = std::max(0, grade_.currentIndex().row());
    cursor_->irParaMarcador(modelo_->marcadorDaLinha(linha));
    return true;
}

int GradeDados::linhas() const { return modelo_ ? modelo_->rowCount() : 0; }

void GradeDados::solta(bool salvarLayout) {
    // Only a layout that was loaded for a model is written back.
    if (modelo_ && layoutCarregado_) SalvaColunasGrade(salvarLayout, grade_, dirIni_);
    grade_.setModel(nullptr);
    modelo_.reset();
    cursor_ = nullptr;
    // Cleared so the next mostra reads the layout file instead of keeping the header as it is.
    layoutCarregado_ = false;
}

void GradeDados::linhaEscolhida(int linha) {
    // Ignores moves made by posicionaNoCursor, moves while travada_ is set, and row -1, which
    // means no current line.
    if (posicionando_ || travada_ || !modelo_ || !cursor_ || linha < 0) return;
    try {
        cursor_->irParaMarcador(modelo_->marcadorDaLinha(linha));
    } catch (const std::exception& e) {
        // Called from the view, where an exception cannot be handled: the row is gone, and the
        // next reading of the grid drops it.
        if (aoFalhar) aoFalhar(e.what());
        else qWarning("GradeDados: %s", e.what());
        return;
    }
    if (aoMudarLinha) aoMudarLinha();
}
