/*
 * Matches table, field and index names without regard to ASCII case, and derives from them what
 * the engine looks up. mesmoNome is the comparison behind the lookups of a field and of an index
 * by name and behind the ".db" suffix test. nomeArmazenado reduces a program's table name or path
 * to its storage name. separaCampos splits the field lists used by keys and searches.
 */
#include "definicao_tabela.h"

#include <cctype>

namespace motor {

bool mesmoNome(std::string_view a, std::string_view b) {
    // Comparing the sizes first makes names of different lengths fail at once. Bytes beyond ASCII
    // must match exactly, so "É" and "é" differ.
    if (a.size() != b.size()) return false;
    // Only A to Z fold, as single bytes do in the C and UTF-8 locales; done here rather than
    // through the locale, since a field found by name is compared with every name before it.
    auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

std::string nomeArmazenado(std::string_view nomeTabela) {
    // A path keeps only what follows its last slash or backslash: "C:\Dados\OrcaOfic.DB" becomes
    // "OrcaOfic.DB".
    auto barra = nomeTabela.find_last_of("/\\");
    if (barra != std::string_view::npos) nomeTabela.remove_prefix(barra + 1);
    // The suffix is dropped only when something is left before it, so a name that is just ".db"
    // becomes ".db" rather than "".
    if (nomeTabela.size() > 3 && mesmoNome(nomeTabela.substr(nomeTabela.size() - 3), ".db"))
        nomeTabela.remove_suffix(3);
    std::string r;
    r.reserve(nomeTabela.size());
    for (char c : nomeTabela) r.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return r;
}

std::vector<std::string> separaCampos(std::string_view lista) {
    std::vector<std::string> r;
    size_t i = 0;
    // The condition is "<=" so that the piece after the last ';' is read as well. i = j + 1 then
    // passes the size and ends the loop: " Filial ; ;Codigo;" gives {"Filial", "Codigo"}, and ""
    // gives an empty list.
    while (i <= lista.size()) {
        size_t j = lista.find(';', i);
        if (j == std::string_view::npos) j = lista.size();
        auto peca = lista.substr(i, j - i);
        while (!peca.empty() && std::isspace(static_cast<unsigned char>(peca.front()))) peca.remove_prefix(1);
        while (!peca.empty() && std::isspace(static_cast<unsigned char>(peca.back()))) peca.remove_suffix(1);
        if (!peca.empty()) r.emplace_back(peca);
        i = j + 1;
    }
    return r;
}

const DefinicaoCampo* DefinicaoTabela::campo(std::string_view nomeCampo) const {
    // Fields are searched in declaration order, and the first match wins; null means no such
    // field.
    for (const auto& c : campos)
        if (mesmoNome(c.nome, nomeCampo)) return &c;
    return nullptr;
}

const DefinicaoIndice* DefinicaoTabela::chavePrimaria() const {
    for (const auto& i : indices)
        if (i.primario) return &i;
    return nullptr;
}

const DefinicaoIndice* DefinicaoTabela::indice(std::string_view nomeIndice) const {
    // The primary key is skipped, so asking for an index named "" never returns the primary key.
    for (const auto& i : indices)
        if (!i.primario && mesmoNome(i.nome, nomeIndice)) return &i;
    return nullptr;
}

bool tipoTexto(TipoCampo t) {
    return t == TipoCampo::Texto || t == TipoCampo::Memo || t == TipoCampo::Data || t == TipoCampo::Hora ||
           t == TipoCampo::DataHora;
}

bool tipoNumerico(TipoCampo t) {
    // Logico counts as numeric because it is stored as 0 or 1. Binario is neither text nor
    // numeric.
    return t == TipoCampo::SmallInt || t == TipoCampo::Inteiro || t == TipoCampo::Real || t == TipoCampo::Moeda ||
           t == TipoCampo::Logico || t == TipoCampo::AutoIncremento;
}

}  // namespace motor
