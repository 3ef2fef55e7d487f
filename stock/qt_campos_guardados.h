#pragma once
// The boxes a consult keeps between sessions live in an ini file beside the window's position
// file: the position store rewrites its own file whole and would not keep a list of codes as typed.

#include <string>

#include "ui/qt_layout_grade.h"

inline std::string ArquivoCamposForm(const std::string& nomeForm, const std::string& dirIni) {
    return ArquivoPosicaoForm(nomeForm + "_Campos", dirIni);
}
