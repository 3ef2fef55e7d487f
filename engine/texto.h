#pragma once
// Text helpers the engine needs in more than one place: UTF-8 aware cutting and upper case,
// and the conversion between the program's date texts (dd/mm/yyyy) and stored ISO dates.

#include <optional>
#include <string>
#include <string_view>

namespace motor {

// Cuts a UTF-8 text to at most `caracteres` characters (never in the middle of one).
std::string cortaUtf8(std::string_view texto, int caracteres);
size_t caracteresUtf8(std::string_view texto);

// Upper case for ASCII and the accented letters of Portuguese (à..þ -> À..Þ).
std::string maiusculas(std::string_view texto);

// "5/1/2024", "05/01/2024" or "2024-01-05" -> "2024-01-05" (four-digit years); nullopt when not a
// valid date.
std::optional<std::string> dataParaIso(std::string_view texto);
// "05/01/2024 10:30[:15]" or ISO -> "2024-01-05 10:30:15"; a date alone gets 00:00:00.
std::optional<std::string> dataHoraParaIso(std::string_view texto);
// "10:30" or "10:30:15" -> "10:30:15".
std::optional<std::string> horaParaIso(std::string_view texto);
// "2024-01-05" -> "05/01/2024"; "2024-01-05 10:30:15" -> "05/01/2024 10:30:15"; others unchanged.
std::string isoParaTextoBr(std::string_view iso);

}  // namespace motor
