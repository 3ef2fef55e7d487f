#pragma once
// What the printing tests share: a platform that records what would have reached the desktop,
// a print state on a throw-away installation with a fixed clock, and the comparison of print
// files with the golden files beside the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/consulta.h"
#include "printing/configuracao_impressao.h"
#include "printing/impressao_texto.h"
#include "session/arquivo_ini.h"
#include "session/parametros.h"
#include "tests/session/instalacao_teste.h"

struct ChamadaPrograma {
    std::string programa;
    std::vector<std::string> argumentos;
    std::string conteudo;  // the bytes of the last argument's file when the program ran
};

class PlataformaFalsa : public PlataformaImpressao {
public:
    int executa(const std::string& programa, const std::vector<std::string>& argumentos) override {
        chamadas.push_back({programa, argumentos, argumentos.empty() ? "" : leArquivo(argumentos.back())});
        return codigoSaida;
    }
    bool visualizaImpressao(const std::string& arquivo, int linhasPorPagina) override {
        abertos.push_back(arquivo);
        linhasVisualizadas.push_back(linhasPorPagina);
        return mostraNaTela;
    }
    std::vector<std::string> impressorasInstaladas() override { return instaladas; }
    void configuraImpressoraGrafica() override { ++configuracoesGraficas; }
    void imprimePaginaGrafica(const PaginaGrafica& pagina) override { paginasGraficas.push_back(pagina); }
    void mostraAviso(const std::string& legenda) override { avisos.push_back(legenda); }
    void fechaAviso() override { ++avisosFechados; }
    void processaEventos() override {
        if (aoProcessarEventos) aoProcessarEventos();
    }

    int codigoSaida = 0;
    std::vector<std::string> instaladas;
    std::vector<ChamadaPrograma> chamadas;
    std::vector<std::string> abertos;  // the print files shown on the screen
    std::vector<int> linhasVisualizadas;  // the lines per page each one was shown with
    bool mostraNaTela = true;
    int configuracoesGraficas = 0;
    std::vector<PaginaGrafica> paginasGraficas;
    std::vector<std::string> avisos;
    int avisosFechados = 0;
    // Run where the print would let waiting window events run (as the print output closes).
    std::function<void()> aoProcessarEventos;
};

// 15/03/2024 14:30:00, day 45366 of the classic date numbers.
inline DataHora momentoFixo() { return {2024, 3, 15, 14, 30, 0, 0}; }

class ImpressaoTeste : public testing::Test {
protected:
    InstalacaoTeste inst;
    PlataformaFalsa plataforma;
    ImpressaoTexto impressao{inst.sessao, plataforma};

    ImpressaoTeste() {
        inst.sessao.NomeFilial = "OFICINA CENTRAL";
        inst.sessao.TituloSistema = "ORDEM DE SERVICO";
        impressao.relogio = momentoFixo;
        GravaIni(ArquivoConfigPrograma(inst.sessao), "Impressao", {{"PastaTsClient", pastaTsClient()}});
    }
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    std::string pastaLocal() const { return inst.sessao.pastaPrograma + "ImpTmp/"; }
    std::string pastaTsClient() const { return (inst.pasta.caminho() / "tsclient").string() + "/"; }

    // A report's opening steps: page counters reset, the output opened and the page cleared.
    void comecaRelatorio(int largura, int linhasDaPagina) {
        impressao.PaginaAtual = 0;
        impressao.LarguraLinha = largura;
        impressao.LinhasDaPagina = linhasDaPagina;
        impressao.LinhaAtual = 99;
        impressao.AbreImpressao();
        impressao.LimpaPagina();
    }
    void terminaRelatorio() {
        impressao.ImprimePagina();
        impressao.FechaImpressao();
    }

    void defineParametroTexto(const std::string& nome, const std::string& valor) {
        motor::Consulta q(inst.motor, Sessao::kAlias,
                          "UPDATE ParametrosEmpresa SET ValorStr = :Valor WHERE NomeParametro = :Nome");
        q.defineParametro("Valor", valor);
        q.defineParametro("Nome", nome);
        q.executaSql();
        LiberaParametros(inst.sessao);
    }
};

// Compares the bytes with the golden file; ORCAMENTOS_GRAVA_GOLDEN=1 writes the file instead
// (a golden file changes only in a commit that says why).
inline void confereGolden(const std::string& nome, const std::string& obtido) {
    const std::filesystem::path arquivo = std::filesystem::path(PASTA_GOLDEN) / nome;
    if (const char* grava = std::getenv("ORCAMENTOS_GRAVA_GOLDEN"); grava && *grava == '1') {
        std::ofstream(arquivo, std::ios::binary) << obtido;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(arquivo)) << "falta o arquivo " << arquivo;
    const std::string esperado = leArquivo(arquivo);
    if (esperado == obtido) return;
    size_t i = 0;
    while (i < esperado.size() && i < obtido.size() && esperado[i] == obtido[i]) ++i;
    const auto linha = std::count(esperado.begin(), esperado.begin() + static_cast<long>(i), '\n') + 1;
    ADD_FAILURE() << nome << ": difere no byte " << i << " (linha " << linha << "); esperados " << esperado.size()
                  << " bytes, obtidos " << obtido.size();
}
