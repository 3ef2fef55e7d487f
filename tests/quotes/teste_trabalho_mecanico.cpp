// The mechanics' work: hours between start and end, the open-work check on the "Mecanico" index,
// the end-before-start refusal and the sums on the service item.

#include <gtest/gtest.h>

#include "quotes/trabalho_mecanico.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;
using motor::Valor;

namespace {

// HorasEntre gives a value only when the start is strictly before the end, in hours rounded to
// four places. 22:00 to 01:15 the next day is 3.25, 28 Feb noon to 1 Mar noon is 48 (2024 has a 29
// Feb), and 20 minutes is 0.3333. Text in "dd/mm/yyyy hh:mm" form is read too. Equal or reversed
// times, or a null side, give nothing.
TEST(HorasEntre, DiferencaEmHorasQuandoOInicioEhAnterior) {
    struct Caso {
        Valor inicio, fim;
        std::optional<double> horas;
    };
    const Caso casos[] = {
        {"2024-03-10 08:00:00", "2024-03-10 09:30:00", 1.5},
        {"2024-03-10 22:00:00", "2024-03-11 01:15:00", 3.25},
        {"2024-02-28 12:00:00", "2024-03-01 12:00:00", 48},
        {"2024-03-10 08:00:00", "2024-03-10 08:20:00", 0.3333},
        {"10/03/2024 08:00", "10/03/2024 08:40", 0.6667},
        {"2024-03-10 08:00:00", "2024-03-10 08:00:00", std::nullopt},
        {"2024-03-10 09:00:00", "2024-03-10 08:00:00", std::nullopt},
        {Valor(), "2024-03-10 08:00:00", std::nullopt},
        {"2024-03-10 08:00:00", Valor(), std::nullopt},
    };
    for (const auto& c : casos) {
        const auto r = HorasEntre(c.inicio, c.fim);
        // The optional is compared whole, so a missing result and a wrong number both fail,
        // labelled with the two times.
        EXPECT_EQ(r ? std::optional<double>(r->real()) : std::nullopt, c.horas) << c.inicio.comoTexto() << " a " << c.fim.comoTexto();
    }
}

// Order 40 has service items 2 and 3. Mechanic 7 has an open record on item 2, sequence 1.
// Mechanic 8 has a closed one on item 3 worth 2 hours worked and 2.5 charged, and mechanic 9 a
// closed one on order 41. Mechanic 7 also has another open record in branch 2. Both cursors are
// opened here.
struct Trabalho : Documentos {
    motor::Tabela oper{m, Sessao::kAlias, documento::kTrabalhos};
    motor::Tabela servico{m, Sessao::kAlias, documento::kItens};

