/*
 * Computes a product's price lists in fixed-point ValorFixo values. LePrecosProduto copies LISTA1
 * to LISTA10 and the cost fields into a PrecosProduto, and DerivaListas and AplicaRegrasPreco
 * change that copy. EscrevePrecosProduto then writes back only the lists that differ from the copy
 * read first. The remaining functions compute margins, the tax-substitution simulation and its
 * message, and the client-price update.
 */
#include "products/precos_produto.h"

#include <cstdio>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "registers/formato_valor.h"
#include "session/sessao.h"
#include "stock/percentual_custo.h"

namespace {

const ValorFixo kCem = ValorFixo::unidades(100);

std::string campoLista(int k) { return "LISTA" + std::to_string(k); }

ValorFixo le(const motor::ConjuntoDados& d, const char* campo) { return ValorFixo::deValor(d.valor(campo)); }

// The cost routine of the stock works on the stored doubles; its result comes back to four places.
ValorFixo percentualSobreCusto(ValorFixo preco, ValorFixo custo) {
    return ValorFixo::deReal(PercentualSobreCusto(custo.real(), preco.real()));
}

// Raises base by a percentage: base 10 with 30 gives 13.
ValorFixo maisPercentual(ValorFixo base, ValorFixo percentual) { return base + percentual * base / kCem; }

ValorFixo aoCentavo(ValorFixo v) { return v.arredondado(2).truncadoCentavos(); }

// Index k of lista holds LISTA k+1; the rules read l[5] and l[6] as percentages over cost.
void aplica(RegraPreco regra, bool arredondaTrunca, PrecosProduto& p) {
    auto& l = p.lista;
    switch (regra) {
    case RegraPreco::MarkupSobreIntermediario: l[5] = percentualSobreCusto(l[0], p.custoIntermediario); break;
    case RegraPreco::MarkupSobreUltimoCusto:
        l[5] = percentualSobreCusto(l[0], p.ultimoCusto);
        if (arredondaTrunca) l[5] = aoCentavo(l[5]);
        break;
    case RegraPreco::PrecoPeloMarkup:
        l[0] = maisPercentual(p.ultimoCusto, l[5]);
        if (arredondaTrunca) l[0] = aoCentavo(l[0]);
        break;
    case RegraPreco::Preco2PeloMarkup2: l[1] = maisPercentual(p.ultimoCusto, l[6]); break;
    case RegraPreco::Markup2SobreUltimoCusto: l[6] = percentualSobreCusto(l[1], p.ultimoCusto); break;
    case RegraPreco::PrecoPeloMarkupSemBaixar: {
        // Example: cost 10 with l[5] at 30 gives 13. The price is only ever raised. List 2 then
        // becomes 95% of it, list 3 125%, and list 4 95% of list 3: a price of 13 gives 12.35,
        // 16.25 and 15.4375 before rounding to two places.
        const ValorFixo novo = p.ultimoCusto * (ValorFixo::unidades(1) + l[5] / kCem);
        if (novo >= l[0]) l[0] = novo;
        l[1] = l[0] * ValorFixo::dezMilesimos(9500);
        l[2] = l[0] * ValorFixo::dezMilesimos(12500);
        l[3] = l[2] * ValorFixo::dezMilesimos(9500);
        for (int k = 0; k < 4; ++k) l[k] = l[k].arredondado(2);
        break;
    }
    case RegraPreco::PercentualDaLista1:
        // With cost 10 and list 1 at 13 this gives 30; a cost of zero or less gives 0.
        p.percentualLista1 = p.ultimoCusto > ValorFixo() ? l[0] * kCem / p.ultimoCusto - kCem : ValorFixo();
        break;
    case RegraPreco::Preco2PelaDensidade:
        // A zero density keeps the current list 2.
        if (p.densidade != ValorFixo()) l[1] = (p.precoKg * p.densidade).arredondado(2);
        break;
    }
}

}  // namespace

PrecosProduto LePrecosProduto(const motor::ConjuntoDados& produto) {
    PrecosProduto p;
    for (int k = 1; k <= 10; ++k) p.lista[k - 1] = ValorFixo::deValor(produto.valor(campoLista(k)));
    p.ultimoCusto = le(produto, "ULTIMOCUST");
    p.custoIntermediario = le(produto, "CustoIntermediario");
    p.precoKg = le(produto, "CT");
    p.densidade = le(produto, "Densidade");
    return p;
}

std::vector<int> EscrevePrecosProduto(motor::ConjuntoDados& produto, const PrecosProduto& antes,
                                      const PrecosProduto& depois) {
    std::vector<int> mudaram;
    for (int k = 1; k <= 10; ++k) {
        // Unchanged lists are left untouched; the returned numbers are the 1-based numbers of the
        // lists that were written.
        if (antes.lista[k - 1] == depois.lista[k - 1]) continue;
        produto.defineValor(campoLista(k), depois.lista[k - 1].valor());
        mudaram.push_back(k);
    }
    return mudaram;
}

std::array<ValorFixo, 5> PercentuaisDaFilial(motor::Motor& motor, int filial) {
    motor::Tabela filiais(motor, Sessao::kAlias, "Filial.DB");
    filiais.usaTravas(false);
    filiais.abre();
    std::array<ValorFixo, 5> r{};
    // An unknown branch yields all zeros, which DerivaListas treats as nothing to derive.
    if (!filiais.buscaChave({filial})) return r;
    for (int k = 2; k <= 6; ++k) r[k - 2] = ValorFixo::deValor(filiais.valor("PERCENT_L" + std::to_string(k)));
    return r;
}

