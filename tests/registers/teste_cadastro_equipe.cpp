// The team register without its window: numbering, the member saved as soon as it is included,
// cancelling and deleting.

#include <gtest/gtest.h>

#include "registers/cadastro_equipe.h"
#include "tests/registers/dados_cadastro.h"

using namespace cadastro_teste;

namespace {

struct CadastroEquipe : CadastroTeste {
    motor::Tabela equipe{inst.motor, Sessao::kAlias, "Resptec.db"};
    void SetUp() override { equipe.abre(); }
};

// With the table empty the next code is 1. Including saves a row with that code at once but leaves
// the table in edit mode, so the name is stored only by the later grava. After a row with code 7
// is written directly, the next code is 8, the highest code plus one rather than the row count of
// 2.
TEST_F(CadastroEquipe, PrimeiroMembroRecebeCodigoUmEOsSeguintesOUltimoMaisUm) {
    EXPECT_EQ(ProximoCodigoEquipe(equipe), 1);
    ASSERT_TRUE(IncluiMembroEquipe(inst.sessao, equipe));
    EXPECT_EQ(equipe.estado(), motor::EstadoConjunto::Edicao);
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {1}, {"Codigo"}), (Campos{{"Codigo", 1}})) << "saved at once";
    equipe.campo("Nome") = "Carlos";
    equipe.grava();

    gravaLinha(inst.motor, "Resptec.db", {{"Codigo", 7}, {"Nome", "Dora"}});
    EXPECT_EQ(ProximoCodigoEquipe(equipe), 8);
}

// Cancelling an inclusion (true) removes the row that IncluiMembroEquipe had already saved. Only
// code 4 is left, and code 5, which the new member would have got, reads as empty. Cancelling a
// change (false) only drops the typed name, so the stored "Dora" stays.
TEST_F(CadastroEquipe, CancelarUmNovoMembroNaoDeixaLinha) {
    gravaLinha(inst.motor, "Resptec.db", {{"Codigo", 4}, {"Nome", "Dora"}});
    ASSERT_TRUE(IncluiMembroEquipe(inst.sessao, equipe));
    equipe.campo("Nome") = "Carlos";
    CancelaMembroEquipe(equipe, true);
    EXPECT_EQ(contaLinhas(inst.motor, "Resptec.db"), 1);
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {5}, {"Codigo"}), Campos{});

    ASSERT_TRUE(equipe.buscaChave({4}));
    equipe.edita();
    equipe.campo("Nome") = "Dorinha";
    CancelaMembroEquipe(equipe, false);
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {4}, {"Nome"}), (Campos{{"Nome", "Dora"}}));
}

// On an empty table deletion returns false without asking anything. With a row under the cursor it
// asks with Sim/Nao buttons: No keeps the row and Yes removes it.
TEST_F(CadastroEquipe, ExcluirPerguntaENadaFazNaTabelaVazia) {
    EXPECT_FALSE(ExcluiMembroEquipe(inst.sessao, equipe));
    gravaLinha(inst.motor, "Resptec.db", {{"Codigo", 4}, {"Nome", "Dora"}});
    equipe.primeiro();
    roteiro.esperaPergunta("Confirma eliminação deste registro ?", Resposta::Nao, {.botoes = Botoes::SimNao});
    EXPECT_FALSE(ExcluiMembroEquipe(inst.sessao, equipe));
    roteiro.esperaPergunta("Confirma eliminação deste registro ?", Resposta::Sim);
    EXPECT_TRUE(ExcluiMembroEquipe(inst.sessao, equipe));
    EXPECT_EQ(contaLinhas(inst.motor, "Resptec.db"), 0);
}

}  // namespace
