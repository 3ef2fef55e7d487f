/*
 * Fills the branches of the chosen companies with demo data, skipping any branch that already has
 * rows keyed by its number in either of two company-folder tables, and reports for each branch
 * whether data was generated. Each generated branch gets its own seed and a progress callback
 * whose messages are prefixed with the company and branch. Once all branches are done, the demo
 * utility code is stored only if something was generated and the installation has no code yet.
 */
#include "store/instalacao_demonstracao.h"

#include <algorithm>

#include "engine/tabela.h"
#include "session/codigo_utilitario.h"
#include "store/instalacao_existente.h"

namespace instalacao {

bool filialTemDados(motor::Motor& motor, const std::string& pastaEmpresa, int filial) {
    for (const char* nome : {"CLIFOR.DB", "Estproma.DB"}) {
        motor::Tabela t(motor, pastaEmpresa, nome);
        // A table that does not exist in the folder is skipped rather than opened. A folder with
        // neither table therefore counts as empty and gets demo data.
        if (!t.existe()) continue;
        t.abre();
        // The lookup key is the branch number alone.
        if (t.buscaChave({filial})) return true;
    }
    return false;
}

std::vector<FilialDemonstracao> geraDemonstracaoInstalacao(motor::Motor& motor, const OpcoesInstalacao& opcoes,
                                                           const demonstracao::Tamanhos& tamanhos, uint32_t semente,
                                                           const Progresso& progresso) {
    std::vector<FilialDemonstracao> r;
    for (const auto& e : opcoes.empresas) {
        const auto pasta = pastaEmpresa(opcoes.caminhos, e);
        for (const auto& f : e.filiais) {
            FilialDemonstracao d{e.codigo, f.numero, false};
            if (!filialTemDados(motor, pasta, f.numero)) {
                const auto prefixo = e.nome + ", filial " + std::to_string(f.numero) + ": ";
                Progresso daFilial;
                // The wrapper is built only when a callback was given, so an empty progresso
                // reaches geraDemonstracao still empty. It captures prefixo and progresso by
                // reference, which is safe because it is used only within this iteration's call.
                if (progresso)
                    daFilial = [&](const std::string& etapa, int64_t feito, int64_t total) {
                        progresso(prefixo + etapa, feito, total);
                    };
                // Branch 1 receives the seed itself and branch n receives semente + n - 1. With
                // the default seed 1, branch 3 gets seed 3.
                demonstracao::geraDemonstracao(motor, pasta, f.numero, tamanhos,
                                               semente + static_cast<uint32_t>(f.numero - 1), daFilial);
                d.gerada = true;
            }
            r.push_back(d);
        }
    }
    // The demo opens "Corrige Empenho" with its documented code; a code already defined stays.
    const bool gerouAlguma = std::any_of(r.begin(), r.end(), [](const FilialDemonstracao& d) { return d.gerada; });
    // The code is stored as HashCodigoUtilitario of the demo code, not as the plain text.
    if (gerouAlguma && LeCodigoUtilitario(opcoes.caminhos.instalacao).empty())
        GravaCodigoUtilitario(opcoes.caminhos.instalacao, HashCodigoUtilitario(kCodigoUtilitarioDemonstracao));
    return r;
}

}  // namespace instalacao
