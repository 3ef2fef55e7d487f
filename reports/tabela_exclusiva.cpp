/*
 * Holds a report's scratch table locked from construction until destruction.
 */
#include "reports/tabela_exclusiva.h"

TabelaExclusiva::TabelaExclusiva(Sessao& sessao, const motor::DefinicaoTabela& definicao)
    : tabela(sessao.motor, Sessao::kAlias, definicao.nome) {
    tabela.defineDefinicao(definicao);
    if (!tabela.existe()) tabela.criaTabela();
    tabela.abre();
    tabela.travaTabela();
}

TabelaExclusiva::~TabelaExclusiva() {
    // A destructor must not throw, so a failure to unlock is dropped.
    try {
        tabela.liberaTabela();
    } catch (...) {
    }
}