    void SetUp() override {
        cabecalho(m, "Osv", 40);
        item(m, "Osv", 40, "Serv", 2, 20, 1);
        item(m, "Osv", 40, "Serv", 3, 20, 1);
        trabalho(m, 40, 2, 1, 7, "2024-03-10 08:00:00", "", 0, 0);  // mechanic 7, still open
        trabalho(m, 40, 3, 1, 8, "2024-03-10 08:00:00", "2024-03-10 10:00:00", 2, 2.5);
        trabalho(m, 41, 1, 1, 9, "2024-03-10 08:00:00", "2024-03-10 09:00:00", 1, 1);
        trabalho(m, 40, 2, 1, 7, "2024-03-10 08:00:00", "", 0, 0, 2);  // mechanic 7 of branch 2
        oper.abre();
        servico.abre();
    }
    // A record of the work "being typed": inserted in the cursor, not posted.
    void novo(int numOS, int numero, int seq, int mecanico, const std::string& inicio, const std::string& fim) {
        // The record is left in insert state with start and end as typed; each test cancels or
        // posts it itself.
        oper.insere();
        for (const auto& [campo, valor] : {std::pair<const char*, Valor>{"Filial", 1}, {"NumOS", numOS}, {"TipoItem", "Serv"},
                                           {"Item", numero}, {"Seq", seq}, {"CodMecanico", mecanico}, {"Inicio", inicio},
                                           {"Fim", fim}})
            oper.defineValor(campo, valor);
    }
};

// Mechanic 7's open record sits on order 40, item 2, sequence 1. A new open record for him
// elsewhere is refused with that order's number. The open record itself passes, as do a record
// that already has an end and mechanics 8 and 6.
TEST_F(Trabalho, MecanicoComTrabalhoEmAbertoNaoAbreOutro) {
    struct Caso {
        const char* nome;
        int numOS, item, seq, mecanico;
        const char* fim;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {"outra ordem, mesmo mecânico, sem fim", 41, 1, 2, 7, "", "Mecânico com serviço em aberto na OS 40"},
        {"outro serviço da mesma ordem", 40, 3, 2, 7, "", "Mecânico com serviço em aberto na OS 40"},
        {"o próprio registro aberto", 40, 2, 1, 7, "", std::nullopt},
        {"registro com fim", 41, 1, 2, 7, "2024-03-10 12:00:00", std::nullopt},
        {"mecânico só com trabalho encerrado", 41, 1, 2, 8, "", std::nullopt},
        {"mecânico sem trabalho", 41, 1, 2, 6, "", std::nullopt},
    };
    for (const auto& c : casos) {
        novo(c.numOS, c.item, c.seq, c.mecanico, "2024-03-11 08:00:00", c.fim);
        EXPECT_EQ(VerificaMecanicoLivre(inst.sessao, oper), c.esperado) << c.nome;
        // Cancelling returns the cursor to browse, so the next case inserts afresh.
        oper.cancela();
    }
}

// Unlike HorasEntre, an end equal to the start passes here. Only an earlier end is refused, and a
// null end is not checked.
TEST_F(Trabalho, FimAntesDoInicioEhRecusado) {
    novo(40, 3, 2, 8, "2024-03-11 10:00:00", "2024-03-11 09:59:00");
    EXPECT_EQ(VerificaFimDepoisDoInicio(oper), "Data e hora de fim menor que início");
    oper.defineValor("Fim", "2024-03-11 10:00:00");
    EXPECT_EQ(VerificaFimDepoisDoInicio(oper), std::nullopt);
    oper.defineValor("Fim", Valor());
    EXPECT_EQ(VerificaFimDepoisDoInicio(oper), std::nullopt);
    oper.cancela();
}

// 08:00 to 09:45 gives 1.75. When the end is then moved before the start, the field keeps 1.75 and
// is neither zeroed nor cleared.
TEST_F(Trabalho, HorasTrabalhadasSoComInicioAntesDoFim) {
    novo(40, 3, 2, 8, "2024-03-11 08:00:00", "2024-03-11 09:45:00");
    CalculaHorasTrabalhadas(oper);
    EXPECT_EQ(oper.valor("HorasTrabalhadas").comoReal(), 1.75);
    oper.defineValor("Fim", "2024-03-11 07:00:00");
    CalculaHorasTrabalhadas(oper);
    EXPECT_EQ(oper.valor("HorasTrabalhadas").comoReal(), 1.75) << "nada muda";
    oper.cancela();
}

// Posting adds the record's hours to its service item and deleting subtracts them. Item 3 goes to
// 2+1.5=3.5 worked and 2.5+1.25=3.75 charged, while item 2 stays null. Deleting the seeded
// sequence 1 then takes off 2 and 2.5, leaving 1.5 and 1.25.
TEST_F(Trabalho, GravarEExcluirSomamAsHorasNoServico) {
    ASSERT_TRUE(servico.buscaChave({1, "Osv", 40, "Serv", 3}));
    novo(40, 3, 2, 8, "2024-03-11 08:00:00", "2024-03-11 09:30:00");
    // Worked hours come from the times (1.5 here); charged hours are set separately.
    CalculaHorasTrabalhadas(oper);
    oper.defineValor("HorasCobradas", 1.25);
    EXPECT_EQ(GravaTrabalhoMecanico(inst.sessao, oper, servico), ResultadoTrabalho::Gravado);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Serv", 3}, "HorasTrabalhadas").comoReal(), 3.5);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Serv", 3}, "HorasCobradas").comoReal(), 3.75);
    EXPECT_TRUE(le(m, documento::kItens, {1, "Osv", 40, "Serv", 2}, "HorasTrabalhadas").ehNulo());

    ASSERT_TRUE(oper.buscaChave({1, 40, "Serv", 3, 1}));
    EXPECT_TRUE(ExcluiTrabalhoMecanico(inst.sessao, oper, servico));
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Serv", 3}, "HorasTrabalhadas").comoReal(), 1.5);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Serv", 3}, "HorasCobradas").comoReal(), 1.25);
}

