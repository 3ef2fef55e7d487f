/*
 * Rules for how invoice items move stock balances and the average cost: whether an item counts,
 * which way its movement type turns its quantities, and a running average-cost state. Each item
 * updates one shared EstadoCustoMedio through aplicaItemCustoMedio, so the items must be applied
 * in the order they are to be costed. fechaSaldoCustoMedio then turns the state into the stored
 * balance, and custoMedioProduto derives the unit cost from that.
 */
#include "stock/calculo_saldos.h"

#include <algorithm>

#include "session/arredonda.h"

namespace estoque {

namespace {

// The entry type whose items take the average cost of the moment, not their invoice cost.
constexpr int kEntradaPeloCustoMedio = 2;

double quatroCasas(double valor) { return Arredonda(4, valor); }

// A unit cost is never stored below zero.
double medioNaoNegativo(double valor) { return std::max(0.0, quatroCasas(valor)); }

}  // namespace

std::optional<int> paramHistDoTipo(const motor::Valor& estHist, const motor::Valor& paramHist) {
    // A blank movement type gives no type, and the item moves nothing.
    if (estHist.ehNulo()) return std::nullopt;
    return static_cast<int>(paramHist.comoInteiro());
}

bool contaNoSaldo(int modeloFatNf, const std::string& dataIso, const std::string& naoAtualizaSaldos) {
    // For variant 131 the dashes are stripped, so "YYYY-MM-DD" compares as "YYYYMMDD" text with
    // the cut-off. A blank date sorts below it and is not counted.
    if (modeloFatNf == 131) {
        std::string aaaammdd;
        for (char c : dataIso)
            if (c != '-') aaaammdd += c;
        if (aaaammdd < "20031231") return false;
    }
    return naoAtualizaSaldos != "S";
}

void aplicaMovimentoSaldo(QuantidadesSaldo& saldo, int paramHist, double quantidade, double quantidade2) {
    // Below 50 adds and above 50 subtracts; exactly 50 leaves the balance unchanged.
    if (paramHist < 50) {
        saldo.fisico += ParaQuantidadeFixa(quantidade);
        saldo.fisico2 += ParaQuantidadeFixa(quantidade2);
    } else if (paramHist > 50) {
        saldo.fisico -= ParaQuantidadeFixa(quantidade);
        saldo.fisico2 -= ParaQuantidadeFixa(quantidade2);
    }
}

bool aplicaItemCustoMedio(EstadoCustoMedio& e, int paramHist, ItemCustoMedio& item, const CustosProduto& produto) {
    // Entries are types below 49. Types 49 and 50 return false and leave the state and item
    // untouched.
    if (paramHist < 49) {
        if (item.custoInformado != 0) item.vlrCusto = quatroCasas(item.custoInformado);
        const bool pelaMedia = paramHist == kEntradaPeloCustoMedio;
        if (pelaMedia) {
            // With no value held yet, the item is costed at the product's last cost, or at its
            // average cost when that is zero.
            if (e.valor == 0) {
                double custo = produto.ultimoCusto * item.quantidade;
                if (custo == 0) custo = produto.custoMedio * item.quantidade;
                item.vlrCusto = quatroCasas(custo);
                e.valor = item.vlrCusto;
            }
            if (e.quantidade > 0) {
                item.vlrCusto = quatroCasas(item.quantidade * (e.valor / e.quantidade));
                item.vlrMedio = quatroCasas(e.valor / e.quantidade);
            } else if (e.quantidade < 0) {
                e.valor = 0;
            }
        }
        // An average-cost entry into zero or negative stock adds no value. Example: quantity -2
        // and an entry of 5 leave value 0 and quantity 3, so vlrMedio stays 0.
        if (!(pelaMedia && e.quantidade <= 0)) e.valor += item.vlrCusto;
        e.quantidade = quatroCasas(e.quantidade + item.quantidade);
        e.quantidade2 += item.quantidade2;
        item.vlrMedio = 0;
        if (e.quantidade != 0 && e.valor > 0) item.vlrMedio = medioNaoNegativo(e.valor / e.quantidade);
        return true;
    }
    if (paramHist > 50) {
        if (quatroCasas(e.quantidade) == quatroCasas(item.quantidade)) {
            // The exit takes the whole stock, and with it the whole value, without a residue.
            item.vlrCusto = quatroCasas(e.valor);
            if (e.quantidade != 0) item.vlrMedio = medioNaoNegativo(e.valor / e.quantidade);
            e.valor = 0;
        } else if (e.quantidade != 0) {
            item.vlrCusto = quatroCasas(item.quantidade * (e.valor / e.quantidade));
            item.vlrMedio = medioNaoNegativo(e.valor / e.quantidade);
            e.valor -= item.vlrCusto;
        }
        e.quantidade = quatroCasas(e.quantidade - item.quantidade);
        e.quantidade2 -= item.quantidade2;
        return true;
    }
    return false;
}

SaldoCustoMedio fechaSaldoCustoMedio(const EstadoCustoMedio& e) {
    // The first field holds the stock's total value, not a unit cost. A zero quantity clears it
    // and the second quantity.
    SaldoCustoMedio s{quatroCasas(e.valor), quatroCasas(e.quantidade), quatroCasas(e.quantidade2)};
    if (s.fisico == 0) s.medio = s.fisico2 = 0;
    return s;
}

std::optional<double> custoMedioProduto(const SaldoCustoMedio& saldo, int deposito) {
    // Only depot 1 yields a cost: the total value divided by the quantity.
    if (deposito != 1 || saldo.medio == 0 || saldo.fisico == 0) return std::nullopt;
    return quatroCasas(saldo.medio / saldo.fisico);
}

}  // namespace estoque
