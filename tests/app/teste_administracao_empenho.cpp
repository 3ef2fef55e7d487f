// "orcamentos-admin corrige-empenho" as a script runs it: the branch's commitments counted
// again, the other branch untouched, and the exit codes of a wrong company or branch.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "tests/app/administracao_teste.h"
#include "tests/engine/pasta_temporaria.h"

namespace {

// QTD_EMP1 of every product of the branch, by code; blank read as -1.
std::map<int64_t, double> empenhos(const InstalacaoDoCaso& i, const std::string& pastaEmpresa, int filial) {
    motor::Motor m;
    i.abre(m);
    motor::Tabela t(m, pastaEmpresa, "Estproma.DB");
    // The range limits the reading to rows whose first key part is the branch, so the map holds
    // only that branch's products.
    t.defineFaixa({filial}, {filial});
    t.abre();
    std::map<int64_t, double> r;
    for (t.primeiro(); !t.eof(); t.proximo())
        r[t.campo("Cod_Reduz").comoInteiro()] = t.campo("QTD_EMP1").ehNulo() ? -1 : t.campo("QTD_EMP1").comoReal();
    return r;
}

// Finds one product row by the key (branch, product code) and writes QTD_EMP1. ASSERT_TRUE inside
// this void helper returns only from the helper; the calling test keeps running.
void defineEmpenho(const InstalacaoDoCaso& i, const std::string& pastaEmpresa, int filial, int64_t codigo, double valor) {
    motor::Motor m;
    i.abre(m);
    motor::Tabela t(m, pastaEmpresa, "Estproma.DB");
    t.abre();
    ASSERT_TRUE(t.buscaChave({filial, codigo}));
    t.edita();
    t.campo("QTD_EMP1") = valor;
    t.grava();
}

// Every branch-1 product's commitment is raised by 3, and so is one branch-2 product.
// corrige-empenho on branch 1 must restore branch 1 and leave branch 2 as raised.
TEST(AdministracaoEmpenho, CorrigeAFilialDadaEDeixaAOutra) {
    InstalacaoDoCaso i;
    const auto& pasta = i.pasta;
    auto r = i.cria(" --demo pequena --produtos 20 --servicos 4 --documentos 12 --meses 1 --semente 3");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const auto empresa = (std::filesystem::path(pasta) / "empresas" / "oficina").string();
    // The values read right after creation are taken as the correct ones the command must
    // recompute.
    const auto certos1 = empenhos(i, empresa, 1), certos2 = empenhos(i, empresa, 2);
    ASSERT_FALSE(certos1.empty());
    for (const auto& [codigo, valor] : certos1) defineEmpenho(i, empresa, 1, codigo, valor + 3);
    const auto [codigo2, valor2] = *certos2.begin();
    defineEmpenho(i, empresa, 2, codigo2, valor2 + 3);

    r = executa("corrige-empenho --instalacao '" + pasta + "' --empresa 1 --filial 1");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // Every branch-1 product was altered, so both the counted and the corrected numbers equal the
    // size of certos1.
    EXPECT_TRUE(contem(r.saida, "Empenho corrigido na filial 1 da empresa 1: " + std::to_string(certos1.size()) +
                                    " produtos, " + std::to_string(certos1.size()) + " corrigidos"))
        << r.saida;
    auto depois = empenhos(i, empresa, 1);
    // A negative start is expected back as 0. For example, a blank read as -1 becomes 2 after the
    // raise, and the command must give max(-1, 0) = 0; a start of 2.5 must come back as 2.5.
    for (auto& [codigo, valor] : certos1) EXPECT_EQ(depois[codigo], std::max(valor, 0.0)) << codigo;
    // The branch-2 product still holds its raised value, so the command did not reach the other
    // branch.
    EXPECT_EQ(empenhos(i, empresa, 2)[codigo2], valor2 + 3);
}

// An unknown company or branch fails while running (exit 1) and names the number. A missing
// --filial is a command-line error (exit 2). An installation folder that does not exist also gives
// exit 1.
TEST(AdministracaoEmpenho, EmpresaOuFilialDesconhecidaFalhaEOpcaoFaltandoE2) {
    InstalacaoDoCaso i;
    const auto& pasta = i.pasta;
    ASSERT_EQ(i.cria().codigo, 0);

    auto r = executa("corrige-empenho --instalacao '" + pasta + "' --empresa 7 --filial 1");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "empresa 7")) << r.erro;

    r = executa("corrige-empenho --instalacao '" + pasta + "' --empresa 1 --filial 9");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "filial 9")) << r.erro;

    r = executa("corrige-empenho --instalacao '" + pasta + "' --empresa 1");
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(contem(r.erro, "falta a opção --filial")) << r.erro;

    r = executa("corrige-empenho --instalacao '" + i.caso().path() + "/nenhuma' --empresa 1 --filial 1");
    EXPECT_EQ(r.codigo, 1);
}

}  // namespace
