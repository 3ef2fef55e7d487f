// "Gerar OS": what the new order copies from the quote and what it does not, the marks on the
// quote, the commitment of its parts, and that a failure half-way leaves everything as it was.

#include <gtest/gtest.h>

#include "quotes/geracao_os.h"
#include "quotes/numeracao.h"
#include "tests/quotes/documentos_teste.h"
#include "tests/outro_processo.h"

using namespace documentos_teste;

namespace {

// Fixture: products 10, 11 and 20, orders "Osv" 1 to 10 already present, and quote 12. The quote's
// header fields fall in two groups: those above the marker comment must be copied to the order,
// and those below must not. It then gets two part items and one service item.
struct GeracaoOS : Documentos {
    void SetUp() override {
        produto(m, 10, 1);
        produto(m, 11);
        produto(m, 20);
        for (int c = 1; c <= 10; ++c) cabecalho(m, "Osv", c);
        cabecalho(m, "Orc", 12,
                  {{"Orcamentista", 3}, {"Placa", "ABC1234"}, {"HoraEntrada", "08:15"}, {"KmEntrada", 51000},
                   {"PrazoEntrega", 2}, {"HoraPrevSai", "17:00"}, {"DataPrevSai", "2024-03-12"}, {"KmSaida", 51010},
                   {"KmEntrOS", 50999}, {"TipoServ", "Funilaria"}, {"Complemento", true}, {"Garantia", false},
                   {"Ativo", true}, {"Vct_Codigo", 4}, {"ValorPecas", 44.5}, {"ValorMO", 80.0}, {"ValorFranquia", 10.0},
                   {"ValorTotal", 114.5}, {"NumApolice", "AP-9"}, {"Seguradora", 700010}, {"DataSinistro", "2024-03-01"},
                   {"RegPolicia", true}, {"DetAcidente", "batida leve"}, {"NomeCondut", "JOSE"}, {"Responsavel", 5},
                   {"QtdComb", "1/2"}, {"CheCapo", true}, {"CheSinaleiraE", true}, {"AceEstepe", true},
                   {"Observacoes", "cliente aguarda"}, {"ServSolic", "barulho na suspensão"},
                   // not carried into the order
                   {"Origem", "FUN"}, {"ServExec", "nada"}, {"Num_Pdcp", 77}, {"DataOrca", "2024-03-09"},
                   {"Situacao", "A"}, {"Descricao", "PEDIDOS"}});
        // Item 1 is given a discount, net price, total, seller, cost and reference, so the first
        // test can check which of these the order carries over and which stay null.
        item(m, "Orc", 12, "Peca", 1, 10, 2, 19.99);
        altera(m, documento::kItens, {1, "Orc", 12, "Peca", 1},
               {{"PerDesc", 10.0}, {"ValDesc", 1.0}, {"PrecoUniLiq", 18.0}, {"TotalItem", 36.0}, {"Cod_Vend", 9},
                {"CustoUnit", 12.0}, {"Referencia", "REF"}});
        item(m, "Orc", 12, "Serv", 2, 20, 1, 80);
        item(m, "Orc", 12, "Peca", 5, 11, 1, 8.5);
    }
    // The number offered to GeraOrdemServico, bounded by kTetoGeracaoOS. With orders 1 to 10
    // present, the tests expect the generated order to be 11.
    int64_t candidato() { return CandidatoNumero(inst.sessao, 1, "Osv", kTetoGeracaoOS); }
};

TEST_F(GeracaoOS, OrdemCopiaOOrcamentoEmpenhaSuasPecasEMarcaOOrcamento) {
    // The check must say Pronta before generation. GeraOrdemServico returns the new order's
    // number.
    ASSERT_EQ(VerificaGeracaoOS(inst.sessao, {1, "Orc", 12}), SituacaoGeracaoOS::Pronta);
    ASSERT_EQ(GeraOrdemServico(inst.sessao, {1, "Orc", 12}, candidato(), kAgora), 11);

    motor::Tabela orc(m, Sessao::kAlias, documento::kCabecalhos), os(m, Sessao::kAlias, documento::kCabecalhos);
    orc.abre();
    os.abre();
    ASSERT_TRUE(orc.buscaChave({1, "Orc", 12}));
    ASSERT_TRUE(os.buscaChave({1, "Osv", 11}));
    // Compared as text, so fields the fixture never set, such as ChePBrisa and AceAntena, must
    // also stay equal (unset on both sides).
    for (const char* campo : {"Orcamentista", "Cod_Clifor", "Placa", "DataEntrada", "HoraEntrada", "KmEntrada",
                              "PrazoEntrega", "HoraPrevSai", "KmSaida", "KmEntrOS", "TipoServ", "Complemento", "Garantia",
                              "Ativo", "Vct_Codigo", "ValorPecas", "ValorMO", "ValorFranquia", "ValorTotal", "NumApolice",
                              "Seguradora", "DataSinistro", "RegPolicia", "DetAcidente", "NomeCondut", "Responsavel",
                              "QtdComb", "CheCapo", "CheSinaleiraE", "ChePBrisa", "AceEstepe", "AceAntena", "Observacoes",
                              "ServSolic"})
        EXPECT_EQ(os.valor(campo).comoTexto(), orc.valor(campo).comoTexto()) << campo;
    // Fields the order fills by itself. Entry date and time come from kAgora and Situacao starts
    // as "A". All the others are empty, including DataPrevSai and NumOS, which the quote has or
    // gets.
    const std::pair<const char*, std::string> proprios[] = {
        {"DataEntrOS", "2024-03-15"}, {"HoraEntrOS", "09:30:00"}, {"Situacao", "A"}, {"DataPrevSai", ""},
        {"Origem", ""},               {"ServExec", ""},           {"Num_Pdcp", ""},  {"DataOrca", ""},
        {"Descricao", ""},            {"DataFimOS", ""},          {"NumOS", ""},
    };
    for (const auto& [campo, valor] : proprios) EXPECT_EQ(os.valor(campo).comoTexto(), valor) << campo;
    // The quote is marked as having generated an order and holds the order's number.
    EXPECT_TRUE(orc.valor("GerouOS").comoBool());
    EXPECT_EQ(orc.valor("NumOS").comoInteiro(), 11);

    motor::Tabela itens(m, Sessao::kAlias, documento::kItens);
    itens.abre();
    ASSERT_TRUE(itens.buscaChave({1, "Osv", 11, "Peca", 1}));
    EXPECT_EQ(itens.valor("Cod_Reduz").comoInteiro(), 10);
    EXPECT_EQ(itens.valor("Quantidade").comoReal(), 2);
    EXPECT_EQ(itens.valor("PrecoUniBru").comoReal(), 19.99);
    EXPECT_EQ(itens.valor("PerDesc").comoReal(), 10);
    EXPECT_EQ(itens.valor("ValDesc").comoReal(), 1);
    EXPECT_EQ(itens.valor("PrecoUniLiq").comoReal(), 18);
    EXPECT_EQ(itens.valor("TotalItem").comoReal(), 36);
    EXPECT_EQ(itens.valor("Descr_Prod").comoTexto(), "ITEM 1");
    EXPECT_EQ(itens.valor("Unid_Pad").comoTexto(), "PC");
    // Seller, cost, reference and sector are not copied, although the quote's item 1 had the first
    // three.
    for (const char* vazio : {"Cod_Vend", "CustoUnit", "Referencia", "Setor"})
        EXPECT_TRUE(itens.valor(vazio).ehNulo()) << vazio;
    EXPECT_TRUE(itens.buscaChave({1, "Osv", 11, "Serv", 2}));
    EXPECT_TRUE(itens.buscaChave({1, "Osv", 11, "Peca", 5}));
    // The quote's three items plus their three copies.
    EXPECT_EQ(conta(m, documento::kItens), 6);

    // 3 is the 1 the fixture passes for product 10 plus item 1's quantity 2. Product 11 gets item
    // 5's 1. Product 20 backs a service and commits nothing.
    EXPECT_EQ(empenho(m, 10), 3);
    EXPECT_EQ(empenho(m, 11), 1);
    EXPECT_EQ(empenho(m, 20), 0);
}

TEST_F(GeracaoOS, OrcamentoQueJaGerouNadaFaz) {
    ASSERT_EQ(GeraOrdemServico(inst.sessao, {1, "Orc", 12}, candidato(), kAgora), 11);
    // Snapshot of every document table, so the second attempt can be shown to write nothing.
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    EXPECT_EQ(VerificaGeracaoOS(inst.sessao, {1, "Orc", 12}), SituacaoGeracaoOS::JaGerada);
    EXPECT_EQ(GeraOrdemServico(inst.sessao, {1, "Orc", 12}, candidato(), kAgora), std::nullopt);
    EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);
    // An order is not a quote, so checking order 11 gives NaoEOrcamento.
    EXPECT_EQ(VerificaGeracaoOS(inst.sessao, {1, "Osv", 11}), SituacaoGeracaoOS::NaoEOrcamento);
}

