/*
 * Turns a quote into a service order. VerificaGeracaoOS only reads the quote's header, so the
 * window can decide whether to ask for confirmation. GeraOrdemServico repeats that check inside
 * the action it passes to ExecutaAcaoDocumento, then inserts the order's header and items from the
 * quote and marks the quote with GerouOS and NumOS. The number comes from GravaNumerado, starting
 * at the caller's candidate, and the lambda stores it in a local so it can be returned once the
 * action reports success.
 */
#include "quotes/geracao_os.h"

#include "quotes/acao_transacao.h"
#include "quotes/campos_cabecalho.h"
#include "quotes/itens_documento.h"
#include "quotes/numeracao.h"
#include "quotes/tabelas_documento.h"
#include "stock/empenho.h"

using motor::Valor;

namespace {

constexpr const char* kNaoExiste = "Orcamento não existe";

// Key of the header table, in the order branch, kind, code; the code is widened to long long to
// build the Valor.
std::vector<Valor> chaveDe(const ChaveDocumento& c) { return {c.filial, c.tipo, static_cast<long long>(c.codigo)}; }

template <typename Campos>
void copia(const Campos& campos, const motor::ConjuntoDados& de, motor::ConjuntoDados& para) {
    // Copies the value of each field named in `campos` from `de` to `para`, one field at a time,
    // in the order of the list.
    for (const char* campo : campos) para.defineValor(campo, de.valor(campo));
}

// Tipo and Situacao are set here whatever the quote carries, and DataEntrOS and HoraEntrOS come
// from the moment passed in, not from the quote.
void copiaCabecalho(const motor::ConjuntoDados& orcamento, motor::ConjuntoDados& ordem, const Momento& agora) {
    ordem.defineValor("Filial", orcamento.valor("Filial"));
    ordem.defineValor("Tipo", documento::kOrdemServico);
    copia(documento::kCamposCopiadosNaGeracaoOS, orcamento, ordem);
    copia(documento::kCamposCheckList, orcamento, ordem);
    copia(documento::kCamposAcessorios, orcamento, ordem);
    ordem.defineValor("DataEntrOS", agora.data);
    ordem.defineValor("HoraEntrOS", agora.hora);
    ordem.defineValor("Situacao", documento::kAberta);
}

}  // namespace

SituacaoGeracaoOS VerificaGeracaoOS(Sessao& sessao, const ChaveDocumento& orcamento) {
    // Only a quote can generate an order; any other kind returns with no message.
    if (orcamento.tipo != documento::kOrcamento) return SituacaoGeracaoOS::NaoEOrcamento;
    motor::Tabela cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    cabecalhos.abre();
    if (!cabecalhos.buscaChave(chaveDe(orcamento))) {
        sessao.interacao.erro(kNaoExiste);
        return SituacaoGeracaoOS::OrcamentoNaoExiste;
    }
    // A quote with GerouOS set has generated its order already, and the window shows nothing.
    return cabecalhos.valor("GerouOS").comoBool() ? SituacaoGeracaoOS::JaGerada : SituacaoGeracaoOS::Pronta;
}

std::optional<int64_t> GeraOrdemServico(Sessao& sessao, const ChaveDocumento& orcamento, int64_t candidato,
                                        const Momento& agora) {
    if (orcamento.tipo != documento::kOrcamento) return std::nullopt;
    TabelasDocumento t(sessao);
    // The new order's header and items get their own tables, so the quote's rows in `t` stay where
    // they are while the order's rows are inserted.
    motor::Tabela ordem(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    motor::Tabela itensOrdem(sessao.motor, Sessao::kAlias, documento::kItens);
    ordem.abre();
    itensOrdem.abre();
    int64_t numero = 0;
    const bool gerada = ExecutaAcaoDocumento(sessao, [&](Interacao& interacao) {
        auto& quote = t.cabecalhos;
        if (!quote.buscaChave(chaveDe(orcamento))) {
            interacao.erro(kNaoExiste);
            return false;
        }
        // The quote is reserved before GerouOS is read again, so a quote that another desktop
        // generated between the check and the confirmation is refused here with no message.
        ReservaLinha(quote);
        if (quote.valor("GerouOS").comoBool()) return false;

        ordem.insere();
        copiaCabecalho(quote, ordem, agora);
        // Every item written below carries this number in NumOrca.
        numero = GravaNumerado(ordem, candidato);

        // The order is open from now on: its parts are committed as they are on any open order.
        t.mostraItens(orcamento);
        for (t.itens.primeiro(); !t.itens.eof(); t.itens.proximo()) {
            itensOrdem.insere();
            itensOrdem.defineValor("Filial", t.itens.valor("Filial"));
            itensOrdem.defineValor("Tipo", documento::kOrdemServico);
            itensOrdem.defineValor("NumOrca", static_cast<long long>(numero));
            itensOrdem.defineValor("TipoItem", t.itens.valor("TipoItem"));
            itensOrdem.defineValor("Item", t.itens.valor("Item"));
            copia(documento::kCamposItemCopiadosNaGeracaoOS, t.itens, itensOrdem);
            itensOrdem.grava();
            // The item is built from the row just written, so its part is committed under the
            // order's key, not the quote's.
            const auto item = ItemDoDocumento(itensOrdem);
            ReservaProdutoDoItem(t.produtos, item);
            Exige(EmpenhaItemGravado(t.produtos, item, interacao));
        }

        // The quote is changed last, only after every item has been written and committed.
        quote.edita();
        quote.defineValor("GerouOS", true);
        quote.defineValor("NumOS", static_cast<long long>(numero));
        quote.grava();
        return true;
    });
    if (!gerada) return std::nullopt;
    return numero;
}
