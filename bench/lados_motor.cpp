#include "bench/lados_motor.h"

#include <random>

#include "engine/tabela.h"

namespace bench {

namespace {

std::vector<motor::Campo> camposDe(motor::Tabela& t) {
    std::vector<motor::Campo> r;
    for (const char* nome : kCampos) r.push_back(t.campo(nome));
    return r;
}

}  // namespace

void confere(benchmark::State& estado, const Soma& obtida, const Soma& esperada) {
    if (obtida != esperada) estado.SkipWithError("as linhas lidas não conferem com as geradas");
}

Soma somaPasseio() {
    Soma s;
    for (int64_t n = kPrimeiraLinhaPasseio; n < kPrimeiraLinhaPasseio + kLinhasPasseio; ++n) acumula(linhaGerada(n), s);
    return s;
}

std::vector<int64_t> linhasBuscadas() {
    std::mt19937_64 gerador(20240105);
    std::uniform_int_distribution<int64_t> linha(0, kLinhasGeradas - 1);
    std::vector<int64_t> r(kBuscas);
    for (auto& n : r) n = linha(gerador);
    return r;
}

std::vector<ChaveGerada> chavesBuscadas(const std::vector<int64_t>& linhas) {
    std::vector<ChaveGerada> r;
    r.reserve(linhas.size());
    for (auto n : linhas) r.push_back(chaveGerada(n));
    return r;
}

Soma somaBuscas(const std::vector<int64_t>& linhas) {
    Soma s;
    for (auto n : linhas) acumula(linhaGerada(n), s);
    return s;
}

std::vector<LinhaGerada> linhasGravadas(int quantas) {
    std::vector<LinhaGerada> r;
    r.reserve(static_cast<size_t>(quantas));
    for (int n = 0; n < quantas; ++n) r.push_back(linhaGerada(n));
    return r;
}

Soma somaEsperadaGravacao(const std::vector<LinhaGerada>& linhas) {
    Soma s;
    for (const auto& l : linhas) acumula(l, s);
    return s;
}

void passeioMotor(benchmark::State& estado, motor::Motor& m, const std::string& pasta) {
    const auto inicio = chaveGerada(kPrimeiraLinhaPasseio);
    motor::Tabela t(m, pasta, kTabelaItens);
    t.abre();
    auto campos = camposDe(t);
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        t.buscaProxima({inicio.filial, inicio.ano, inicio.tipo});
        for (int64_t n = 0; !t.eof();) {
            for (const auto& c : campos) acumula(c.valor(), soma);
            ++soma.linhas;
            if (++n == kLinhasPasseio) break;
            t.proximo();
        }
    }
    confere(estado, soma, somaPasseio());
    estado.SetItemsProcessed(estado.iterations() * kLinhasPasseio);
}

void buscaMotor(benchmark::State& estado, motor::Motor& m, const std::string& pasta) {
    const auto linhas = linhasBuscadas();
    const auto chaves = chavesBuscadas(linhas);
    motor::Tabela t(m, pasta, kTabelaItens);
    t.abre();
    auto campos = camposDe(t);
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        for (const auto& k : chaves) {
            if (!t.buscaChave({k.filial, k.ano, k.tipo, k.codigo, k.item})) continue;
            for (const auto& c : campos) acumula(c.valor(), soma);
            ++soma.linhas;
        }
    }
    confere(estado, soma, somaBuscas(linhas));
    estado.SetItemsProcessed(estado.iterations() * kBuscas);
}

void gravacaoMotor(benchmark::State& estado, motor::Motor& m, const std::string& pasta,
                   const std::vector<LinhaGerada>& linhas, const std::function<void()>& esvazia,
                   const std::function<Soma()>& gravada) {
    motor::Tabela t(m, pasta, kTabelaGravacao);
    t.abre();
    auto campos = camposDe(t);
    for (auto _ : estado) {
        estado.PauseTiming();
        esvazia();
        estado.ResumeTiming();
        for (const auto& l : linhas) {
            t.insere();
            campos[0] = l.chave.filial;
            campos[1] = l.chave.ano;
            campos[2] = l.chave.tipo;
            campos[3] = l.chave.codigo;
            campos[4] = l.chave.item;
            campos[5] = l.descricao;
            campos[6] = l.valor;
            campos[7] = l.data;
            t.grava();
        }
    }
    confere(estado, gravada(), somaEsperadaGravacao(linhas));
    estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(linhas.size()));
}

}  // namespace bench
