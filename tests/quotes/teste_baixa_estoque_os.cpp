// The stock withdrawal of closed service orders: the invoices, commitments, balances and
// situations it leaves, run again, after a failure or a crash in the middle, and after an
// order's closing date changed.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/outro_processo.h"
#include "tests/quotes/baixa_teste.h"

#ifndef BAIXA_INTERROMPIDA
#error "BAIXA_INTERROMPIDA must name the baixa_interrompida program"
#endif

using namespace baixa_teste;

namespace {

struct Baixa : Documentos {
    void SetUp() override { dadosDaBaixa(m); }

    double fisico(const std::string& anoMes, int produto) {
        return le(m, "Sldpr.DB", {1, anoMes, produto, "", 1}, "Fisico").comoReal();
    }
    std::string situacao(int codigo) { return le(m, documento::kCabecalhos, {1, "Osv", codigo}, "Situacao").comoTexto(); }
    bool temNota(int codigo, const std::string& data) { return existe(m, "Notas.DB", {1, codigo, 3, 500, data}); }
    motor::Valor linha(int codigo, const std::string& data, int item, const char* campo) {
        return le(m, "Notai.DB", {1, codigo, 3, 500, data, item}, campo);
    }
};

TEST_F(Baixa, MesGeraUmaNotaPorOrdemComAsPecas) {
    const auto r = BaixaEstoqueOrdens(inst.sessao, maio());
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.ordens, 3);
    EXPECT_EQ(r.baixadas, 3);

    // Order 5: lines 1 and 2 for its two parts, the service skipped.
    ASSERT_TRUE(temNota(5, "2024-05-20"));
    EXPECT_EQ(le(m, "Notas.DB", {1, 5, 3, 500, "2024-05-20"}, "Est_Hist").comoInteiro(), 75);
    EXPECT_EQ(le(m, "Notas.DB", {1, 5, 3, 500, "2024-05-20"}, "Sistema").comoTexto(), "E");
    EXPECT_EQ(le(m, "Notas.DB", {1, 5, 3, 500, "2024-05-20"}, "DT_EMISSAO").comoTexto(), "2024-05-20");
    EXPECT_EQ(le(m, "Notas.DB", {1, 5, 3, 500, "2024-05-20"}, "DT_LANCAM").comoTexto(), "2024-06-03");
    EXPECT_EQ(linha(5, "2024-05-20", 1, "Cod_Reduz").comoInteiro(), 10);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "QUANTIDADE").comoReal(), 2);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "PRECO_UNIT").comoReal(), 12.5);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "BO_ICMS").comoReal(), 25);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "VLR_CUSTO").comoReal(), 7.25);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "Parametro").comoInteiro(), 51);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "Cod_Deposi").comoInteiro(), 1);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "ANO_MES").comoTexto(), "202405");
    EXPECT_EQ(linha(5, "2024-05-20", 1, "NumOS").comoInteiro(), 5);
    EXPECT_EQ(linha(5, "2024-05-20", 1, "DESCR_PROD").comoTexto(), "ITEM 1");
    EXPECT_EQ(linha(5, "2024-05-20", 2, "Cod_Reduz").comoInteiro(), 11);
    EXPECT_EQ(linha(5, "2024-05-20", 2, "QUANTIDADE").comoReal(), 1.5);
    EXPECT_FALSE(existe(m, "Notai.DB", {1, 5, 3, 500, "2024-05-20", 3}));
    // Order 4 has no part: a header alone. The back-office sale numbered 5 is not touched.
    EXPECT_TRUE(temNota(4, "2024-05-10"));
    EXPECT_TRUE(temNota(5, "2024-05-03"));
    EXPECT_EQ(conta(m, "Notai.DB"), 3);

    // Commitments: the parts of 5 and 6 leave; open order 8, June's 7 and branch 2's 9 stay.
    EXPECT_DOUBLE_EQ(empenho(m, 10), 5);
    EXPECT_DOUBLE_EQ(empenho(m, 11), 0);
    EXPECT_DOUBLE_EQ(empenho(m, 12), 4);
    EXPECT_DOUBLE_EQ(empenho(m, 10, 2), 3);
    // May's balances follow from April's and the invoices.
    EXPECT_DOUBLE_EQ(fisico("202405", 10), 17);
    EXPECT_DOUBLE_EQ(fisico("202405", 11), 5.5);
    EXPECT_FALSE(existe(m, "Sldpr.DB", {1, "202405", 12, "", 1}));

    for (int codigo : {4, 5, 6}) EXPECT_EQ(situacao(codigo), "B") << codigo;
    EXPECT_EQ(situacao(7), "E");
    EXPECT_EQ(situacao(8), "A");
    EXPECT_EQ(le(m, documento::kCabecalhos, {2, "Osv", 9}, "Situacao").comoTexto(), "E");
}

