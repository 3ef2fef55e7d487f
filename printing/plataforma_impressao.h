#pragma once
// What printing needs from the desktop, behind one small interface so that tests never print:
// running a program (the raw print queue), showing a print file on the screen, the installed
// printers, graphic pages, and the small window shown while a remote-desktop user's print file
// is written.

#include <string>
#include <vector>

// One page of graphic printing: the cells of each line, as the text page holds them.
struct PaginaGrafica {
    std::string titulo;  // the print job's title
    bool paisagem = false;
    bool compactada = false;  // the small font of the compressed pitch
    // Per line (from line 1), its cells from column 1 on, in UTF-8; a cell is normally one
    // character, a control sequence is one cell.
    std::vector<std::vector<std::string>> linhas;
};

class PlataformaImpressao {
public:
    virtual ~PlataformaImpressao() = default;

    // Runs the program with these arguments, never through a shell, and waits for it: its exit
    // code, or -1 when it could not be started or did not end normally.
    virtual int executa(const std::string& programa, const std::vector<std::string>& argumentos) = 0;
    // Shows the print file on the screen, its pages of linhasPorPagina lines (or up to a form
    // feed); false when it could not be shown.
    virtual bool visualizaImpressao(const std::string& arquivo, int linhasPorPagina) = 0;
    // The printers the desktop's print system lists, each as "<description> on <queue>".
    virtual std::vector<std::string> impressorasInstaladas() = 0;
    // The desktop's print-setup dialog, where the printer of graphic printing is chosen.
    virtual void configuraImpressoraGrafica() = 0;
    // Draws one page as its own print job on the printer chosen for graphic printing.
    virtual void imprimePaginaGrafica(const PaginaGrafica& pagina) = 0;
    // The small window shown while a remote-desktop user's print file is written: the first call
    // shows it with the caption, later calls change the caption.
    virtual void mostraAviso(const std::string& legenda) = 0;
    virtual void fechaAviso() = 0;
    // Lets the window events that are waiting run.
    virtual void processaEventos() = 0;
};
