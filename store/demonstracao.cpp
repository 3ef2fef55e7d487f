/*
 * Provides the small and large size presets and runs the generator's steps in their fixed order
 * over one shared Contexto.
 */
#include "store/demonstracao.h"

#include "store/demonstracao_contexto.h"

namespace demonstracao {

Tamanhos pequena() { return Tamanhos{}; }

Tamanhos grande() {
    Tamanhos t;
    t.clientes = 20000;
    t.fornecedores = 400;
    t.veiculos = 30000;
    t.produtos = 100000;
    t.servicos = 300;
    t.equipe = 40;
    t.setores = 8;
    t.meses = 12;
    t.notasPorMes = 16500;
    t.itensPorNota = 10;
    t.documentos = 200000;
    t.itensPorDocumento = 5;
    return t;
}

void geraDemonstracao(motor::Motor& motor, const std::string& pastaEmpresa, int filial, const Tamanhos& tamanhos,
                      uint32_t semente, const Progresso& progresso) {
    Contexto c(motor, pastaEmpresa, filial, tamanhos, semente, progresso);
    leConfiguracao(c);
    geraParceiros(c);
    geraVeiculos(c);
    geraCadastrosOficina(c);
    geraCadastrosFinanceiros(c);
    // Products are kept in memory while the months are generated and written only afterwards, so
    // their rows carry the final stock and last-movement fields.
    preparaProdutos(c);
    geraMovimento(c);
    gravaProdutos(c);
    atualizaNumeracao(c);
    // The last partial batch is committed here; without this call it would be undone.
    c.lote.termina();
}

}  // namespace demonstracao
