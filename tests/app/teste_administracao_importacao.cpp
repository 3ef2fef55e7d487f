// "orcamentos-admin importa-paradox" as a script runs it: the tables brought in, the report named
// on the terminal, the commitments counted again, the balances' commands shown, and the exit codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "tests/app/administracao_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "tests/import/tabela_paradox_teste.h"

namespace {

namespace fs = std::filesystem;

// Reads QTD_EMP1 of the first row of Estproma.DB. When novo is given, it first writes that value
// into the row. A new Motor on each call reads after the last command has run.
double empenhoDoPrimeiro(const std::string& pastaEmpresa, std::optional<double> novo = {}) {
    motor::Motor m;
    motor::Tabela t(m, pastaEmpresa, "Estproma.DB");
    t.abre();
    t.primeiro();
    if (novo) {
        t.edita();
        t.campo("QTD_EMP1") = *novo;
        t.grava();
    }
    return t.campo("QTD_EMP1").comoReal();
}

TEST(AdministracaoImportacao, TrazAsTabelasRecontaOEmpenhoEDizComoRecalcularOsSaldos) {
    PastaTemporaria p;
    const auto pasta = (p.caminho() / "instalacao").string();
    ASSERT_EQ(executa("cria-instalacao --instalacao '" + pasta +
                      "' --demo pequena --produtos 20 --servicos 4 --documentos 12 --meses 1 --semente 3")
                  .codigo,
              0);
    const auto empresa = (fs::path(pasta) / "empresas" / "oficina").string();
    // The value right after creation is taken as correct. Raising it by 3 lets the case see
    // whether the import recounts commitments.
    const double certo = empenhoDoPrimeiro(empresa);
    empenhoDoPrimeiro(empresa, certo + 3);
    const auto origem = p.caminho() / "paradox";
    fs::create_directories(origem);
    // This builds a one-row Paradox table OperMeca.DB with five fields, which the import must
    // bring into company 1 as one new row.
    escreveTabelaParadox(origem / "OperMeca.DB",
                         {{"Filial", pxfShort, 2}, {"NumOS", pxfLong, 4}, {"TipoItem", pxfAlpha, 4},
                          {"Item", pxfShort, 2}, {"Seq", pxfShort, 2}},
                         {{1L, 900L, std::string("Serv"), 1L, 1L}});

    auto r = executa("importa-paradox --origem '" + origem.string() + "' --instalacao '" + pasta + "'");

    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(contem(r.saida, "OperMeca.DB -> Empresa 1 - Oficina Modelo: OperMeca.DB: concluída: 1 de 1 linhas "
                                "lidas; 1 novas"))
        << r.saida;
    // The report file's name starts with this prefix under the installation's importacao folder;
    // the rest of the name is not checked.
    EXPECT_TRUE(contem(r.saida, "no relatório " + pasta + "/importacao/importa-paradox-")) << r.saida;
    // The output lists the atualiza-saldos command to run; here the line for branch 2 is checked.
    EXPECT_TRUE(contem(r.saida, "orcamentos-admin atualiza-saldos --instalacao " + pasta + " --empresa 1 --filial 2"))
        << r.saida;
    // The import recounted the commitment back to the value it had before the raise.
    EXPECT_EQ(empenhoDoPrimeiro(empresa), certo) << "o empenho não foi recontado";

    // A table the catalogue does not know is left out, said, and the command fails.
    escreveTabelaParadox(origem / "TabVelha.DB", {{"Codigo", pxfLong, 4}}, {{1L}});
    r = executa("importa-paradox --origem '" + origem.string() + "' --instalacao '" + pasta + "'");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "TabVelha.DB: NÃO IMPORTADA, ficou como estava: tabela que o catálogo não conhece"))
        << r.erro;
    EXPECT_TRUE(contem(r.saida, "0 novas, 0 alteradas, 1 iguais")) << r.saida;

    // An unknown company gives exit 1. Leaving out --origem is a command-line error with exit 2.
    r = executa("importa-paradox --origem '" + origem.string() + "' --instalacao '" + pasta + "' --empresa 7");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "não tem a empresa 7")) << r.erro;
    EXPECT_EQ(executa("importa-paradox --instalacao '" + pasta + "'").codigo, 2);
}

}  // namespace
