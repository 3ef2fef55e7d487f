// "Excluir" and "Cancelar" of whole documents: what each undoes and deletes, what it leaves, and
// that a failure half-way leaves every table exactly as it was.

#include <gtest/gtest.h>

#include "quotes/exclusao_documento.h"
#include "quotes/geracao_os.h"
#include "tests/quotes/documentos_teste.h"
#include "tests/outro_processo.h"

using namespace documentos_teste;

namespace {

// Order 40 of client 500, generated from quote 12: parts of products 10 and 11 (committed),
// a service with two work records; its receivables among others that must stay.
struct Exclusao : Documentos {
    void SetUp() override {
        // The 10 committed are 3 from order 40 plus 7 from order 41.
        produto(m, 10, 3 + 7);  // 7 held by order 41
        produto(m, 11, 2);
        produto(m, 20);
        cabecalho(m, "Orc", 12, {{"GerouOS", true}, {"NumOS", 40}});
        cabecalho(m, "Osv", 40);
        item(m, "Osv", 40, "Peca", 1, 10, 3);
        item(m, "Osv", 40, "Serv", 2, 20, 1);
        item(m, "Osv", 40, "Peca", 3, 11, 2);
        trabalho(m, 40, 2, 1, 7, "2024-03-10 08:00:00", "2024-03-10 10:00:00", 2, 2);
        trabalho(m, 40, 2, 2, 8, "2024-03-11 08:00:00", "2024-03-11 09:00:00", 1, 1);
        cabecalho(m, "Osv", 41);
        item(m, "Osv", 41, "Peca", 1, 10, 7);
        item(m, "Osv", 41, "Serv", 2, 20, 1);
        trabalho(m, 41, 2, 1, 7, "2024-03-12 08:00:00", "2024-03-12 09:00:00", 1, 1);
        // Third-party rows keyed by branch and NumOrca: one uses the order's number, the other the
        // quote's.
        insere(m, documento::kTerceiros, {{"Filial", 1}, {"NumOrca", 40}});
        insere(m, documento::kTerceiros, {{"Filial", 1}, {"NumOrca", 12}});
        // Of these, only "000040" and "000040/2" belong to order 40.
        for (const char* numero : {"000040", "000040/2", "000041", "00004A"}) duplicata(m, 500, numero);
        duplicata(m, 501, "000040");     // another client
        duplicata(m, 500, "000040", 2);  // another branch
        duplicata(m, 500, "000040", 1, "1");  // payable, not a receivable
    }

