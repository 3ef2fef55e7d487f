#pragma once
// Small Paradox tables written by the tests themselves with pxlib, as the old system left them:
// a .DB with its fields and rows and, when it has memos, its .MB.

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

extern "C" {
#include <paradox.h>
}

struct CampoPx {
    std::string nome;
    char tipo;  // pxfAlpha, pxfShort, ...
    int tamanho;
};

// Blank, a whole number (short, long, date in Paradox days, time in ms), a real (number, money,
// timestamp in ms), the bytes of a text or memo as the code page writes them, a logical.
using ValorPx = std::variant<std::monostate, long, double, std::string, bool>;

inline long diaParadox(int ano, int mes, int dia) { return PX_GregorianToSdn(ano, mes, dia) - 1721425; }
inline double momentoParadox(int ano, int mes, int dia, int hora, int minuto, int segundo) {
    return (static_cast<double>(diaParadox(ano, mes, dia)) * 86400.0 + hora * 3600 + minuto * 60 + segundo) * 1000.0;
}
inline long horaParadox(int hora, int minuto, int segundo) { return (hora * 3600L + minuto * 60 + segundo) * 1000; }

inline void escreveTabelaParadox(const std::filesystem::path& arquivo, const std::vector<CampoPx>& campos,
                                 const std::vector<std::vector<ValorPx>>& linhas, int codigoPagina = 850) {
    PX_boot();
    pxdoc_t* doc = PX_new();
    // pxlib frees the field list with the document: it must come from its allocator.
    auto* f = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * campos.size(), "campos"));
    bool memos = false;
    for (size_t i = 0; i < campos.size(); ++i) {
        f[i].px_fname = static_cast<char*>(doc->malloc(doc, campos[i].nome.size() + 1, "nome"));
        std::strcpy(f[i].px_fname, campos[i].nome.c_str());
        f[i].px_ftype = campos[i].tipo;
        f[i].px_flen = campos[i].tamanho;
        f[i].px_fdc = 0;
        memos = memos || campos[i].tipo == pxfMemoBLOb;
    }
    if (PX_create_file(doc, f, static_cast<int>(campos.size()), arquivo.c_str(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("pxlib não criou " + arquivo.string());
    PX_set_value(doc, "codepage", static_cast<float>(codigoPagina));
    if (memos) PX_set_blob_file(doc, std::filesystem::path(arquivo).replace_extension(".MB").c_str());
    std::vector<char> registro(static_cast<size_t>(PX_get_recordsize(doc)));
    for (const auto& linha : linhas) {
        std::fill(registro.begin(), registro.end(), 0);
        char* p = registro.data();
        for (size_t i = 0; i < campos.size(); p += campos[i].tamanho, ++i) {
            const auto& v = linha.at(i);
            if (std::holds_alternative<std::monostate>(v)) continue;
            switch (campos[i].tipo) {
            case pxfAlpha: {
                auto s = std::get<std::string>(v);
                PX_put_data_alpha(doc, p, campos[i].tamanho, s.data());
                break;
            }
            case pxfShort: PX_put_data_short(doc, p, 2, static_cast<short>(std::get<long>(v))); break;
            case pxfLong:
            case pxfAutoInc:
            case pxfDate:
            case pxfTime: PX_put_data_long(doc, p, 4, static_cast<int>(std::get<long>(v))); break;
            case pxfNumber:
            case pxfCurrency:
            case pxfTimestamp: PX_put_data_double(doc, p, 8, std::get<double>(v)); break;
            case pxfLogical: PX_put_data_byte(doc, p, 1, std::get<bool>(v) ? 1 : 0); break;
            case pxfMemoBLOb: {
                auto s = std::get<std::string>(v);
                PX_put_data_blob(doc, p, campos[i].tamanho, s.data(), static_cast<int>(s.size()));
                break;
            }
            default: throw std::runtime_error("tipo que o teste não escreve");
            }
        }
        if (PX_put_record(doc, registro.data()) < 0) throw std::runtime_error("pxlib não gravou a linha");
    }
    PX_close(doc);
    PX_delete(doc);
}
