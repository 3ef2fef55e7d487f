/*
 * Prepares, checks and reads the sales-order choice in the scratch table.
 * PreparaEscolhaItensPedido must run first to recreate and fill it, ConfereQuantidadePedido runs
 * on each edit of qtdped, and ItensEscolhidosPedido reads the choice back at the end. Each row
 * carries the item's key, data and balance, so the choice can become items without reading the
 * document again.
 */
#include "quotes/escolha_itens_pedido.h"

#include "quotes/tabelas_documento.h"
#include "session/tabelas_auxiliares.h"

using motor::TipoCampo;
using motor::Valor;

namespace {

// The scratch table's fields, in the order the grid and the item link expect them; no key, so
// rows stay in the order they were added.
motor::DefinicaoTabela definicaoTmp320() {
    // The sizes fit the kinds: 3 characters hold "Orc" and "Osv", and 4 hold "Peca" and "Serv".
    return {kTabelaEscolhaPedido,
            {{"filial", TipoCampo::Inteiro, 0},
             {"tipo", TipoCampo::Texto, 3},
             {"numorca", TipoCampo::Inteiro, 0},
             {"tipoitem", TipoCampo::Texto, 4},
             {"item", TipoCampo::Inteiro, 0},
             {"cod_reduz", TipoCampo::Inteiro, 0},
             {"descr_prod", TipoCampo::Texto, 60},
             {"saldo", TipoCampo::Moeda, 0},
             {"unid_pad", TipoCampo::Texto, 3},
             {"precouniliq", TipoCampo::Moeda, 0},
             {"totalitem", TipoCampo::Moeda, 0},
             {"qtdped", TipoCampo::Moeda, 0}},
            {}};
}

ValorFixo fixo(const motor::ConjuntoDados& c, const char* campo) { return ValorFixo::deValor(c.valor(campo)); }

}  // namespace

int PreparaEscolhaItensPedido(Sessao& sessao, const ChaveDocumento& documento, motor::Tabela& tbTmp320) {
    // The definition is set before the file is created, so the file takes these fields.
    tbTmp320.defineDefinicao(definicaoTmp320());
    CriaTabelaTemporaria(kTabelaEscolhaPedido, tbTmp320, sessao.DirTmpDb);
    tbTmp320.usaTravas(false);  // the desktop's own scratch table
    tbTmp320.abre();

    TabelasDocumento t(sessao);
    t.mostraItens(documento);
    int linhas = 0;
    for (t.itens.primeiro(); !t.itens.eof(); t.itens.proximo()) {
        // For example, Quantidade 10 and QuantPedido 4 give a row offered with saldo and qtdped 6.
        // Quantidade 10 and QuantPedido 10 give 0 and no row.
        const ValorFixo saldo = fixo(t.itens, "Quantidade") - fixo(t.itens, "QuantPedido");
        if (saldo <= ValorFixo()) continue;
        tbTmp320.insere();
        const std::pair<const char*, const char*> copiados[] = {
            {"filial", "Filial"},         {"tipo", "Tipo"},           {"numorca", "NumOrca"},
            {"tipoitem", "TipoItem"},     {"item", "Item"},           {"cod_reduz", "Cod_Reduz"},
            {"descr_prod", "Descr_Prod"}, {"unid_pad", "Unid_Pad"},   {"precouniliq", "PrecoUniLiq"},
            {"totalitem", "TotalItem"}};
        for (const auto& [para, de] : copiados) tbTmp320.defineValor(para, t.itens.valor(de));
        tbTmp320.defineValor("saldo", saldo.valor());
        tbTmp320.defineValor("qtdped", saldo.valor());
        tbTmp320.grava();
        ++linhas;
    }
    tbTmp320.primeiro();
    return linhas;
}

void ConfereQuantidadePedido(motor::ConjuntoDados& tbTmp320, Interacao& interacao) {
    const ValorFixo quantidade = fixo(tbTmp320, "qtdped");
    // The balance is checked first. With saldo 6, qtdped 7 is refused as above the balance, -1 as
    // negative, and 0 passes without a message.
    const char* recusa = fixo(tbTmp320, "saldo") < quantidade ? kQuantidadeAcimaDoSaldo
                         : quantidade < ValorFixo()            ? kQuantidadeNegativa
                                                               : nullptr;
    if (!recusa) return;
    interacao.informa(recusa);
    tbTmp320.defineValor("qtdped", ValorFixo().valor());
}

std::vector<ItemEscolhidoPedido> ItensEscolhidosPedido(motor::Tabela& tbTmp320) {
    std::vector<ItemEscolhidoPedido> escolhidos;
    // Counts every row, chosen or not: rows with qtdped 0, 3 and 5 give positions 2 and 3.
    int posicao = 0;
    for (tbTmp320.primeiro(); !tbTmp320.eof(); tbTmp320.proximo()) {
        ++posicao;
        const ValorFixo quantidade = fixo(tbTmp320, "qtdped");
        if (quantidade <= ValorFixo()) continue;
        escolhidos.push_back({posicao, tbTmp320.valor("tipoitem").comoTexto(), tbTmp320.valor("item").comoInteiro(),
                              tbTmp320.valor("cod_reduz").comoInteiro(), tbTmp320.valor("descr_prod").comoTexto(),
                              tbTmp320.valor("unid_pad").comoTexto(), fixo(tbTmp320, "saldo"),
                              fixo(tbTmp320, "precouniliq"), quantidade});
    }
    return escolhidos;
}
