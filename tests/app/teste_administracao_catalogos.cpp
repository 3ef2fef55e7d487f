// "orcamentos-admin carrega-catalogo-fiscal" as a script runs it: an official NCM table loaded
// into a company's catalogue, a file with bad lines refused whole with each line named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "tests/app/administracao_teste.h"
#include "tests/engine/pasta_temporaria.h"

namespace {

TEST(AdministracaoCatalogos, CarregaANcmDeUmCsvOuRecusaOArquivoInteiro) {
    PastaTemporaria p;
    const auto pasta = (p.caminho() / "instalacao").string();
    ASSERT_EQ(executa("cria-instalacao --instalacao '" + pasta + "'").codigo, 0);
    const auto csv = (p.caminho() / "ncm.csv").string();
    const auto opcoes = "carrega-catalogo-fiscal --instalacao '" + pasta + "' --empresa 1 --tabela ncm --arquivo '" + csv + "'";
    // Opens the first company listed by the installation and returns the Descricao stored for the
    // NCM key, or "(nenhuma)" when the key is absent. It builds a new Motor on each call, so every
    // read comes after the last command has run.
    auto descricao = [&](const std::string& ncm) {
        motor::Motor m;
        const auto empresa = instalacao::pastaEmpresa(instalacao::caminhosPadrao(pasta),
                                                      instalacao::empresasDaInstalacao(m, pasta).front());
        motor::Tabela t(m, empresa, "EstpromaNCM.DB");
        t.abre();
        return t.buscaChave({ncm}) ? t.valor("Descricao").comoTexto() : std::string("(nenhuma)");
    };

    std::ofstream(csv) << "NCM;Descricao\n7318.15.00;Parafusos e pinos ou pernos\n73181;Curto\n";
    auto r = executa(opcoes);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.erro.find("ncm.csv: linha 3: NCM inválido '73181' (8 dígitos)"), std::string::npos) << r.erro;
    EXPECT_NE(r.erro.find("1 linha recusada; nada foi gravado"), std::string::npos) << r.erro;
    EXPECT_EQ(descricao("73181500"), "(nenhuma)");

    // The temporary ofstream truncates the file, so only the header and the good line remain.
    std::ofstream(csv) << "NCM;Descricao\n7318.15.00;Parafusos e pinos ou pernos\n";
    r = executa(opcoes);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.saida, "Tabela NCM da empresa 1: 1 código gravado.\n");
    EXPECT_EQ(descricao("73181500"), "Parafusos e pinos ou pernos");

    // --tabela accepts only ncm or cest; any other value is a command-line error with exit 2.
    r = executa("carrega-catalogo-fiscal --instalacao '" + pasta + "' --empresa 1 --tabela cfop --arquivo '" + csv + "'");
    EXPECT_EQ(r.codigo, 2);
    EXPECT_NE(r.erro.find("--tabela espera ncm ou cest: cfop"), std::string::npos) << r.erro;
}

}  // namespace
