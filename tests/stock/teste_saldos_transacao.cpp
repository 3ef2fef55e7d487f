// A recomputation that fails midway leaves the month as it was, and can simply be run again.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/erro_banco.h"
#include "engine/transacao.h"

#include "stock/atualiza_saldo_mes.h"
#include "stock/recalcula_custo_medio.h"
#include "stock/transacao_recalculo.h"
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
    // Another desktop is editing the sale of product 11. A range of products locks the items'
    // table whole and is refused at once; product 11 alone reaches the row and is refused there,
    // after its purchase was already rewritten.
    struct Caso {
        int de;
        const char* mensagem;
    } casos[] = {{10, "Notai.DB: tabela em uso por outro usuário"}, {11, "Registro bloqueado por outro usuário"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de);
        motor::Tabela outra(inst.motor, Sessao::kAlias, "Notai.DB");
        outra.abre();
        ASSERT_TRUE(outra.localiza("Num_Nota;Num_Item", {111, 1}));
        outra.edita();
        roteiro.esperaMensagem(c.mensagem, TipoMensagem::Erro);
        EXPECT_FALSE(RecalculaCustoMedio(sessao, "032024", c.de, 11, notas, notai, estproma, sldpr, histest));
        esperaMesIntacto();
        outra.cancela();
    }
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

// A month of many products is one transaction: a failure at its very last row leaves every row,
// item and product as it was, and the month is then simply recomputed again.
TEST_F(TransacaoSaldos, MesLongoQueFalhaNoFimFicaIntacto) {
    constexpr int kProdutos = 200;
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
    for (int p : {100, 150, ultimo}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(le("202403", p).fisico, 0);
        EXPECT_EQ(custoItem(p * 10, 1).vlrCusto, 0);
        EXPECT_EQ(custoMedioProduto(p), 1);
    }

    // The table locks went with the rollback: another desktop edits again, and the month recomputes.
    motor::Tabela outra(inst.motor, Sessao::kAlias, "Sldpr.DB");
    outra.abre();
    ASSERT_TRUE(outra.buscaChave({1, "202403", 100, "", 1}));
    ASSERT_NO_THROW(outra.edita());
    outra.cancela();
    sldpr.antesGravar = nullptr;
    ASSERT_TRUE(RecalculaCustoMedio(sessao, "032024", 100, ultimo, notas, notai, estproma, sldpr, histest));
    for (int p = 100; p <= ultimo; ++p) ASSERT_EQ(le("202403", p).medio, 50) << p;
    EXPECT_EQ(custoMedioProduto(ultimo), 10);
}

// The balances of a range of products: one transaction with Sldpr held whole, and the messages
// shown once it has ended.
TEST_F(TransacaoSaldos, SaldosDoMesNumaTransacaoComATabelaPresa) {
    motor::Tabela outra(inst.motor, Sessao::kAlias, "Sldpr.DB");
    outra.abre();
    ASSERT_TRUE(outra.buscaChave({1, "202402", 10, "", 1}));
    outra.edita();
    roteiro.esperaMensagem("Sldpr.DB: tabela em uso por outro usuário", TipoMensagem::Erro);
    EXPECT_FALSE(AtualizaSaldosMes(sessao, "202403", 10, 11, sldpr));
    EXPECT_EQ(le("202403", 10).fisico, 0);
    outra.cancela();

    InteracaoAdiada porta(roteiro);
    const size_t vistas = roteiro.vistos().size();
    {
        TransacaoRecalculo lote(sldpr.banco(), porta, {&sldpr}, {&sldpr});
        porta.informa("retida até o fim");
        EXPECT_EQ(roteiro.vistos().size(), vistas);
        EXPECT_THROW(outra.edita(), motor::ErroBanco);
        roteiro.esperaMensagem("retida até o fim", TipoMensagem::Informacao);
    }
    EXPECT_EQ(roteiro.vistos().size(), vistas + 1);
    ASSERT_NO_THROW(outra.edita());
    outra.cancela();

    ASSERT_TRUE(AtualizaSaldosMes(sessao, "202403", 10, 11, sldpr));
    EXPECT_EQ(le("202403", 10).fisico, 15);
    EXPECT_EQ(le("202403", 11).fisico, 15);
}

}  // namespace
