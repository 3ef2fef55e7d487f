/*
 * Keeps QTD_EMP1 of product rows in step with the part items of service orders, and turns it into
 * the quantity still available. Each event routine only picks a sign, +1 or −1, for
 * somaEmpenhoDoItem. That routine drops items other than service-order parts and hands the signed
 * quantity to somaEmpenho, which reaches the product row through a Posicionador, edits it, adds
 * the quantity and saves, cancelling the edit when the save fails. LiberacaoDeBaixas gathers
 * withdrawn quantities per (branch, product) and releases them later through the same somaEmpenho.
 */
#include "stock/empenho.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/consulta.h"
#include "session/arredonda.h"
#include "session/registro.h"
#include "stock/liberacao_baixas.h"
#include "stock/posicionador.h"
#include "stock/quantidade_fixa.h"

using motor::Valor;

namespace {

constexpr const char* kOrdemServico = "Osv";
constexpr const char* kPeca = "Peca";
constexpr int kModeloSemEmpenho = 158;

// Quote items and service items fail this test, so every event routine and LiberacaoDeBaixas treat
// them as no change.
bool empenhaNaOrdem(const ItemEmpenho& item) { return item.tipo == kOrdemServico && item.tipoItem == kPeca; }

// Adds to QTD_EMP1 of the product under the row's lock; a product that does not exist is no
// change. The caller's table may not show the product (a range, a filter): the row is reached
// all the same.
bool somaEmpenho(motor::Tabela& produtos, int filial, int64_t codReduz, double quantidade, Interacao& interacao) {
    // Returns before positioning, so a zero quantity never locks or touches the row.
    if (quantidade == 0) return true;
    estoque::Posicionador posicionador(produtos, {"Filial", "Cod_Reduz"});
    // A null result means no row with this (Filial, Cod_Reduz); that counts as success, not
    // failure.
    motor::Tabela* produto = posicionador.posiciona({Valor(filial), Valor(codReduz)});
    if (!produto) return true;
    if (!EditaRegistro(*produto, interacao)) return false;
    auto empenho = produto->campo("QTD_EMP1");
    // Both terms are added as QuantidadeFixa and only the sum goes back to double.
    empenho = DeQuantidadeFixa(ParaQuantidadeFixa(empenho.valor()) + ParaQuantidadeFixa(quantidade));
    if (GravaRegistro(*produto, interacao)) return true;
    // The edit is cancelled so the unsaved value is discarded before false is reported.
    produto->cancela();
    return false;
}

bool somaEmpenhoDoItem(motor::Tabela& produtos, const ItemEmpenho& item, double sinal, Interacao& interacao) {
    if (!empenhaNaOrdem(item)) return true;
    // The sign multiplies the item's quantity: with −1 and quantity 3, QTD_EMP1 goes down by 3.
    return somaEmpenho(produtos, item.filial, item.codReduz, sinal * item.quantidade, interacao);
}

}  // namespace

ItemEmpenho ItemDoDocumento(const motor::ConjuntoDados& orcaofii) {
    ItemEmpenho item;
    item.filial = static_cast<int>(orcaofii.valor("Filial").comoInteiro());
    item.tipo = orcaofii.valor("Tipo").comoTexto();
    item.tipoItem = orcaofii.valor("TipoItem").comoTexto();
    item.codReduz = orcaofii.valor("Cod_Reduz").comoInteiro();
    item.quantidade = orcaofii.valor("Quantidade").comoReal();
    return item;
}

// The five event routines differ only in sign. Posting and a cancelled change add. Entering change
// mode, deletion and withdrawal subtract. A change is therefore a release of the old quantity,
// followed by a commitment of the new one when the row is posted again.
bool EmpenhaItemGravado(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao) {
    return somaEmpenhoDoItem(produtos, item, +1, interacao);
}

bool LiberaItemEmAlteracao(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao) {
    return somaEmpenhoDoItem(produtos, item, -1, interacao);
}

bool EmpenhaAlteracaoCancelada(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao) {
    return somaEmpenhoDoItem(produtos, item, +1, interacao);
}

bool LiberaItemExcluido(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao) {
    return somaEmpenhoDoItem(produtos, item, -1, interacao);
}

bool LiberaItemBaixado(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao) {
    return somaEmpenhoDoItem(produtos, item, -1, interacao);
}

void LiberacaoDeBaixas::acrescenta(const ItemEmpenho& item) {
    // Keyed by (branch, Cod_Reduz), so two items of one product add up into one entry; other items
    // are ignored as in the events.
    if (empenhaNaOrdem(item)) porProduto_[{item.filial, item.codReduz}] += ParaQuantidadeFixa(item.quantidade);
}

void LiberacaoDeBaixas::junta(const LiberacaoDeBaixas& outra) {
    // A product present in both collections ends with the sum of its two quantities.
    for (const auto& [produto, quantidade] : outra.porProduto_) porProduto_[produto] += quantidade;
}

bool LiberacaoDeBaixas::libera(motor::Tabela& produtos, Interacao& interacao) {
    // The pending map is taken and emptied before any write, so no entry is released twice. If a
    // product fails, the entries not yet reached are dropped, not kept.
    const auto porProduto = std::move(porProduto_);
    porProduto_.clear();
    for (const auto& [produto, quantidade] : porProduto)
        if (!somaEmpenho(produtos, produto.first, produto.second, -DeQuantidadeFixa(quantidade), interacao)) return false;
    return true;
}

