// What the report forms type is read before anything prints, and the company-folder scratch
// tables: made when missing, held by one report at a time, never left half filled.

#include "engine/erro_banco.h"
#include "reports/filtros_relatorio.h"
#include "tests/reports/relatorios_teste.h"

using namespace relatorios_teste;

TEST(FiltrosRelatorio, DatasECodigosValidosOuRecusados) {
    // Converts dd/mm/yyyy to ISO. The code is read as a number, so spaces and leading zeros fall
    // away: " 000123 " becomes 123.
    EXPECT_EQ(filtro::Data("05/06/2024"), "2024-06-05");
    EXPECT_EQ(filtro::Codigo(" 000123 "), 123);
    // Each refusal runs a read together with its exact message. A read that returns normally is a
    // failure, and any other exception type escapes and fails the test.
    struct Recusa {
        std::function<void()> le;
        const char* mensagem;
    } recusas[] = {
        {[] { filtro::Data("31/02/2024"); }, "'31/02/2024' não é uma data válida"},
        {[] { filtro::Data("  /  /    "); }, "'  /  /    ' não é uma data válida"},
        {[] { filtro::Data("01/01/2024' OR 1=1 --"); }, "'01/01/2024' OR 1=1 --' não é uma data válida"},
        {[] { filtro::Codigo("12a"); }, "'12a' não é um valor inteiro válido"},
        {[] { filtro::Codigo("1 OR 1=1"); }, "'1 OR 1=1' não é um valor inteiro válido"},
        {[] { filtro::Codigo(""); }, "'' não é um valor inteiro válido"},
    };
    for (const auto& r : recusas) {
        try {
            r.le();
            ADD_FAILURE() << "aceitou: " << r.mensagem;
        } catch (const FiltroInvalido& e) {
            EXPECT_STREQ(e.what(), r.mensagem);
        }
    }
}

TEST(FiltrosRelatorio, ListasSaoDeNumerosInteirosSeparadosPorVirgulas) {
    // An empty text is an empty list, not an error. Spaces around the elements are accepted.
    EXPECT_EQ(filtro::ListaCodigos("", "Cliente(s)"), std::vector<int64_t>{});
    EXPECT_EQ(filtro::ListaCodigos(" 500, 501 ,502", "Cliente(s)"), (std::vector<int64_t>{500, 501, 502}));
    const std::pair<const char*, const char*> recusas[] = {
        {"500,,501", "\"Cliente(s)\" deve ter somente códigos inteiros separados por vírgulas: '' não é um código."},
        {"500, 1) OR (1=1", "\"Cliente(s)\" deve ter somente códigos inteiros separados por vírgulas: '1) OR (1=1' não é um código."},
        {"500;501", "\"Cliente(s)\" deve ter somente códigos inteiros separados por vírgulas: '500;501' não é um código."},
        {"500,", "\"Cliente(s)\" deve ter somente códigos inteiros separados por vírgulas: '' não é um código."},
    };
    for (const auto& [texto, mensagem] : recusas) {
        try {
            filtro::ListaCodigos(texto, "Cliente(s)");
            ADD_FAILURE() << "aceitou: " << texto;
        } catch (const FiltroInvalido& e) {
            EXPECT_STREQ(e.what(), mensagem);
        }
    }
}

class TabelasDosRelatorios : public RelatoriosTeste {
protected:
    FiltroVendasPorVendedor vendas(int64_t vendedor = kTodosVendedores) {
        FiltroVendasPorVendedor f;
        // Covers every closed order, 10 through 14. The seller defaults to all sellers.
        f.periodo = {"2024-06-01", "2025-01-31"};
        f.vendedor = vendedor;
        return f;
    }
};

TEST_F(TabelasDosRelatorios, AInstalacaoCriaEORelatorioRecriaQuandoFalta) {
    // Both scratch tables must already exist before the drop. Dropping them makes the holds below
    // recreate them.
    for (const char* nome : {"TMP061.db", "TMP107.DB"}) {
        motor::Tabela t(m, Sessao::kAlias, nome);
        ASSERT_TRUE(t.existe()) << nome;
        t.excluiTabela();
    }
    {
        // Scoped so that TMP061 is released at the closing brace. With all sellers it holds 6
        // rows.
        TabelaExclusiva tmp061(inst.sessao, catalogo::tabelaTmp061());
        PreencheVendasPorVendedor(inst.sessao, tmp061.tabela, vendas());
        EXPECT_EQ(tmp061.tabela.quantidadeRegistros(), 6);
    }
    TabelaExclusiva tmp107(inst.sessao, catalogo::tabelaTmp107());
    PreencheMovimentoPorNiveis(inst.sessao, tmp107.tabela, {"2024-06-01", "2025-01-31"});
    EXPECT_GT(tmp107.tabela.quantidadeRegistros(), 0);
}

TEST_F(TabelasDosRelatorios, UmRelatorioPorVezSeguraATabela) {
    TabelaExclusiva primeiro(inst.sessao, catalogo::tabelaTmp061());
    try {
        // The same table cannot be taken twice in one session. The message is the same one the
        // form shows.
        TabelaExclusiva segundo(inst.sessao, catalogo::tabelaTmp061());
        ADD_FAILURE() << "duas vezes a mesma tabela";
    } catch (const motor::ErroBanco& e) {
        EXPECT_STREQ(e.what(), "TMP061.db: tabela em uso por outro usuário");
    }
}

TEST_F(TabelasDosRelatorios, FalhaNoMeioDeixaATabelaComoEstava) {
    {
        // A first fill for seller 7 leaves the 3 rows photographed below, and the hold ends with
        // the block.
        TabelaExclusiva tmp061(inst.sessao, catalogo::tabelaTmp061());
        PreencheVendasPorVendedor(inst.sessao, tmp061.tabela, vendas(7));
    }
    const auto antes = fotografa(m, {"TMP061.db"});
    ASSERT_EQ(antes.size(), 3u);
    // The last row of the whole list (order 14) fails as a full disk would.
    falhaAoGravar(inst.empresa(), "TMP061.db", "INSERT", "NEW.NumOrdServ = 14");
    TabelaExclusiva tmp061(inst.sessao, catalogo::tabelaTmp061());
    EXPECT_ANY_THROW(PreencheVendasPorVendedor(inst.sessao, tmp061.tabela, vendas()));
    // The earlier 3 rows survive unchanged, so the failed fill neither empties the table nor
    // leaves it partly refilled.
    EXPECT_EQ(fotografa(m, {"TMP061.db"}), antes);
}
