// A recomputation that fails midway leaves the month as it was, and can simply be run again.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/transacao.h"

#include "stock/atualiza_saldo_mes.h"
#include "stock/recalcula_custo_medio.h"
#include "stock/transacao_em_lotes.h"
#include "tests/stock/saldos_teste.h"

namespace {

using saldos_teste::Saldo;

class TransacaoSaldos : public saldos_teste::SaldosTeste {
protected:
    // March 2024 of products 10 and 11, each with a purchase and a sale: every row, item and
    // product changes when the month is recomputed.
    TransacaoSaldos() {
        for (int p : {10, 11}) {
            produto(p, 0, 1);
            saldo("202402", p, 10, 100);
            saldo("202403", p, 0, 0);
            nota(p * 10, 1, "2024-03-04");
            nota(p * 10 + 1, 51, "2024-03-05");
            item({.nota = p * 10, .produto = p, .quantidade = 10, .data = "2024-03-04", .outros = {{"VLR_CUSTO", 300.0}}});
            item({.nota = p * 10 + 1, .produto = p, .quantidade = 5, .data = "2024-03-05"});
        }
    }

    bool recalcula() { return RecalculaCustoMedio(sessao, "032024", 10, 11, notas, notai, estproma, sldpr, histest); }

    void esperaMesIntacto() {
        for (int p : {10, 11}) {
            SCOPED_TRACE(p);
            const Saldo s = le("202403", p);
            EXPECT_EQ(s.fisico, 0);
            EXPECT_EQ(s.medio, 0);
            EXPECT_EQ(custoItem(p * 10, 1).vlrMedio, 0);
            EXPECT_EQ(custoItem(p * 10 + 1, 1).vlrCusto, 0);
            EXPECT_EQ(custoMedioProduto(p), 1);
        }
    }

