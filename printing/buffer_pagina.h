#pragma once
// The page a text report is laid out on: 5000 lines of 300 cells. A cell holds one character
// (a byte of the print file's code page) or, for a printer control sequence, the whole sequence,
// which then takes no print column. Cells never written read as a blank; each line keeps only
// the width written since the last clear, so clearing costs the lines used, not the page.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BufferPagina {
public:
    static constexpr int kLinhas = 5000;
    static constexpr int kColunas = 300;
    static constexpr char kFimLinha = '\x1A';  // a cell holding it ends the printed line

    BufferPagina();

    // Every cell back to a blank.
    void limpa();
    // One byte per cell from (linha, coluna) on, both 1-based; what falls outside the page is
    // dropped. Cells to the right are left as they are.
    void escreve(int linha, int coluna, std::string_view bytes);
    // The whole sequence in the single cell (linha, coluna).
    void escreveCelula(int linha, int coluna, std::string_view bytes);

    std::string_view celula(int linha, int coluna) const;
    // Appends the printed text of a line: its cells from column 1 to `largura`, stopping before
    // a cell that holds kFimLinha.
    void acrescentaLinha(int linha, int largura, std::string& saida) const;

private:
    struct Linha {
        std::string celulas;  // one byte per cell, as wide as written
        // The cells holding a sequence of more than one byte (the byte above is its first).
        std::vector<std::pair<int, std::string>> sequencias;
    };

    Linha* linha(int linha);
    static void apagaSequencias(Linha& l, int de, int ate);

    std::vector<Linha> linhas_;
    int usadas_ = 0;  // lines from the first up to the last written since the last clear
};
