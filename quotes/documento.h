#pragma once
// What every routine of the quote and service-order editor shares: the document kinds, the item
// kinds, a document's key and the moment an action happens.

#include <cstdint>
#include <string>

namespace documento {

inline constexpr const char* kOrcamento = "Orc";
inline constexpr const char* kOrdemServico = "Osv";
inline constexpr const char* kPeca = "Peca";
inline constexpr const char* kServico = "Serv";

inline constexpr const char* kCabecalhos = "OrcaOfic.DB";
inline constexpr const char* kItens = "OrcaOfii.DB";
inline constexpr const char* kTrabalhos = "OperMeca.DB";
inline constexpr const char* kTerceiros = "SegTerce.db";
inline constexpr const char* kProdutos = "Estproma.DB";

// Situations of a service order: open, closed, parts withdrawn from stock.
inline constexpr const char* kAberta = "A";
inline constexpr const char* kEncerrada = "E";
inline constexpr const char* kBaixada = "B";

}  // namespace documento

// (Filial, Tipo, Codigo) of "OrcaOfic.DB"; the items carry it as (Filial, Tipo, NumOrca).
struct ChaveDocumento {
    int filial = 0;
    std::string tipo;
    int64_t codigo = 0;
    bool operator==(const ChaveDocumento&) const = default;
};

// When an action happens: the date ISO "YYYY-MM-DD" and the time "hh:nn", as the header's date
// and time fields take them. Tests give fixed moments; the window gives MomentoAtual().
struct Momento {
    std::string data;
    std::string hora;
};

// The desktop's local date and time now.
Momento MomentoAtual();
