#pragma once
// The product's ICMS data per fiscal region ("ALIQBASE.DB", one row per product and region):
// the regions the chooser offers and the states of each, the inclusion of a region chosen
// there, the audit entries of an inclusion, alteration or deletion, and the deletion itself.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"

inline constexpr const char* kRegiaoFiscalInvalida = "Codigo de Região Fiscal Invalida";
inline constexpr const char* kRegiaoFiscalJaExiste = "Regiao fiscal ja existe";
inline constexpr const char* kConfirmaExclusaoRegiao = "Confirma eliminação desta regiao fiscal ?";
inline constexpr const char* kConfirmaCarimboEmBranco =
    "Tem certeza que deseja deixar o carimbo desta região fiscal em branco ?";
// The access point that releases the region buttons of the register.
inline constexpr int kPontoRegiaoFiscal = 165;
// A region no state belongs to, which the chooser always offers.
inline constexpr const char* kRegiaoSemEstados = "9";

// The chooser's list: "Região - " + each region of the states, in order, then "Região - 9".
std::vector<std::string> RegioesDoEscolhedor(motor::Motor& motor);
// The states of a region (code, name), in the order of their codes.
std::vector<std::pair<std::string, std::string>> EstadosDaRegiao(motor::Motor& motor, const std::string& regiao);

// Adds the region the chooser returned to the product (FilialAtual, codigo) through `regioes`
// (a cursor on "ALIQBASE.DB"), posted at once with "O" in Base_IsentaOutras; the cursor stays
// on it. An empty choice (cancelled) does nothing and says nothing; a choice that is not one
// character is refused with "Codigo de Região Fiscal Invalida"; a region the product already
// has with "Regiao fiscal ja existe". False when nothing was added.
bool IncluiRegiaoFiscal(Sessao& sessao, motor::Tabela& regioes, int64_t codigo, const std::string& escolhida);

// What the audit entries tell of a region.
struct ValoresRegiaoFiscal {
    std::string regiao;
    ValorFixo aliquota;
    ValorFixo baseIcms;
    ValorFixo aliquotaCupom;
    ValorFixo mva;
    std::string carimbo;
    std::string cst;
};
ValoresRegiaoFiscal LeValoresRegiao(const motor::ConjuntoDados& regioes);

// The audit of "OK" on the region panel: an inclusion ('I') writes one entry with the values
// saved; an alteration ('A') writes two, the values before it and then the values saved.
void RegistraGravacaoRegiao(Sessao& sessao, char processo, int64_t codigo, const ValoresRegiaoFiscal& antes,
                            const ValoresRegiaoFiscal& agora);

// "Excluir Região Fiscal" on the cursor's row: asks, writes the audit entry and deletes it.
// False when the user said no.
bool ExcluiRegiaoFiscal(Sessao& sessao, motor::Tabela& regioes);
