/*
 * Turns a variant code into one RegrasVarianteProduto. Each field starts at its declared default
 * and is overwritten only when the code appears in that field's table. Tables of pairs give the
 * value to use through aplica. Plain code lists, read through contem, turn a field on, or off for
 * the "Sem" lists. PedeSenhaGravacao then combines the chosen password rule with the save mode and
 * the user's level.
 */
#include "products/regras_variante_produto.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// A variant code paired with the value it gives one field.
template <typename T>
using PorVariante = std::pair<int, T>;

constexpr PorVariante<const char*> kRotuloLocalizacao[] = {
    {51, "Modelo"}, {86, "Cod. Barras"}, {239, "Cod. Barras"}, {438, "Cod. Barras"}};
constexpr PorVariante<const char*> kRotuloLargura[] = {{121, "M2"}};
constexpr PorVariante<const char*> kRotuloComprimento[] = {{224, "Altura"}};
constexpr int kUnidadePC[] = {51, 132, 148, 177, 277};
constexpr PorVariante<OrdemProduto> kOrdemInicial[] = {
    {74, OrdemProduto::Referencia},  {97, OrdemProduto::Referencia},  {113, OrdemProduto::Referencia},
    {207, OrdemProduto::Referencia}, {241, OrdemProduto::Referencia}, {424, OrdemProduto::Referencia},
    {160, OrdemProduto::Codigo}};
constexpr PorVariante<SenhaGravacao> kSenhaGravacao[] = {
    {8, SenhaGravacao::SoNaAlteracao},   {51, SenhaGravacao::SoNaAlteracao},  {53, SenhaGravacao::SoNaAlteracao},
    {135, SenhaGravacao::SoNaAlteracao}, {177, SenhaGravacao::SoNaAlteracao}, {132, SenhaGravacao::SoUsuarioComum},
    {277, SenhaGravacao::SoUsuarioComum}};
constexpr PorVariante<int> kLimiteProposta[] = {{51, 4014510}, {114, 20001}};
// Variant 90 accepts a repeated reference without a word; the others never look.
constexpr int kSemVerificarReferencia[] = {90, 168, 184, 185, 192, 196, 209, 255};
constexpr int kInativaComSaldo[] = {86, 239, 438};
constexpr int kSemPrefixarNovo[] = {75};
constexpr int kNivel5NaMarca[] = {51, 148, 160, 177, 213};
constexpr int kReferenciaDoFornecedor[] = {51};
constexpr PorVariante<int> kPontoFiltrar[] = {{86, 171}, {239, 171}, {438, 171}};
constexpr PorVariante<int> kPontoAlteracao[] = {{86, 142}, {95, 142}, {160, 142}, {239, 142}, {438, 142}};
constexpr PorVariante<int> kPontoNcm[] = {{121, 128}};
constexpr int kSoLeituraSemAcesso[] = {8};
constexpr PorVariante<int> kPontoEmpenho1[] = {{160, 58}};
constexpr int kObsFornecedores[] = {95};
constexpr PorVariante<int> kTamanhoNome[] = {{8, 35}};
constexpr PorVariante<const char*> kSituacoesForaDoEmpenho[] = {{8, "BEF"}, {160, "BF"}};
constexpr int kExigeProducaoERegiao[] = {150};
constexpr int kListasDiferentes[] = {86};
constexpr int kLista1FixaNaAlteracao[] = {160};
constexpr int kRestringeUsuarioComum[] = {170};
constexpr int kFocoFiscalAposUnidade[] = {172};
constexpr int kListaPrecoOcultaNaAlteracao[] = {177};

// The first pair with the code gives the value; with no match `destino` keeps the default set in
// the struct.
template <typename T, size_t N>
void aplica(const PorVariante<T> (&tabela)[N], int codigo, auto& destino) {
    const auto* achado = std::find_if(std::begin(tabela), std::end(tabela), [codigo](const auto& p) { return p.first == codigo; });
    if (achado != std::end(tabela)) destino = achado->second;
}

template <size_t N>
bool contem(const int (&tabela)[N], int codigo) {
    return std::find(std::begin(tabela), std::end(tabela), codigo) != std::end(tabela);
}

}  // namespace

// Variant 51, for example, gets "Modelo" as the location label, "PC" as a new product's unit, the
// password only on alteration, a proposal limit of 4014510, level 5 copied into MARCA and the
// supplier's reference. A code that is not listed gets every default.
RegrasVarianteProduto RegrasDaVariante(int modelo) {
    RegrasVarianteProduto r;
    aplica(kRotuloLocalizacao, modelo, r.rotuloLocalizacao);
    aplica(kRotuloLargura, modelo, r.rotuloLargura);
    aplica(kRotuloComprimento, modelo, r.rotuloComprimento);
    if (contem(kUnidadePC, modelo)) r.unidadeNovoProduto = "PC";
    aplica(kOrdemInicial, modelo, r.ordemInicial);
    aplica(kSenhaGravacao, modelo, r.senhaGravacao);
    aplica(kLimiteProposta, modelo, r.limiteProposta);
    // These two lists are negated: listing a variant turns off the reference check or the
    // new-product prefix.
    r.verificaReferencia = !contem(kSemVerificarReferencia, modelo);
    r.inativaComSaldo = contem(kInativaComSaldo, modelo);
    r.prefixaNovoProduto = !contem(kSemPrefixarNovo, modelo);
    r.copiaNivel5NaMarca = contem(kNivel5NaMarca, modelo);
    r.referenciaDoFornecedor = contem(kReferenciaDoFornecedor, modelo);
    aplica(kPontoFiltrar, modelo, r.pontoFiltrar);
    aplica(kPontoAlteracao, modelo, r.pontoAlteracao);
    aplica(kPontoNcm, modelo, r.pontoNcm);
    // For variant 8 the register's point (23 by default) moves from the opening to the first
    // paint. pontoSoLeitura takes it and pontoAoAbrir becomes 0, so the window opens without
    // asking, and a refusal leaves it read-only.
    if (contem(kSoLeituraSemAcesso, modelo)) r.pontoSoLeitura = std::exchange(r.pontoAoAbrir, 0);
    aplica(kPontoEmpenho1, modelo, r.pontoEmpenho1);
    r.obsFornecedores = contem(kObsFornecedores, modelo);
    aplica(kTamanhoNome, modelo, r.tamanhoNome);
    aplica(kSituacoesForaDoEmpenho, modelo, r.situacoesForaDoEmpenho);
    r.exigeProducaoERegiao = contem(kExigeProducaoERegiao, modelo);
    r.listasDiferentes = contem(kListasDiferentes, modelo);
    r.lista1FixaNaAlteracao = contem(kLista1FixaNaAlteracao, modelo);
    r.restringeUsuarioComum = contem(kRestringeUsuarioComum, modelo);
    r.focoFiscalAposUnidade = contem(kFocoFiscalAposUnidade, modelo);
    r.listaPrecoOcultaNaAlteracao = contem(kListaPrecoOcultaNaAlteracao, modelo);
    return r;
}

// Sempre asks on every save. SoNaAlteracao asks only when `processo` is 'A', so 'I' saves without
// asking. SoUsuarioComum asks only when the level is exactly "USU", whatever the mode.
bool PedeSenhaGravacao(SenhaGravacao regra, char processo, const std::string& nivelUsuario) {
    switch (regra) {
    case SenhaGravacao::Sempre: return true;
    case SenhaGravacao::SoNaAlteracao: return processo == 'A';
    case SenhaGravacao::SoUsuarioComum: return nivelUsuario == "USU";
    }
    // A value outside the three enumerators falls through to asking.
    return true;
}
