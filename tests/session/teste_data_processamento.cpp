// Processing dates: the branch's and the module's, each with its rule and its message.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "session/data_processamento.h"
#include "tests/session/instalacao_teste.h"

using namespace motor;

namespace {

// Checks VerificaDataProcessamento, which decides whether a posting date may be used against the
// branch's processing date and, for some modules, the module's own configuration date. It shows
// one information message for each rule that refuses. The fixture writes a date and a TipoData
// into the row with key 1 of Filial.DB or a module's configuration table. It then queues the
// messages it expects before each call and checks afterwards that all of them were shown. When
// both rules refuse, the branch's message comes before the module's.
const std::string kMenorFilial = "Lancamento menor que a data de processamento";
const std::string kMaiorFilial = "Lancamento maior que a data de processamento";
const std::string kMenorEstoque = "Lançamento no ESTOQUE menor que a data de processamento";
const std::string kMaiorEstoque = "Lançamento no ESTOQUE maior que a data de processamento";

// One processing rule as stored: the date, which may be blank, and the comparison letter kept in
// TipoData.
struct Regra {
    std::optional<std::string> data;  // nullopt: blank
    std::string tipoData;
};

class DataProcessamento : public testing::Test {
protected:
    InstalacaoTeste inst;
    // Any scripted message still unshown when the test ends fails it, and the summary names what
    // remained.
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // The installation gives every table a row for branch 1 dated years ago, with "<".
    void define(const std::string& tabela, const char* campoData, const Regra& regra) {
        Tabela t(inst.motor, Sessao::kAlias, tabela);
        t.abre();
        // A fatal assertion inside a void helper returns only from the helper, so the calling test
        // goes on after the failure is recorded.
        ASSERT_TRUE(t.buscaChave({1})) << tabela;
        t.edita();
        // An empty Valor stores the date as blank. The test at 80 shows that a blank date counts
        // as earlier than any posting date.
        t.campo(campoData) = regra.data ? Valor(*regra.data) : Valor();
        t.campo("TipoData") = regra.tipoData;
        t.grava();
    }
    // The branch keeps its date in DATAPROCES, while the module tables use a field named Data
    // (106, 144).
    void defineFilial(const Regra& regra) { define("Filial.DB", "DATAPROCES", regra); }

