// "Corrige Empenho" on the demo workshop: commitments spoiled on purpose come back to what the
// open service orders hold; a failure midway leaves every product as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "stock/corrige_empenho.h"
#include "store/demonstracao.h"
#include "store/instalacao_demonstracao.h"
#include "tests/session/instalacao_teste.h"
#include "tests/stock/empenho_teste.h"

using namespace empenho_teste;
using motor::Tabela;

namespace {

using Empenhos = std::map<int64_t, std::optional<double>>;  // by product code

struct CorrecaoDemonstracao : ::testing::Test {
    static InstalacaoTeste* inst;
    static Empenhos originais;

    // One demo installation for every test of the group: the generation is the slow part.
    static void SetUpTestSuite() {
        inst = new InstalacaoTeste;
        instalacao::geraDemonstracaoInstalacao(inst->motor, inst->opcoes, demonstracao::pequena());
        originais = empenhos(1);
    }
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }
    // Every test leaves the data as the demo made it.
    void TearDown() override {
        for (const auto& [codigo, valor] : originais) defineEmpenho(inst->motor, 1, static_cast<int>(codigo), valor);
    }

    static Empenhos empenhos(int filial) {
        Empenhos r;
        Tabela t(inst->motor, Sessao::kAlias, "Estproma.DB");
        t.defineFaixa({filial}, {filial});
        t.abre();
        for (t.primeiro(); !t.eof(); t.proximo()) {
            const auto& v = t.campo("QTD_EMP1");
            r[t.campo("Cod_Reduz").comoInteiro()] = v.ehNulo() ? std::nullopt : std::optional(v.comoReal());
        }
        return r;
    }

    // Products of branch 1 with and without a commitment, spoiled in ways the recount must mend.
    std::vector<int> estraga() {
        std::vector<int> comEmpenho, semEmpenho;
        for (const auto& [codigo, valor] : originais)
            (valor.value_or(0) > 0 ? comEmpenho : semEmpenho).push_back(static_cast<int>(codigo));
        EXPECT_GE(comEmpenho.size(), 3u) << "the demo should leave open orders holding parts";
        EXPECT_GE(semEmpenho.size(), 2u);
        const std::vector<std::pair<int, std::optional<double>>> estragos = {
            {comEmpenho[0], 0.0}, {comEmpenho[1], std::nullopt}, {comEmpenho[2], -7.0},
            {semEmpenho[0], 999.0}, {semEmpenho[1], 0.0001},
        };
        std::vector<int> codigos;
        for (const auto& [codigo, valor] : estragos) {
            defineEmpenho(inst->motor, 1, codigo, valor);
            codigos.push_back(codigo);
        }
        return codigos;
    }
};

InstalacaoTeste* CorrecaoDemonstracao::inst = nullptr;
Empenhos CorrecaoDemonstracao::originais;

TEST_F(CorrecaoDemonstracao, DevolveOEmpenhoDasOrdensAbertasSemTocarNaOutraFilial) {
    const auto estragados = estraga();
    const auto outraFilial = empenhos(2);
    ASSERT_FALSE(outraFilial.empty());
    const auto produto2 = outraFilial.begin()->first;
    defineEmpenho(inst->motor, 2, static_cast<int>(produto2), 555.0);

    std::vector<std::pair<int64_t, int64_t>> passos;
    const auto r = CorrigeEmpenhoProdutos(inst->motor, Sessao::kAlias, 1,
                                          [&](const std::string&, int64_t feito, int64_t total) {
                                              passos.emplace_back(feito, total);
                                          });

    auto depois = empenhos(1);
    for (auto& [codigo, valor] : depois) {
        // A blank commitment comes back as 0.
        const auto esperado = originais[codigo].value_or(0);
        EXPECT_EQ(valor, esperado) << "produto " << codigo;
    }
    EXPECT_EQ(r.produtos, static_cast<int64_t>(originais.size()));
    EXPECT_GE(r.corrigidos, static_cast<int64_t>(estragados.size()));
    EXPECT_EQ(empenho(inst->motor, 2, static_cast<int>(produto2)), 555.0);
    defineEmpenho(inst->motor, 2, static_cast<int>(produto2), outraFilial.at(produto2));

    // The bar's maximum is the number of products and its position moves one by one to it.
    ASSERT_EQ(passos.size(), originais.size() + 1);
    for (size_t i = 0; i < passos.size(); ++i)
        EXPECT_EQ(passos[i], (std::pair<int64_t, int64_t>(static_cast<int64_t>(i), r.produtos)));
}

TEST_F(CorrecaoDemonstracao, FalhaNoMeioDeixaOsValoresAntigos) {
    const auto estragados = estraga();
    const auto antes = empenhos(1);
    // Another desktop holds the spoiled product that comes last, so every other one is corrected
    // in the transaction before the recount reaches it.
    const int ultimo = *std::max_element(estragados.begin(), estragados.end());
    Tabela outraEstacao(inst->motor, Sessao::kAlias, "Estproma.DB");
    outraEstacao.abre();
    ASSERT_TRUE(outraEstacao.buscaChave({1, ultimo}));
    outraEstacao.edita();

    EXPECT_THROW(CorrigeEmpenhoProdutos(inst->motor, Sessao::kAlias, 1), motor::ErroBanco);
    EXPECT_EQ(empenhos(1), antes);

    outraEstacao.cancela();
    CorrigeEmpenhoProdutos(inst->motor, Sessao::kAlias, 1);
    for (const auto& [codigo, valor] : empenhos(1)) EXPECT_EQ(valor, originais[codigo].value_or(0)) << codigo;
}

}  // namespace
