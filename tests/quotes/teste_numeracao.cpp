// Numbers of new documents: the candidate from the nearest key, the retry on a taken number, the
// stop on any other error, and two desktops creating documents at the same moment.

#include <gtest/gtest.h>

#include <set>

#include "engine/erro_banco.h"
#include "quotes/inclusao_documento.h"
#include "quotes/numeracao.h"
#include "tests/quotes/documentos_teste.h"
#include "tests/outro_processo.h"

using namespace documentos_teste;
using documento::kOrcamento;
using documento::kOrdemServico;

namespace {

// Helpers over the Documentos fixture. documentos writes headers straight into the table, numbered
// de to ate inclusive, for branch 1 unless told otherwise. inclui goes through IncluiDocumento
// with client 0 and no plate, taking the branch from the session. candidato always asks for branch
// 1, under kTetoInclusao unless another ceiling is given.
struct Numeracao : Documentos {
    void documentos(const std::string& tipo, int de, int ate, int filial = 1) {
        for (int c = de; c <= ate; ++c) cabecalho(m, tipo, c, {}, filial);
    }
    std::optional<int64_t> inclui(const std::string& tipo, int64_t candidato) {
        return IncluiDocumento(inst.sessao, {tipo, 0, {}}, candidato, kAgora);
    }
    int64_t candidato(const std::string& tipo, int64_t teto = kTetoInclusao) {
        return CandidatoNumero(inst.sessao, 1, tipo, teto);
    }
};

// Branch 1 holds quotes 1..57 and orders 1..10, while branch 2 reaches 60 and 20. So the
// candidates are 57+1=58 and 10+1=11, and a free candidate is then stored unchanged.
TEST_F(Numeracao, CandidatoDaChaveMaisProxima) {
    documentos(kOrcamento, 1, 57);
    documentos(kOrdemServico, 1, 10);
    documentos(kOrcamento, 1, 60, 2);  // the next branch must not leak into branch 1
    documentos(kOrdemServico, 1, 20, 2);
    EXPECT_EQ(candidato(kOrcamento), 58);
    EXPECT_EQ(candidato(kOrdemServico), 11);
    // No order here lies between the two ceilings, so the wider one gives the same 11.
    EXPECT_EQ(candidato(kOrdemServico, kTetoGeracaoOS), 11);
    EXPECT_EQ(inclui(kOrcamento, candidato(kOrcamento)), 58);
    EXPECT_EQ(inclui(kOrdemServico, candidato(kOrdemServico)), 11);
}

// Branch 1 has quotes 1..7 and no order. The order candidate continues after the last quote,
// 7+1=8, not from branch 2's orders (3+1=4) and not from 1.
TEST_F(Numeracao, FilialSoComOrcamentosContinuaDepoisDoUltimoOrcamento) {
    documentos(kOrcamento, 1, 7);
    documentos(kOrdemServico, 1, 3, 2);  // the row after the key is an order, of the next branch
    EXPECT_EQ(candidato(kOrdemServico), 8);
    EXPECT_EQ(inclui(kOrdemServico, candidato(kOrdemServico)), 8);
}

// An empty table gives 1. Branch 3, past every key, gives 1. Branch 2's quote 9 is the table's
// last row and gives 10, and its orders 1..5 give 6. Branch 1, holding only the quote 1 stored
// above, gives 2 for an order.
TEST_F(Numeracao, FilialSemDocumentoDoTipoComecaEmUm) {
    EXPECT_EQ(candidato(kOrcamento), 1) << "tabela vazia";
    EXPECT_EQ(inclui(kOrcamento, 1), 1);
    documentos(kOrdemServico, 1, 5, 2);
    documentos(kOrcamento, 1, 9, 2);
    EXPECT_EQ(CandidatoNumero(inst.sessao, 3, kOrdemServico, kTetoInclusao), 1) << "filial sem documentos, no fim";
    EXPECT_EQ(CandidatoNumero(inst.sessao, 2, kOrcamento, kTetoInclusao), 10) << "o último orçamento é a última linha";
    EXPECT_EQ(CandidatoNumero(inst.sessao, 2, kOrdemServico, kTetoInclusao), 6);
    EXPECT_EQ(candidato(kOrdemServico), 2) << "só com orçamentos, depois do último";
}

// Order 1000000 counts only under kTetoGeracaoOS, giving 1000001. The inclusion ceiling leaves it
// out, so the candidate is 4+1=5.
TEST_F(Numeracao, TetoDaInclusaoDeixaDeForaOsNumerosDaGeracao) {
    documentos(kOrdemServico, 1, 4);
    cabecalho(m, kOrdemServico, 1000000);
    EXPECT_EQ(candidato(kOrdemServico), 5);
    EXPECT_EQ(candidato(kOrdemServico, kTetoGeracaoOS), 1000001);
}

// Quotes 1..7 and 9 exist. Asked for 5, the inclusion steps over 5, 6 and 7 and stores 8; asked
// for 9, it stores 10. The caller sees only the returned number.
TEST_F(Numeracao, NumeroTomadoPassaAoSeguinteSemAviso) {
    documentos(kOrcamento, 1, 7);
    documentos(kOrcamento, 9, 9);
    EXPECT_EQ(inclui(kOrcamento, 5), 8);  // 5, 6, 7 taken
    EXPECT_EQ(inclui(kOrcamento, 9), 10);
    EXPECT_TRUE(existe(m, documento::kCabecalhos, {1, "Orc", 8}));
}

// The failure injected on inserting code 4 is not a key clash. From candidate 3, GravaNumerado
// finds 3 taken, tries 4 and must rethrow instead of trying 5. It leaves the cursor in browse
// state, so the pending insert cannot be posted later.
TEST_F(Numeracao, OutroErroParaEAbandonaAInclusao) {
    documentos(kOrcamento, 1, 3);
    falhaAoGravar(inst.empresa(), documento::kCabecalhos, "INSERT", "NEW.Codigo = 4");
    const auto antes = fotografa(m, {documento::kCabecalhos});

    motor::Tabela cabecalhos(m, Sessao::kAlias, documento::kCabecalhos);
    cabecalhos.abre();
    cabecalhos.insere();
    cabecalhos.defineValor("Filial", 1);
    cabecalhos.defineValor("Tipo", kOrcamento);
    try {
        GravaNumerado(cabecalhos, 3);
        ADD_FAILURE() << "a numeração seguiu depois de um erro que não é de chave";
    } catch (const motor::ErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("falha injetada"), std::string::npos) << e.what();
    }
    EXPECT_EQ(cabecalhos.estado(), motor::EstadoConjunto::Navegacao) << "a inclusão pendente ficou para um post futuro";