    // Lists every receivable as branch/system/client/number, in table order.
    std::vector<std::string> duplicatasRestantes() {
        std::vector<std::string> r;
        motor::Tabela t(m, Sessao::kAlias, "Duplicat.DB");
        t.abre();
        for (t.primeiro(); !t.eof(); t.proximo())
            r.push_back(t.valor("Filial").comoTexto() + "/" + t.valor("SISTEMA").comoTexto() + "/" +
                        t.valor("Cod_Clifor").comoTexto() + "/" + t.valor("DUPLICATA").comoTexto());
        return r;
    }
};

// Quote 12 is freed (GerouOS false, NumOS 0), and order 40's receivables and third-party row go.
// Commitment drops from 10 to 7 and from 2 to 0, while order 41's items and work record stay.
TEST_F(Exclusao, OrdemDevolveOOrcamentoEDesfazTudoOQueFez) {
    EXPECT_EQ(RecusaExclusao(inst.sessao, {1, "Osv", 40}), std::nullopt);
    EXPECT_EQ(ExcluiDocumento(inst.sessao, {1, "Osv", 40}), ResultadoExclusao::Excluido);

    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Osv", 40}));
    EXPECT_FALSE(le(m, documento::kCabecalhos, {1, "Orc", 12}, "GerouOS").comoBool());
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Orc", 12}, "NumOS").comoInteiro(), 0);
    EXPECT_EQ(duplicatasRestantes(), (std::vector<std::string>{"1/0/500/000041", "1/0/500/00004A", "1/0/501/000040",
                                                               "1/1/500/000040", "2/0/500/000040"}));
    EXPECT_FALSE(existe(m, documento::kTerceiros, {1, 40}));
    EXPECT_TRUE(existe(m, documento::kTerceiros, {1, 12}));
    EXPECT_EQ(empenho(m, 10), 7);
    EXPECT_EQ(empenho(m, 11), 0);
    EXPECT_EQ(conta(m, documento::kItens), 2) << "só os itens da ordem 41 ficam";
    EXPECT_EQ(conta(m, documento::kTrabalhos), 1) << "só o trabalho da ordem 41 fica";
}

// Deleting quote 41 leaves commitment (10), the three work records and the receivables untouched.
// The third-party row 41 goes only with order 41.
TEST_F(Exclusao, OrcamentoNaoMexeEmEmpenhoNemNoTrabalhoDaOrdemDeMesmoNumero) {
    cabecalho(m, "Orc", 41);
    item(m, "Orc", 41, "Peca", 1, 10, 4);
    item(m, "Orc", 41, "Serv", 2, 20, 1);
    insere(m, documento::kTerceiros, {{"Filial", 1}, {"NumOrca", 41}});
    EXPECT_EQ(ExcluiDocumento(inst.sessao, {1, "Orc", 41}), ResultadoExclusao::Excluido);
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Orc", 41}));
    EXPECT_FALSE(existe(m, documento::kItens, {1, "Orc", 41, "Peca", 1}));
    EXPECT_EQ(empenho(m, 10), 10);
    EXPECT_EQ(conta(m, documento::kTrabalhos), 3);
    EXPECT_TRUE(existe(m, documento::kTerceiros, {1, 41})) << "a ordem 41 ainda usa a linha";
    EXPECT_EQ(duplicatasRestantes().size(), 7u);

    EXPECT_EQ(ExcluiDocumento(inst.sessao, {1, "Osv", 41}), ResultadoExclusao::Excluido);
    EXPECT_FALSE(existe(m, documento::kTerceiros, {1, 41}));
}

// Situation "B" refuses with no table changed; "E" alone does not block deletion.
TEST_F(Exclusao, OrdemBaixadaNaoEhExcluida) {
    altera(m, documento::kCabecalhos, {1, "Osv", 40}, {{"DataFimOS", "2024-03-12"}, {"Situacao", "B"}});
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    EXPECT_EQ(RecusaExclusao(inst.sessao, {1, "Osv", 40}), "Ordem de serviço já foi baixada");
    roteiro.esperaMensagem("Ordem de serviço já foi baixada", TipoMensagem::Erro);
    EXPECT_EQ(ExcluiDocumento(inst.sessao, {1, "Osv", 40}), ResultadoExclusao::Recusado);
    EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);

    altera(m, documento::kCabecalhos, {1, "Osv", 40}, {{"Situacao", "E"}});  // closed, not withdrawn
    EXPECT_EQ(RecusaExclusao(inst.sessao, {1, "Osv", 40}), std::nullopt);
    EXPECT_EQ(ExcluiDocumento(inst.sessao, {1, "Osv", 40}), ResultadoExclusao::Excluido);
    EXPECT_EQ(empenho(m, 10), 7);
}

// Nothing is found, so the seven receivables stay.
TEST_F(Exclusao, DocumentoQueNaoExisteNadaFaz) {
    EXPECT_EQ(ExcluiDocumento(inst.sessao, {1, "Osv", 99}), ResultadoExclusao::NaoEncontrado);
    EXPECT_EQ(duplicatasRestantes().size(), 7u);
}