TEST_F(GeracaoOS, OrcamentoQueSumiu) {
    // The error is expected once for the check and again, just below, for the generation.
    roteiro.esperaMensagem("Orcamento não existe", TipoMensagem::Erro);
    EXPECT_EQ(VerificaGeracaoOS(inst.sessao, {1, "Orc", 13}), SituacaoGeracaoOS::OrcamentoNaoExiste);
    roteiro.esperaMensagem("Orcamento não existe", TipoMensagem::Erro);
    // Number 11 is passed directly. The next line shows that no order header was created under it.
    EXPECT_EQ(GeraOrdemServico(inst.sessao, {1, "Orc", 13}, 11, kAgora), std::nullopt);
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Osv", 11}));
}

TEST_F(GeracaoOS, FalhaNoMeioDeixaAsTabelasComoEstavam) {
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    // A separate session whose interaction records its messages, so each failure's single message
    // can be read back rather than scripted.
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    // Each refusal must return no number, leave the tables identical to the snapshot and show
    // exactly one message containing the given text. A failing ASSERT here only leaves the lambda.
    auto recusada = [&](const char* como, const char* mensagem) {
        anotada.mensagens.clear();
        EXPECT_EQ(GeraOrdemServico(sessao, {1, "Orc", 12}, 11, kAgora), std::nullopt) << como;
        EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes) << como;
        ASSERT_EQ(anotada.mensagens.size(), 1u) << como;
        EXPECT_NE(anotada.mensagens[0].find(mensagem), std::string::npos) << como << ": " << anotada.mensagens[0];
    };
    {
        // Another desktop process holds the record of product 11 (key "1;11"), which belongs to
        // item 5, the last item copied. The block limits that process to this case.
        OutroProcesso outro({SEGUNDO_DESKTOP, inst.sessao.DirDados, "edita-e-espera", "Estproma.DB", "1;11"});
        ASSERT_EQ(outro.linha(), "PRONTO");
        recusada("o produto do último item nas mãos de outro desktop", "bloqueado");
    }
    // Inserting the order's item 5 is made to fail, after the header and the earlier items were
    // already written, so all of it must be undone.
    falhaAoGravar(inst.empresa(), documento::kItens, "INSERT", "NEW.Tipo = 'Osv' AND NEW.Item = 5");
    recusada("a cópia do último item falha", "falha injetada");
}

}  // namespace