    // This session's interaction records its messages, so IncluiDocumento's single error message
    // can be read back. The table must still match the snapshot taken before any attempt.
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    EXPECT_EQ(IncluiDocumento(sessao, {kOrcamento, 0, {}}, 4, kAgora), std::nullopt);
    ASSERT_EQ(anotada.mensagens.size(), 1u);
    EXPECT_NE(anotada.mensagens[0].find("falha injetada"), std::string::npos);
    EXPECT_EQ(fotografa(m, {documento::kCabecalhos}), antes);
}

TEST_F(Numeracao, InclusaoGravaOsValoresIniciais) {
    inst.sessao.FilialAtual = 2;
    // Branch 2 comes from FilialAtual, client 321 and the plate from the argument, date and time
    // from kAgora. Each field listed with "" must read back as empty text.
    const auto numero = IncluiDocumento(inst.sessao, {kOrdemServico, 321, "ABC1234"}, 1, kAgora);
    ASSERT_EQ(numero, 1);
    motor::Tabela t(m, Sessao::kAlias, documento::kCabecalhos);
    t.abre();
    ASSERT_TRUE(t.buscaChave({2, "Osv", 1}));
    const std::pair<const char*, std::string> esperados[] = {
        {"Cod_Clifor", "321"},      {"Placa", "ABC1234"},   {"DataEntrada", "2024-03-15"}, {"HoraEntrada", "09:30:00"},
        {"TipoServ", "Mecânica"},   {"Complemento", "0"},   {"Garantia", "0"},             {"Ativo", "1"},
        {"RegPolicia", "0"},        {"TipoSeg", "Segurado"}, {"Seguradora", "700000"},     {"Situacao", "A"},
        {"Origem", "CLI"},          {"CheCapo", "0"},       {"CheSinaleiraE", "0"},        {"AceTriangulo", "0"},
        {"GerouOS", ""},            {"DataFimOS", ""},      {"ValorTotal", ""},
    };
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(t.valor(campo).comoTexto(), valor) << campo;
}

// Under ModeloFatNf 363 the client and plate passed are not stored: the header gets client 0 and a
// null plate.
TEST_F(Numeracao, Variante363ComecaSemClienteNemPlaca) {
    inst.sessao.ModeloFatNf = 363;
    ASSERT_EQ(IncluiDocumento(inst.sessao, {kOrcamento, 321, "ABC1234"}, 1, kAgora), 1);
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Orc", 1}, "Cod_Clifor").comoInteiro(), 0);
    EXPECT_TRUE(le(m, documento::kCabecalhos, {1, "Orc", 1}, "Placa").ehNulo());
}

// Two desktops read the same candidate; the one that posts second finds it taken and takes the
// next number. Neither sees an error.
TEST_F(Numeracao, DoisDesktopsComOMesmoCandidatoFicamComNumerosSeguidos) {
    documentos(kOrcamento, 1, 57);
    // The helper program prints its candidate, waits for "vai" and then includes. Here this
    // process stores 58 first, so the other finds 58 taken and reports 59.
    OutroProcesso outro({DESKTOP_DOCUMENTOS, inst.sessao.DirDados, "1", "Orc"});
    ASSERT_EQ(outro.linha(), "CANDIDATO 58");
    EXPECT_EQ(inclui(kOrcamento, candidato(kOrcamento)), 58);
    ASSERT_TRUE(outro.envia("vai"));
    EXPECT_EQ(outro.linha(), "INCLUIDO 59");
    EXPECT_TRUE(outro.terminaBem());
}

// Both read candidate 11 before either posts. Which one gets 11 is not fixed, so the answers are
// compared as a set; afterwards the next candidate is 10+2+1=13.
TEST_F(Numeracao, DoisDesktopsNoMesmoInstanteAmbosGravam) {
    documentos(kOrdemServico, 1, 10);
    OutroProcesso a({DESKTOP_DOCUMENTOS, inst.sessao.DirDados, "1", "Osv"});
    OutroProcesso b({DESKTOP_DOCUMENTOS, inst.sessao.DirDados, "1", "Osv"});
    ASSERT_EQ(a.linha(), "CANDIDATO 11");
    ASSERT_EQ(b.linha(), "CANDIDATO 11");
    ASSERT_TRUE(a.envia("vai"));
    ASSERT_TRUE(b.envia("vai"));
    std::set<std::string> respostas{a.linha().value_or("nada"), b.linha().value_or("nada")};
    EXPECT_EQ(respostas, (std::set<std::string>{"INCLUIDO 11", "INCLUIDO 12"}));
    EXPECT_TRUE(a.terminaBem());
    EXPECT_TRUE(b.terminaBem());
    EXPECT_EQ(candidato(kOrdemServico), 13);
}

}  // namespace