// The work cursor is ranged on item 2, whose records are sequences 1 and 4, so the new record
// takes 4+1=5. It starts at kAgora with no end and is posted, leaving the cursor in browse. Item
// 4, which has no record, gets sequence 1.
TEST_F(Trabalho, NovoRegistroSegueOUltimoDoServicoEFicaGravado) {
    ASSERT_TRUE(servico.buscaChave({1, "Osv", 40, "Serv", 2}));
    trabalho(m, 40, 2, 4, 7, "2024-03-09 08:00:00", "2024-03-09 09:00:00");
    const std::vector<Valor> faixa{1, 40, "Serv", 2};
    oper.defineFaixa(faixa, faixa);
    IniciaTrabalhoMecanico(oper, servico, kAgora);
    EXPECT_EQ(oper.estado(), motor::EstadoConjunto::Navegacao);
    EXPECT_EQ(le(m, documento::kTrabalhos, {1, 40, "Serv", 2, 5}, "Inicio").comoTexto(), "2024-03-15 09:30:00");
    EXPECT_TRUE(le(m, documento::kTrabalhos, {1, 40, "Serv", 2, 5}, "Fim").ehNulo());

    item(m, "Osv", 40, "Serv", 4, 20, 1);
    // The item was written straight to the table, so the cursor is refreshed before it can find
    // it.
    servico.atualiza();
    ASSERT_TRUE(servico.buscaChave({1, "Osv", 40, "Serv", 4}));
    const std::vector<Valor> semRegistros{1, 40, "Serv", 4};
    oper.defineFaixa(semRegistros, semRegistros);
    IniciaTrabalhoMecanico(oper, servico, kAgora);
    EXPECT_TRUE(existe(m, documento::kTrabalhos, {1, 40, "Serv", 4, 1})) << "the first of an item without records";
}

// Each refusal shows its error, stores nothing in either table and keeps the record in insert
// state for correcting. First mechanic 7 is busy; then, with mechanic 8, only the end before start
// fails.
TEST_F(Trabalho, GravarRecusadoNadaGrava) {
    ASSERT_TRUE(servico.buscaChave({1, "Osv", 40, "Serv", 3}));
    const auto antes = fotografa(m, {documento::kTrabalhos, documento::kItens});
    novo(40, 3, 2, 7, "2024-03-11 08:00:00", "");
    roteiro.esperaMensagem("Mecânico com serviço em aberto na OS 40", TipoMensagem::Erro);
    EXPECT_EQ(GravaTrabalhoMecanico(inst.sessao, oper, servico), ResultadoTrabalho::MecanicoOcupado);
    oper.defineValor("CodMecanico", 8);
    oper.defineValor("Fim", "2024-03-11 07:00:00");
    roteiro.esperaMensagem("Data e hora de fim menor que início", TipoMensagem::Erro);
    EXPECT_EQ(GravaTrabalhoMecanico(inst.sessao, oper, servico), ResultadoTrabalho::FimAntesDoInicio);
    EXPECT_EQ(oper.estado(), motor::EstadoConjunto::Insercao);
    EXPECT_EQ(fotografa(m, {documento::kTrabalhos, documento::kItens}), antes);

    // The service item held by another desktop: the record is not stored either.
    oper.defineValor("Fim", "2024-03-11 09:00:00");
    // Another cursor editing item 3 holds it, so the post returns Falhou. The typed values,
    // mechanic 8 included, stay in the cursor.
    motor::Tabela outroCursor(m, Sessao::kAlias, documento::kItens);
    outroCursor.abre();
    ASSERT_TRUE(outroCursor.buscaChave({1, "Osv", 40, "Serv", 3}));
    outroCursor.edita();
    // The failure's message goes to a session that records it, rather than being matched against
    // the script.
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;
    EXPECT_EQ(GravaTrabalhoMecanico(sessao, oper, servico), ResultadoTrabalho::Falhou);
    EXPECT_EQ(fotografa(m, {documento::kTrabalhos, documento::kItens}), antes);
    EXPECT_EQ(oper.estado(), motor::EstadoConjunto::Insercao);
    EXPECT_EQ(oper.valor("CodMecanico").comoInteiro(), 8);
}

}  // namespace
