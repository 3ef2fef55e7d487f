// What the generator reads from the company folder before it writes: the branch row, the code
// ranges, the movement types and the payment terms; and, at the end, the last codes and
// invoice number it gave, written back so that the branch goes on numbering after them.

#include <algorithm>
#include <stdexcept>

#include "engine/tabela.h"
#include "store/demonstracao_contexto.h"

namespace demonstracao {

using motor::Tabela;
using motor::Valor;

Contexto::Contexto(motor::Motor& m, const std::string& p, int f, const Tamanhos& t, uint32_t semente,
                   const Progresso& progresso)
    : motor(m), pasta(p), filial(f), tam(t), rnd(semente), lote(m, p, progresso), hoje(demonstracao::hoje()) {}

int Faixa::proximo() {
    const int candidato = std::max(inicio, ultimo + 1);
    if (candidato > fim)
        throw std::runtime_error("Faixa de códigos de " + std::to_string(inicio) + " a " + std::to_string(fim) +
                                 " esgotada em LIMITCOD.DB");
    ultimo = candidato;
    return candidato;
}

int Contexto::prazoAleatorio() { return prazos.empty() ? 0 : rnd.um(prazos).codigo; }

std::vector<int> Contexto::membrosCom(std::initializer_list<const char*> funcoes) const {
    std::vector<int> r;
    for (const auto& m : equipe)
        for (const char* f : funcoes)
            if (m.funcao == f) r.push_back(m.codigo);
    if (r.empty())
        for (const auto& m : equipe) r.push_back(m.codigo);
    return r;
}

namespace {

bool filialTemLinhas(Contexto& c, const char* tabela) {
    Tabela t(c.motor, c.pasta, tabela);
    t.abre();
    t.buscaProxima({Valor(c.filial)});
    return !t.vazio() && t.valor("Filial").comoInteiro() == c.filial;
}

void leFilial(Contexto& c) {
    Tabela t(c.motor, c.pasta, "Filial.DB");
    t.abre();
    if (!t.buscaChave({Valor(c.filial)}))
        throw std::runtime_error("Filial " + std::to_string(c.filial) + " não cadastrada em Filial.DB");
    c.ufFilial = t.valor("FIL_ESTADO").comoTexto();
    const char* percentuais[] = {"PERCENT_L2", "PERCENT_L3", "PERCENT_L4", "PERCENT_L5", "PERCENT_L6"};
    for (int k = 2; k <= 6; ++k) c.percentualLista[k] = t.valor(percentuais[k - 2]).comoReal();
    c.simples = t.valor("Simples").comoBool();
    c.ultimaNota = static_cast<int>(t.valor("UltimaNota").comoInteiro());
}

// Without a row (or with an empty range) the codes come from ranges that keep the kinds apart
// and put the insurers where a new document's default insurer code (700000) falls.
void leLimites(Contexto& c) {
    struct Padrao {
        Faixa* faixa;
        const char* sufixo;
        int inicio, fim;
    } padroes[] = {
        {&c.clientesFaixa, "Cli", 1, 599999},       {&c.vendedoresFaixa, "Ven", 600000, 649999},
        {&c.fornecedoresFaixa, "For", 650000, 699999}, {&c.bancosFaixa, "Ban", 700000, 749999},
        {&c.diversosFaixa, "Div", 850000, 899999},
    };
    Tabela t(c.motor, c.pasta, "LIMITCOD.DB");
    t.abre();
    c.temLimites = t.buscaChave({Valor(c.filial)});
    for (auto& p : padroes) {
        *p.faixa = {p.inicio, p.fim, 0};
        if (!c.temLimites) continue;
        const std::string s = p.sufixo;
        const int inicio = static_cast<int>(t.valor("Cod_Ini" + s).comoInteiro());
        const int fim = static_cast<int>(t.valor("Cod_Fim" + s).comoInteiro());
        if (fim <= inicio || inicio <= 0) continue;
        *p.faixa = {inicio, fim, static_cast<int>(t.valor("UltCod_" + s).comoInteiro())};
    }
}

// Purchases and sales take the first plain entry and exit types; the types valued at the
// current average cost (2), the ones the cost recomputation ignores (49, 50) and goods out on
// approval (54, 55) are left out, so that every movement counts the same in every routine.
void leTiposMovimento(Contexto& c) {
    std::vector<TipoMovimento> entradas, saidas;
    TipoMovimento baixa{};
    Tabela t(c.motor, c.pasta, "Histest.DB");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo()) {
        TipoMovimento m{static_cast<int>(t.valor("Est_Hist").comoInteiro()),
                        static_cast<int>(t.valor("Param_Hist").comoInteiro())};
        if (m.param < 49 && m.param != 2) entradas.push_back(m);
        if (m.param > 50 && m.estHist != 54 && m.estHist != 55) {
            if (m.estHist == 75) baixa = m;
            else saidas.push_back(m);
        }
    }
    if (saidas.empty() && baixa.estHist) saidas.push_back(baixa);
    if (entradas.empty() || saidas.empty())
        throw std::runtime_error("Histest.DB precisa de um tipo de movimento de entrada e um de saída");
    c.compra = entradas.front();
    c.venda = saidas.front();
    c.baixaOS = baixa.estHist ? baixa : c.venda;
    c.outrasEntradas.assign(entradas.begin() + 1, entradas.end());
    c.outrasSaidas.assign(saidas.begin() + 1, saidas.end());
}

void lePrazos(Contexto& c) {
    Tabela t(c.motor, c.pasta, "Vencto.DB");
    t.abre();
    for (t.buscaProxima({Valor(c.filial)}); !t.eof() && t.valor("Filial").comoInteiro() == c.filial; t.proximo()) {
        Prazo p;
        p.codigo = static_cast<int>(t.valor("Vct_Codigo").comoInteiro());
        double somaPercentuais = 0;
        for (int k = 1; k <= 10; ++k) {
            const int dias = static_cast<int>(t.valor("VCT_VENC" + std::to_string(k)).comoInteiro());
            const double perc = t.valor("VCT_PERC" + std::to_string(k)).comoReal();
            if (k > 1 && dias == 0 && perc == 0) continue;
            p.parcelas.push_back({dias, perc});
            somaPercentuais += perc;
        }
        // Terms that give only the days split the value equally.
        if (somaPercentuais <= 0)
            for (auto& parcela : p.parcelas) parcela.second = 100.0 / static_cast<double>(p.parcelas.size());
        c.prazos.push_back(std::move(p));
    }
}

}  // namespace

