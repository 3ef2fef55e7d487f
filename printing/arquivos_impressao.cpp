/*
 * Names, dates and clears temporary print files. NomeArquivoImpressao turns a local date and time
 * into "TMP", followed by the digits of its day count from 1899-12-30 with the time of day as a
 * fraction, and ".IMP". ApagaImpressoesAntigas deletes the TMP*.IMP files in a folder whose first
 * eight characters differ from the new name's, so files of the same day stay. AgoraLocal supplies
 * the time, and DataTexto and HoraTexto format it for display.
 */
#include "printing/arquivos_impressao.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/texto.h"

namespace fs = std::filesystem;

namespace {

// "TMP" plus the five integer digits of the day count, so files sharing this prefix share the day.
constexpr size_t kPrefixoDia = 8;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long diasDesde1970(int ano, int mes, int dia) {
    // Counts years from March, which makes the leap day the last day of the year.
    ano -= mes <= 2;
    // 400-year eras, rounded down for negative years.
    const long era = (ano >= 0 ? ano : ano - 399) / 400;
    const long anoDaEra = ano - era * 400;
    // Day of the year counted from March 1: March 1 gives 0, and January 1 gives (153·10+2)/5 =
    // 306.
    const long diaDoAno = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const long diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    // Shifts the count so that 1970-01-01 is day 0.
    return era * 146097 + diaDaEra - 719468;
}

bool ehArquivoImpressao(const std::string& nome) {
    const std::string m = motor::maiusculas(nome);
    // Seven characters is the shortest name holding both "TMP" and ".IMP".
    return m.size() >= 7 && m.compare(0, 3, "TMP") == 0 && m.compare(m.size() - 4, 4, ".IMP") == 0;
}

}  // namespace

DataHora AgoraLocal() {
    const auto agora = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(agora);
    std::tm local{};
    localtime_r(&t, &local);
    // The milliseconds within the current second, since localtime_r gives only whole seconds.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch()).count() % 1000;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(ms)};
}

std::string DataTexto(const DataHora& m) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", m.dia, m.mes, m.ano);
    return texto;
}

std::string HoraTexto(const DataHora& m) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d:%02d:%02d", m.hora, m.minuto, m.segundo);
    return texto;
}

std::string NomeArquivoImpressao(const DataHora& m) {
    // Day 45000 at 12:00:00.000 gives 45000.5, which becomes "TMP450005.IMP".
    const long dias = diasDesde1970(m.ano, m.mes, m.dia) - diasDesde1970(1899, 12, 30);
    const double fracao = ((m.hora * 60.0 + m.minuto) * 60.0 + m.segundo + m.milissegundo / 1000.0) / 86400.0;
    char numero[64];
    const auto fim = std::to_chars(numero, numero + sizeof numero, static_cast<double>(dias) + fracao,
                                   std::chars_format::general, 15).ptr;
    std::string nome = "TMP";
    // The decimal separator is dropped, leaving only digits.
    for (const char* p = numero; p != fim; ++p)
        if (*p != '.' && *p != ',') nome += *p;
    return nome + ".IMP";
}

void ApagaImpressoesAntigas(const std::string& pasta, const std::string& nomeNovo) {
    const std::string dia = motor::maiusculas(nomeNovo.substr(0, kPrefixoDia));
    std::error_code erro;
    // The error-code overloads make an unreadable folder or a failing step end the loop instead of
    // throwing.
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
        const std::string nome = it->path().filename().string();
        std::error_code e;
        if (!ehArquivoImpressao(nome) || !it->is_regular_file(e)) continue;
        // A file that cannot be removed is skipped without error.
        if (motor::maiusculas(nome.substr(0, kPrefixoDia)) != dia) fs::remove(it->path(), e);
    }
}
