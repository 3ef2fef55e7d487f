/*
 * Keeps a table in the engine's memory database under a name unique within the process: the
 * constructor passes the definition to Tabela with usaTravas(false), abreInterno creates the
 * backing table when it is missing, and the destructor closes and drops it, swallowing any
 * exception.
 */
#include "tabela_memoria.h"

#include <atomic>

namespace motor {

namespace {
std::string nomeUnico() {
    static std::atomic<int> contador{0};
    return "memoria_" + std::to_string(++contador);
}
}  // namespace

TabelaMemoria::TabelaMemoria(Motor& motor, DefinicaoTabela definicao)
    : Tabela(motor, Motor::kBancoMemoria, nomeUnico()) {
    usaTravas(false);
    defineDefinicao(std::move(definicao));
}

TabelaMemoria::~TabelaMemoria() {
    try {
        fecha();
        // The table exists only if abreInterno ran.
        if (existe()) excluiTabela();
    } catch (...) {
    }
}

DefinicaoTabela TabelaMemoria::definicaoDe(const ConjuntoDados& conjunto) {
    DefinicaoTabela d;
    for (int i = 0; i < conjunto.quantidadeCampos(); ++i) d.campos.push_back(conjunto.definicaoCampo(i));
    return d;
}

void TabelaMemoria::abreInterno() {
    auto& b = motorDados().bancoMemoria();
    if (!b.existeTabela(nomeTabela())) {
        auto def = definicaoPropria();
        def.nome = nomeTabela();
        b.criaTabela(def);
    }
    Tabela::abreInterno();
}

}  // namespace motor
