#include "quotes/numeracao.h"

#include <array>

#include "engine/erro_banco.h"
#include "quotes/documento.h"

int64_t CandidatoNumero(Sessao& sessao, int filial, const std::string& tipo, int64_t teto) {
    motor::Tabela cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    cabecalhos.abre();
    const std::vector<motor::Valor> chave{filial, tipo, static_cast<long long>(teto)};
    cabecalhos.buscaProxima(chave);
    if (cabecalhos.vazio()) return 1;
    // The nearest key lands after the key (another kind, another branch, a number above the
    // ceiling) or, past the end of the table, on the last row; what counts is the row before it.
    const auto depoisDaChave = [&] {
        for (size_t i = 0; i < chave.size(); ++i)
            if (const int c = cabecalhos.valor(std::array{"Filial", "Tipo", "Codigo"}[i]).compara(chave[i]); c != 0)
                return c > 0;
        return false;
    };
    if (depoisDaChave()) {
        cabecalhos.anterior();
        if (cabecalhos.bof()) return 1;
    }
    // The branch's own last number: of this kind, or of a quote before the branch's first order.
    if (cabecalhos.valor("Filial").comoInteiro() != filial) return 1;
    return cabecalhos.valor("Codigo").comoInteiro() + 1;
}

int64_t GravaNumerado(motor::Tabela& cabecalhos, int64_t candidato) {
    for (;; ++candidato) {
        try {
            cabecalhos.defineValor("Codigo", motor::Valor(static_cast<long long>(candidato)));
            cabecalhos.grava();
            return candidato;
        } catch (const motor::ErroBanco& e) {
            if (e.what() == std::string(motor::kViolacaoChave)) continue;
            cabecalhos.cancela();
            throw;
        } catch (...) {
            cabecalhos.cancela();
            throw;
        }
    }
}
