#pragma once
// A grid's rows printed as a text report: the columns the user kept, in their order, each placed
// by its on-screen width (6 pixels a print column), under the standard page header and a line of
// column titles in upper case.

#include <functional>
#include <string>
#include <vector>

#include "printing/impressao_texto.h"

struct ColunaRelatorio {
    std::string titulo;
    int largura = 0;  // on screen, in pixels
};

inline constexpr int kPixelsPorColuna = 6;

// The print column of each column: the first at 1, each next one further by the width of the
// one before divided by 6.
std::vector<int> PosicoesColunas(const std::vector<ColunaRelatorio>& colunas);

// Fills `textos` (one per column, as displayed) with the next row; false when there is none.
using ProximaLinhaRelatorio = std::function<bool(std::vector<std::string>& textos)>;

// Prints the rows from the first: opens the output, writes every page, closes the output and
// hands it over. The pitch, mode and lines per page are those of the print-type dialog.
void EscreveRelatorioGrade(ImpressaoTexto& impressao, const std::string& titulo,
                           const std::vector<ColunaRelatorio>& colunas, const ProximaLinhaRelatorio& proximaLinha);