TEST_F(Baixa, MesRodadoDuasVezesFicaComoDepoisDaPrimeira) {
    ASSERT_TRUE(BaixaEstoqueOrdens(inst.sessao, maio()).concluida);
    const auto primeira = fotografiaDaBaixa(m);
    const auto r = BaixaEstoqueOrdens(inst.sessao, maio());
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixadas, 3);
    EXPECT_EQ(fotografiaDaBaixa(m), primeira);
}

// The window repaints and takes "Cancelar" only between transactions; with every order in its
// own transaction that is between every two orders, and a stop there keeps what was withdrawn.
TEST_F(Baixa, EntreTransacoesNenhumaFicaAberta) {
    auto pedido = maio();
    pedido.porTransacao = std::chrono::milliseconds(0);
    std::vector<std::string> vistos;
    AcompanhamentoBaixa acompanhamento;
    acompanhamento.ordem = [&](int64_t codigo, int64_t posicao, int64_t ordens) {
        vistos.push_back("OS " + std::to_string(codigo) + " " + std::to_string(posicao) + "/" + std::to_string(ordens));
    };
    acompanhamento.peca = [&](int peca, int pecas) {
        EXPECT_GT(motor::BancoDados::transacoesAbertas(), 0);
        vistos.push_back(std::to_string(peca) + "/" + std::to_string(pecas));
    };
    int pausas = 0;
    acompanhamento.entreTransacoes = [&] {
        EXPECT_EQ(motor::BancoDados::transacoesAbertas(), 0);
        vistos.push_back("pausa");
        return ++pausas < 3;
    };
    const auto r = BaixaEstoqueOrdens(inst.sessao, pedido, acompanhamento);
    EXPECT_EQ(vistos, (std::vector<std::string>{"pausa", "OS 4 1/3", "pausa", "OS 5 2/3", "1/2", "2/2", "pausa"}));
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.baixadas, 2);
    EXPECT_EQ(situacao(5), "B");
    EXPECT_EQ(situacao(6), "E");
}

// The administration command's run holds the tables whole: the same rows, and a row another
// desktop holds stops it before anything of that transaction is written.
TEST_F(Baixa, TabelasInteirasDaoAsMesmasLinhas) {
    InstalacaoTeste gemea;
    dadosDaBaixa(gemea.motor);
    ASSERT_TRUE(BaixaEstoqueOrdens(gemea.sessao, maio()).concluida);
    auto pedido = maio();
    pedido.tabelasInteiras = true;
    {
        InteracaoAnotada anotada;
        Sessao sessao(m, anotada);
        sessao.FilialAtual = 1;
        const auto antes = fotografiaDaBaixa(m);
        OutroProcesso outro({SEGUNDO_DESKTOP, inst.sessao.DirDados, "edita-e-espera", documento::kProdutos, "1;12"});
        ASSERT_EQ(outro.linha(), "PRONTO");
        const auto r = BaixaEstoqueOrdens(sessao, pedido);
        EXPECT_FALSE(r.concluida);
        EXPECT_EQ(r.baixadas, 0);
        ASSERT_EQ(anotada.mensagens.size(), 1u);
        EXPECT_NE(anotada.mensagens[0].find("em uso"), std::string::npos) << anotada.mensagens[0];
        EXPECT_EQ(fotografiaDaBaixa(m), antes);
    }
    for (int vez = 1; vez <= 2; ++vez) {
        ASSERT_TRUE(BaixaEstoqueOrdens(inst.sessao, pedido).concluida) << vez;
        EXPECT_EQ(fotografiaDaBaixa(m), fotografiaDaBaixa(gemea.motor)) << vez;
    }
}

// An order withdrawn in May whose closing date then moved to June: June's withdrawal finds its
// May invoice by the order's code, gives May its parts back and leaves one invoice, in June.
TEST_F(Baixa, DataDeEncerramentoMudadaDesfazANotaAntiga) {
    ASSERT_TRUE(BaixaEstoqueOrdens(inst.sessao, maio()).concluida);
    altera(m, documento::kCabecalhos, {1, "Osv", 6}, {{"DataFimOS", "2024-06-02"}});
    ASSERT_TRUE(BaixaEstoqueOrdens(inst.sessao, pedido("01/06/2024", "30/06/2024")).concluida);

    EXPECT_FALSE(temNota(6, "2024-05-31"));
    EXPECT_TRUE(temNota(6, "2024-06-02"));
    EXPECT_EQ(linha(6, "2024-06-02", 1, "ANO_MES").comoTexto(), "202406");
    EXPECT_DOUBLE_EQ(fisico("202405", 10), 18);  // only order 5's two parts left May
    EXPECT_DOUBLE_EQ(fisico("202406", 10), 17);
    EXPECT_DOUBLE_EQ(fisico("202406", 12), -4);
    EXPECT_DOUBLE_EQ(empenho(m, 10), 5);  // withdrawn once
    EXPECT_DOUBLE_EQ(empenho(m, 12), 0);
}