    void esperaMesRecalculado() {
        for (int p : {10, 11}) {
            SCOPED_TRACE(p);
            const Saldo s = le("202403", p);
            EXPECT_EQ(s.fisico, 15);
            EXPECT_EQ(s.medio, 300);
            EXPECT_EQ(custoItem(p * 10, 1).vlrMedio, 20);
            EXPECT_EQ(custoItem(p * 10 + 1, 1).vlrCusto, 100);
            EXPECT_EQ(custoMedioProduto(p), 20);
        }
    }
};

TEST_F(TransacaoSaldos, ItemPresoPorOutraConexaoDesfazOMesInteiro) {
    // Another desktop is editing the sale of product 11, walked after everything of product 10.
    motor::Tabela outra(inst.motor, Sessao::kAlias, "Notai.DB");
    outra.abre();
    ASSERT_TRUE(outra.localiza("Num_Nota;Num_Item", {111, 1}));
    outra.edita();
    roteiro.esperaMensagem("Registro bloqueado por outro usuário", TipoMensagem::Erro);
    EXPECT_FALSE(recalcula());
    esperaMesIntacto();

    outra.cancela();
    ASSERT_TRUE(recalcula());
    esperaMesRecalculado();
}

TEST_F(TransacaoSaldos, ExcecaoDeUmGanchoDesfazOMesInteiro) {
    sldpr.antesGravar = [](motor::ConjuntoDados& t) {
        if (t.campo("Cod_Reduz").comoInteiro() == 11) throw std::runtime_error("falha no meio do mês");
    };
    roteiro.esperaMensagem("falha no meio do mês", TipoMensagem::Erro);
    EXPECT_FALSE(recalcula());
    esperaMesIntacto();
    // Nothing is left locked or in edit mode: once the hook is gone the month recomputes.
    EXPECT_EQ(sldpr.estado(), motor::EstadoConjunto::Navegacao);
    sldpr.antesGravar = nullptr;
    ASSERT_TRUE(recalcula());
    esperaMesRecalculado();
}

TEST_F(TransacaoSaldos, LinhaCriadaSomeQuandoOSaldoNaoPodeSerGravado) {
    TDMAS dmas(inst.motor, Sessao::kAlias);
    nota(200, 1, "2024-04-02");
    item({.nota = 200, .produto = 10, .quantidade = 3, .data = "2024-04-02"});
    sldpr.antesGravar = [](motor::ConjuntoDados& t) {
        if (t.estado() == motor::EstadoConjunto::Edicao) throw std::runtime_error("disco cheio");
    };
    roteiro.esperaMensagem("disco cheio", TipoMensagem::Erro);
    EXPECT_FALSE(AtualizaSaldoMes(sessao, dmas, "202404", 10, "", 1, sldpr));
    EXPECT_FALSE(le("202404", 10).existe);

    sldpr.antesGravar = nullptr;
    ASSERT_TRUE(AtualizaSaldoMes(sessao, dmas, "202404", 10, "", 1, sldpr));
    EXPECT_EQ(le("202404", 10).fisico, 3);
}

// A month of many products commits a batch of whole products at a time: a failure undoes only
// the batch under way, and the month is then simply recomputed again.
TEST_F(TransacaoSaldos, MesLongoConfirmaEmLotesDeProdutosInteiros) {
    constexpr int kProdutos = 200;  // three rows edited each: a few batches
    {
        motor::Transacao t(inst.empresa());
        for (int p = 100; p < 100 + kProdutos; ++p) {
            produto(p, 0, 1);
            saldo("202402", p, 10, 100);
            saldo("202403", p, 0, 0);
            nota(p * 10, 51, "2024-03-05");
            item({.nota = p * 10, .produto = p, .quantidade = 5, .data = "2024-03-05"});
        }
        t.confirma();
    }
    const int ultimo = 100 + kProdutos - 1;
    sldpr.antesGravar = [ultimo](motor::ConjuntoDados& t) {
        if (t.campo("Cod_Reduz").comoInteiro() == ultimo) throw std::runtime_error("falha no fim do mês");
    };
    roteiro.esperaMensagem("falha no fim do mês", TipoMensagem::Erro);
    EXPECT_FALSE(RecalculaCustoMedio(sessao, "032024", 100, ultimo, notas, notai, estproma, sldpr, histest));
    EXPECT_EQ(le("202403", 100).fisico, 5);
    EXPECT_EQ(custoItem(1000, 1).vlrCusto, 50);
    EXPECT_EQ(le("202403", ultimo).fisico, 0);
    EXPECT_EQ(custoItem(ultimo * 10, 1).vlrCusto, 0);

    sldpr.antesGravar = nullptr;
    ASSERT_TRUE(RecalculaCustoMedio(sessao, "032024", 100, ultimo, notas, notai, estproma, sldpr, histest));
    for (int p = 100; p <= ultimo; ++p) ASSERT_EQ(le("202403", p).medio, 50) << p;
    EXPECT_EQ(custoMedioProduto(ultimo), 10);
}

// Batches commit as they fill, and the messages of a batch wait for its end.
TEST_F(TransacaoSaldos, LotesConfirmadosFicamEOAbertoSeDesfaz) {
    sldpr.abre();
    auto muda = [&](const std::string& mes, int p) {
        ASSERT_TRUE(sldpr.buscaChave({1, mes, p, "", 1}));
        sldpr.edita();
        sldpr.campo("Fisico") = 42.0;
        sldpr.grava();
    };
    InteracaoAdiada porta(roteiro);
    {
        TransacaoEmLotes lote(sldpr.banco(), porta, 2);
        muda("202402", 10);
        lote.contaEdicao();
        EXPECT_FALSE(lote.cheio());
        muda("202402", 11);
        lote.contaEdicao();
        porta.informa("primeiro lote");
        EXPECT_TRUE(roteiro.vistos().empty());
        ASSERT_TRUE(lote.cheio());
        roteiro.esperaMensagem("primeiro lote", TipoMensagem::Informacao);
        lote.renova();
        EXPECT_EQ(roteiro.vistos().size(), 1u);
        EXPECT_FALSE(lote.cheio());
        muda("202403", 10);
        roteiro.esperaMensagem("segundo lote", TipoMensagem::Informacao);
        porta.informa("segundo lote");
    }
    EXPECT_EQ(le("202402", 10).fisico, 42);
    EXPECT_EQ(le("202402", 11).fisico, 42);
    EXPECT_EQ(le("202403", 10).fisico, 0);
}

}  // namespace
