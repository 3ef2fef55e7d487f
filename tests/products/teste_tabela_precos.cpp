// The price table of page "Preços" and the markup register, without their windows.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "products/markup.h"
#include "products/tabela_precos.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;
using cadastro_teste::Campos;

namespace {

// Tests the pure price steps PrecoCompraLiquido and PrecoPelaMargem, then the routines that write
// the price table, the products' lists and the markup register through the engine. v turns a
// double into a ValorFixo, so every expected amount is compared as a ValorFixo. The TabelaPrecos
// fixture seeds two table margins and three price rows with net purchase prices 100, 50 and 0.
// coluna reads one field of those rows in code order.
ValorFixo v(double x) { return ValorFixo::deReal(x); }

TEST(PrecoCompraLiquido, PassosNaOrdem) {
    struct Caso {
        const char* nome;
        CompraProduto compra;
        double liquido;
    } casos[] = {
        {"só a compra", {.precoCompra = v(100)}, 100},
        {"desconto %", {.precoCompra = v(100), .descPer = v(10)}, 90},
        {"desconto em valor", {.precoCompra = v(100), .descVlr = v(5)}, 95},
        {"acréscimo 1 %", {.precoCompra = v(100), .acrePer = v(10)}, 110},
        {"acréscimos 1 e 2 % compostos", {.precoCompra = v(100), .acrePer = v(10), .acrePer2 = v(10)}, 121},
        {"acréscimos em valor", {.precoCompra = v(100), .acreVlr1 = v(3), .acreVlr2 = v(2)}, 105},
        {"acréscimo 3 % depois dos valores", {.precoCompra = v(100), .acrePer3 = v(10), .acreVlr1 = v(3), .acreVlr2 = v(2)},
         115.5},
        {"todos", {v(100), v(10), v(5), v(10), v(10), v(10), v(3), v(2)}, 118.635},
        {"quatro casas a cada passo", {.precoCompra = v(9.99), .descPer = v(12.5)}, 8.7412},
    };
    for (const auto& c : casos) EXPECT_EQ(PrecoCompraLiquido(c.compra), v(c.liquido)) << c.nome;
}

TEST(PrecoCompraLiquido, PrecoPelaMargemEMargemZero) {
    struct Caso {
        double liquido, margem;
        MargemTabela modo;
        double preco;
    } casos[] = {
        {100, 25, MargemTabela::Acrescimo, 125},
        {118.635, 30, MargemTabela::Acrescimo, 154.2255},
        {100, 0.8, MargemTabela::Divisao, 125},
        {10, 0.3, MargemTabela::Divisao, 33.33},  // 33.3333... truncated to the cent
        {100, 0, MargemTabela::Acrescimo, 0},
        {100, 0, MargemTabela::Divisao, 0},
    };
    // Acrescimo raises the net price by the margin percent, so 100 at 25 gives 125. Divisao
    // divides by the margin: 100 / 0.8 gives 125, and 10 / 0.3 gives 33.33. A zero margin gives a
    // price of 0 in either mode.
    for (const auto& c : casos)
        EXPECT_EQ(PrecoPelaMargem(v(c.liquido), v(c.margem), c.modo), v(c.preco))
            << c.liquido << " " << c.margem << " " << static_cast<int>(c.modo);
}

struct TabelaPrecos : cadastro_teste::CadastroTeste {
    void SetUp() override {
        inst.sessao.NomeEmpresa = "OFICINA TESTE";
        cadastro_teste::gravaLinha(inst.motor, "Margens.DB", {{"Margem1", 10.0}, {"Margem2", 20.0}});
        // Every row starts with margin 2 at 7, so a row the update left alone still reads 7.
        for (auto [codigo, liquido] : {std::pair{1, 100.0}, {2, 50.0}, {3, 0.0}})
            cadastro_teste::gravaLinha(inst.motor, "Precos.DB", {{"Filial", 1}, {"Cod_Reduz", codigo},
                                                                  {"PrecoCompraLiq", liquido}, {"Margem2", 7.0}});
    }

