#pragma once
// What every fuzz target shares. A property that fails stops the run with its reason and the
// input, so that libFuzzer keeps the input as a crash and the replay test fails on it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho);

namespace fuzz {

inline std::string_view texto(const uint8_t* dados, size_t tamanho) {
    return {reinterpret_cast<const char*>(dados), tamanho};
}

inline void escreveEscapado(std::string_view s) {
    for (unsigned char c : s) std::fprintf(stderr, c >= 32 && c < 127 && c != '\\' ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
}

inline void exige(bool condicao, std::string_view oQue, std::string_view entrada) {
    if (condicao) return;
    std::fprintf(stderr, "Propriedade falhou: ");
    escreveEscapado(oQue);
    std::fprintf(stderr, "Entrada (%zu bytes): ", entrada.size());
    escreveEscapado(entrada);
    std::abort();
}

}  // namespace fuzz