// Every way the deletion can fail on its last steps leaves the tables as they were.
TEST_F(Exclusao, FalhaNoMeioDeixaAsTabelasComoEstavam) {
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    auto recusada = [&](const char* como, const char* mensagem) {
        anotada.mensagens.clear();
        EXPECT_EQ(ExcluiDocumento(sessao, {1, "Osv", 40}), ResultadoExclusao::Recusado) << como;
        EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes) << como;
        ASSERT_EQ(anotada.mensagens.size(), 1u) << como;
        EXPECT_NE(anotada.mensagens[0].find(mensagem), std::string::npos) << como << ": " << anotada.mensagens[0];
    };
    {
        SCOPED_TRACE("o último item nas mãos de outro desktop");
        // The other process edits the order's last item and answers PRONTO once it holds the lock.
        OutroProcesso outro({SEGUNDO_DESKTOP, inst.sessao.DirDados, "edita-e-espera", "OrcaOfii.DB", "1;Osv;40;Peca;3"});
        ASSERT_EQ(outro.linha(), "PRONTO");
        recusada("item travado em outro processo", "bloqueado");
    }
    {
        motor::Tabela outroCursor(m, Sessao::kAlias, documento::kProdutos);
        outroCursor.abre();
        ASSERT_TRUE(outroCursor.buscaChave({1, 11}));
        outroCursor.edita();
        recusada("produto do último item travado por outro cursor", "bloqueado");
    }
    // The header DELETE of order 40 fails, the last step, after every earlier step has run.
    falhaAoGravar(inst.empresa(), documento::kCabecalhos, "DELETE", "OLD.Codigo = 40");
    recusada("a exclusão do cabeçalho, último passo, falha", "falha injetada");
}

// Generation raises product 11 from 2 to 6 with the quote's 4. Cancelling must restore every table
// to the snapshot taken before it, so the quote can generate again.
TEST_F(Exclusao, CancelarOrdemRecemGeradaDevolveOrcamentoEEmpenho) {
    altera(m, documento::kCabecalhos, {1, "Orc", 12}, {{"GerouOS", false}, {"NumOS", 0}});
    item(m, "Orc", 12, "Peca", 1, 11, 4);
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    const auto ordem = GeraOrdemServico(inst.sessao, {1, "Orc", 12}, 42, kAgora);
    ASSERT_EQ(ordem, 42);
    EXPECT_EQ(empenho(m, 11), 6);

    EXPECT_TRUE(CancelaDocumentoNovo(inst.sessao, {1, "Osv", 42}));
    EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes) << "o orçamento volta a poder gerar; o empenho volta";
    EXPECT_EQ(VerificaGeracaoOS(inst.sessao, {1, "Orc", 12}), SituacaoGeracaoOS::Pronta);
}

// Cancelling order 41 releases its 7 (10 → 3) and its work record (3 → 2) but leaves all seven
// receivables.
TEST_F(Exclusao, CancelarDocumentoIncluidoLiberaSeusItensENaoTocaDuplicatas) {
    EXPECT_TRUE(CancelaDocumentoNovo(inst.sessao, {1, "Osv", 41}));
    EXPECT_EQ(empenho(m, 10), 3);
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Osv", 41}));
    EXPECT_EQ(conta(m, documento::kTrabalhos), 2);
    EXPECT_EQ(duplicatasRestantes().size(), 7u);
}

// For order 123, the rows "000123", "000123A" and "000123B" go (3), and the scan stops at
// "000124". Of 8 rows, 5 remain. A repeat finds nothing, and client 10's row, the last in the
// table, still goes. Order 12 matches none of "000124", "00012X" or "12", which leaves 4.
TEST(ExcluiDuplicatas, ParaNoPrimeiroQueNaoEhDaOrdem) {
    InstalacaoTeste inst;
    auto& m = inst.motor;
    for (const char* numero : {"000123", "000123A", "000123B", "000124", "00012X", "12"}) duplicata(m, 9, numero);
    duplicata(m, 8, "000123");
    duplicata(m, 10, "000123");
    motor::Tabela duplicatas(m, Sessao::kAlias, "Duplicat.DB");
    duplicatas.abre();
    EXPECT_EQ(ExcluiDuplicatas(duplicatas, 1, 9, 123), 3);
    EXPECT_EQ(conta(m, "Duplicat.DB"), 5);
    EXPECT_EQ(ExcluiDuplicatas(duplicatas, 1, 9, 123), 0);
    EXPECT_EQ(ExcluiDuplicatas(duplicatas, 1, 10, 123), 1) << "a última linha da tabela";
    EXPECT_EQ(ExcluiDuplicatas(duplicatas, 1, 9, 12), 0) << "000124 é da ordem 124";
    EXPECT_EQ(conta(m, "Duplicat.DB"), 4);
}

}  // namespace
