/*
 * Handles the item operations of the document editor: starting an insert or a change, saving, and
 * deleting. Saving and deleting share MudaItemESomaTotais. It runs the item's change, reloads the
 * document's items, recomputes the header totals with CalculaTotais and posts the header inside
 * ExecutaAcaoDocumento, restoring both cursors through RetomadaCursor on failure. Each commitment
 * change first goes through ReservaProdutoDoItem, which holds the product row. After a successful
 * save or delete, the header is put back into edit mode.
 */
#include "quotes/itens_documento.h"

#include "engine/consulta.h"
#include "quotes/acao_transacao.h"
#include "quotes/calculo_item.h"
#include "quotes/calculo_totais.h"
#include "quotes/proxima_troca.h"
#include "quotes/saldo_item.h"
#include "quotes/tabelas_documento.h"
#include "session/registro.h"

using motor::Valor;

namespace {

constexpr const char* kSemSetores = "Não existem setores cadastrados, cadastre na próxima tela.";
constexpr const char* kSemSetor = "Setor de Origem não foi informado.";

// True while the cursor holds unposted changes, in either insert or edit mode.
bool emEdicao(const motor::ConjuntoDados& c) {
    return c.estado() == motor::EstadoConjunto::Edicao || c.estado() == motor::EstadoConjunto::Insercao;
}

// Takes characters 0–3 and 5–6 of agora.data, so a date laid out as year-month-day with separators
// yields the year and month joined into six characters. This relies on that layout.
std::string anoMes(const Momento& agora) { return agora.data.substr(0, 4) + agora.data.substr(5, 2); }

// An item changed by `muda` and the header's totals summed again and stored, all or nothing; on
// a failure both cursors go back to the rows they stood on. `muda` answers false to give up.
template <typename Muda>
bool MudaItemESomaTotais(Sessao& sessao, TabelasDocumento& t, motor::Tabela& cabecalho, motor::Tabela& itens,
                         Muda muda) {
    // Both RetomadaCursor objects are built before the action, so they capture the rows the
    // cursors stood on before any change.
    RetomadaCursor retomaItem(itens), retomaCabecalho(cabecalho);
    return ExecutaAcaoDocumento(
        sessao,
        [&](Interacao& interacao) {
            // A false from `muda` abandons the action before the totals are touched.
            if (!muda(interacao)) return false;
            // The items are shown again for the header's key before CalculaTotais, so the totals
            // include the saved row and leave out a deleted one.
            t.mostraItens(ChaveDoCabecalho(cabecalho));
            CalculaTotais(t.itens, cabecalho);
            cabecalho.grava();
            return true;
        },
        [&] {
            retomaItem.restaura(sessao.interacao);
            retomaCabecalho.restaura(sessao.interacao);
        });
}

}  // namespace

bool EstornaItem(const motor::ConjuntoDados& item, motor::Tabela& produtos, motor::Tabela& trabalhos,
                 Interacao& interacao) {
    const auto e = ItemDoDocumento(item);
    // Mechanics work only on service orders, and "OperMeca.DB" knows the order's number alone: a
    // quote's service must not reach the work of the order that happens to share its number.
    if (e.tipo != documento::kOrdemServico) return true;
    // A part of a service order returns its quantity through LiberaItemExcluido, and that call's
    // result becomes this function's result.
    if (e.tipoItem == documento::kPeca) return LiberaItemExcluido(produtos, e, interacao);
    if (e.tipoItem != documento::kServico) return true;
    // The loop looks up the key again after each deletion, so it removes every work row of this
    // service, not just the first.
    const std::vector<Valor> chave{e.filial, item.valor("NumOrca"), e.tipoItem, item.valor("Item")};
    while (trabalhos.localiza("Filial;NumOS;TipoItem;Item", chave)) trabalhos.exclui();
    return true;
}

void ReservaProdutoDoItem(motor::Tabela& produtos, const ItemEmpenho& item) {
    // Only parts of service orders commit stock; every other item leaves the product row alone.
    if (item.tipo != documento::kOrdemServico || item.tipoItem != documento::kPeca) return;
    // A product that is not found is skipped without any error.
    if (produtos.localiza("Filial;Cod_Reduz", {item.filial, static_cast<long long>(item.codReduz)}))
        ReservaLinha(produtos);
}

int ProximoNumeroItem(Sessao& sessao, const ChaveDocumento& chave) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT MAX(Item) FROM OrcaOfii WHERE Filial = :Filial AND Tipo = :Tipo AND NumOrca = :NumOrca");
    q.defineParametro("Filial", chave.filial);
    q.defineParametro("Tipo", chave.tipo);
    q.defineParametro("NumOrca", static_cast<long long>(chave.codigo));
    q.abre();
    // The maximum covers every TipoItem, so parts and services share one numbering, and gaps are
    // not reused: items 1, 2 and 5 make the next one 6.
    return static_cast<int>(q.valor(0).comoInteiro()) + 1;
}