    void confere(const std::string& modulo, const std::string& data, bool esperado,
                 const std::vector<std::string>& mensagens) {
        // Messages are queued before the call because the scripted interaction matches each one,
        // in order, as it is shown.
        for (const auto& m : mensagens) inst.interacao.esperaMensagem(m, TipoMensagem::Informacao);
        EXPECT_EQ(VerificaDataProcessamento(inst.sessao, modulo, data), esperado);
        // Checked here as well as in TearDown, so a loop case that leaves a message unshown fails
        // under its own SCOPED_TRACE.
        EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo();
    }
};

TEST_F(DataProcessamento, RegraDaFilialPorTipoData) {
    struct Caso {
        std::string tipoData, data;
        bool permitido;
        std::vector<std::string> mensagens;
    };
    // With the branch dated the 10th: an empty TipoData acts like "<" (the 9th is refused, the
    // 10th and 11th pass), and ">" refuses only later days. The 10th itself passes under both. An
    // unknown letter such as X passes either side. A dd/mm/yyyy date is still read as the 9th.
    const std::vector<Caso> casos = {
        {"", "2024-05-09", false, {kMenorFilial}},
        {"", "2024-05-10", true, {}},
        {"", "2024-05-11", true, {}},
        {"<", "2024-05-09", false, {kMenorFilial}},
        {"<", "2024-05-11", true, {}},
        {">", "2024-05-11", false, {kMaiorFilial}},
        {">", "2024-05-10", true, {}},
        {">", "2024-05-09", true, {}},
        {"X", "2024-05-09", true, {}},
        {"X", "2024-05-11", true, {}},
        {"", "09/05/2024", false, {kMenorFilial}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("TipoData '" + c.tipoData + "', " + c.data);
        // Each case rewrites the same row, so no case depends on the one before it.
        defineFilial({"2024-05-10", c.tipoData});
        // ORCAMENTO is checked against the branch alone here: no case expects a module message.
        confere("ORCAMENTO", c.data, c.permitido, c.mensagens);
    }
}

TEST_F(DataProcessamento, DataDeProcessamentoEmBrancoVemAntesDeTudo) {
    defineFilial({std::nullopt, ""});
    confere("ORCAMENTO", "1990-01-01", true, {});
    defineFilial({std::nullopt, ">"});
    // Under ">" the same blank date makes 1990 count as later and refuses it.
    confere("ORCAMENTO", "1990-01-01", false, {kMaiorFilial});
}

TEST_F(DataProcessamento, EstoqueConfereAFilialEOModuloEMostraAsDuasMensagens) {
    struct Caso {
        const char* nome;
        Regra filial, estoque;
        std::string data;
        bool permitido;
        std::vector<std::string> mensagens;
    };
    // ESTOQUE checks both rules and shows both messages in one call, the branch's first. In the
    // first case the 9th is before the branch's 10th and before the stock date of the 12th. In the
    // second, "<" on the 1st lets the 11th through, but ">" on the 10th refuses it.
    const std::vector<Caso> casos = {
        {"as duas recusam o dia 9", {"2024-05-10", ""}, {"2024-05-12", "<"}, "2024-05-09", false,
         {kMenorFilial, kMenorEstoque}},
        {"só o estoque recusa", {"2024-05-01", "<"}, {"2024-05-10", ">"}, "2024-05-11", false, {kMaiorEstoque}},
        {"a filial por '>' e o estoque por '<'", {"2024-05-05", ">"}, {"2024-05-20", "<"}, "2024-05-11", false,
         {kMaiorFilial, kMenorEstoque}},
        {"as duas aceitam", {"2024-05-05", "<"}, {"2024-05-20", ">"}, "2024-05-11", true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        defineFilial(c.filial);
        // The stock configuration row lives in Estoqcfg.DB under the field Data.
        define("Estoqcfg.DB", "Data", c.estoque);
        confere("ESTOQUE", c.data, c.permitido, c.mensagens);
    }
}

TEST_F(DataProcessamento, CadaModuloComSuaTabelaESuasMensagens) {
    struct Caso {
        std::string modulo, tabela;
        bool usaFilial;
        std::string menor, maior;
    };
    // usaFilial marks the modules that also check the branch; PEDIDO and CONTABILIDADE do not. The
    // module texts use "no" or "na" according to the module.
    const std::vector<Caso> casos = {
        {"ESTOQUE", "Estoqcfg.DB", true, kMenorEstoque, kMaiorEstoque},
        {"FATURAMENTO", "FATURCFG.DB", true, "Lançamento no FATURAMENTO menor que a data de processamento",
         "Lançamento no FATURAMENTO maior que a data de processamento"},
        {"PEDIDO", "PEDIDCFG.DB", false, "Lançamento no PEDIDO menor que a data de processamento",
         "Lançamento no PEDIDO maior que a data de processamento"},
        {"FINANCEIRO", "CRECFG.DB", true, "Lançamento no FINANCEIRO menor que a data de processamento",
         "Lançamento no FINANCEIRO maior que a data de processamento"},
        {"ESCRITA", "Escricfg.DB", true, "Lançamento na ESCRITA menor que a data de processamento",
         "Lançamento na ESCRITA maior que a data de processamento"},
        {"CONTABILIDADE", "CONTCFG.DB", false, "Lançamento na CONTABILIDADE menor que a data de processamento",
         "Lançamento na CONTABILIDADE maior que a data de processamento"},
        {"ORDEM DE PRODUCAO", "OrdemProdCFG.DB", true,
         "Lançamento na ORDEM DE PRODUCAO menor que a data de processamento",
         "Lançamento na ORDEM DE PRODUCAO maior que a data de processamento"},
    };
    // The branch closes everything before the 20th, so the modules that heed it show its message too.
    defineFilial({"2024-05-20", "<"});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        std::vector<std::string> menor, maior;
        if (c.usaFilial) {
            menor.push_back(kMenorFilial);
            // The 11th is still before the branch's 20th, so even the module's "maior" run is
            // refused by the branch as "menor".
            maior.push_back(kMenorFilial);
        }
        menor.push_back(c.menor);
        maior.push_back(c.maior);
        // The module row is set to the 10th: under "<" the 9th is refused, and under ">" the 11th
        // is refused.
        define(c.tabela, "Data", {"2024-05-10", "<"});
        confere(c.modulo, "2024-05-09", false, menor);
        define(c.tabela, "Data", {"2024-05-10", ">"});
        confere(c.modulo, "2024-05-11", false, maior);
    }
}

TEST_F(DataProcessamento, DataInvalidaEhErroDoChamador) {
    // A malformed date, month 13 or empty text, throws invalid_argument instead of returning false
    // or showing a message.
    EXPECT_THROW(VerificaDataProcessamento(inst.sessao, "ESTOQUE", "2024-13-01"), std::invalid_argument);
    EXPECT_THROW(VerificaDataProcessamento(inst.sessao, "ESTOQUE", ""), std::invalid_argument);
}

}  // namespace
