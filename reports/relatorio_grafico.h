#pragma once
// A graphic report as laid out before drawing: the header of every page and the body's lines,
// each a few cells placed across the sheet. The Qt side (qt_relatorio_grafico.h) breaks the lines
// into pages, draws them, previews, prints and writes PDF; tests read the model or the PDF's text.

#include <string>
#include <vector>

#include "session/sessao.h"

struct CelulaGrafica {
    std::string texto;
    double x = 0;        // left edge, as a fraction of the printable width
    double largura = 0;  // as a fraction of the printable width; the text is cut to it
    bool direita = false;
    bool negrito = false;
};

struct LinhaGrafica {
    std::vector<CelulaGrafica> celulas;
    bool separador = false;  // a thin rule above the line
};

struct RelatorioGrafico {
    std::string nomeFilial;
    std::string titulo;
    std::string subtitulo;
    std::string data, hora;  // of the print, "dd/mm/yyyy" and "hh:mm:ss"
    std::vector<CelulaGrafica> titulosColunas;
    std::vector<LinhaGrafica> linhas;
    bool paisagem = false;
};

// The branch's `NOME` of "Filial.DB", heading the graphic reports.
std::string NomeDaFilial(Sessao& sessao);

// The page count label of the header, "Pág.: " + number.
std::string RotuloPagina(int pagina);