void leConfiguracao(Contexto& c) {
    c.lote.etapa("Lendo a configuração da filial", 0);
    leFilial(c);
    for (const char* tabela : {"Estproma.DB", "CLIFOR.DB", "OrcaOfic.DB", "Notas.DB", "Veiculos.db"})
        if (filialTemLinhas(c, tabela))
            throw std::runtime_error("A filial " + std::to_string(c.filial) + " já tem dados em " + tabela +
                                     ": a demonstração só é gerada numa filial vazia");
    leLimites(c);
    leTiposMovimento(c);
    lePrazos(c);
}

void atualizaNumeracao(Contexto& c) {
    c.lote.garanteTransacao();
    if (c.temLimites) {
        Tabela t(c.motor, c.pasta, "LIMITCOD.DB");
        t.abre();
        if (t.buscaChave({Valor(c.filial)})) {
            t.edita();
            const std::pair<const char*, const Faixa*> ultimos[] = {
                {"UltCod_Cli", &c.clientesFaixa}, {"UltCod_Ven", &c.vendedoresFaixa},
                {"UltCod_For", &c.fornecedoresFaixa}, {"UltCod_Ban", &c.bancosFaixa},
                {"UltCod_Div", &c.diversosFaixa}};
            for (const auto& [campo, faixa] : ultimos)
                if (faixa->ultimo > t.valor(campo).comoInteiro()) t.campo(campo) = Valor(faixa->ultimo);
            t.grava();
        }
    }
    Tabela f(c.motor, c.pasta, "Filial.DB");
    f.abre();
    if (f.buscaChave({Valor(c.filial)}) && c.ultimaNota > f.valor("UltimaNota").comoInteiro()) {
        f.edita();
        f.campo("UltimaNota") = Valor(c.ultimaNota);
        if (c.diaUltimaNota >= 0) f.campo("DataUltimaNF") = Valor(dataIso(c.diaUltimaNota));
        f.grava();
    }
}

}  // namespace demonstracao
