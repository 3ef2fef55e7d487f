/*
 * Keeps each product's physical stock, commitment and stock value in memory and writes invoices
 * and month-end balances from them. gravaNota moves stock line by line at moving average cost and
 * writes an item row for each line; the sums go into the header row written after the items.
 * disponivel and verificaFalta read the same fields that gravaNota and the order code change.
 * fechaMes writes a balance row for each part moved in the month or still in stock and carries its
 * value forward.
 */
#include "store/demonstracao_estoque.h"

#include <algorithm>

#include "session/arredonda.h"
#include "store/demonstracao_dados.h"

namespace demonstracao {

using motor::Valor;

Estoque::Estoque(Contexto& c) : c_(c), notas_(c.lote, "Notas.DB"), notai_(c.lote, "Notai.DB"), sldpr_(c.lote, "Sldpr.DB") {}

Quantidade Estoque::disponivel(const Produto& p, int dia) const {
    // Goods received today are not counted until the next day: fisico 10 with 4 received today and
    // 3 committed leaves 3 free.
    const Quantidade inicioDoDia = p.fisico - (p.diaDasEntradas == dia ? p.entradasDoDia : 0);
    return inicioDoDia - p.empenho;
}

void Estoque::verificaFalta(size_t produto) {
    auto& p = c_.produtos[produto];
    // A product is flagged once, while it is active and its physical stock less commitment is
    // below the minimum. emFalta keeps it from entering faltas_ twice, and nothing here clears the
    // flag.
    if (!p.emFalta && p.ativo && p.fisico - p.empenho < p.minimo) {
        p.emFalta = true;
        faltas_.push_back(produto);
    }
}

void Estoque::gravaNota(const CabecalhoNota& h, const std::vector<ItemNota>& itens) {
    // Parameters below 50 are entries and the rest are exits; note type 3 is the withdrawal of a
    // service order.
    const bool entrada = h.tipo.param < 50;
    const bool baixa = h.tipoNota == 3;
    // Entries from another state use 12%, other entries 18%, and exits always 18%. An empty branch
    // state counts as in-state.
    const bool foraDoEstado = h.parceiro && !c_.ufFilial.empty() && h.parceiro->uf != c_.ufFilial;
    const double aliquotaEntrada = foraDoEstado ? 12.0 : 18.0;
    const std::string data = dataIso(h.dia);
    const std::string mes = anoMes(h.dia);
    const int naturezaBase = entrada ? (foraDoEstado ? 2102 : 1102) : (foraDoEstado ? 6102 : 5102);

    double total = 0, tributado = 0, outras = 0, icms = 0, descontos = 0;
    int numItem = 0;
    // Header and items share the invoice key.
    const auto chaveNota = [&](auto& g) {
        g.define("Filial", Valor(c_.filial));
        g.define("Num_Nota", Valor(h.numero));
        g.define("Tipo_Nota", Valor(h.tipoNota));
        g.define("Cod_Clifor", Valor(h.parceiro ? h.parceiro->codigo : 0));
        g.define("DT_ENTRADA", Valor(data));
    };
    for (const auto& it : itens) {
        auto& p = c_.produtos[it.produto];
        const auto& tipo = dados::tiposPeca()[static_cast<size_t>(p.tipo)];
        const double qtd = emUnidades(it.quantidade);
        // A line value given by the caller (valorLinha of 0 or more) wins; otherwise it is
        // quantity times price less discount, in cents.
        const double valor = it.valorLinha >= 0 ? it.valorLinha : Arredonda(2, qtd * it.precoUnitario - it.desconto);
        const bool st = tipo.substituicaoTributaria;
        // Withdrawals and substitution items carry no tax.
        const double aliquota = baixa || st ? 0.0 : (entrada ? aliquotaEntrada : 18.0);
        const double vlrIcms = Arredonda(2, valor * aliquota / 100);

        // Moving average cost, as the month's cost recomputation walks it.
        double custo = 0, medio = 0;
        const double q = emUnidades(p.fisico);
        if (entrada) {
            custo = valor;
            p.valor += custo;
            p.fisico += it.quantidade;
            // The day's entry count restarts when the day changes, so disponivel can leave out
            // exactly today's receipts.
            if (p.diaDasEntradas != h.dia) p.entradasDoDia = 0;
            p.diaDasEntradas = h.dia;
            p.entradasDoDia += it.quantidade;
            const double nova = emUnidades(p.fisico);
            // The new average is value over quantity at four places, computed only when both are
            // positive, and never below zero.
            if (nova != 0 && p.valor > 0) medio = std::max(0.0, Arredonda(4, p.valor / nova));
            p.ultimoCusto = qtd != 0 ? Arredonda(4, custo / qtd) : p.ultimoCusto;
            p.diaEntrada = h.dia;
            p.qtdEntrada = it.quantidade;
            p.precoEntrada = it.precoUnitario;
            p.ultimoFornecedor = h.parceiro ? h.parceiro->codigo : 0;
        } else {
            // Taking the whole stock takes its whole remaining value, so no rounding residue is
            // left. Otherwise the cost is the quantity at the current average: a value of 100 over
            // 8 units, taking 2, costs 25 and leaves 75.
            if (p.fisico == it.quantidade) {
                custo = p.valor;
                if (q != 0) medio = Arredonda(4, p.valor / q);
                p.valor = 0;
            } else if (q != 0) {
                custo = Arredonda(4, qtd * (p.valor / q));
                medio = Arredonda(4, p.valor / q);
                p.valor -= custo;
            }
            p.fisico -= it.quantidade;
            // Withdrawals leave the last-sale fields alone.
            if (!baixa) {
                p.diaVenda = h.dia;
                p.qtdVenda = it.quantidade;
                p.precoVenda = it.precoUnitario;
                p.ultimoCliente = h.parceiro ? h.parceiro->codigo : 0;
                p.ultimaNota = h.numero;
            }
        }
        // fechaMes compares this mark with the month it closes to decide which products get a
        // balance row.
        p.mesMovimento = mes_;

        auto& g = notai_;
        g.novo();
        chaveNota(g);
        g.define("Num_Item", Valor(++numItem));
        // Withdrawal lines always use parameter 51.
        g.define("Parametro", Valor(baixa ? 51 : h.tipo.param));
        g.define("Cod_Reduz", Valor(p.codigo));
        g.define("Cod_Deposi", Valor(1));
        g.define("ANO_MES", Valor(mes));
        g.define("DESCR_PROD", Valor(p.nome));
        g.define("QUANTIDADE", Valor(qtd));
        g.define("Quantidade2", Valor(qtd));
        g.define("PRECO_UNIT", Valor(it.precoUnitario));
        // The line value split by base: taxed, or "other" when the tax was paid up front
        // (substitution) or the line is a withdrawal.
        g.define(baixa || st ? "BO_ICMS" : "BT_ICMS", Valor(valor));
        g.define("VLR_CUSTO", Valor(custo));
        g.define("VLR_MEDIO", Valor(medio));
        g.define("VLR_ICMS", Valor(vlrIcms));
        g.define("ALIQ_ICMS", Valor(aliquota));
        g.define("DT_LANCAM", Valor(data));
        g.define("Unid_Pad", Valor(p.unidade));
        if (it.desconto != 0) g.define("VLR_DESCIT", Valor(it.desconto));
        if (baixa) {
            g.define("NumOS", Valor(h.ordemServico));
        } else {
            g.define("SIT_TRIBUT", Valor(st ? "060" : "000"));
            g.define("Nat_Oper", Valor(naturezaBase + (st ? (entrada ? 301 : 303) : 0)));
            if (entrada) g.define("ULTIMOCUST", Valor(p.ultimoCusto));
            else {
                g.define("PRECO_VENDA", Valor(p.lista1));
                g.define("Cod_Vend1", Valor(h.vendedor));
            }
        }
        g.grava();

        total += valor;
        (baixa || st ? outras : tributado) += valor;
        icms += vlrIcms;
        descontos += it.desconto;
        // Exits may push a product under its minimum.
        if (!entrada) verificaFalta(it.produto);
    }

    auto& g = notas_;
    g.novo();
    chaveNota(g);
    g.define("Est_Hist", Valor(h.tipo.estHist));
    g.define("Sistema", Valor(entrada || baixa ? "E" : "F"));
    g.define("DT_LANCAM", Valor(data));
    // Entry invoices are dated as issued 0 to 3 days before they are booked.
    g.define("DT_EMISSAO", Valor(entrada ? dataIso(h.dia - static_cast<int>(c_.rnd.entre(0, 3))) : data));
    g.define("VLR_NOTA", Valor(Arredonda(2, total)));
    // The products total is the invoice value before discounts.
    g.define("Vlr_TotProd", Valor(Arredonda(2, total + descontos)));
    if (baixa) {
        g.define("BO_ICMS", Valor(Arredonda(2, total)));
    } else {
        g.define("Nat_Oper", Valor(naturezaBase));
        g.define("SERIE", Valor("1"));
        g.define("ESTADO", Valor(h.parceiro ? h.parceiro->uf : c_.ufFilial));
        g.define("VLR_DESCON", Valor(Arredonda(2, descontos)));
        g.define("BT_ICMS", Valor(Arredonda(2, tributado)));
        g.define("BO_ICMS", Valor(Arredonda(2, outras)));
        g.define("VLR_ICMS", Valor(Arredonda(2, icms)));
        g.define("PERC_ICMS", Valor(entrada ? aliquotaEntrada : 18.0));
        g.define("Vct_codigo", Valor(h.prazo));
        // Only the first five characters of the time are kept.
        g.define("Hora_Emissao", Valor(horaIso(static_cast<int>(c_.rnd.entre(8 * 60, 18 * 60))).substr(0, 5)));
        if (!entrada) {
            g.define("Cod_Vend1", Valor(h.vendedor));
            if (h.parceiro && h.parceiro->pessoa) g.define("CPF", Valor(h.parceiro->cgc));
        }
    }
    g.grava();
}

void Estoque::fechaMes(int indiceMes, int primeiroDia) {
    const std::string mes = anoMes(primeiroDia);
    for (size_t i = 0; i < c_.quantidadePecas; ++i) {
        auto& p = c_.produtos[i];
        // Products neither moved in this month nor in stock get no row.
        if (p.mesMovimento != indiceMes && p.fisico == 0) continue;
        // The row stores the value at four places and the next month starts from it.
        p.valor = p.fisico == 0 ? 0.0 : Arredonda(4, p.valor);
        const double fisico = emUnidades(p.fisico);
        auto& g = sldpr_;
        g.novo();
        g.define("Filial", Valor(c_.filial));
        g.define("Ano_Mes", Valor(mes));
        g.define("Cod_Reduz", Valor(p.codigo));
        g.define("Cod_Deposi", Valor(1));
        g.define("Fisico", Valor(fisico));
        g.define("Fisico2", Valor(fisico));
        g.define("Medio", Valor(p.valor));
        g.define("Financeiro", Valor(0.0));
        g.define("Dolar", Valor(0.0));
        g.grava();
    }
}

}  // namespace demonstracao
