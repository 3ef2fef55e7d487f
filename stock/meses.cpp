/*
 * Converts the stock tables' "YYYYMM" month keys to and from the "MM/YYYY" and "MMYYYY" texts of
 * month boxes. Each parser checks that the text is all digits before reading numbers from it.
 */
#include "stock/meses.h"

#include <cstdio>
#include <stdexcept>

namespace {

bool digitos(const std::string& texto) {
    if (texto.empty()) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// Zero-pads to a four-digit year and a two-digit month: ano 2024 and mes 3 give "202403".
std::string formata(int ano, int mes) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%4.4d%2.2d", ano, mes);
    return texto;
}

}  // namespace

std::string MesAnterior(const std::string& anoMes) {
    if (anoMes.size() != 6 || !digitos(anoMes)) throw std::invalid_argument("Mês inválido: " + anoMes);
    const int ano = std::stoi(anoMes.substr(0, 4)), mes = std::stoi(anoMes.substr(4, 2));
    // For example, "202401" gives "202312" and "202405" gives "202404".
    return mes == 1 ? formata(ano - 1, 12) : formata(ano, mes - 1);
}

std::string AnoMesDeMesAno(const std::string& mesAno) {
    std::string s = mesAno;
    // The slash is dropped only at the box's position: "03/2024" becomes "032024", which returns
    // as "202403".
    if (s.size() == 7 && s[2] == '/') s.erase(2, 1);
    if (s.size() != 6 || !digitos(s)) throw std::invalid_argument("Mês inválido: " + mesAno);
    const int mes = std::stoi(s.substr(0, 2));
    if (mes < 1 || mes > 12) throw std::invalid_argument("Mês inválido: " + mesAno);
    return s.substr(2, 4) + s.substr(0, 2);
}

std::string MesAnoDeAnoMes(const std::string& anoMes) {
    // Text that is not six characters long, including an empty one, is returned unchanged.
    if (anoMes.size() != 6) return anoMes;
    return anoMes.substr(4, 2) + "/" + anoMes.substr(0, 4);
}