bool EmpenhaBaixaDesfeita(motor::Tabela& produtos, int filial, int64_t codReduz, double quantidade,
                          Interacao& interacao) {
    // No type check here: the quantity is added as given.
    return somaEmpenho(produtos, filial, codReduz, quantidade, interacao);
}

std::optional<double> RecontaEmpenhoProduto(motor::Motor& motor, const std::string& nomeBanco, int filial,
                                            int64_t codReduz, int modeloFatNf) {
    // Variants other than 8 and 160 return nullopt without running any query.
    if (modeloFatNf != 8 && modeloFatNf != 160) return std::nullopt;
    motor::Consulta q(motor, nomeBanco,
                      "Select I.Quantidade"
                      "  From OrcaOfii I, OrcaOfic C"
                      " Where I.Filial = :Filial"
                      "   and I.Cod_Reduz = :Cod_Reduz"
                      "   and I.Tipo = :Tipo"
                      "   and I.NumOrca < 999999"
                      "   and I.TipoItem = :TipoItem"
                      "   and C.Filial = I.Filial"
                      "   and C.Tipo = I.Tipo"
                      "   and C.Codigo = I.NumOrca"
                      "   and ((C.Situacao <> :Baixada and C.Situacao <> :Fechada" +
                          std::string(modeloFatNf == 8 ? " and C.Situacao <> :Encerrada" : "") +
                          ") or C.Situacao is null)");
    q.defineParametro("Filial", filial);
    q.defineParametro("Cod_Reduz", codReduz);
    q.defineParametro("Tipo", kOrdemServico);
    q.defineParametro("TipoItem", kPeca);
    q.defineParametro("Baixada", "B");
    q.defineParametro("Fechada", "F");
    if (modeloFatNf == 8) q.defineParametro("Encerrada", "E");
    q.abre();
    QuantidadeFixa empenho = 0;
    // No matching row leaves the sum at 0, which is returned, not nullopt.
    for (q.primeiro(); !q.eof(); q.proximo()) empenho += ParaQuantidadeFixa(q.valor(0));
    return DeQuantidadeFixa(empenho);
}

double QuantidadeDisponivel(double saldoFisico, double qtdEmp1, int modeloFatNf) {
    // Saldo 10 with QTD_EMP1 3 gives 7. QTD_EMP1 −2, or variant 158, gives 10.
    const double empenho = modeloFatNf != kModeloSemEmpenho && qtdEmp1 > 0 ? qtdEmp1 : 0;
    return DeQuantidadeFixa(ParaQuantidadeFixa(saldoFisico) - ParaQuantidadeFixa(empenho));
}

std::optional<std::string> RecusaSaldoInsuficiente(const ItemEmpenho& item, const std::string& bloqSldNeg,
                                                   const std::string& nivel1Produto, double disponivel) {
    // Accepts at once unless BloqSldNeg is exactly "S", the item is a service-order part, and
    // Nivel1 is not "90".
    if (bloqSldNeg != "S" || !empenhaNaOrdem(item) || nivel1Produto == "90") return std::nullopt;
    // Compared as QuantidadeFixa. Asking 5 with 5 available passes; asking 6 returns "Saldo
    // insuficiente:" followed by the available quantity with 2 places in 12 characters.
    if (ParaQuantidadeFixa(item.quantidade) <= ParaQuantidadeFixa(disponivel)) return std::nullopt;
    return "Saldo insuficiente: " + FormataQuantidade(disponivel, 2, 12);
}

std::string FormataQuantidade(double valor, int casas, int largura) {
    // The sign is taken from the rounded value and the digits from its absolute value.
    const double arredondado = Arredonda(casas, valor);
    char digitos[64];
    // to_chars, unlike printf, ignores the process locale.
    const auto [fim, erro] =
        std::to_chars(digitos, digitos + sizeof digitos, std::fabs(arredondado), std::chars_format::fixed, casas);
    // When the digits do not fit the buffer, asterisks fill the width, with at least one.
    if (erro != std::errc()) return std::string(static_cast<size_t>(std::max(largura, 1)), '*');
    const std::string_view texto(digitos, static_cast<size_t>(fim - digitos));
    const auto ponto = texto.find('.');
    const auto inteiros = texto.substr(0, ponto);

    std::string r = arredondado < 0 ? "-" : "";
    for (size_t i = 0; i < inteiros.size(); ++i) {
        // A '.' goes before each group of three digits counted from the right: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (inteiros.size() - i) % 3 == 0) r += '.';
        r += inteiros[i];
    }
    // With 0 places to_chars writes no point, so no comma is added.
    if (ponto != std::string_view::npos) r += "," + std::string(texto.substr(ponto + 1));
    // Shorter text is padded on the left; longer text is kept whole. For example, (−1234.5, 2, 12)
    // gives "   -1.234,50".
    if (static_cast<int>(r.size()) < largura) r.insert(0, static_cast<size_t>(largura) - r.size(), ' ');
    return r;
}