// A failure in the middle of an order undoes that order alone and stops there; the orders before
// it stay withdrawn. Run again, the month is as after a run without failure.
TEST_F(Baixa, FalhaNoMeioDesfazSoAOrdemDaFalha) {
    InstalacaoTeste gemea;
    dadosDaBaixa(gemea.motor);
    ASSERT_TRUE(BaixaEstoqueOrdens(gemea.sessao, maio()).concluida);

    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    const auto antes = fotografiaDaBaixa(m);
    falhaAoGravar(inst.empresa(), "Notai.DB", "INSERT", "NEW.NumOS = 5 AND NEW.Num_Item = 2");
    auto r = BaixaEstoqueOrdens(sessao, maio());
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.baixadas, 1);
    ASSERT_EQ(anotada.mensagens.size(), 1u);
    EXPECT_NE(anotada.mensagens[0].find("falha injetada"), std::string::npos) << anotada.mensagens[0];
    EXPECT_TRUE(temNota(4, "2024-05-10"));
    EXPECT_EQ(situacao(4), "B");
    EXPECT_FALSE(temNota(5, "2024-05-20"));
    EXPECT_EQ(situacao(5), "E");
    EXPECT_DOUBLE_EQ(empenho(m, 10), 8);
    EXPECT_DOUBLE_EQ(empenho(m, 11), 1.5);
    EXPECT_NE(fotografiaDaBaixa(m), antes);

    tiraFalhaAoGravar(inst.empresa(), "Notai.DB");
    r = BaixaEstoqueOrdens(sessao, maio());
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(fotografiaDaBaixa(m), fotografiaDaBaixa(gemea.motor));
}

// Another desktop holds order 5 in its editor: the withdrawal stops there, telling who holds it.
TEST_F(Baixa, OrdemPresaEmOutroDesktopParaABaixa) {
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    OutroProcesso outro({SEGUNDO_DESKTOP, inst.sessao.DirDados, "edita-e-espera", documento::kCabecalhos, "1;Osv;5"});
    ASSERT_EQ(outro.linha(), "PRONTO");
    const auto r = BaixaEstoqueOrdens(sessao, maio());
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.baixadas, 1);
    ASSERT_EQ(anotada.mensagens.size(), 1u);
    EXPECT_NE(anotada.mensagens[0].find("bloqueado"), std::string::npos) << anotada.mensagens[0];
    EXPECT_FALSE(temNota(5, "2024-05-20"));
    EXPECT_DOUBLE_EQ(empenho(m, 10), 8);
}

// The withdrawal killed while order 5's second part is being written: with every order in its
// own transaction order 4 is kept; with both in one transaction neither is. Run again, the month
// is as after a run that was never killed.
TEST_F(Baixa, ProcessoMortoNoMeioERodadoDeNovoFicaComoSemInterrupcao) {
    InstalacaoTeste gemea;
    dadosDaBaixa(gemea.motor);
    ASSERT_TRUE(BaixaEstoqueOrdens(gemea.sessao, maio()).concluida);
    const auto esperada = fotografiaDaBaixa(gemea.motor);

    struct Caso {
        const char* milissegundosPorTransacao;
        bool ordem4Baixada;
    };
    for (const Caso caso : {Caso{"0", true}, Caso{"600000", false}}) {
        SCOPED_TRACE(caso.milissegundosPorTransacao);
        InstalacaoTeste vitima;
        dadosDaBaixa(vitima.motor);
        const auto antes = fotografiaDaBaixa(vitima.motor);
        {
            OutroProcesso baixa({BAIXA_INTERROMPIDA, vitima.sessao.DirDados, caso.milissegundosPorTransacao, "5", "2"});
            ASSERT_EQ(baixa.linha(), "PARADA 5 2");
            baixa.mata();
        }
        EXPECT_NE(fotografiaDaBaixa(vitima.motor), esperada);
        EXPECT_EQ(existe(vitima.motor, "Notas.DB", {1, 4, 3, 500, "2024-05-10"}), caso.ordem4Baixada);
        EXPECT_FALSE(existe(vitima.motor, "Notas.DB", {1, 5, 3, 500, "2024-05-20"}));
        EXPECT_EQ(conta(vitima.motor, "Notai.DB"), 0);
        if (!caso.ordem4Baixada) {
            EXPECT_EQ(fotografiaDaBaixa(vitima.motor), antes);
        }
        ASSERT_TRUE(BaixaEstoqueOrdens(vitima.sessao, maio()).concluida);
        EXPECT_EQ(fotografiaDaBaixa(vitima.motor), esperada);
    }
}

}  // namespace
