// The text reports byte for byte against their golden files on the fixture's small workshop, and
// the rules each golden file shows, asserted on the printed lines.

#include "tests/reports/relatorios_teste.h"

using namespace relatorios_teste;

namespace {

// June through January is eight calendar months, the most PeriodoMovimentoValido accepts.
const Periodo kJunhoAJaneiro{"2024-06-01", "2025-01-31"};

// Holds TMP061 only while filling and printing, and releases it on return, so the next case can
// take it again.
void imprimeVendas(Sessao& sessao, ImpressaoTexto& impressao, const FiltroVendasPorVendedor& filtro) {
    TabelaExclusiva tmp061(sessao, catalogo::tabelaTmp061());
    PreencheVendasPorVendedor(sessao, tmp061.tabela, filtro);
    ImprimeRelVendasPorVendedor(sessao, impressao, tmp061.tabela, filtro);
}

// Same pattern for TMP107. resumido selects the summary print of the same filled table.
void imprimeMovimento(Sessao& sessao, ImpressaoTexto& impressao, const Periodo& p, bool resumido) {
    TabelaExclusiva tmp107(sessao, catalogo::tabelaTmp107());
    PreencheMovimentoPorNiveis(sessao, tmp107.tabela, p);
    ImprimeRelMovimentoPorNiveis(impressao, tmp107.tabela, p, resumido);
}

}  // namespace

class RelatoriosTexto : public RelatoriosTeste {
protected:
    FiltroResultadoFinanceiro financeiro() {
        FiltroResultadoFinanceiro f;
        f.periodo = kJunhoAJaneiro;
        return f;
    }
    FiltroVendasPorVendedor vendas() {
        FiltroVendasPorVendedor f;
        f.periodo = kJunhoAJaneiro;
        return f;
    }
};

