// The balances per product grid without its window: sizes as columns (none, twelve), colours as
// rows, the "Con" quantities by variant, unregistered sizes, the scratch table, and a group of
// three stores whose other folders "Todas as Lojas" adds.

#include <gtest/gtest.h>

#include "engine/tabela.h"
#include "stock/saldos_por_produto.h"
#include "store/instalacao_existente.h"
#include "tests/stock/saldos_teste.h"

using saldos_teste::SaldosTeste;

namespace {

// The product every grid in this file is read for.
constexpr int kProduto = 7;

// Each test registers kProduto, writes sizes, balance rows and approval items for it, then reads
// its March 2024 grid.
struct SaldosPorProdutoTeste : SaldosTeste {
    SaldosPorProdutoTeste() {
        produto(kProduto);  // the installation's colours: 1 "Única", 2 "Preto", 6 "Azul"
    }
    void tamanho(const std::string& t) { insere("Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", kProduto}, {"TAMANHO", t}}); }
    // todas asks for the group's other stores as well.
    SaldosPorProduto le(bool todas = false) { return LeSaldosPorProduto(sessao, {"03/2024", kProduto, todas}); }
    // A goods-out-on-approval item (movement type 54 or 55), not sold yet unless venda is given.
    void condicional(int nota, int estHist, double qtd, const std::string& tam, int deposito, const std::string& venda = "") {
        // this-> is needed because the parameter nota hides the base's helper of the same name.
        this->nota(nota, estHist, "2024-03-05");
        item({.nota = nota, .produto = kProduto, .quantidade = qtd, .data = "2024-03-05", .tamanho = tam,
              .deposito = deposito, .outros = {{"COD_VENDA", venda}}});
    }
};

TEST_F(SaldosPorProdutoTeste, ProdutoSemTamanhos) {
    // The row's depot code picks the grid's colour row, so depot 1 shows as "Única (1)".
    saldo("202403", kProduto, 5, 0, "", 1);
    saldo("202403", kProduto, 3, 0, "", 9);  // a code without colour
    const auto s = le();
    // With no sizes registered, the grid has a single "Qtd" column.
    EXPECT_EQ(s.titulos, std::vector<std::string>{"Qtd"});
    ASSERT_EQ(s.linhas.size(), 2u);
    EXPECT_EQ(s.linhas[0].cor, "Única (1)");
    EXPECT_EQ(s.linhas[0].loja, 1);
    EXPECT_DOUBLE_EQ(s.linhas[0].tamanhos[0], 5);
    EXPECT_EQ(s.linhas[1].cor, "");
    EXPECT_DOUBLE_EQ(s.linhas[1].tamanhos[0], 3);
}

