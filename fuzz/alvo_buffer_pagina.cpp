// The text print engine's page: random writes of bytes and control sequences at any line and
// column (also far outside the page) and random line widths, checked cell by cell and line by
// line against a plain model of what the page must hold.
//
// Input: a list of operations, each an opcode byte followed by its coordinates and bytes.

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "fuzz/alvo.h"
#include "printing/buffer_pagina.h"

namespace {

class Leitor {
public:
    explicit Leitor(std::string_view dados) : d_(dados) {}
    bool fim() const { return d_.empty(); }
    unsigned char byte() {
        if (d_.empty()) return 0;
        const auto b = static_cast<unsigned char>(d_.front());
        d_.remove_prefix(1);
        return b;
    }
    // Mostly small coordinates, and now and then the page's edges and the int's.
    int coordenada(int maximo) {
        const unsigned char b = byte();
        switch (b) {
        case 250: return maximo;
        case 251: return maximo + 1;
        case 252: return INT_MIN;
        case 253: return INT_MAX;
        case 254: return -static_cast<int>(byte());
        case 255: {
            const unsigned alto = byte();
            return static_cast<int>(alto << 8 | byte());
        }
        default: return static_cast<int>(b) - 2;
        }
    }
    std::string_view bytes() {
        const size_t pedidos = byte() % 64;  // read before d_.size(), which it shortens
        const size_t n = std::min(pedidos, d_.size());
        auto r = d_.substr(0, n);
        d_.remove_prefix(n);
        return r;
    }

private:
    std::string_view d_;
};

// What the page must hold: the text of each cell written since the last clear.
class Modelo {
public:
    void limpa() { celulas_.clear(); }
    void poe(int linha, int coluna, std::string texto) {
        if (linha >= 1 && linha <= BufferPagina::kLinhas && coluna >= 1 && coluna <= BufferPagina::kColunas)
            celulas_[{linha, coluna}] = std::move(texto);
    }
    std::string celula(int linha, int coluna) const {
        auto i = celulas_.find({linha, coluna});
        return i == celulas_.end() ? " " : i->second;
    }
    std::string linhaImpressa(int linha, int largura) const {
        std::string r;
        for (int c = 1; c <= std::min(largura, BufferPagina::kColunas); ++c) {
            const std::string cel = celula(linha, c);
            if (cel == std::string(1, BufferPagina::kFimLinha)) break;
            r += cel;
        }
        return r;
    }

private:
    std::map<std::pair<int, int>, std::string> celulas_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view entrada = fuzz::texto(dados, tamanho);
    static BufferPagina pagina;  // one page reused, as a print reuses it: each run starts clearing it
    pagina.limpa();
    Modelo modelo;
    Leitor leitor(entrada);

    auto confere = [&](int linha) {
        for (int c = 1; c <= BufferPagina::kColunas; ++c)
            fuzz::exige(pagina.celula(linha, c) == modelo.celula(linha, c),
                        "célula " + std::to_string(linha) + "," + std::to_string(c) + " difere", entrada);
        std::string impressa;
        pagina.acrescentaLinha(linha, BufferPagina::kColunas, impressa);
        fuzz::exige(impressa == modelo.linhaImpressa(linha, BufferPagina::kColunas),
                    "linha " + std::to_string(linha) + " impressa difere", entrada);
    };

    while (!leitor.fim()) {
        switch (leitor.byte() % 4) {
        case 0: {
            const int linha = leitor.coordenada(BufferPagina::kLinhas), coluna = leitor.coordenada(BufferPagina::kColunas);
            const auto bytes = leitor.bytes();
            pagina.escreve(linha, coluna, bytes);
            for (size_t k = 0; k < bytes.size(); ++k)
                if (coluna <= BufferPagina::kColunas && static_cast<long long>(coluna) + static_cast<long long>(k) >= 1)
                    modelo.poe(linha, coluna + static_cast<int>(k), std::string(1, bytes[k]));
            confere(linha);
            break;
        }
        case 1: {
            const int linha = leitor.coordenada(BufferPagina::kLinhas), coluna = leitor.coordenada(BufferPagina::kColunas);
            const auto bytes = leitor.bytes();
            pagina.escreveCelula(linha, coluna, bytes);
            if (!bytes.empty()) modelo.poe(linha, coluna, std::string(bytes));
            confere(linha);
            break;
        }
        case 2:
            pagina.limpa();
            modelo.limpa();
            break;
        default: {
            const int linha = leitor.coordenada(BufferPagina::kLinhas), largura = leitor.coordenada(BufferPagina::kColunas);
            std::string impressa = "antes|";
            pagina.acrescentaLinha(linha, largura, impressa);
            const std::string esperada = modelo.linhaImpressa(linha, largura);
            fuzz::exige(impressa == "antes|" + esperada, "linha " + std::to_string(linha) + " com largura " +
                                                             std::to_string(largura) + " difere", entrada);
        }
        }
    }
    return 0;
}
