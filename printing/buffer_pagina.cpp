/*
 * Keeps a report page as lines of cells. escreve and escreveCelula reach a line only through
 * linha(), which also raises usadas_, the mark that limpa clears up to. celula and acrescentaLinha
 * read the cells back. A line's celulas string holds the first byte of every cell written, padded
 * with blanks up to the widest column reached. Multi-byte printer sequences sit beside it in
 * sequencias, keyed by 0-based column, and any later write over such a cell drops its sequence.
 */
#include "printing/buffer_pagina.h"

#include <algorithm>
#include <cstring>

// All 5000 lines exist from the start, empty; only their contents grow.
BufferPagina::BufferPagina() : linhas_(kLinhas) {}

void BufferPagina::limpa() {
    // Lines past usadas_ were not handed out by linha() since the last clear, so they are already
    // empty.
    for (int i = 0; i < usadas_; ++i) {
        linhas_[i].celulas.clear();
        linhas_[i].sequencias.clear();
    }
    usadas_ = 0;
}

BufferPagina::Linha* BufferPagina::linha(int linha) {
    // Out-of-range lines give nullptr and callers drop the write.
    if (linha < 1 || linha > kLinhas) return nullptr;
    usadas_ = std::max(usadas_, linha);
    return &linhas_[static_cast<size_t>(linha - 1)];
}

void BufferPagina::apagaSequencias(Linha& l, int de, int ate) {
    // Removes the sequences whose 0-based column lies in the half-open range [de, ate).
    std::erase_if(l.sequencias, [de, ate](const auto& s) { return s.first >= de && s.first < ate; });
}

void BufferPagina::escreve(int numeroLinha, int coluna, std::string_view bytes) {
    // Characters before the first column are lost, as are those past the last.
    if (coluna < 1) {
        // Example: coluna -2 gives perdidos 3, so the first three bytes are dropped and the rest
        // starts at column 1.
        const auto perdidos = static_cast<size_t>(1 - static_cast<long long>(coluna));  // INT_MIN too
        if (perdidos >= bytes.size()) return;
        bytes.remove_prefix(perdidos);
        coluna = 1;
    }
    if (bytes.empty() || coluna > kColunas) return;
    Linha* l = linha(numeroLinha);
    if (!l) return;
    const int inicio = coluna - 1;
    // Example: coluna 299 with 5 bytes gives inicio 298 and fim min(300, 303) = 300, so only two
    // bytes are copied.
    const int fim = std::min(kColunas, inicio + static_cast<int>(bytes.size()));
    // The string only grows, padding skipped cells with blanks, so cells right of fim keep their
    // contents.
    if (static_cast<int>(l->celulas.size()) < fim) l->celulas.resize(static_cast<size_t>(fim), ' ');
    std::memcpy(l->celulas.data() + inicio, bytes.data(), static_cast<size_t>(fim - inicio));
    if (!l->sequencias.empty()) apagaSequencias(*l, inicio, fim);
}

void BufferPagina::escreveCelula(int numeroLinha, int coluna, std::string_view bytes) {
    if (bytes.empty() || coluna < 1 || coluna > kColunas) return;
    Linha* l = linha(numeroLinha);
    if (!l) return;
    const int indice = coluna - 1;
    if (static_cast<int>(l->celulas.size()) <= indice) l->celulas.resize(static_cast<size_t>(indice + 1), ' ');
    // The first byte goes in celulas too, so the cell counts as written and widens the line.
    l->celulas[static_cast<size_t>(indice)] = bytes.front();
    apagaSequencias(*l, indice, indice + 1);
    // A one-byte text is a plain cell and gets no entry.
    if (bytes.size() > 1) l->sequencias.emplace_back(indice, std::string(bytes));
}

std::string_view BufferPagina::celula(int numeroLinha, int coluna) const {
    static constexpr std::string_view kBranco = " ";
    if (numeroLinha < 1 || numeroLinha > kLinhas || coluna < 1 || coluna > kColunas) return kBranco;
    const Linha& l = linhas_[static_cast<size_t>(numeroLinha - 1)];
    const auto indice = static_cast<size_t>(coluna - 1);
    if (indice >= l.celulas.size()) return kBranco;
    // A sequence takes precedence over the byte stored in its cell.
    for (const auto& [c, s] : l.sequencias)
        if (c == coluna - 1) return s;
    return std::string_view(l.celulas).substr(indice, 1);
}

void BufferPagina::acrescentaLinha(int numeroLinha, int largura, std::string& saida) const {
    // Width is capped at 300 columns; zero or less appends nothing.
    largura = std::min(largura, kColunas);
    if (largura <= 0) return;
    if (numeroLinha < 1 || numeroLinha > kLinhas) {
        saida.append(static_cast<size_t>(largura), ' ');
        return;
    }
    const Linha& l = linhas_[static_cast<size_t>(numeroLinha - 1)];
    const int escritas = std::min(largura, static_cast<int>(l.celulas.size()));
    if (l.sequencias.empty()) {
        const char* inicio = l.celulas.data();
        // Fast path without sequences: the line stops at the first kFimLinha, with no blank
        // padding after it.
        if (const void* fim = std::memchr(inicio, kFimLinha, static_cast<size_t>(escritas))) {
            saida.append(inicio, static_cast<const char*>(fim));
            return;
        }
        saida.append(inicio, static_cast<size_t>(escritas));
        // Unwritten columns are padded with blanks: 10 cells written and largura 100 append 90
        // blanks.
        saida.append(static_cast<size_t>(largura - escritas), ' ');
        return;
    }
    for (int c = 0; c < escritas; ++c) {
        const auto sequencia = std::find_if(l.sequencias.begin(), l.sequencias.end(),
                                            [c](const auto& s) { return s.first == c; });
        if (sequencia != l.sequencias.end()) {
            saida += sequencia->second;
        } else {
            const char byte = l.celulas[static_cast<size_t>(c)];
            // Here too kFimLinha ends the line without padding.
            if (byte == kFimLinha) return;
            saida += byte;
        }
    }
    saida.append(static_cast<size_t>(largura - escritas), ' ');
}
