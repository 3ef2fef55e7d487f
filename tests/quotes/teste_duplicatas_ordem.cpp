// The receivables of a closed service order: what regenerating them deletes, and how each
// instalment is stored or refused, all-or-nothing with its due-date row.

#include <gtest/gtest.h>

#include "quotes/duplicatas_ordem.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;

namespace {

// Order 123 of client 502, closed on 20/05/2024 with a total of 300,00.
struct Duplicatas : Documentos {
    // The 300.00 total is the balance from which each test's instalments are drawn.
    void SetUp() override {
        cabecalho(m, "Osv", 123,
                  {{"Cod_Clifor", 502}, {"DataFimOS", "2024-05-20"}, {"Situacao", "E"}, {"ValorTotal", 300.0}});
    }

    // The result is dereferenced unchecked, so each test depends on the header written in SetUp.
    OrdemDuplicatas ordem() { return *LeOrdemDuplicatas(inst.sessao, {1, "Osv", 123}); }

    // Puts the pending instalment in edit mode and overwrites only the given fields. Values typed
    // earlier stay, which the later calls that change only the number rely on.
    static void digita(DesdobramentoDuplicatas& d, Campos campos) {
        auto& p = d.pendente();
        p.edita();
        for (const auto& [campo, valor] : campos) p.defineValor(campo, valor);
    }

