#pragma once
// An in-memory table with the same cursor as a stored one: caches, lists of picked codes.
// Rows without a primary key keep the order they were added in.

#include "engine/tabela.h"

namespace motor {

class TabelaMemoria : public Tabela {
public:
    TabelaMemoria(Motor& motor, DefinicaoTabela definicao);
    ~TabelaMemoria() override;

    // The fields of a data set as it stands (a query's result, say), for a cache of its rows.
    static DefinicaoTabela definicaoDe(const ConjuntoDados& conjunto);

protected:
    void abreInterno() override;
};

}  // namespace motor
