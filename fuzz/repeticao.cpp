// Replays a fuzz target without libFuzzer, for the normal test suite: every file of the given
// folders (the seed corpus and the cases fuzzing found), then a fixed number of mutations of
// them drawn from a fixed seed, so that every run tries the same inputs.
//
//   repete_fuzz_<alvo> [--mutacoes N] pasta...

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/alvo.h"

namespace fs = std::filesystem;

namespace {

int roda(const std::string& entrada) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(entrada.data()), entrada.size());
}

// Bytes that the parsers under test give meaning to, so that mutations reach past the lexer.
constexpr std::string_view kSignificativos = "'\"()[]=<>:;,.*/-+ \r\n\t\x1b\x0c\x1a" "0129AaZz_%?\\";

std::string muta(std::string s, const std::vector<std::string>& entradas, std::mt19937& gerador) {
    auto ate = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(gerador); };
    const size_t passos = 1 + ate(3);
    for (size_t p = 0; p < passos; ++p) {
        switch (ate(5)) {
        case 0:  // a byte changed
            if (!s.empty()) s[ate(s.size() - 1)] = static_cast<char>(ate(255));
            break;
        case 1:  // a meaningful byte inserted
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(ate(s.size())), kSignificativos[ate(kSignificativos.size() - 1)]);
            break;
        case 2:  // a stretch removed
            if (!s.empty()) {
                const size_t i = ate(s.size() - 1);
                s.erase(i, 1 + ate(std::min<size_t>(8, s.size() - i - 1)));
            }
            break;
        case 3:  // a stretch repeated
            if (!s.empty()) {
                const size_t i = ate(s.size() - 1);
                const std::string trecho = s.substr(i, 1 + ate(15));
                s.insert(ate(s.size()), trecho);
            }
            break;
        case 4: {  // spliced with another input
            const std::string& outra = entradas[ate(entradas.size() - 1)];
            s = s.substr(0, ate(s.size())) + outra.substr(ate(outra.size()));
            break;
        }
        default:  // a meaningful byte in place of another
            if (!s.empty()) s[ate(s.size() - 1)] = kSignificativos[ate(kSignificativos.size() - 1)];
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long mutacoes = 0;
    std::vector<fs::path> arquivos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutacoes" && i + 1 < argc) {
            mutacoes = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        if (!fs::is_directory(arg)) {
            std::fprintf(stderr, "pasta inexistente: %s\n", arg.c_str());
            return 2;
        }
        for (const auto& e : fs::directory_iterator(arg))
            if (e.is_regular_file()) arquivos.push_back(e.path());
    }
    std::sort(arquivos.begin(), arquivos.end());
    std::vector<std::string> entradas;
    for (const auto& a : arquivos) {
        std::ifstream f(a, std::ios::binary);
        entradas.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    if (entradas.empty()) {
        std::fprintf(stderr, "nenhuma entrada\n");
        return 2;
    }
    for (const auto& e : entradas) roda(e);
    std::mt19937 gerador(1);
    for (long i = 0; i < mutacoes; ++i) {
        const std::string& base = entradas[std::uniform_int_distribution<size_t>(0, entradas.size() - 1)(gerador)];
        roda(muta(base, entradas, gerador));
    }
    std::printf("%zu entradas e %ld mutações sem falha\n", entradas.size(), mutacoes);
    return 0;
}
