// The balance subcommands of the administration command, run as a script runs them on a demo
// installation: exit codes, messages, and the month's rows they leave.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/consulta.h"
#include "engine/motor.h"
#include "tests/app/administracao_teste.h"
#include "tests/engine/pasta_temporaria.h"

namespace fs = std::filesystem;

namespace {

using Chave = std::tuple<int, std::string, int>;  // product, size, depot

// A demo installation and the company folder's tables, read and changed with plain SQL.
class DemonstracaoInstalada : public ::testing::Test {
protected:
    InstalacaoDoCaso instalacao;
    // This refers to instalacao.pasta and is declared after instalacao, so the member it refers to
    // is constructed first.
    const std::string& pasta = instalacao.pasta;
    // SetUp opens this Motor on the installation, and every query helper below uses it.
    motor::Motor m;
    std::string empresa;
    std::string mes;  // "YYYYMM": the second month of the demo, whose previous month has rows

    // Creates the demo and takes the second distinct ANO_MES of branch 1's items as the month
    // under test. The asserts stop the case if the demo has fewer than two months.
    void SetUp() override {
        auto r = instalacao.cria(" --demo pequena");
        ASSERT_EQ(r.codigo, 0) << r.erro;
        instalacao.abre(m);
        empresa = (fs::path(pasta) / "empresas" / "oficina").string();
        auto q = consulta("SELECT DISTINCT ANO_MES FROM Notai WHERE Filial = 1 ORDER BY ANO_MES");
        ASSERT_FALSE(q->eof());
        q->proximo();
        ASSERT_FALSE(q->eof());
        mes = q->valor(0).comoTexto();
    }

    // Turns "YYYYMM" into the "MM/YYYY" form that --mes takes; for example, "202403" gives
    // "03/2024".
    std::string mesAno() const { return mes.substr(4, 2) + "/" + mes.substr(0, 4); }
    // These are the options shared by the commands: branch 1 of company 1 in the chosen month.
    std::string opcoes() const { return "--instalacao '" + pasta + "' --empresa 1 --filial 1 --mes " + mesAno(); }

