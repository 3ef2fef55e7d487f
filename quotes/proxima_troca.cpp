/*
 * Computes a maintenance service's next-replacement date from the entry date and a validity count
 * in days ("D"), months ("M") or years ("A"), using std::chrono calendar types. DefineProximaTroca
 * writes the date only into services of service orders whose product's Nivel2 is "900". An
 * unreadable date, a non-positive count, an unknown unit or a result outside years 1–9999 gives no
 * date, and the item is left as it was.
 */
#include "quotes/proxima_troca.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/texto.h"
#include "quotes/documento.h"

namespace {

using namespace std::chrono;

// Normalises the date with dataParaIso, then reads year, month and day at fixed positions. ok()
// rejects combinations the calendar lacks.
std::optional<year_month_day> leData(const std::string& iso) {
    const auto normal = motor::dataParaIso(iso);
    if (!normal) return std::nullopt;
    const int a = std::stoi(normal->substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(normal->substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(normal->substr(8, 2)));
    const year_month_day data{year{a}, month{m}, day{d}};
    if (!data.ok()) return std::nullopt;
    return data;
}

std::optional<std::string> escreve(year_month_day d) {
    // Keeping to years 1–9999 lets %04d always write exactly four digits.
    if (!d.ok() || d.year() < year{1} || d.year() > year{9999}) return std::nullopt;
    char texto[48];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return std::string(texto);
}

// The day of the month kept, or the month's last day when it has fewer.
year_month_day mesmoDiaOuUltimo(year_month mes, day dia) {
    // A day beyond the month's end is clamped: an entry on the 31st plus one month lands on
    // February's last day.
    const auto ultimo = year_month_day_last{mes.year(), month_day_last{mes.month()}}.day();
    return {mes.year(), mes.month(), dia <= ultimo ? dia : ultimo};
}

}  // namespace

std::optional<std::string> DataProximaTroca(const std::string& dataEntrada, int64_t validade,
                                            const std::string& tipoValidade) {
    if (validade <= 0) return std::nullopt;
    const auto entrada = leData(dataEntrada);
    if (!entrada) return std::nullopt;
    const year_month mes{entrada->year(), entrada->month()};
    // Counts beyond ten thousand years give no date (and would leave the calendar types' range).
    if (validade > (tipoValidade == "D" ? 3660000 : tipoValidade == "M" ? 120000 : 10000)) return std::nullopt;
    // Counting days through sys_days crosses month and year ends on its own.
    if (tipoValidade == "D") return escreve(year_month_day{sys_days{*entrada} + days{validade}});
    // Months are added to the year-month alone; then the entry's day is kept or clamped.
    if (tipoValidade == "M") return escreve(mesmoDiaOuUltimo(mes + months{validade}, entrada->day()));
    if (tipoValidade == "A") return escreve(mesmoDiaOuUltimo(mes + years{validade}, entrada->day()));
    return std::nullopt;
}

void DefineProximaTroca(motor::ConjuntoDados& item, const std::string& nivel2Produto, const std::string& dataEntrada) {
    if (item.valor("Tipo").comoTexto() != documento::kOrdemServico ||
        item.valor("TipoItem").comoTexto() != documento::kServico || nivel2Produto != "900")
        return;
    const auto data = DataProximaTroca(dataEntrada, item.valor("Validade").comoInteiro(),
                                       item.valor("TipoValidade").comoTexto());
    // With no date, any DtProxTroca already in the item stays unchanged.
    if (data) item.defineValor("DtProxTroca", *data);
}