    std::vector<double> coluna(const std::string& campo) {
        motor::Consulta q(inst.motor, Sessao::kAlias, "SELECT " + campo + " FROM Precos ORDER BY Cod_Reduz");
        q.abre();
        std::vector<double> r;
        for (q.primeiro(); !q.eof(); q.proximo()) r.push_back(q.valor(0).comoReal());
        return r;
    }
};

TEST_F(TabelaPrecos, MargemNovaPassaParaTodasAsLinhas) {
    // Margin 25 as a surcharge is applied to each row's net purchase price, turning 100, 50 and 0
    // into 125, 62.5 and 0. Margens.DB stores the new figure for margin 2 and leaves margin 1 at
    // 10.
    ASSERT_TRUE(AtualizaMargemTabela(inst.sessao, 2, v(25), MargemTabela::Acrescimo));
    EXPECT_EQ(coluna("Margem2"), (std::vector<double>{125, 62.5, 0}));
    EXPECT_EQ(LeMargens(inst.motor)[1], v(25));
    EXPECT_EQ(LeMargens(inst.motor)[0], v(10));

    ASSERT_TRUE(AtualizaMargemTabela(inst.sessao, 2, v(0), MargemTabela::Divisao));
    EXPECT_EQ(coluna("Margem2"), (std::vector<double>{0, 0, 0})) << "margem zero não divide";
}

TEST_F(TabelaPrecos, LinhaPresaNaoMudaNadaENomeiaALoja) {
    motor::Tabela outroDesktop(inst.motor, Sessao::kAlias, "Precos.DB");
    outroDesktop.abre();
    ASSERT_TRUE(outroDesktop.buscaChave({1, 3}));
    outroDesktop.edita();
    // One row held by another desktop makes the whole update fail, and the message names the store
    // by NomeEmpresa. No row changes, and neither does the stored margin.
    roteiro.esperaMensagem("Margens não alteradas na loja OFICINA TESTE: Precos.DB: tabela em uso por outro usuário",
                           TipoMensagem::Erro);
    EXPECT_FALSE(AtualizaMargemTabela(inst.sessao, 2, v(25), MargemTabela::Acrescimo));
    outroDesktop.cancela();
    EXPECT_EQ(coluna("Margem2"), (std::vector<double>{7, 7, 7}));
    EXPECT_EQ(LeMargens(inst.motor)[1], v(20)) << "a margem fica com a das linhas";
}

TEST_F(TabelaPrecos, LinhaDoProdutoEPrecoDeAtacadoPeloIndice) {
    motor::Tabela precos(inst.motor, Sessao::kAlias, "Precos.DB");
    precos.abre();
    // PreparaLinhaPrecos adds a row for code 9. For code 1, which exists, it sets description and
    // brand while the net purchase price of 100 stays.
    PreparaLinhaPrecos(precos, 1, 9, "PARAFUSO", "ACME");
    PreparaLinhaPrecos(precos, 1, 1, "PORCA", "ZETA");
    EXPECT_EQ(cadastro_teste::leLinha(inst.motor, "Precos.DB", {1, 9}, {"Descricao", "Marca"}),
              (Campos{{"Descricao", "PARAFUSO"}, {"Marca", "ACME"}}));
    EXPECT_EQ(cadastro_teste::leLinha(inst.motor, "Precos.DB", {1, 1}, {"Descricao", "PrecoCompraLiq"}),
              (Campos{{"Descricao", "PORCA"}, {"PrecoCompraLiq", 100.0}}));

    cadastro_teste::gravaLinha(inst.motor, "Indices.db", {{"Codigo", 3}, {"Indice", 0.9}});
    // Index 0.9 for code 3 gives 10.555 × 0.9 = 9.4995, which comes back as 9.5. A code with no
    // index row gives an empty result.
    EXPECT_EQ(PrecoAtacadoPeloIndice(inst.motor, 3, v(10.555)), v(9.5));
    EXPECT_FALSE(PrecoAtacadoPeloIndice(inst.motor, 4, v(10)));
}

TEST_F(TabelaPrecos, ListaDaTabelaNoProdutoAbertoOuGravadaNoOutro) {
    produto(inst.motor, 1, "PORCA");
    produto(inst.motor, 2, "ARRUELA");
    motor::Tabela aberto(inst.motor, Sessao::kAlias, "Estproma.DB");
    aberto.abre();
    ASSERT_TRUE(aberto.buscaChave({1, 1}));
    aberto.edita();
    // The open product gets list 1 in its edit buffer, cut to the cent (12.349 becomes 12.34), and
    // its disk row stays null until that product is saved. The other product's list 2 is written
    // straight to its row, 7.999 becoming 7.99.
    GravaListaDaTabela(inst.motor, aberto, 1, 1, 1, v(12.349));
    GravaListaDaTabela(inst.motor, aberto, 1, 2, 2, v(7.999));
    EXPECT_EQ(aberto.valor("LISTA1").comoReal(), 12.34);
    EXPECT_TRUE(cadastro_teste::leLinha(inst.motor, "Estproma.DB", {1, 1}, {"LISTA1"})[0].second.ehNulo())
        << "o aberto só muda com o seu Gravar";
    aberto.cancela();
    EXPECT_EQ(cadastro_teste::leLinha(inst.motor, "Estproma.DB", {1, 2}, {"LISTA2"}), (Campos{{"LISTA2", 7.99}}));
}

struct Markup : cadastro_teste::CadastroTeste {};

TEST_F(Markup, CodigoSeguinteDaFilial) {
    // An empty register starts at 1. Otherwise the next code is the highest code of the same
    // branch plus one, so branch 2's 9 does not affect branch 1.
    EXPECT_EQ(ProximoCodigoMarkup(inst.motor, 1), 1);
    cadastro_teste::gravaLinha(inst.motor, "Markup.db", {{"Filial", 1}, {"Codigo_Markup", 4}});
    cadastro_teste::gravaLinha(inst.motor, "Markup.db", {{"Filial", 2}, {"Codigo_Markup", 9}});
    EXPECT_EQ(ProximoCodigoMarkup(inst.motor, 1), 5);
    EXPECT_EQ(ProximoCodigoMarkup(inst.motor, 2), 10);
}

TEST_F(Markup, LocalizaPorCodigoOuInicioDaDescricao) {
    for (auto [codigo, descricao] : {std::pair{1, "PECAS NACIONAIS"}, {2, "PECAS IMPORTADAS"}, {3, "OLEOS"}})
        cadastro_teste::gravaLinha(inst.motor, "Markup.db", {{"Filial", 1}, {"Codigo_Markup", codigo}, {"Descricao", descricao}});
    motor::Tabela t(inst.motor, Sessao::kAlias, "Markup.db");
    t.abre();
    // A code finds its row. With no code, the description is matched from its start regardless of
    // case, so "pecas i" finds PECAS IMPORTADAS. A code with no row, or one that is not a number,
    // fails and leaves the cursor on the last row found.
    EXPECT_TRUE(LocalizaMarkup(t, "3", ""));
    EXPECT_EQ(t.valor("Descricao").comoTexto(), "OLEOS");
    EXPECT_TRUE(LocalizaMarkup(t, "", "pecas i"));
    EXPECT_EQ(t.valor("Codigo_Markup").comoInteiro(), 2);
    EXPECT_FALSE(LocalizaMarkup(t, "7", ""));
    EXPECT_FALSE(LocalizaMarkup(t, "x", ""));
    EXPECT_EQ(t.valor("Codigo_Markup").comoInteiro(), 2) << "fica onde estava";
}

}  // namespace