void DerivaListas(PrecosProduto& precos, const std::array<ValorFixo, 5>& percentuais, bool trunca) {
    for (int k = 2; k <= 6; ++k) {
        const ValorFixo percentual = percentuais[k - 2];
        if (percentual == ValorFixo()) continue;
        // List 1 at 100 with a 10% percentage gives 110 for that list. With trunca, the value is
        // rounded to four places and then cut to cents.
        ValorFixo v = maisPercentual(precos.lista[0], percentual).arredondado(4);
        precos.lista[k - 1] = trunca ? v.truncadoCentavos() : v;
    }
}

void AplicaRegrasPreco(GatilhoPreco gatilho, int modelo, PrecosProduto& precos) {
    const bool arredondaTrunca = RegrasPrecoDaVariante(modelo).arredondaTruncaMarkup;
    // Rules run in the order RegrasDePreco gives them, each seeing the results of the ones before.
    for (RegraPreco regra : RegrasDePreco(gatilho, modelo)) aplica(regra, arredondaTrunca, precos);
}

std::array<ValorFixo, 10> CalculaMargensListas(const PrecosProduto& precos) {
    std::array<ValorFixo, 10> r{};
    const ValorFixo custo = precos.ultimoCusto;
    for (size_t k = 0; k < 10; ++k)
        if (precos.lista[k] > ValorFixo() && custo > ValorFixo())
            r[k] = (precos.lista[k] / custo - ValorFixo::unidades(1)) * kCem;
    return r;
}

std::string TextoPercentualLista1(ValorFixo percentual) {
    std::string texto = FormataValor(percentual.real(), 2);
    // Left-padded with spaces to at least six characters before the " %".
    if (texto.size() < 6) texto.insert(0, 6 - texto.size(), ' ');
    return texto + " %";
}

std::optional<SimulacaoSubstituicao> SimulaSubstituicao(ValorFixo preco, ValorFixo aliquota, ValorFixo mva) {
    // Example: price 100, rate 18 and MVA 40 give a base of 140 and ICMS on it of 25.2. Own ICMS
    // is 18, so substitution is 7.2, the price with ST is 107.2, and the increase is 7.2%.
    if (preco <= ValorFixo() || aliquota <= ValorFixo() || mva <= ValorFixo()) return std::nullopt;
    SimulacaoSubstituicao s;
    s.base = maisPercentual(preco, mva);
    s.icmsBase = aliquota * s.base / kCem;
    s.icmsProprio = aliquota * preco / kCem;
    s.substituicao = s.icmsBase - s.icmsProprio;
    s.precoComSt = (preco + s.substituicao).arredondado(2);
    s.aumento = ((s.precoComSt / preco - ValorFixo::unidades(1)) * kCem).arredondado(2);
    return s;
}

std::string TextoNumero(ValorFixo valor) {
    const int64_t v = valor.emDezMilesimos();
    // The magnitude is taken as -(v+1)+1 so that the most negative value does not overflow when
    // negated.
    const uint64_t absoluto = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    std::string texto = (v < 0 ? "-" : "") + std::to_string(absoluto / ValorFixo::kEscala);
    char fracao[8];
    std::snprintf(fracao, sizeof fracao, "%04u", static_cast<unsigned>(absoluto % ValorFixo::kEscala));
    std::string decimais = fracao;
    while (!decimais.empty() && decimais.back() == '0') decimais.pop_back();
    return decimais.empty() ? texto : texto + "," + decimais;
}

std::string MensagemSimulacao(ValorFixo mva, const SimulacaoSubstituicao& s) {
    return "MVA: " + TextoNumero(mva) + " - " + "ST: " + TextoNumero(s.precoComSt) + " - " + "%: " +
           TextoNumero(s.aumento);
}

std::optional<std::string> RelListaPreco(motor::Motor& motor, int filial, int codigo,
                                                const std::string& textoPreco) {
    const auto preco = LeValor(textoPreco);
    if (!preco) return std::nullopt;
    motor::Tabela regioes(motor, Sessao::kAlias, "ALIQBASE.DB");
    regioes.usaTravas(false);
    regioes.abre();
    // A price that does not parse, no ALIQBASE row for the key, or a non-positive price, rate or
    // MVA all yield nullopt.
    if (!regioes.buscaChave({filial, codigo, "1"})) return std::nullopt;
    const ValorFixo mva = ValorFixo::deValor(regioes.valor("PercSubst"));
    const auto s = SimulaSubstituicao(ValorFixo::deReal(*preco), ValorFixo::deValor(regioes.valor("ALIQUOTA")), mva);
    if (!s) return std::nullopt;
    return MensagemSimulacao(mva, *s);
}

void AtualizaPrecoCliente(motor::Motor& motor, int filial, int codigo, int lista, ValorFixo preco) {
    motor::Consulta q(motor, Sessao::kAlias,
                      "UPDATE PRECOCLI SET PRECO = :Preco WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo "
                      "AND LISTA = :Lista");
    q.defineParametro("Preco", preco.real());
    q.defineParametro("Filial", filial);
    q.defineParametro("Codigo", codigo);
    // The list number is bound as text and the price as a double. Every matching client row is
    // updated, and when none exists nothing changes.
    q.defineParametro("Lista", std::to_string(lista));
    q.executaSql();
}
