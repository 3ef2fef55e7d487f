#pragma once
// The names of print files and the clean-up of old ones.

#include <string>

// A moment of the local clock.
struct DataHora {
    int ano = 1899, mes = 12, dia = 30;
    int hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
};

DataHora AgoraLocal();
std::string DataTexto(const DataHora& momento);  // "dd/mm/yyyy"
std::string HoraTexto(const DataHora& momento);  // "hh:mm:ss"

// "TMP" + the moment as a day count with the fraction of the day (days since 30/12/1899, the
// classic desktop date number, fifteen significant digits) without its decimal point, + ".IMP":
// the first eight characters, "TMP" and the five digits of the day, are the same all day.
std::string NomeArquivoImpressao(const DataHora& momento);

// Deletes the print files of the folder ("Tmp*.IMP", without regard to case) whose first eight
// characters differ from those of the new file's name, that is, the files of earlier days.
// Files that cannot be deleted are left.
void ApagaImpressoesAntigas(const std::string& pasta, const std::string& nomeNovo);
