/*
 * Computes a product's net purchase price and the seven prices that the margins of "Margens.DB"
 * give it. It also reads and creates the single margin row, keeps the rows of "Precos.DB" in step,
 * prices wholesale by an index and writes a product's lists. CalculaPrecoCompraLiquido, for one
 * row, and AtualizaMargemTabela, for every row after a margin changes, both price through
 * PrecoPelaMargem, so the two paths give the same price. LeMargens supplies the margins for the
 * per-row path, and GaranteLinhaMargens makes the row it reads.
 */
#include "products/tabela_precos.h"

#include <exception>

#include "engine/transacao.h"

namespace {

const ValorFixo kCem = ValorFixo::unidades(100);

ValorFixo le(const motor::ConjuntoDados& d, const char* campo) { return ValorFixo::deValor(d.valor(campo)); }

std::string campoMargem(int k) { return "Margem" + std::to_string(k); }

// Percentages are whole percents: menosPercentual(200, 15) is 200 - 200*15/100 = 170, and
// maisPercentual(200, 15) is 230.
ValorFixo menosPercentual(ValorFixo v, ValorFixo p) { return v - v * p / kCem; }
ValorFixo maisPercentual(ValorFixo v, ValorFixo p) { return v + v * p / kCem; }

}  // namespace

ValorFixo PrecoCompraLiquido(const CompraProduto& c) {
    // Each step works on the previous result, so the percentages compound. Purchase 100, DescPer
    // 10, DescVlr 5, AcrePer 10, AcreVlr1 1.5 and AcrePer3 2 give 90, 85, 93.5, 95, then 96.9.
    ValorFixo l = menosPercentual(c.precoCompra, c.descPer);
    l -= c.descVlr;
    l = maisPercentual(l, c.acrePer);
    l = maisPercentual(l, c.acrePer2);
    l += c.acreVlr1;
    l += c.acreVlr2;
    return maisPercentual(l, c.acrePer3);
}

ValorFixo PrecoPelaMargem(ValorFixo liquido, ValorFixo margem, MargemTabela modo) {
    // The zero check comes before either mode, so Divisao never divides by a zero margin.
    if (margem == ValorFixo()) return ValorFixo();
    if (modo == MargemTabela::Divisao) {
        // Divisao prices at liquido / margem, taken as hundredths and brought back to whole units
        // of the fixed-point scale before dividing by 100. The fraction below the cent is cut, not
        // rounded: liquido 10 and margem 0.8 give 1250 hundredths, so 12.50.
        const ValorFixo centavos = liquido / margem * kCem;
        return ValorFixo::unidades(centavos.emDezMilesimos() / ValorFixo::kEscala) / kCem;
    }
    // Otherwise the margin is a markup: liquido 80 with margem 25 gives 80 * 1.25 = 100.
    return liquido * (ValorFixo::unidades(1) + margem / kCem);
}

CompraProduto LeCompra(const motor::ConjuntoDados& l) {
    return {le(l, "PrecoCompra"), le(l, "DescPer"),  le(l, "DescVlr"),  le(l, "AcrePer"),
            le(l, "AcrePer2"),    le(l, "AcrePer3"), le(l, "AcreVlr1"), le(l, "AcreVlr2")};
}

std::array<ValorFixo, kMargensTabela> LeMargens(motor::Motor& motor) {
    motor::Tabela t(motor, Sessao::kAlias, "Margens.DB");
    t.usaTravas(false);
    t.abre();
    std::array<ValorFixo, kMargensTabela> r{};
    t.primeiro();
    // With no margin row, all seven margins stay zero, and so does every price they give.
    if (t.vazio()) return r;
    for (int k = 1; k <= kMargensTabela; ++k) r[k - 1] = ValorFixo::deValor(t.valor(campoMargem(k)));
    return r;
}

void GaranteLinhaMargens(motor::Motor& motor) {
    motor::Tabela t(motor, Sessao::kAlias, "Margens.DB");
    t.abre();
    if (t.quantidadeRegistros() > 0) return;
    t.insere();
    t.grava();
}

