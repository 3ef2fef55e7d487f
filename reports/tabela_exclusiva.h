#pragma once
// A scratch table of the company folder that a report empties and fills: made when the folder
// lacks it, and held whole from opening to the end of the report, so that the same report on
// another desktop is refused with the engine's message instead of mixing its rows in.

#include "engine/definicao_tabela.h"
#include "engine/tabela.h"
#include "session/sessao.h"

class TabelaExclusiva {
public:
    // Opens the table of the definition in the company folder, creating it when missing, and holds
    // it whole (motor::ErroBanco when another cursor or desktop holds it).
    TabelaExclusiva(Sessao& sessao, const motor::DefinicaoTabela& definicao);
    ~TabelaExclusiva();
    TabelaExclusiva(const TabelaExclusiva&) = delete;
    TabelaExclusiva& operator=(const TabelaExclusiva&) = delete;

    motor::Tabela tabela;
};
