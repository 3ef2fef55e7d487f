/*
 * Builds a sales order from a quote or a service order. VerificaDocumentoParaPedido is the
 * read-only check made before asking. GeraPedido first takes a number with TomaNumeroPedido. Then,
 * inside ExecutaAcaoDocumento, it reads and reserves the document's header again, refuses a
 * document or number already used, and collects the lines (the chosen items or every item). It
 * writes the Pdcps.DB header, the Pdcpi.DB lines and the document's Num_Pdcp. The helpers fill the
 * header from Clifor.DB, Filial.DB and Vencto.DB, and NaturezaOperacaoPedido builds the
 * nature-of-operation code from the two states and the branch's text.
 */
#include "quotes/geracao_pedido.h"

#include <charconv>

#include "engine/erro_banco.h"
#include "quotes/acao_transacao.h"
#include "quotes/tabelas_documento.h"
#include "session/registro.h"

using motor::Valor;

namespace {

// System "0" goes into both the header and the item rows of every order, and it is part of the key
// looked up before the header is written.
constexpr const char* kSistemaVendas = "0";
constexpr const char* kSemConfiguracao = "Filial nao cadastrada no arquivo PedidCfg";
constexpr const char* kPedidoJaExiste = "Pedido ja existe";
// Every line of the order is put in deposit 1.
constexpr int kDepositoPedido = 1;

std::vector<Valor> chaveDe(const ChaveDocumento& c) { return {c.filial, c.tipo, static_cast<long long>(c.codigo)}; }

// Any kind other than a quote is told as a service order.
std::string naoExiste(const ChaveDocumento& c) {
    return c.tipo == documento::kOrcamento ? "Orçamento não existe." : "Ordem de Serviço não existe.";
}

// Where orders are made whole a document gives one order: a document that has it already
// (another desktop generated it after the list was read) is refused.
bool jaTemPedido(const motor::ConjuntoDados& cabecalho, int modeloFatNf, Interacao& interacao) {
    const int64_t pedido = cabecalho.valor("Num_Pdcp").comoInteiro();
    // Num_Pdcp 0 means the document has no order yet; under variant 363 a document may give any
    // number of orders, so it is never refused here.
    if (pedido == 0 || modeloFatNf == kModeloPedidoParcial) return false;
    interacao.erro("O documento já gerou o pedido " + std::to_string(pedido) + ".");
    return true;
}

std::string itemMudou(int64_t item) {
    return "O item " + std::to_string(item) + " foi alterado depois de escolhido. Gere o pedido novamente.";
}

ValorFixo fixo(const motor::ConjuntoDados& c, const char* campo) { return ValorFixo::deValor(c.valor(campo)); }

// One line of the order, as Pdcpi.DB takes it.
struct LinhaPedido {
    // For every item of the document this is the position 1, 2, 3…; for chosen items it is the
    // position carried by the selection.
    int numero = 0;  // Num_Item and Sequencia
    int64_t codReduz = 0;
    std::string descricao, descricao2, unidade;
    ValorFixo quantidade, preco;
};

// Every item of the document in key order (parts before services), numbered by its position.
std::vector<LinhaPedido> linhasDoDocumento(motor::Tabela& itens) {
    // The size taken before push_back numbers the first item 1.
    std::vector<LinhaPedido> linhas;
    for (itens.primeiro(); !itens.eof(); itens.proximo())
        linhas.push_back({static_cast<int>(linhas.size()) + 1, itens.valor("Cod_Reduz").comoInteiro(),
                          itens.valor("Descr_Prod").comoTexto(), itens.valor("Descr_Prod2").comoTexto(),
                          itens.valor("Unid_Pad").comoTexto(), fixo(itens, "Quantidade"), fixo(itens, "PrecoUniLiq")});
    return linhas;
}

// The chosen items, each still the item that was shown (same product, price and balance), each
// added to its item's QuantPedido. A changed or missing item stops the action.
std::vector<LinhaPedido> linhasEscolhidas(motor::Tabela& itens, const ChaveDocumento& documento,
                                          const std::vector<ItemEscolhidoPedido>& escolhidos, Interacao& interacao) {
    std::vector<LinhaPedido> linhas;
    for (const auto& e : escolhidos) {
        // An item's key is the document's key followed by the item's kind and number.
        auto chave = chaveDe(documento);
        chave.insert(chave.end(), {e.tipoItem, static_cast<long long>(e.item)});
        if (!itens.buscaChave(chave)) {
            interacao.erro(itemMudou(e.item));
            throw DesisteDaAcao{};
        }
        itens.edita();
        // Three checks: same product, same net price, and a balance (Quantidade − QuantPedido)
        // equal to the one shown. Example: an item of 10 with 4 already ordered showed 6; if
        // another order took 2 meanwhile, the balance is 4 and the action stops.
        if (itens.valor("Cod_Reduz").comoInteiro() != e.codReduz || fixo(itens, "PrecoUniLiq") != e.preco ||
            fixo(itens, "Quantidade") - fixo(itens, "QuantPedido") != e.saldo) {
            interacao.erro(itemMudou(e.item));
            throw DesisteDaAcao{};
        }
        // Accumulates: ordering 3 of that balance of 6 moves QuantPedido from 4 to 7.
        itens.defineValor("QuantPedido", (fixo(itens, "QuantPedido") + e.quantidade).valor());
        itens.grava();
        // The description and unit come from the selection, not from the row, and the second
        // description stays empty for chosen lines.
        linhas.push_back({e.posicao, e.codReduz, e.descricao, {}, e.unidade, e.quantidade, e.preco});
    }
    return linhas;
}

// The header's fields that come from the client, the branch and the client's payment terms.
void dadosDoPedido(Sessao& sessao, motor::Tabela& pedido, int64_t codCliente) {
    motor::Tabela clientes(sessao.motor, Sessao::kAlias, "Clifor.DB"),
        filiais(sessao.motor, Sessao::kAlias, "Filial.DB"), prazos(sessao.motor, Sessao::kAlias, "Vencto.DB");
    // These tables are only read, so they are opened without taking row locks.
    for (auto* t : {&clientes, &filiais, &prazos}) {
        t->usaTravas(false);
        t->abre();
    }
    const bool temCliente = clientes.buscaChave({sessao.FilialAtual, static_cast<long long>(codCliente)});
    // When the client or the branch is not found, every field read from it is a null Valor, so
    // those header fields are set to null rather than left out.
    const auto doCliente = [&](const char* campo) { return temCliente ? clientes.valor(campo) : Valor(); };
    const bool temFilial = filiais.buscaChave({sessao.FilialAtual});
    const auto daFilial = [&](const char* campo) { return temFilial ? filiais.valor(campo) : Valor(); };

    pedido.defineValor("Comis1", doCliente("COMISSAO"));
    pedido.defineValor("Cod_Vend1", doCliente("Cod_Vend1"));
    pedido.defineValor("Tr_Codigo", doCliente("Cod_Transp"));
    pedido.defineValor("Vct_Codigo", doCliente("Vct_Codigo"));
    pedido.defineValor("Vendedor", doCliente("NOM_CONTAT"));
    pedido.defineValor("Nat_Oper", static_cast<long long>(NaturezaOperacaoPedido(
                                       doCliente("ESTADO").comoTexto(), daFilial("FIL_ESTADO").comoTexto(),
                                       daFilial("FATNATOPER").comoTexto(), codCliente)));
    pedido.defineValor("Est_Hist", daFilial("FATHISTEST"));

    // Without the client's payment terms the instalments stay empty.
    const Valor prazo = doCliente("Vct_Codigo");
    // With no payment code, or no Vencto.DB row for it, the instalment fields are not set.
    if (prazo.ehNulo() || !prazos.buscaChave({sessao.FilialAtual, prazo})) return;
    for (int i = 1; i <= 10; ++i) {
        // The targets are Prz_Venc1 to Prz_Venc9 and then Prz_Ven10, while the sources are
        // VCT_VENC1 to VCT_VENC10.
        const std::string destino = i < 10 ? "Prz_Venc" + std::to_string(i) : "Prz_Ven10";
        pedido.defineValor(destino, prazos.valor("VCT_VENC" + std::to_string(i)));
    }
}

}  // namespace

