#pragma once
// Demo data for every branch of an installation's companies.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/progresso.h"

namespace instalacao {

struct FilialDemonstracao {
    int empresa = 0;
    int filial = 0;
    bool gerada = false;  // false: the branch already had partners or products and was left alone
};

// Whether the branch of the company folder already has partners or products.
bool filialTemDados(motor::Motor& motor, const std::string& pastaEmpresa, int filial);

// The access code of the "Corrige Empenho" utility in a demo installation.
inline constexpr const char* kCodigoUtilitarioDemonstracao = "EMPENHO";

// Generates the demo data into every branch of the options' companies that has none yet; the
// branch number shifts the seed, so branches differ and the same seed gives the same data.
// When it generated any and the installation has no utility access code yet, the code becomes
// kCodigoUtilitarioDemonstracao.
std::vector<FilialDemonstracao> geraDemonstracaoInstalacao(motor::Motor& motor, const OpcoesInstalacao& opcoes,
                                                           const demonstracao::Tamanhos& tamanhos,
                                                           uint32_t semente = 1, const Progresso& progresso = {});

}  // namespace instalacao
