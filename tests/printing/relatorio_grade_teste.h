#pragma once
// The grid report data of the golden file relatorio_grade.txt: 100 rows of three columns.

#include <cstdio>
#include <string>
#include <vector>

// Codigo 60 pixels wide (10 print columns), Descricao 120 (20), Valor 80.
inline std::vector<std::string> linhaDoRelatorio(int n) {
    char codigo[8], valor[16];
    std::snprintf(codigo, sizeof codigo, "%03d", n);
    std::snprintf(valor, sizeof valor, "%d,%02d", n * 3, n % 100);
    // Row 7's description is longer than its column: the next column overwrites its end.
    std::string descricao = n == 7 ? "Descrição bem mais longa que a coluna" : "Peça número " + std::to_string(n);
    return {codigo, descricao, valor};
}