bool VerificaDocumentoParaPedido(Sessao& sessao, const ChaveDocumento& documento) {
    motor::Tabela cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    // Only presence and Num_Pdcp are checked, so the header is read without a lock.
    cabecalhos.usaTravas(false);
    cabecalhos.abre();
    if (!cabecalhos.buscaChave(chaveDe(documento))) {
        sessao.interacao.erro(naoExiste(documento));
        return false;
    }
    return !jaTemPedido(cabecalhos, sessao.ModeloFatNf, sessao.interacao);
}

std::optional<int64_t> TomaNumeroPedido(Sessao& sessao, int filial) {
    motor::Tabela configuracao(sessao.motor, Sessao::kAlias, "PEDIDCFG.DB");
    configuracao.abre();
    if (!configuracao.buscaChave({filial})) {
        sessao.interacao.erro(kSemConfiguracao);
        return std::nullopt;
    }
    // Taking the lock reads the row again: the last number is the one another desktop just stored.
    if (!EditaRegistro(configuracao, sessao.interacao)) return std::nullopt;
    // Example: UltPedido 120 gives 121, which is stored back and returned.
    const int64_t numero = configuracao.valor("UltPedido").comoInteiro() + 1;
    configuracao.defineValor("UltPedido", static_cast<long long>(numero));
    if (!GravaRegistro(configuracao, sessao.interacao)) {
        // The edit is cancelled so the row is not left in edit after a failed post; no number is
        // given.
        configuracao.cancela();
        return std::nullopt;
    }
    return numero;
}