TEST_F(SaldosPorProdutoTeste, DozeTamanhosMostramDezSemMensagem) {
    const char* tamanhos[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (const char* t : tamanhos) tamanho(t);
    saldo("202403", kProduto, 2, 0, "02", 1);
    saldo("202403", kProduto, 4, 0, "10", 1);
    saldo("202403", kProduto, 6, 0, "12", 1);  // no column, no message
    const auto s = le();
    // Only the first ten registered sizes become columns, so "10" is the last title and size "12"
    // has nowhere to go.
    ASSERT_EQ(s.titulos.size(), 10u);
    EXPECT_EQ(s.titulos[9], "10");
    ASSERT_EQ(s.linhas.size(), 1u);
    // Column 1 is size "02" and column 9 is size "10".
    EXPECT_DOUBLE_EQ(s.linhas[0].tamanhos[1], 2);
    EXPECT_DOUBLE_EQ(s.linhas[0].tamanhos[9], 4);
}

TEST_F(SaldosPorProdutoTeste, UmaLinhaPorCorETamanhoNaoCadastrado) {
    tamanho("M");
    tamanho("G");
    saldo("202403", kProduto, 1.5, 0, "G", 6);
    saldo("202403", kProduto, 2.5, 0, "M", 6);  // the same colour: one grid row
    saldo("202403", kProduto, 7, 0, "GG", 6);
    saldo("202403", kProduto, 0, 0, "XG", 6);  // nothing on hand: no message
    // The unregistered size with stock is reported with its quantity; "XG", with nothing on hand,
    // is not.
    roteiro.esperaMensagem("Tamanho: GG está com saldo de:       7,00 mas não está cadastrado.", TipoMensagem::Aviso);
    const auto s = le();
    // Titles come sorted, "G" before "M", whatever the order of registration.
    EXPECT_EQ(s.titulos, (std::vector<std::string>{"G", "M"}));
    ASSERT_EQ(s.linhas.size(), 1u);
    EXPECT_EQ(s.linhas[0].cor, "Azul (6)");
    EXPECT_DOUBLE_EQ(s.linhas[0].tamanhos[0], 1.5);
    EXPECT_DOUBLE_EQ(s.linhas[0].tamanhos[1], 2.5);

    // The scratch table lives in the session's temporary folder.
    motor::Tabela tmp(inst.motor, sessao.DirTmpDb, kTabelaSaldosProduto);
    GravaSaldosPorProduto(sessao, s, tmp);
    GravaSaldosPorProduto(sessao, s, tmp);  // recreated, not appended
    // One grid row gives one record, whose second column holds size "M".
    EXPECT_EQ(tmp.quantidadeRegistros(), 1);
    EXPECT_EQ(tmp.valor("cor").comoTexto(), "Azul (6)");
    EXPECT_DOUBLE_EQ(tmp.valor("tamanho2").comoReal(), 2.5);
}

TEST_F(SaldosPorProdutoTeste, CondicionaisPelaVariante) {
    tamanho("P");
    saldo("202403", kProduto, 10, 0, "P", 1);
    condicional(1, 54, 2, "P", 1);
    condicional(2, 55, 3, "P", 1);
    condicional(3, 54, 4, "P", 1, "S");  // sold: not out on approval any more
    condicional(4, 51, 5, "P", 1);       // a sale
    condicional(5, 54, 1, "P", 2);       // a colour with no balance row gets a row
    struct Caso {
        int modelo;
        int loja;
        double con;
    };
    // Model 0 gives store 1 and no "Con". Models 51 and 329 give store 0 and Con 2 + 3 = 5,
    // leaving out the sold item and the sale, plus a row for depot 2. Model 207 gives store 0 and
    // no "Con".
    for (const Caso c : {Caso{0, 1, 0}, Caso{51, 0, 5}, Caso{329, 0, 5}, Caso{207, 0, 0}}) {
        SCOPED_TRACE(c.modelo);
        sessao.ModeloFatNf = c.modelo;
        const auto s = le();
        ASSERT_FALSE(s.linhas.empty());
        EXPECT_EQ(s.linhas[0].loja, c.loja);
        EXPECT_DOUBLE_EQ(s.linhas[0].condicionais[0], c.con);
        // The second row appears only when the depot-2 approval item is counted.
        EXPECT_EQ(s.linhas.size(), c.con != 0 ? 2u : 1u);
    }
}

TEST_F(SaldosPorProdutoTeste, MesIncompletoRecusado) {
    // A month with blank digits is refused with invalid_argument.
    EXPECT_THROW(LeSaldosPorProduto(sessao, {"  /2024", kProduto, false}), std::invalid_argument);
}

// Three stores of one group, each company in its own folder.
struct TresLojas : ::testing::Test {
    // An installation of three companies, each helper below writing straight into one company's
    // folder.
    InstalacaoTeste inst{3};
    // Every expected message must have been shown by the end of each test.
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // The folder of the installation's i-th company.
    std::string pasta(size_t i) { return instalacao::pastaEmpresa(inst.opcoes.caminhos, inst.opcoes.empresas[i]); }
    void insere(const std::string& pasta, const std::string& tabela, const saldos_teste::Campos& campos) {
        motor::Tabela t(inst.motor, pasta, tabela);
        t.abre();
        t.insere();
        for (const auto& [nome, valor] : campos) t.campo(nome) = valor;
        t.grava();
    }
    // Writes a March 2024 balance row for kProduto in the folder of store `loja`.
    void saldo(size_t loja, double fisico, const std::string& tamanho, int deposito) {
        insere(pasta(loja), "Sldpr.DB", {{"Filial", 1}, {"Ano_Mes", "202403"}, {"Cod_Reduz", kProduto},
                                         {"Tamanho", tamanho}, {"Cod_Deposi", deposito}, {"Fisico", fisico}});
    }
};

TEST_F(TresLojas, TodasAsLojasSomaAsOutrasPastasDoGrupo) {
    auto& s = inst.sessao;
    s.ModeloFatNf = 207;
    s.GrupoEmpresa = 1;
    s.LojaAtual = 0;
    // Model 207 with a company group shows "Todas as Lojas".
    EXPECT_TRUE(MostraTodasAsLojas(s));
    // The size is registered only in the session's data folder.
    insere(s.DirDados, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", kProduto}, {"TAMANHO", "P"}});
    saldo(0, 1, "P", 2);
    saldo(1, 20, "P", 2);
    saldo(2, 300, "P", 2);
    saldo(2, 9, "XX", 2);  // another store's unknown size: dropped without a message
    // Adds an approval item (type 54) of 4 units in store 2.
    insere(pasta(2), "Notas.DB", {{"Filial", 1}, {"Num_Nota", 1}, {"Tipo_Nota", 1}, {"Cod_Clifor", 1},
                                  {"DT_ENTRADA", "2024-03-02"}, {"Est_Hist", 54}});
    insere(pasta(2), "Notai.DB", {{"Filial", 1}, {"Num_Nota", 1}, {"Tipo_Nota", 1}, {"Cod_Clifor", 1},
                                  {"DT_ENTRADA", "2024-03-02"}, {"Num_Item", 1}, {"Cod_Reduz", kProduto},
                                  {"TAMANHO", "P"}, {"Cod_Deposi", 2}, {"QUANTIDADE", 4.0}});

    // Without todas, only one row comes back.
    const auto so = LeSaldosPorProduto(s, {"03/2024", kProduto, false});
    ASSERT_EQ(so.linhas.size(), 1u);

    const auto todas = LeSaldosPorProduto(s, {"03/2024", kProduto, true});
    ASSERT_EQ(todas.linhas.size(), 3u);
    double total = 0;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // There is one row per store, in the order of the installation's companies, each named
        // after its company.
        EXPECT_EQ(todas.linhas[i].loja, static_cast<int>(i));
        EXPECT_EQ(todas.linhas[i].cor, "Preto (2)");
        EXPECT_EQ(todas.linhas[i].nomeLoja, inst.opcoes.empresas[i].nome);
        total += todas.linhas[i].tamanhos[0];
    }
    // 1 + 20 + 300 are the three stores' "P" balances.
    EXPECT_DOUBLE_EQ(total, 321);
    EXPECT_DOUBLE_EQ(todas.linhas[2].condicionais[0], 4);  // other stores' "Con" for every variant
    EXPECT_DOUBLE_EQ(todas.linhas[0].condicionais[0], 0);

    // Another model, or a user of level "USU", hides the option; level "ADM" shows it again under
    // model 51.
    s.ModeloFatNf = 0;
    EXPECT_FALSE(MostraTodasAsLojas(s));
    s.ModeloFatNf = 51;
    s.NivelUsuario = "USU";
    EXPECT_FALSE(MostraTodasAsLojas(s));
    s.NivelUsuario = "ADM";
    EXPECT_TRUE(MostraTodasAsLojas(s));
}

}  // namespace