void IniciaInclusaoItem(Sessao& sessao, motor::Tabela& itens, const ChaveDocumento& chave, int setorPadrao) {
    const int numero = ProximoNumeroItem(sessao, chave);
    itens.insere();
    itens.defineValor("Filial", chave.filial);
    itens.defineValor("Tipo", chave.tipo);
    itens.defineValor("NumOrca", static_cast<long long>(chave.codigo));
    itens.defineValor("Item", numero);
    itens.defineValor("Setor", setorPadrao);
    itens.defineValor("QuantPedido", 0.0);
}

std::optional<ItemEmpenho> IniciaAlteracaoItem(motor::Tabela& itens, Interacao& interacao) {
    // The item is read after entering edit mode, so it is the stored state that the save needs in
    // order to move the old quantity out of the commitment.
    if (itens.vazio() || !EditaRegistro(itens, interacao)) return std::nullopt;
    return ItemDoDocumento(itens);
}

ResultadoGravacaoItem GravaItemDocumento(Sessao& sessao, motor::Tabela& cabecalho, motor::Tabela& itens,
                                         const std::optional<ItemEmpenho>& itemAnterior, const Momento& agora) {
    if (!emEdicao(itens) || !emEdicao(cabecalho)) return ResultadoGravacaoItem::Falhou;
    // A sector of 0 means none was chosen. The check runs before any transaction. Reading the
    // sectors table tells an empty register (an informational message) apart from a missing choice
    // (an error).
    if (itens.valor("Setor").comoInteiro() == 0) {
        motor::Tabela setores(sessao.motor, Sessao::kAlias, "Setores.DB");
        setores.abre();
        if (setores.vazio()) {
            sessao.interacao.informa(kSemSetores);
            return ResultadoGravacaoItem::SemSetoresCadastrados;
        }
        sessao.interacao.erro(kSemSetor);
        return ResultadoGravacaoItem::SetorNaoInformado;
    }

    TabelasDocumento t(sessao);
    auto resultado = ResultadoGravacaoItem::Falhou;
    const bool gravado = MudaItemESomaTotais(sessao, t, cabecalho, itens, [&](Interacao& interacao) {
        const auto item = ItemDoDocumento(itens);
        // The old product's row is held first, then the new one's, before any commitment moves.
        // When the change switched products, both rows are held.
        if (itemAnterior) ReservaProdutoDoItem(t.produtos, *itemAnterior);
        ReservaProdutoDoItem(t.produtos, item);
        if (itemAnterior) Exige(LiberaItemEmAlteracao(t.produtos, *itemAnterior, interacao));
        // A refusal records SaldoInsuficiente and returns false, so nothing is written and
        // `resultado` keeps the reason. Any other failure leaves Falhou.
        if (const auto recusa = VerificaSaldoItem(sessao, t.produtos, item, anoMes(agora))) {
            interacao.erro(*recusa);
            resultado = ResultadoGravacaoItem::SaldoInsuficiente;
            return false;
        }
        // The product's Nivel2 decides whether DefineProximaTroca sets a replacement date at all.
        const auto nivel2 =
            ValorProcurado(t.produtos, "Filial;Cod_Reduz", {item.filial, static_cast<long long>(item.codReduz)}, "Nivel2");
        DefineProximaTroca(itens, nivel2.comoTexto(), cabecalho.valor("DataEntrada").comoTexto());
        // Prices are computed before the post, so the stored row carries them.
        CalculaItem(itens);
        itens.grava();
        // The item is read again after the post, so the commitment uses the values that were
        // saved.
        Exige(EmpenhaItemGravado(t.produtos, ItemDoDocumento(itens), interacao));
        return true;
    });
    if (!gravado) return resultado;
    // Puts the header back into edit mode after the transaction's own post, as the window expects.
    EditaRegistro(cabecalho, sessao.interacao);
    return ResultadoGravacaoItem::Gravado;
}

bool ExcluiItemDocumento(Sessao& sessao, motor::Tabela& cabecalho, motor::Tabela& itens) {
    // Deleting needs an item that is not being typed and a header in edit mode.
    if (itens.vazio() || emEdicao(itens) || !emEdicao(cabecalho)) return false;
    TabelasDocumento t(sessao);
    const bool excluido = MudaItemESomaTotais(sessao, t, cabecalho, itens, [&](Interacao& interacao) {
        // The product row is held before EstornaItem changes the commitment.
        ReservaProdutoDoItem(t.produtos, ItemDoDocumento(itens));
        Exige(EstornaItem(itens, t.produtos, t.trabalhos, interacao));
        // The item is deleted only after its effects are undone, while its values can still be
        // read.
        itens.exclui();
        return true;
    });
    if (excluido) EditaRegistro(cabecalho, sessao.interacao);
    return excluido;
}