int64_t NaturezaOperacaoPedido(const std::string& estadoCliente, const std::string& estadoFilial,
                               const std::string& fatNatOper, int64_t codCliente) {
    // Trailing blanks are trimmed. For a text of only blanks, npos + 1 wraps to 0, so the
    // substring is empty and the text is just "5" or "6".
    const auto fim = fatNatOper.find_last_not_of(' ');
    const std::string texto = (estadoCliente != estadoFilial ? "6" : "5") + fatNatOper.substr(0, fim + 1);
    int64_t natureza = 0;
    // The whole text must be digits. The same state with FATNATOPER "102  " gives "5102" → 5102,
    // while "1 02" stops at the blank and is refused.
    const auto [lido, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), natureza);
    if (erro != std::errc() || lido != texto.data() + texto.size())
        throw motor::ErroBanco("Natureza de operação inválida: " + texto);
    // Example: client 30000 with 5102 gets 5403; any other code of these clients is kept.
    if (codCliente == 30000 || codCliente == 30001 || codCliente == 40000) {
        if (natureza == 5102) return 5403;
        if (natureza == 6102) return 6403;
    }
    return natureza;
}

std::optional<int64_t> GeraPedido(Sessao& sessao, const ChaveDocumento& documento,
                                  const std::optional<std::vector<ItemEscolhidoPedido>>& escolhidos,
                                  const Momento& agora) {
    const auto numero = TomaNumeroPedido(sessao, sessao.FilialAtual);
    // With no number the action returns before any table of the document is opened.
    if (!numero) return std::nullopt;
    const auto n = static_cast<long long>(*numero);

    TabelasDocumento t(sessao);
    motor::Tabela pedidos(sessao.motor, Sessao::kAlias, "Pdcps.DB"), itensPedido(sessao.motor, Sessao::kAlias, "Pdcpi.DB");
    pedidos.abre();
    itensPedido.abre();
    const bool gravado = ExecutaAcaoDocumento(sessao, [&](Interacao& interacao) {
        auto& cabecalho = t.cabecalhos;
        if (!cabecalho.buscaChave(chaveDe(documento))) {
            interacao.erro(naoExiste(documento));
            return false;
        }
        ReservaLinha(cabecalho);
        // Checked again under the reservation, since another desktop may have generated the order
        // after VerificaDocumentoParaPedido.
        if (jaTemPedido(cabecalho, sessao.ModeloFatNf, interacao)) return false;
        // The number is the order's whoever the client: items are read by (branch, system, number).
        if (pedidos.buscaChave({sessao.FilialAtual, kSistemaVendas, n})) {
            interacao.informa(kPedidoJaExiste);
            return false;
        }

        t.mostraItens(documento);
        const auto linhas =
            escolhidos ? linhasEscolhidas(t.itens, documento, *escolhidos, interacao) : linhasDoDocumento(t.itens);
        ValorFixo total;
        for (const auto& l : linhas) total += l.quantidade * l.preco;

        const Valor cliente = cabecalho.valor("Cod_Clifor");
        pedidos.insere();
        pedidos.defineValor("Filial", sessao.FilialAtual);
        pedidos.defineValor("Sistema", kSistemaVendas);
        pedidos.defineValor("Num_Pdcp", n);
        pedidos.defineValor("Cod_Clifor", cliente);
        pedidos.defineValor("Situacao", "0");
        pedidos.defineValor("Desp_Financ", ValorFixo().valor());
        for (const char* campo : {"Dt_Emissao", "Dt_Lancam", "Dt_IniEnt", "Dt_FimEnt"}) pedidos.defineValor(campo, agora.data);
        pedidos.defineValor("HoraEmissao", agora.hora);
        dadosDoPedido(sessao, pedidos, cliente.comoInteiro());
        // Under variant 363 the document's plate goes into the order's first remark.
        if (sessao.ModeloFatNf == kModeloPedidoParcial) pedidos.defineValor("Obser1", cabecalho.valor("Placa"));
        pedidos.defineValor("Vlr_Pdcp", total.valor());
        // The post can still fail on the key when another desktop writes the same number after the
        // lookup above. Only an error whose text equals kViolacaoChave is told as "Pedido ja
        // existe"; any other error is thrown again.
        try {
            pedidos.grava();
        } catch (const motor::ErroBanco& e) {
            // Cancelled before the error is judged, so the insert is not left open either way.
            pedidos.cancela();
            if (e.what() != std::string(motor::kViolacaoChave)) throw;
            interacao.informa(kPedidoJaExiste);
            return false;
        }

        for (const auto& l : linhas) {
            itensPedido.insere();
            itensPedido.defineValor("Filial", sessao.FilialAtual);
            itensPedido.defineValor("Sistema", kSistemaVendas);
            itensPedido.defineValor("Num_Pdcp", n);
            itensPedido.defineValor("Cod_Clifor", cliente);
            itensPedido.defineValor("Num_Item", l.numero);
            itensPedido.defineValor("Sequencia", l.numero);
            itensPedido.defineValor("Cod_Deposi", kDepositoPedido);
            itensPedido.defineValor("Cod_Reduz", static_cast<long long>(l.codReduz));
            itensPedido.defineValor("Quantidade", l.quantidade.valor());
            // A new line starts with its whole quantity as balance.
            itensPedido.defineValor("Saldo", l.quantidade.valor());
            itensPedido.defineValor("Preco_Unit", l.preco.valor());
            itensPedido.defineValor("Descr_Prod", l.descricao);
            itensPedido.defineValor("Descr_Pro2", l.descricao2);
            itensPedido.defineValor("Unid_Pad", l.unidade);
            for (const char* campo : {"Dt_EntItem", "Dt_Lancam", "Dt_EntIni", "Dt_EntPrev"})
                itensPedido.defineValor(campo, agora.data);
            itensPedido.grava();
        }

        cabecalho.edita();
        // Under variant 363 each new order overwrites the number kept from the one before.
        cabecalho.defineValor("Num_Pdcp", n);
        cabecalho.grava();
        return true;
    });
    if (!gravado) return std::nullopt;
    return numero;
}
