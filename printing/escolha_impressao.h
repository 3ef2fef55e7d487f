#pragma once
// What the print-type dialog decides, without its widgets: the device list and the target
// behind each device, the lines per page of each mode, and the destination of a choice.

#include <optional>
#include <string>
#include <vector>

#include "printing/plataforma_impressao.h"
#include "session/sessao.h"

inline constexpr int kLinhasModoTexto = 66;
inline constexpr int kLinhasBrowserExcel = 90;
// The fewest lines per page that leave room for a row: the standard page header (three lines, a
// subtitle and the rule), the five lines reports keep free at the foot of the page (they start a
// new page once a row passes LinhasPorPagina - 5), and the row itself.
inline constexpr int kLinhasMinimasPorPagina = 5 + 5 + 1;

struct ListaDispositivos {
    std::vector<std::string> dispositivos;  // the texts the list shows
    std::vector<std::string> alvos;         // the target behind each one, in the same order
};

// The devices of this desktop: the lines of Printers.txt in the program folder, else of
// Printers.txt in the company folder, else the installed printers; then "LPT1", "BROWSER",
// "EXCEL" and "VISUALIZAR".
ListaDispositivos CarregaDispositivos(const Sessao& sessao, PlataformaImpressao& plataforma);

// The target of an installed printer's entry: what follows " on " (at most 50 characters,
// without ":"), or, without " on ", the entry from its fourth character.
std::string AlvoDaImpressora(const std::string& entrada);

// Why OK refuses the lines per page: with fewer than the minimum a page has no room under its
// header for the report's rows. nullopt when the number will do.
std::optional<std::string> RecusaLinhasPorPagina(int linhas);

// Lines per page of graphic printing for a pitch and orientation.
int LinhasModoGrafico(bool compactada, bool paisagem);

// The destination of a device chosen with OK: "V" for "VISUALIZAR", the device itself for
// "BROWSER" and "EXCEL", otherwise "I", which in text mode through a remote desktop is "T".
std::string DestinoDoDispositivo(const std::string& dispositivo, bool modoTexto, bool terminalRemoto);

// Whether choosing the device switches the dialog to text printing.
bool DispositivoSoTexto(const std::string& dispositivo);
