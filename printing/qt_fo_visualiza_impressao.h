#pragma once
// The window a print chosen as "VISUALIZAR" opens in: the print file page by page in a fixed-pitch
// font, with the printer's bold, double width, underline and italics shown and its other codes
// hidden, and the file's place on disk. It needs no program of the desktop, so every desktop
// shows the print the same way.
//
// Keyboard: Ctrl+PgDown / Ctrl+PgUp the next and previous page, Ctrl+Home / Ctrl+End the first
// and last, Esc closes.

#include <QWidget>
#include <string>
#include <vector>

#include "printing/paginas_impressao.h"

class QLabel;
class QPushButton;
class QTextEdit;

class TfoVisualizaImpressao : public QWidget {
public:
    // A file without pages shows one blank page.
    TfoVisualizaImpressao(const std::string& arquivo, std::vector<PaginaImpressa> paginas, QWidget* pai = nullptr);

    int quantidadePaginas() const { return static_cast<int>(paginas_.size()); }
    int paginaAtual() const { return pagina_; }  // from 0
    void mostraPagina(int pagina);

    QTextEdit* Texto;
    QPushButton* BtnPrimeira;
    QPushButton* BtnAnterior;
    QPushButton* BtnProxima;
    QPushButton* BtnUltima;
    QPushButton* BtnFechar;
    QLabel* LbPagina;   // "Página 1 de 3"
    QLabel* LbArquivo;  // where the print file is, to be copied

private:
    std::vector<PaginaImpressa> paginas_;
    int pagina_ = 0;
};

// Reads the print file and shows it in a window of its own, which frees itself when closed; false,
// with nothing shown, when the file cannot be read.
bool VisualizaImpressao(const std::string& arquivo, int linhasPorPagina);
