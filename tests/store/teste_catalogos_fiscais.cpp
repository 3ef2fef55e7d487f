// The tax catalogues of a company: the starting set every installation gets, and an official
// NCM or CEST table loaded from a CSV file, all of it or nothing.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "store/catalogos_fiscais.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;

namespace {

// Tests a company's tax catalogues after a full installation. The fixture creates a temporary
// installation, keeps the first company's folder, and offers two helpers: one writes a CSV file,
// the other reads a catalogue back as field texts joined by "|". The tests check that each
// starting catalogue has rows and that every starting CEST points to an existing NCM. They also
// check that carregaCatalogoFiscal accepts headers, dotted codes, quoted separators, blank lines,
// both separators and Windows-1252 text, and that one bad line refuses the whole file, reporting
// each bad line by number and leaving the table unchanged.
struct CatalogosFiscais : ::testing::Test {
    PastaTemporaria pasta;
    Motor m;
    instalacao::OpcoesInstalacao opcoes;
    std::string empresa;

    void SetUp() override {
        usaServidorDoTeste(m, pasta);
        // Default options rooted in the temporary folder; the first company listed is the one
        // whose folder every test reads.
        opcoes = instalacao::opcoesPadrao(pasta.caminho().string());
        empresa = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
        // The installation must exist before any test opens a catalogue.
        instalacao::criaInstalacao(m, opcoes);
    }

    std::string arquivo(const std::string& conteudo) {
        const auto caminho = (pasta.caminho() / "tabela.csv").string();
        // Binary mode writes "\r\n" and the byte 0xE7 exactly as given; each call overwrites the
        // same tabela.csv.
        std::ofstream(caminho, std::ios::binary) << conteudo;
        return caminho;
    }

    // "code=description" of each row of a catalogue, in key order.
    std::vector<std::string> linhas(const std::string& tabela, const std::vector<std::string>& campos) {
        Tabela t(m, empresa, tabela);
        t.abre();
        std::vector<std::string> r;
        for (t.primeiro(); !t.eof(); t.proximo()) {
            std::string l;
            // "|" goes before every field but the first, so NCM 73181500 with its description
            // gives "73181500|Parafusos".
            for (size_t i = 0; i < campos.size(); ++i) l += (i ? "|" : "") + t.valor(campos[i]).comoTexto();
            r.push_back(l);
        }
        return r;
    }
};

TEST_F(CatalogosFiscais, AInstalacaoTrazUmInicioDeCadaCatalogo) {
    for (const char* tabela : {"EstpromaNCM.DB", "CEST.db", "CodEnquadIPI.db", "EstpromaSitTribPisCofins.DB",
                               "PAISES.DB", "CST_Origem.DB"}) {
        Tabela t(m, empresa, tabela);
        t.abre();
        EXPECT_GT(t.quantidadeRegistros(), 0) << tabela;
    }
    // Every CEST of the starting set names an NCM of the set, so the search finds both.
    Consulta orfaos(m, empresa, "SELECT COUNT(*) FROM CEST WHERE NCM NOT IN (SELECT NCM FROM ESTPROMANCM)");
    orfaos.abre();
    EXPECT_EQ(orfaos.valor(0).comoInteiro(), 0);
    // One row for each goods origin, nine in all.
    EXPECT_EQ(linhas("CST_Origem.DB", {"Origem"}).size(), 9u) << "the goods origins 0 to 8";
}

TEST_F(CatalogosFiscais, CsvDeNcmComCabecalhoPontosEAspasSubstituiOQueExiste) {
    // The header and the blank line are not written, so three data-looking lines give two rows.
    const auto r = instalacao::carregaCatalogoFiscal(
        m, empresa, instalacao::CatalogoFiscal::Ncm,
        arquivo("Codigo;Descricao\r\n8708.99.90;\"Outras partes; e acessórios\"\r\n\r\n73181500;Parafusos\r\n"));
    EXPECT_TRUE(r.recusadas.empty());
    EXPECT_EQ(r.gravadas, 2);
    const auto todas = linhas("EstpromaNCM.DB", {"NCM", "Descricao"});
    // Dots are stripped from "8708.99.90", giving "87089990", and the quotes keep the semicolon
    // inside the description.
    EXPECT_NE(std::find(todas.begin(), todas.end(), "87089990|Outras partes; e acessórios"), todas.end());
    EXPECT_NE(std::find(todas.begin(), todas.end(), "73181500|Parafusos"), todas.end());
}

TEST_F(CatalogosFiscais, LinhasRuinsRecusamOArquivoInteiroCadaUmaPeloNumero) {
    // Snapshot of the table before the failing load, to prove below that nothing was written.
    const auto antes = linhas("CEST.db", {"CEST", "NCM", "Descricao"});
    // Windows-1252 "peças" in the last line: read, not refused.
    const auto r = instalacao::carregaCatalogoFiscal(m, empresa, instalacao::CatalogoFiscal::Cest,
                                                     arquivo("CEST,NCM,Descricao\n"
                                                             "01.999.00,8708.99.90,Outras\n"
                                                             "01.999,8708.99.90,Curto\n"
                                                             "0199900,8708,NCM curto\n"
                                                             "0199900,87089990\n"
                                                             "0199900,87089990,\n"
                                                             "0199900;87089990;Outras pe\xE7" "as\n"));
    EXPECT_EQ(r.gravadas, 0);
    EXPECT_EQ(r.recusadas, (std::vector<std::string>{"linha 3: CEST inválido '01.999' (7 dígitos)",
                                                     "linha 4: NCM inválido '8708' (8 dígitos)",
                                                     "linha 5: esperados CEST, NCM e descrição",
                                                     "linha 6: descrição em branco"}));
    // The whole file was refused, so the rows are exactly as before.
    EXPECT_EQ(linhas("CEST.db", {"CEST", "NCM", "Descricao"}), antes);

    // The same last line alone loads, and byte 0xE7 is read back as "ç".
    const auto certo = instalacao::carregaCatalogoFiscal(m, empresa, instalacao::CatalogoFiscal::Cest,
                                                         arquivo("0199900;87089990;Outras pe\xE7" "as\n"));
    EXPECT_EQ(certo.gravadas, 1);
    const auto depois = linhas("CEST.db", {"CEST", "NCM", "Descricao"});
    EXPECT_NE(std::find(depois.begin(), depois.end(), "0199900|87089990|Outras peças"), depois.end());
}

}  // namespace
