/*
 * Runs unzip once per archive member and parses the returned XML with plain string searches, so
 * each helper works on offsets into one whole member. le drives the rest: it reads sheet1, the
 * shared strings, the styles and the core properties in that order. It builds the lookup tables
 * first, then walks the <col> and <row> elements. Rows and cells are placed by their r references,
 * so gaps stay as empty strings and false flags. A missing sheet throws, while a missing
 * shared-strings, styles or core member only leaves its part empty.
 */
#pragma once
// Reads back what a test's .xlsx holds, through its XML (unzip -p): the cells of the first sheet
// as text, the text-format flag of each cell, the column widths and the document's title. Enough
// XML for what libxlsxwriter writes, not a general reader.

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace leitor_xlsx {

// Reads the member from the pipe in 64 KiB chunks until fread returns 0. stderr goes to /dev/null
// and the exit status is not checked, so a missing archive or member gives an empty string. It
// throws only when popen itself fails.
inline std::string membro(const std::string& arquivo, const std::string& nome) {
    const std::string comando = "unzip -p '" + arquivo + "' '" + nome + "' 2>/dev/null";
    FILE* p = popen(comando.c_str(), "r");
    if (!p) throw std::runtime_error("unzip não pôde ser executado");
    std::string r;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.append(buf, n);
    pclose(p);
    return r;
}

// Replaces only the five named entities. An & whose name up to the next ; is not one of them, such
// as a numeric reference, is copied unchanged. For "a&amp;b" the name is "amp", the result is
// "a&b", and i jumps to the ;.
inline std::string desescapa(const std::string& s) {
    static const std::map<std::string, char> entidades{
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t fim = s[i] == '&' ? s.find(';', i) : std::string::npos;
        if (fim != std::string::npos && entidades.count(s.substr(i + 1, fim - i - 1))) {
            r += entidades.at(s.substr(i + 1, fim - i - 1));
            i = fim;
        } else {
            r += s[i];
        }
    }
    return r;
}

// The value of atributo in the tag that starts at `inicio`; empty when it has none.
inline std::string atributo(const std::string& xml, size_t inicio, const std::string& nome) {
    // The attribute is searched from inicio but taken only when it comes before the tag's first >,
    // so an attribute of a later tag is never returned. The leading space stops nome from matching
    // the tail of a longer name. The value runs to the next double quote and is not unescaped.
    const size_t fimTag = xml.find('>', inicio);
    const size_t a = xml.find(" " + nome + "=\"", inicio);
    if (a == std::string::npos || a > fimTag) return {};
    // The +3 skips the space, the = and the opening quote.
    const size_t v = a + nome.size() + 3;
    return xml.substr(v, xml.find('"', v) - v);
}

// The texts inside every <t>...</t> between inicio and fim, joined.
inline std::string textos(const std::string& xml, size_t inicio, size_t fim) {
    std::string r;
    // Only the start of each <t must lie before fim. Its content is read up to the next </t>.
    for (size_t t = xml.find("<t", inicio); t != std::string::npos && t < fim; t = xml.find("<t", t + 1)) {
        // Skips tags that only begin with t, such as <tabColor, and a self-closing <t/>. Only <t>
        // and <t ...> count.
        if (xml[t + 2] != '>' && xml[t + 2] != ' ') continue;
        const size_t a = xml.find('>', t) + 1;
        r += desescapa(xml.substr(a, xml.find("</t>", a) - a));
    }
    return r;
}

// Reads the leading capital letters as base 26 with A as 1, stops at the first digit, then
// subtracts 1 for a 0-based index. "B7" gives 2 - 1 = 1, and "AA3" gives 26 + 1 - 1 = 26.
inline int colunaDaReferencia(const std::string& ref) {
    int c = 0;
    for (char ch : ref) {
        if (ch < 'A' || ch > 'Z') break;
        c = c * 26 + (ch - 'A' + 1);
    }
    return c - 1;
}

// Rows and columns are 0-based, so index 0 is sheet row 1. emTexto always has the same shape as
// linhas.
struct Planilha {
    std::vector<std::vector<std::string>> linhas;  // every row from row 1, every cell as text
    std::vector<std::vector<bool>> emTexto;        // whether each cell has the text format "@"
    std::vector<double> larguras;                  // by column; 0 when not set
    std::string titulo;                            // of the document's properties
};

inline Planilha le(const std::string& arquivo) {
    Planilha p;
    const std::string folha = membro(arquivo, "xl/worksheets/sheet1.xml");
    if (folha.empty()) throw std::runtime_error(arquivo + " não tem a folha 1");

    std::vector<std::string> compartilhados;
    const std::string sst = membro(arquivo, "xl/sharedStrings.xml");
    // Each <si> becomes one entry with its <t> runs joined, so rich text with several runs reads
    // as one string. A cell's <v> is an index into this vector.
    for (size_t si = sst.find("<si>"); si != std::string::npos; si = sst.find("<si>", si + 1))
        compartilhados.push_back(textos(sst, si, sst.find("</si>", si)));

    // Formats: cellXfs in order, each with its number format (49 is the built-in "@").
    std::vector<bool> xfTexto;
    const std::string estilos = membro(arquivo, "xl/styles.xml");
    const size_t xfs = estilos.find("<cellXfs"), fimXfs = estilos.find("</cellXfs>");
    // Adds the id of any custom numFmt whose formatCode is "@" to the built-in 49, so a cell
    // counts as text whichever id it uses.
    std::vector<std::string> formatosTexto{"49"};
    for (size_t f = estilos.find("<numFmt "); f != std::string::npos; f = estilos.find("<numFmt ", f + 1))
        if (atributo(estilos, f, "formatCode") == "@") formatosTexto.push_back(atributo(estilos, f, "numFmtId"));
    // Only the <xf> elements between <cellXfs> and its end are taken, so entries of other xf lists
    // do not shift the indices that cells' s attributes point to.
    for (size_t x = estilos.find("<xf ", xfs); x != std::string::npos && x < fimXfs; x = estilos.find("<xf ", x + 1))
        xfTexto.push_back(std::find(formatosTexto.begin(), formatosTexto.end(), atributo(estilos, x, "numFmtId")) !=
                          formatosTexto.end());

    for (size_t c = folha.find("<col "); c != std::string::npos; c = folha.find("<col ", c + 1)) {
        // min and max are 1-based and inclusive. For example, min=2 max=3 width=20 sets
        // larguras[1] and larguras[2] to 20, and earlier columns left unset stay 0.
        const int de = std::stoi(atributo(folha, c, "min")) - 1, ate = std::stoi(atributo(folha, c, "max")) - 1;
        if (static_cast<int>(p.larguras.size()) <= ate) p.larguras.resize(static_cast<size_t>(ate) + 1);
        for (int i = de; i <= ate; ++i) p.larguras[static_cast<size_t>(i)] = std::stod(atributo(folha, c, "width"));
    }

    for (size_t r = folha.find("<row "); r != std::string::npos; r = folha.find("<row ", r + 1)) {
        // The row's r is 1-based. emTexto grows together with linhas, so both can be indexed by
        // the same row.
        const size_t linha = std::stoul(atributo(folha, r, "r")) - 1;
        if (p.linhas.size() <= linha) p.linhas.resize(linha + 1), p.emTexto.resize(linha + 1);
        const size_t fimLinha = folha.find("</row>", r);
        for (size_t c = folha.find("<c ", r); c != std::string::npos && c < fimLinha; c = folha.find("<c ", c + 1)) {
            const size_t coluna = static_cast<size_t>(colunaDaReferencia(atributo(folha, c, "r")));
            const size_t fimTag = folha.find('>', c);
            // A self-closing <c .../> has no content: its end is the tag itself, and its text
            // stays empty unless it is a shared string.
            const bool vazia = folha[fimTag - 1] == '/';
            const size_t fimCelula = vazia ? fimTag : folha.find("</c>", c);
            std::string texto;
            const std::string tipo = atributo(folha, c, "t");
            // Type s holds an index into the shared strings in <v>, and at() throws on an index
            // past the table. Any other non-empty cell gives only the text of its <t> elements, so
            // a value held only in <v> reads as empty.
            if (tipo == "s") {
                const size_t v = folha.find("<v>", c);
                texto = compartilhados.at(std::stoul(folha.substr(v + 3, folha.find("</v>", v) - v - 3)));
            } else if (!vazia) {
                texto = textos(folha, c, fimCelula);
            }
            const std::string s = atributo(folha, c, "s");
            // A cell without s uses format 0, and an index outside cellXfs counts as not text.
            const size_t xf = s.empty() ? 0 : std::stoul(s);
            if (p.linhas[linha].size() <= coluna)
                p.linhas[linha].resize(coluna + 1), p.emTexto[linha].resize(coluna + 1);
            p.linhas[linha][coluna] = texto;
            p.emTexto[linha][coluna] = xf < xfTexto.size() && xfTexto[xf];
        }
    }

    const std::string core = membro(arquivo, "docProps/core.xml");
    // The +10 skips "<dc:title>", and the title is unescaped the same way cell text is.
    if (const size_t t = core.find("<dc:title>"); t != std::string::npos)
        p.titulo = desescapa(core.substr(t + 10, core.find("</dc:title>", t) - t - 10));
    return p;
}

}  // namespace leitor_xlsx