ValorFixo CalculaPrecoCompraLiquido(motor::ConjuntoDados& linha, const std::array<ValorFixo, kMargensTabela>& margens,
                                    MargemTabela modo) {
    const ValorFixo liquido = PrecoCompraLiquido(LeCompra(linha));
    linha.defineValor("PrecoCompraLiq", liquido.valor());
    for (int k = 1; k <= kMargensTabela; ++k)
        linha.defineValor(campoMargem(k), PrecoPelaMargem(liquido, margens[k - 1], modo).valor());
    return liquido;
}

void PreparaLinhaPrecos(motor::Tabela& precos, int filial, int codigo, const std::string& descricao,
                        const std::string& marca) {
    if (precos.buscaChave({filial, codigo})) {
        precos.edita();
    } else {
        precos.insere();
        precos.campo("Filial") = filial;
        precos.campo("Cod_Reduz") = codigo;
    }
    precos.campo("Descricao") = descricao;
    precos.campo("Marca") = marca;
    precos.grava();
}

bool AtualizaMargemTabela(Sessao& sessao, int k, ValorFixo margem, MargemTabela modo) {
    try {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        motor::Tabela margens(sessao.motor, Sessao::kAlias, "Margens.DB");
        margens.abre();
        margens.travaTabela();
        margens.primeiro();
        if (margens.vazio()) margens.insere();
        else margens.edita();
        margens.campo(campoMargem(k)) = margem.valor();
        margens.grava();

        motor::Tabela precos(sessao.motor, Sessao::kAlias, "Precos.DB");
        precos.abre();
        precos.travaTabela();
        // Each row is recomputed from its stored PrecoCompraLiq, not from its purchase fields.
        for (precos.primeiro(); !precos.eof(); precos.proximo()) {
            precos.edita();
            precos.campo(campoMargem(k)) = PrecoPelaMargem(le(precos, "PrecoCompraLiq"), margem, modo).valor();
            precos.grava();
        }
        transacao.confirma();
    } catch (const std::exception& e) {
        sessao.interacao.erro("Margens não alteradas na loja " + sessao.NomeEmpresa + ": " + e.what());
        return false;
    }
    return true;
}

std::optional<ValorFixo> PrecoAtacadoPeloIndice(motor::Motor& motor, int64_t indice, ValorFixo varejo) {
    motor::Tabela indices(motor, Sessao::kAlias, "Indices.db");
    indices.usaTravas(false);
    indices.abre();
    if (!indices.buscaChave({static_cast<long long>(indice)})) return std::nullopt;
    // Rounded to two places, unlike the lists: retail 10.99 with index 0.9 gives 9.891, kept as
    // 9.89.
    return (varejo * ValorFixo::deValor(indices.valor("Indice"))).arredondado(2);
}

void GravaListaDaTabela(motor::Motor& motor, motor::Tabela& produtoAberto, int filial, int codigo, int lista,
                        ValorFixo preco) {
    const std::string campo = "LISTA" + std::to_string(lista);
    const motor::Valor valor = preco.truncadoCentavos().valor();
    // The open cursor takes the value only when it is active, has a row, is editing or inserting,
    // and holds this same filial and code. The value then leaves with that pending edit, instead
    // of a second cursor posting the same row.
    const bool aberto = produtoAberto.ativo() && !produtoAberto.vazio() &&
                        (produtoAberto.estado() == motor::EstadoConjunto::Edicao ||
                         produtoAberto.estado() == motor::EstadoConjunto::Insercao) &&
                        produtoAberto.valor("Filial").comoInteiro() == filial &&
                        produtoAberto.valor("Cod_Reduz").comoInteiro() == codigo;
    if (aberto) {
        produtoAberto.defineValor(campo, valor);
        return;
    }
    motor::Tabela produto(motor, Sessao::kAlias, "Estproma.DB");
    produto.abre();
    // A product missing from "Estproma.DB" is left as it is, with nothing told.
    if (!produto.buscaChave({filial, codigo})) return;
    produto.edita();
    produto.campo(campo) = valor;
    produto.grava();
}