    // Every receivable and due-date row, for "nothing changed".
    std::vector<std::string> receber() { return fotografa(m, {"Duplicat.DB", "DUPLICA2.DB"}); }
};

// Only client 502, branch 1, system "0", with number "000123" or "000123/2", is removed. Rows that
// differ in client, branch, system, or number prefix ("00012X", "ABC-1", "000012") must survive.
TEST_F(Duplicatas, RegerarApagaSoAsDaOrdemMesmoDepoisDeNumeroSemDigitos) {
    // In key order, "00012X" and "ABC-1" come right after the order's own receivables.
    const struct {
        int cliente;
        const char* numero;
        int filial;
        const char* sistema;
        bool fica;
    } casos[] = {
        {502, "000123", 1, "0", false},   {502, "000123/2", 1, "0", false}, {502, "00012X", 1, "0", true},
        {502, "ABC-1", 1, "0", true},     {502, "000012", 1, "0", true},    {501, "000123", 1, "0", true},
        {502, "000123", 2, "0", true},    {502, "000123", 1, "1", true},
    };
    for (const auto& c : casos) duplicata(m, c.cliente, c.numero, c.filial, c.sistema);

    ASSERT_TRUE(ApagaDuplicatasDaOrdem(inst.sessao, ordem()));
    for (const auto& c : casos)
        EXPECT_EQ(existe(m, "Duplicat.DB", {c.filial, c.sistema, c.cliente, c.numero, "2024-03-20"}), c.fica)
            << c.cliente << " " << c.numero << " filial " << c.filial << " sistema " << c.sistema;

}

// A refusal writes nothing and consumes no sequence. The first accepted save is instalment one
// with VALOR_MERC set to the order total; the next one gets a null VALOR_MERC.
TEST_F(Duplicatas, NumeroJaUsadoNaoGravaNadaEOProximoGravarEhNovaParcela) {
    // Another order's receivable, entered on the same day.
    insere(m, "Duplicat.DB", {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", 502}, {"DUPLICATA", "000124"},
                              {"DATA_ENT", "2024-05-20"}, {"VALOR", 80.0}});
    DesdobramentoDuplicatas d(inst.sessao, ordem());
    const auto antes = receber();

    // "000124" collides with the other order's receivable: same branch, system, client and entry
    // date 2024-05-20.
    digita(d, {{"DUPLICATA", "000124"}, {"VALOR", 100.0}, {"DATA_VEN", "2024-06-20"}});
    roteiro.esperaMensagem("Duplicata ja existe", TipoMensagem::Informacao);
    EXPECT_EQ(d.grava(), ResultadoParcela::Recusada);
    EXPECT_EQ(receber(), antes);
    EXPECT_EQ(d.nSequencia(), 0);
    EXPECT_EQ(d.saldo(), ValorFixo::unidades(300));
    EXPECT_EQ(d.pendente().valor("VALOR").comoReal(), 100.0) << "what was typed stays";

    // Only the number changes; the value 100 and due date typed before are kept.
    digita(d, {{"DUPLICATA", "000123"}});
    roteiro.esperaMensagem("Duplicata gravada", TipoMensagem::Informacao);
    EXPECT_EQ(d.grava(), ResultadoParcela::Gravada);
    // The entry date in the key is the order's DataFimOS.
    const std::vector<motor::Valor> primeira{1, "0", 502, "000123", "2024-05-20"};
    EXPECT_EQ(le(m, "Duplicat.DB", primeira, "VALOR_MERC").comoReal(), 300.0) << "still the first instalment";

    // The next instalment pending carries the same number: storing it unchanged is refused and
    // leaves the stored one as it was.
    digita(d, {{"VALOR", 50.0}, {"DATA_VEN", "2024-07-20"}});
    const auto depoisDaPrimeira = receber();
    roteiro.esperaMensagem("Duplicata ja existe", TipoMensagem::Informacao);
    EXPECT_EQ(d.grava(), ResultadoParcela::Recusada);
    EXPECT_EQ(receber(), depoisDaPrimeira);

    digita(d, {{"DUPLICATA", "000123/2"}});
    roteiro.esperaMensagem("Duplicata gravada", TipoMensagem::Informacao);
    EXPECT_EQ(d.grava(), ResultadoParcela::Gravada);
    // The first instalment has VALOR 100 but VALOR_MERC 300, the whole order.
    EXPECT_EQ(le(m, "Duplicat.DB", primeira, "VALOR").comoReal(), 100.0);
    EXPECT_EQ(le(m, "Duplicat.DB", {1, "0", 502, "000123/2", "2024-05-20"}, "VALOR").comoReal(), 50.0);
    EXPECT_TRUE(le(m, "Duplicat.DB", {1, "0", 502, "000123/2", "2024-05-20"}, "VALOR_MERC").ehNulo());
    // One due-date row per stored instalment.
    EXPECT_EQ(conta(m, "DUPLICA2.DB"), 2);
    // 300 − 100 − 50 leaves 150.
    EXPECT_EQ(d.saldo(), ValorFixo::unidades(150));
}

// 300.01 exceeds the 300 balance. The error is expected twice because grava repeats the check that
// valorCabeNoSaldo makes. Zero and negative values are refused with a separate message.
TEST_F(Duplicatas, ValorAcimaDoSaldoNaoGrava) {
    DesdobramentoDuplicatas d(inst.sessao, ordem());
    digita(d, {{"VALOR", 300.01}});
    roteiro.esperaMensagem("Valor maior que o saldo", TipoMensagem::Erro);
    EXPECT_FALSE(d.valorCabeNoSaldo());
    roteiro.esperaMensagem("Valor maior que o saldo", TipoMensagem::Erro);
    EXPECT_EQ(d.grava(), ResultadoParcela::Recusada);
    EXPECT_EQ(conta(m, "Duplicat.DB"), 0);

    for (double nada : {0.0, -50.0}) {
        digita(d, {{"VALOR", nada}});
        roteiro.esperaMensagem("Valor deve ser maior que zero", TipoMensagem::Erro);
        EXPECT_EQ(d.grava(), ResultadoParcela::Recusada) << nada;
    }
    EXPECT_EQ(conta(m, "Duplicat.DB"), 0);
    EXPECT_EQ(d.saldo(), ValorFixo::unidades(300));

    digita(d, {{"VALOR", 300.0}});
    roteiro.esperaMensagem("Duplicata gravada", TipoMensagem::Informacao);
    // Concluida rather than Gravada when the instalment takes the whole remaining balance.
    EXPECT_EQ(d.grava(), ResultadoParcela::Concluida) << "the whole total in one";
}

// The due-date insert fails, and the receivable saved before it must go back in the same
// transaction. A session on InteracaoAnotada collects the one message instead of scripting it, and
// no transaction may be left open.
TEST_F(Duplicatas, ReceberEVencimentoNumaTransacao) {
    falhaAoGravar(inst.empresa(), "DUPLICA2.DB", "INSERT", "1 = 1");
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    DesdobramentoDuplicatas d(sessao, ordem());
    digita(d, {{"DATA_VEN", "2024-06-20"}});
    EXPECT_EQ(d.grava(), ResultadoParcela::Recusada);
    EXPECT_EQ(conta(m, "Duplicat.DB"), 0) << "the receivable went back with its due-date row";
    ASSERT_EQ(anotada.mensagens.size(), 1u);
    EXPECT_NE(anotada.mensagens[0].find("falha injetada"), std::string::npos) << anotada.mensagens[0];
    EXPECT_EQ(d.nSequencia(), 0);
    EXPECT_EQ(motor::BancoDados::transacoesAbertas(), 0);
}

TEST(FormataSaldo, NumeroBrasileiroAlinhadoADireita) {
    EXPECT_EQ(FormataSaldo(ValorFixo::unidades(300), 14), "        300,00");
    EXPECT_EQ(FormataSaldo(ValorFixo::deReal(1234567.891), 12), "1.234.567,89");
    EXPECT_EQ(FormataSaldo(ValorFixo(), 12), "        0,00");
}

}  // namespace
