#pragma once
// Month keys of the stock tables: "YYYYMM", which compare as texts in date order.

#include <string>

// The month before "YYYYMM"; January goes to December of the year before.
std::string MesAnterior(const std::string& anoMes);

// "MMYYYY" (a month box without its slash) or "MM/YYYY" -> "YYYYMM". std::invalid_argument when
// the text is not a month.
std::string AnoMesDeMesAno(const std::string& mesAno);

// "YYYYMM" -> "MM/YYYY", as month boxes show it.
std::string MesAnoDeAnoMes(const std::string& anoMes);
