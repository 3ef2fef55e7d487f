/*
 * Finds tables in the catalogue by the engine's stored form of their names and brings a folder up
 * to date inside one transaction. Missing tables are created whole; existing ones gain each
 * missing field and each missing non-primary index.
 */
#include "catalogo.h"

#include "engine/erro_banco.h"
#include "engine/transacao.h"
#include "store/tabelas.h"

namespace catalogo {

const std::vector<TabelaCatalogo>& tabelas() {
    // The list is built once, on first use, and shared by all later calls.
    static const std::vector<TabelaCatalogo> todas = [] {
        std::vector<TabelaCatalogo> r;
        registraTabelas(r);
        return r;
    }();
    return todas;
}

const motor::DefinicaoTabela& definicao(std::string_view nomeTabela) {
    auto alvo = motor::nomeArmazenado(nomeTabela);
    for (const auto& t : tabelas())
        if (motor::nomeArmazenado(t.definicao.nome) == alvo) return t.definicao;
    throw motor::ErroBanco("Tabela fora do catálogo: " + std::string(nomeTabela));
}

bool existe(std::string_view nomeTabela) {
    auto alvo = motor::nomeArmazenado(nomeTabela);
    for (const auto& t : tabelas())
        if (motor::nomeArmazenado(t.definicao.nome) == alvo) return true;
    return false;
}

ResultadoAtualizacao atualizaPasta(motor::BancoDados& banco, Pasta pasta) {
    ResultadoAtualizacao r;
    motor::Transacao transacao(banco);
    for (const auto& t : tabelas()) {
        if (t.pasta != pasta) continue;
        const auto& def = t.definicao;
        if (!banco.existeTabela(def.nome)) {
            banco.criaTabela(def);
            ++r.tabelasCriadas;
            continue;
        }
        for (const auto& campo : def.campos) {
            // Fields are matched by name only, so an existing field of another type or size is
            // left as it is.
            if (banco.definicao(def.nome).campo(campo.nome)) continue;
            banco.adicionaCampo(def.nome, campo);
            ++r.camposAdicionados;
        }
        for (const auto& indice : def.indices) {
            // An existing table's primary index is never created or changed here.
            if (indice.primario || banco.definicao(def.nome).indice(indice.nome)) continue;
            banco.criaIndice(def.nome, indice);
            ++r.indicesCriados;
        }
    }
    // Nothing is kept until this commit, so an exception in any step leaves the folder as it was.
    transacao.confirma();
    return r;
}

}  // namespace catalogo