// Each report with the fixture's data; two of them on short pages, so that they break pages.
TEST_F(RelatoriosTexto, CadaRelatorioIgualAoArquivoGolden) {
    Sessao& s = inst.sessao;
    struct Caso {
        const char* arquivo;
        int linhasPorPagina;
        std::function<void()> imprime;
    };
    // Setor 2 is "Oficina" in Setores.DB, so textoSetor matches the code.
    FiltroVendasPorVendedor resumo = vendas();
    resumo.somenteResumo = true;
    FiltroVendasPorVendedor setorOficina = vendas();
    setorOficina.setor = 2;
    setorOficina.textoSetor = "Oficina";
    // Each lambda captures by reference, so it prints with the impressao state set just before it
    // runs.
    const Caso casos[] = {
        {"proximas_trocas.txt", 66, [&] { ImprimeRelProximasTrocas(s, impressao, {"2024-07-01", "2024-08-31"}); }},
        {"clientes_com_contrato.txt", 66,
         [&] { ImprimeRelClientesComContrato(s, impressao, "000000", "999999", OrdemContratos::Cliente); }},
        {"horas_por_os.txt", 66, [&] { ImprimeRelHorasPorOS(s, impressao, kJunhoAJaneiro); }},
        {"movimento_por_niveis.txt", 20, [&] { imprimeMovimento(s, impressao, kJunhoAJaneiro, false); }},
        {"movimento_por_niveis_resumido.txt", 66, [&] { imprimeMovimento(s, impressao, kJunhoAJaneiro, true); }},
        {"resultado_financeiro.txt", 20, [&] { ImprimeRelResultadoFinanceiro(s, impressao, financeiro()); }},
        {"resultado_financeiro_grupo.txt", 66, [&] { ImprimeRelResultadoFinanceiroPorGrupo(s, impressao, financeiro()); }},
        {"resultado_financeiro_classif.txt", 66,
         [&] { ImprimeRelResultadoFinanceiroPorClassif(s, impressao, financeiro()); }},
        {"vendas_por_vendedor.txt", 66, [&] { imprimeVendas(s, impressao, vendas()); }},
        {"vendas_por_vendedor_resumo.txt", 66, [&] { imprimeVendas(s, impressao, resumo); }},
        {"vendas_por_vendedor_setor.txt", 66, [&] { imprimeVendas(s, impressao, setorOficina); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // A length of 20 makes the movimento and resultado reports break pages on this small data
        // set.
        impressao.LinhasPorPagina = c.linhasPorPagina;
        // imprime also checks that each case opened exactly one new file.
        confereGolden(c.arquivo, imprime(c.imprime));
    }
}

TEST_F(RelatoriosTexto, ResultadoFinanceiroTemUmaLinhaDataPorDiaDeEncerramento) {
    // This test keeps the constructor's 66 lines, which matches linhasDe's default.
    const auto linhas = linhasDe(imprime([&] { ImprimeRelResultadoFinanceiro(inst.sessao, impressao, financeiro()); }));
    // Orders 10 and 11 share 05/06/2024: one line for both.
    EXPECT_EQ(contaLinhasCom(linhas, "DATA:05/06/2024"), 1);
    // Order 12 closed on 02/07 and order 14 on 15/01/2025. Order 13 is open and adds no date,
    // leaving 3 lines in all.
    EXPECT_EQ(contaLinhasCom(linhas, "DATA:02/07/2024"), 1);
    EXPECT_EQ(contaLinhasCom(linhas, "DATA:15/01/2025"), 1);
    EXPECT_EQ(contaLinhasCom(linhas, "DATA:"), 3);
}

TEST_F(RelatoriosTexto, SoClientesComContratoDeixaDeForaOsVeiculosSemContrato) {
    // Blanking BBB2222's contract removes Bruno's orders 11 and 14 from the contract-only report.
    altera(m, "Veiculos.db", {1, "BBB2222"}, {{"NumContrato", ""}});
    FiltroResultadoFinanceiro f = financeiro();
    f.soComContrato = true;
    const auto linhas = linhasDe(imprime([&] { ImprimeRelResultadoFinanceiro(inst.sessao, impressao, f); }));
    EXPECT_EQ(contaLinhasCom(linhas, "BRUNO ALVES"), 0);
    EXPECT_EQ(contaLinhasCom(linhas, "MARTA REIS"), 2);
}

TEST_F(RelatoriosTexto, GrupoComCustoELucroZeroNaoTemLinhaDeTotal) {
    const auto linhas =
        linhasDe(imprime([&] { ImprimeRelResultadoFinanceiroPorGrupo(inst.sessao, impressao, financeiro()); }));
    // FILTROS and FREIOS have totals; DIVERSOS (a part given away) shows its heading and line only;
    // level 1 "90" never prints.
    int titulos = 0;
    // rfind at position 0 tests whether the line starts with the text, so "GRUPO:" elsewhere on a
    // line is not counted.
    for (const auto& l : linhas) titulos += l.rfind("GRUPO:", 0) == 0;
    EXPECT_EQ(titulos, 4);
    EXPECT_EQ(contaLinhasCom(linhas, "GRUPO:DIVERSOS"), 1);
    EXPECT_EQ(contaLinhasCom(linhas, "TOTAL DO GRUPO:"), 3);
    EXPECT_EQ(contaLinhasCom(linhas, "HORAS INTERNAS"), 0);
}

TEST_F(RelatoriosTexto, OrigemDesconhecidaNaoTemTituloMasTemTotal) {
    const auto linhas =
        linhasDe(imprime([&] { ImprimeRelResultadoFinanceiroPorClassif(inst.sessao, impressao, financeiro()); }));
    EXPECT_EQ(contaLinhasCom(linhas, "CLASSIFICACAO:"), 3);  // CLI, CTT and GAR; none for XYZ
    // Four totals against three headings: XYZ still gets a total.
    EXPECT_EQ(contaLinhasCom(linhas, "TOTAL DA CLASSIF.:"), 4);
    EXPECT_EQ(contaLinhasCom(linhas, "REVISAO"), 0) << "only parts";
}

TEST_F(RelatoriosTexto, VendasPorVendedor) {
    const auto linhas = linhasDe(imprime([&] { imprimeVendas(inst.sessao, impressao, vendas()); }));
    // The part sold by nobody goes under 000000; order 11's overhead hours go to the second column.
    EXPECT_EQ(contaLinhasCom(linhas, "000000 *** NAO CADASTRADO ***"), 1);
    bool horasNaSegunda = false;
    for (const auto& l : linhas)
        if (l.size() > 66 && l.substr(29, 6) == "000011" && l.substr(36, 14) == "          0,00" &&
            l.substr(51, 14) == "          2,00")
            horasNaSegunda = true;
    EXPECT_TRUE(horasNaSegunda);
}

TEST(PeriodoMovimento, OitoMesesComViradaDeAno) {
    struct Caso {
        const char *de, *ate;
        bool valido;
    } casos[] = {
        {"2024-06-15", "2025-01-31", true},  {"2024-06-15", "2025-02-01", false},
        {"2024-01-01", "2024-08-31", true},  {"2024-01-01", "2024-09-01", false},
        {"2024-12-01", "2025-07-31", true},  {"2024-12-01", "2025-08-01", false},
    };
    for (const auto& c : casos) EXPECT_EQ(PeriodoMovimentoValido({c.de, c.ate}), c.valido) << c.de << " a " << c.ate;
    // Lists eight yyyymm values from the start month, rolling from 202412 to 202501.
    EXPECT_EQ(MesesMovimento("2024-11-20"), (std::vector<int>{202411, 202412, 202501, 202502, 202503, 202504, 202505, 202506}));
}
