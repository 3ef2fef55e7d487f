#pragma once
// A print file read back for the screen: its pages and lines, with the printer's control codes
// turned into the look they give on paper (bold, double width, underline, italics) or dropped.
//
// Print files are Windows-1252 text with CR LF line ends and printer control bytes (ESC/P). A form
// feed ends a page; so does a full page of lines, since the text reports write none and leave
// the page length to the printer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EstiloImpresso {
    bool negrito = false;
    bool expandido = false;  // double width: each character takes two print columns
    bool sublinhado = false;
    bool italico = false;
    bool operator==(const EstiloImpresso&) const = default;
};

// A run of characters of one style, in UTF-8.
struct TrechoImpresso {
    std::string texto;
    EstiloImpresso estilo;
    bool operator==(const TrechoImpresso&) const = default;
};

using LinhaImpressa = std::vector<TrechoImpresso>;
using PaginaImpressa = std::vector<LinhaImpressa>;

// The pages of a print file's bytes; linhasPorPagina 0 or less: pages end at form feeds only.
std::vector<PaginaImpressa> PaginasDaImpressao(std::string_view bytes, int linhasPorPagina);

// The same, read from the file; nullopt when it cannot be read.
std::optional<std::vector<PaginaImpressa>> LePaginasDaImpressao(const std::string& arquivo, int linhasPorPagina);

// The characters of a line, without their looks.
std::string TextoDaLinha(const LinhaImpressa& linha);
