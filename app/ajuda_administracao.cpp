#include "app/ajuda_administracao.h"

#include <algorithm>

namespace {

// Roff reads a backslash as an escape, "-" as a hyphen that may be typeset as a dash (and then
// not copied back as an option), and a line that starts with "." or "'" as a request.
std::string roff(const std::string& texto) {
    std::string r;
    if (!texto.empty() && (texto[0] == '.' || texto[0] == '\'')) r = "\\&";
    for (char c : texto) {
        if (c == '\\')
            r += "\\e";
        else if (c == '-')
            r += "\\-";
        else
            r += c;
    }
    return r;
}

// The terminal's line breaks and their indentation become spaces: the manual fills its own lines.
std::string juntaLinhas(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\n') {
            r += texto[i];
            continue;
        }
        while (i + 1 < texto.size() && texto[i + 1] == ' ') ++i;
        r += ' ';
    }
    return r;
}

std::string comArgumentos(const EntradaAjuda& e) { return e.argumentos.empty() ? e.termo : e.termo + " " + e.argumentos; }

// Capitals of ASCII and of the accented letters of Latin-1 in UTF-8 (á is C3 A1, Á is C3 81),
// which covers Portuguese.
std::string maiusculas(std::string texto) {
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c >= 'a' && c <= 'z') {
            texto[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < texto.size()) {
            const auto segundo = static_cast<unsigned char>(texto[i + 1]);
            if (segundo >= 0xA0 && segundo <= 0xBE && segundo != 0xB7) texto[i + 1] = static_cast<char>(segundo - 0x20);
            ++i;
        }
    }
    return texto;
}

constexpr size_t kColunaTermo = 18;
constexpr const char* kRecuo = "      ";

}  // namespace

std::string ajudaParaTerminal(const TextoAjuda& a) {
    std::string r = a.programa + " " + a.resumo + ".\n\nUso: " + a.programa + " " + a.uso + "\n";
    for (const auto& s : a.secoes) {
        r += "\n" + s.titulo;
        if (!s.observacao.empty()) r += " (" + s.observacao + ")";
        r += ":";
        if (!s.texto.empty()) r += " " + s.texto;
        r += "\n";
        for (const auto& e : s.entradas) {
            if (s.entradasCurtas)
                r += "  " + e.termo + std::string(kColunaTermo - std::min(kColunaTermo, e.termo.size()), ' ') + " " +
                     e.argumentos + "  " + e.descricao + "\n";
            else
                r += "  " + comArgumentos(e) + "\n" + kRecuo + e.descricao + "\n";
        }
    }
    return r;
}

std::string ajudaParaManual(const TextoAjuda& a, const std::string& versao) {
    // No hyphenation: groff only knows the English rules.
    std::string r = ".TH " + roff(maiusculas(a.programa)) + " 1 \"\" \"" + roff(versao) + "\"\n.nh\n";
    r += ".SH NOME\n" + roff(a.programa) + " \\- " + roff(a.resumo) + "\n";
    r += ".SH SINOPSE\n.B " + roff(a.programa) + "\n" + roff(a.uso) + "\n";
    r += ".SH DESCRIÇÃO\n.B " + roff(a.programa) + "\n" + roff(a.resumo) + ".\n";
    for (const auto& s : a.secoes) {
        r += ".SH \"" + roff(maiusculas(s.titulo)) + "\"\n";
        std::string abertura = s.texto;
        if (!s.observacao.empty()) abertura = s.observacao + (abertura.empty() ? "" : ". " + abertura);
        if (!abertura.empty()) {
            abertura[0] = maiusculas(abertura.substr(0, 1))[0];
            if (abertura.back() != '.') abertura += '.';
            r += roff(abertura) + "\n";
        }
        for (const auto& e : s.entradas) {
            r += ".TP\n\\fB" + roff(e.termo) + "\\fR";
            if (!e.argumentos.empty()) r += " " + roff(e.argumentos);
            r += "\n" + roff(juntaLinhas(e.descricao)) + "\n";
        }
    }
    return r;
}
