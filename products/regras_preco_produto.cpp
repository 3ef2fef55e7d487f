/*
 * Answers, from constant tables keyed by the variant code, which price rules run at each moment
 * and which price features a variant has. RegrasDePreco scans the markup table in order and keeps
 * each rule whose moment matches and whose codes include the variant. RegrasPrecoDaVariante sets
 * each flag by membership in its own list.
 */
#include "products/regras_preco_produto.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using G = GatilhoPreco;
using R = RegraPreco;

struct LinhaRegra {
    G gatilho;
    std::array<int, 4> codigos;  // 0 fills the unused places
    R regra;
};

// The markup table of the register, one line per moment, variants and rule.
constexpr LinhaRegra kRegras[] = {
    {G::SaiPrecoVenda, {150}, R::MarkupSobreIntermediario},
    {G::SaiPrecoVenda, {160, 170, 8, 418}, R::MarkupSobreUltimoCusto},
    {G::SaiPrecoVenda, {519}, R::PercentualDaLista1},
    {G::AlteraOuGrava, {150}, R::MarkupSobreIntermediario},
    {G::AlteraOuGrava, {8}, R::MarkupSobreUltimoCusto},
    {G::EntraEstatisticos, {150}, R::MarkupSobreIntermediario},
    {G::EntraEstatisticos, {8}, R::MarkupSobreUltimoCusto},
    {G::SaiMarkupOuCusto, {160, 170, 171}, R::PrecoPeloMarkup},
    {G::SaiMarkupOuCusto, {81}, R::PrecoPeloMarkupSemBaixar},
    {G::SaiUltimoCusto, {160, 170, 171}, R::PrecoPeloMarkup},
    {G::SaiUltimoCusto, {160}, R::Preco2PeloMarkup2},
    {G::SaiUltimoCusto, {81}, R::PrecoPeloMarkupSemBaixar},
    {G::SaiUltimoCusto, {519}, R::PercentualDaLista1},
    {G::SaiMarkup2, {160}, R::Preco2PeloMarkup2},
    {G::SaiPrecoVenda2, {160}, R::Markup2SobreUltimoCusto},
    {G::MostraEstatisticos, {519}, R::PercentualDaLista1},
    {G::SaiPrecoKgOuFator, {121}, R::Preco2PelaDensidade},
};

constexpr int kTruncaListasDerivadas[] = {47};
constexpr int kCalculaMargensListas[] = {86, 438};
constexpr int kArredondaTruncaMarkup[] = {170};
constexpr int kAvisaMarkupZerado[] = {160, 170, 81};
constexpr int kPrecosDeClientes[] = {86, 239, 438};
constexpr int kTabelaDePrecos[] = {86, 132, 239, 277, 438};
constexpr int kMargemPorDivisao[] = {132, 277};
constexpr int kComissaoInterna[] = {86, 438};
constexpr int kCriaComissaoInterna[] = {86};
constexpr int kPainelEstatisticos2[] = {160};
constexpr int kBotaoPrecosPrincipal[] = {193};

// Code 0 never matches, because 0 pads the unused places of a rule's four codes.
template <typename C>
bool contem(const C& codigos, int codigo) {
    return codigo != 0 && std::find(std::begin(codigos), std::end(codigos), codigo) != std::end(codigos);
}

}  // namespace

// Rules come out in table order, and a variant can get several at one moment. SaiUltimoCusto with
// 160 gives PrecoPeloMarkup and then Preco2PeloMarkup2, while with 81 it gives only
// PrecoPeloMarkupSemBaixar. A variant that is not listed gets an empty list.
std::vector<RegraPreco> RegrasDePreco(GatilhoPreco gatilho, int modelo) {
    std::vector<RegraPreco> r;
    for (const auto& l : kRegras)
        if (l.gatilho == gatilho && contem(l.codigos, modelo)) r.push_back(l.regra);
    return r;
}

RegrasPrecoVariante RegrasPrecoDaVariante(int modelo) {
    RegrasPrecoVariante r;
    r.truncaListasDerivadas = contem(kTruncaListasDerivadas, modelo);
    r.margensDasListas = contem(kCalculaMargensListas, modelo);
    r.arredondaTruncaMarkup = contem(kArredondaTruncaMarkup, modelo);
    r.avisaMarkupZerado = contem(kAvisaMarkupZerado, modelo);
    r.precosDeClientes = contem(kPrecosDeClientes, modelo);
    r.tabelaDePrecos = contem(kTabelaDePrecos, modelo);
    // Only the variants of the division list change the margin; every other variant keeps
    // Acrescimo.
    if (contem(kMargemPorDivisao, modelo)) r.margemTabela = MargemTabela::Divisao;
    r.comissaoInterna = contem(kComissaoInterna, modelo);
    r.criaComissaoInterna = contem(kCriaComissaoInterna, modelo);
    r.painelEstatisticos2 = contem(kPainelEstatisticos2, modelo);
    r.botaoPrecosPrincipal = contem(kBotaoPrecosPrincipal, modelo);
    return r;
}

// True for any variant without internal commissions. Otherwise the branch name must contain "CASA"
// as a case-sensitive match, so "CASA MATRIZ" shows them and "Casa Matriz" does not.
bool MostraComissoes(const RegrasPrecoVariante& regras, const std::string& nomeFilial) {
    return !regras.comissaoInterna || nomeFilial.find("CASA") != std::string::npos;
}
