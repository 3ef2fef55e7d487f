#pragma once
// The tables an action of the editor reads and writes, opened on the session's company folder,
// each on its primary order.

#include <cstdint>
#include <string>

#include "engine/tabela.h"
#include "quotes/documento.h"
#include "session/sessao.h"

struct TabelasDocumento {
    explicit TabelasDocumento(Sessao& sessao);
    TabelasDocumento(const TabelasDocumento&) = delete;
    TabelasDocumento& operator=(const TabelasDocumento&) = delete;

    // `itens` shows only the items of the document, parts first, each kind by item number.
    void mostraItens(const ChaveDocumento& chave);

    motor::Tabela cabecalhos;  // "OrcaOfic.DB"
    motor::Tabela itens;       // "OrcaOfii.DB"
    motor::Tabela trabalhos;   // "OperMeca.DB"
    motor::Tabela terceiros;   // "SegTerce.db"
    motor::Tabela produtos;    // "Estproma.DB"
};

// One field of the first row whose fields ("A;B") equal the values, without moving; blank when
// there is no such row.
motor::Valor ValorProcurado(motor::Tabela& tabela, std::string_view campos, const std::vector<motor::Valor>& valores,
                            std::string_view campo);

// The key of the header a cursor stands on (its edit buffer while editing).
ChaveDocumento ChaveDoCabecalho(const motor::ConjuntoDados& cabecalho);