    // Binds the Mes parameter to the month under test before opening, so every query can filter
    // with :Mes.
    std::unique_ptr<motor::Consulta> consulta(const std::string& sql) {
        auto q = std::make_unique<motor::Consulta>(m, empresa, sql);
        q->defineParametro("Mes", mes);
        q->abre();
        return q;
    }
    // Uses the same binding for statements that return no rows.
    void altera(const std::string& sql) {
        motor::Consulta q(m, empresa, sql);
        q.defineParametro("Mes", mes);
        q.executaSql();
    }
    // One column of the month's balance rows by key.
    std::map<Chave, double> saldos(const std::string& campo) {
        // campo is pasted into the SQL text, so it must be a column name of Sldpr.
        auto q = consulta("SELECT Cod_Reduz, Tamanho, Cod_Deposi, " + campo + " FROM Sldpr WHERE Filial = 1 AND Ano_Mes = :Mes");
        std::map<Chave, double> r;
        // Rows are keyed by (product, size, depot); if two rows shared a key, the last one read
        // would win.
        for (; !q->eof(); q->proximo())
            r[{static_cast<int>(q->valor(0).comoInteiro()), q->valor(1).comoTexto(), static_cast<int>(q->valor(2).comoInteiro())}] =
                q->valor(3).comoReal();
        return r;
    }
    double somaMediosDosItens() {
        // Reads the single column of the first row right after abre.
        return consulta("SELECT SUM(VLR_MEDIO) FROM Notai WHERE Filial = 1 AND ANO_MES = :Mes")->valor(0).comoReal();
    }
};

// Recalculation must be reproducible. After the month's Medio is zeroed and every item's VLR_MEDIO
// is set to -1, a second run restores both exactly.
TEST_F(DemonstracaoInstalada, RecalculaCustoMedioDoMes) {
    auto r = executa("recalcula-custo-medio " + opcoes());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const auto medios = saldos("Medio");
    const double mediosItens = somaMediosDosItens();
    // The count in the message equals the number of the month's balance rows in branch 1.
    EXPECT_TRUE(contem(r.saida, "Custo médio de " + mesAno() + " recalculado na filial 1 da empresa 1: " +
                                    std::to_string(medios.size()) + " saldos; em "))
        << r.saida;

    altera("UPDATE Sldpr SET Medio = 0 WHERE Filial = 1 AND Ano_Mes = :Mes");
    altera("UPDATE Notai SET VLR_MEDIO = -1 WHERE Filial = 1 AND ANO_MES = :Mes");
    r = executa("recalcula-custo-medio " + opcoes());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // The second run writes nothing to standard error.
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(saldos("Medio"), medios);
    EXPECT_DOUBLE_EQ(somaMediosDosItens(), mediosItens);

    // An unregistered company fails at run time with exit 1. A month of 13 is refused as a
    // command-line error with exit 2.
    r = executa("recalcula-custo-medio --instalacao '" + pasta + "' --empresa 9 --filial 1 --mes " + mesAno());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "orcamentos-admin recalcula-custo-medio: erro: A empresa 9 não está cadastrada")) << r.erro;
    r = executa("recalcula-custo-medio --instalacao '" + pasta + "' --empresa 1 --filial 1 --mes 13/2024");
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(contem(r.erro, "--mes espera MM/AAAA: 13/2024")) << r.erro;

    // A branch whose variant refuses old months says so, writes nothing and fails.
    altera("UPDATE Filial SET FATMODNF = 121 WHERE Filial = 1");
    // After the FATMODNF change to branch 1, a request for 12/2004 prints the refusal, writes
    // nothing and exits 1.
    r = executa("recalcula-custo-medio --instalacao '" + pasta + "' --empresa 1 --filial 1 --mes 12/2004");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "Periodo indisponível\n")) << r.erro;
    EXPECT_TRUE(contem(r.erro, "erro: o custo médio de 12/2004 não foi recalculado")) << r.erro;
}

// One product's balance rows are deleted and another's are overwritten with 999. atualiza-saldos
// must rebuild both from the previous month and the month's items.
TEST_F(DemonstracaoInstalada, AtualizaSaldosDoMes) {
    const auto fisicos = saldos("Fisico");
    // At least two keys are needed so that the product deleted and the product altered differ.
    ASSERT_GE(fisicos.size(), 2u);
    const auto primeiro = fisicos.begin()->first, ultimo = fisicos.rbegin()->first;
    // Deleting by Cod_Reduz removes every size and depot row of that product in the month, not
    // only the first key.
    altera("DELETE FROM Sldpr WHERE Filial = 1 AND Ano_Mes = :Mes AND Cod_Reduz = " + std::to_string(std::get<0>(primeiro)));
    altera("UPDATE Sldpr SET Fisico = 999 WHERE Filial = 1 AND Ano_Mes = :Mes AND Cod_Reduz = " +
           std::to_string(std::get<0>(ultimo)));

    auto r = executa("atualiza-saldos " + opcoes());
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    // The count is the number of rows before the change, so the deleted rows reappear among the
    // saldos reported.
    EXPECT_TRUE(contem(r.saida, "Saldos de " + mesAno() + " atualizados na filial 1 da empresa 1: " +
                                    std::to_string(fisicos.size()) + " saldos; em "))
        << r.saida;
    // The demo's balances are the previous month plus the month's items: all back as they were.
    EXPECT_EQ(saldos("Fisico"), fisicos);

    // A branch that does not exist fails with exit 1, and the message names both the branch and
    // the company.
    r = executa("atualiza-saldos --instalacao '" + pasta + "' --empresa 1 --filial 7 --mes " + mesAno());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.erro, "orcamentos-admin atualiza-saldos: erro: A filial 7 não existe na empresa 1")) << r.erro;
}

}  // namespace
