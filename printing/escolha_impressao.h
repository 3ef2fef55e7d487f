#pragma once
// What the print-type dialog decides, without its widgets: the device list and the target
// behind each device, the lines per page of each mode, and the destination of a choice.

#include <string>
#include <vector>

#include "printing/plataforma_impressao.h"
#include "session/sessao.h"

inline constexpr int kLinhasModoTexto = 66;
inline constexpr int kLinhasBrowserExcel = 90;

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

// Lines per page of graphic printing for a pitch and orientation.
int LinhasModoGrafico(bool compactada, bool paisagem);

// The destination of a device chosen with OK: "V" for "VISUALIZAR", the device itself for
// "BROWSER" and "EXCEL", otherwise "I", which in text mode through a remote desktop is "T".
std::string DestinoDoDispositivo(const std::string& dispositivo, bool modoTexto, bool terminalRemoto);

// Whether choosing the device switches the dialog to text printing.
bool DispositivoSoTexto(const std::string& dispositivo);
