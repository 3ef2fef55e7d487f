// The register's list: the key a search text stands for, the nearest key in each order, and the
// filters, whose typed texts are bound values (a quote in them is just a character).

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/consulta.h"
#include "engine/transacao.h"
#include "products/lista_produtos.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;
using motor::Valor;

namespace {

// Tests the product list. ChaveDaPesquisa splits a typed text into the key fields of an order.
// AbreListaProdutos opens one branch's products in an order under a filter. PesquisaListaProdutos
// moves that open query to the nearest key, and it is given the same order and filter the list was
// opened with, as apos does. The fixture adds four products to branch 1 and one to branch 2, which
// no listing shows; filtro builds a FiltroProdutos from its defaults as changed by a lambda.
FiltroProdutos filtro(const std::function<void(FiltroProdutos&)>& muda) {
    FiltroProdutos f;
    muda(f);
    return f;
}

// Null key fields become "<branco>" so expected keys can be written as plain strings.
std::vector<std::string> textos(const std::vector<Valor>& chave) {
    std::vector<std::string> r;
    for (const auto& v : chave) r.push_back(v.ehNulo() ? "<branco>" : v.comoTexto());
    return r;
}

// Classification levels are 2, 3, 4, 3, 6 and 6 characters wide, 24 in all. Extra text is dropped,
// a short text leaves a partial level and then nulls ("0100200" gives 01, 002, "00"), and
// NivelAlfa ends with the name. A non-numeric code gives an empty key.
TEST(ChaveDaPesquisa, ClassificacaoCortadaNosSeisNiveis) {
    using V = std::vector<std::string>;
    struct Caso {
        const char* texto;
        V chave;
    };
    const Caso casos[] = {
        {"01002000300400000500000A", {"01", "002", "0003", "004", "000005", "00000A"}},
        {"01002000300400000500000ABC", {"01", "002", "0003", "004", "000005", "00000A"}},
        {"0100200", {"01", "002", "00", "<branco>", "<branco>", "<branco>"}},
        {"0", {"0", "<branco>", "<branco>", "<branco>", "<branco>", "<branco>"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(textos(ChaveDaPesquisa(OrdemProduto::Classificacao, c.texto)), c.chave);
    }
    EXPECT_EQ(textos(ChaveDaPesquisa(OrdemProduto::NivelAlfa, "01002000300400000aPARAFUSO")),
              (V{"01", "002", "0003", "004", "00000a", "PARAFUSO"}));
    EXPECT_EQ(textos(ChaveDaPesquisa(OrdemProduto::Codigo, "42")), (V{"42"}));
    EXPECT_TRUE(ChaveDaPesquisa(OrdemProduto::Codigo, "4x").empty());
}

struct ListaProdutos : cadastro_teste::CadastroTeste {
    motor::Consulta lista{inst.motor, Sessao::kAlias};

    void SetUp() override {
        produto(inst.motor, 1, "PORCA", {{"Nivel1", "01"}, {"Nivel2", "002"}, {"REFERENCIA", "O'B-1"}});
        produto(inst.motor, 2, "ARRUELA", {{"Nivel1", "01"}, {"Nivel2", "001"}, {"Formula", "FX-10"}});
        // SITUACAO "0" makes product 3 the only inactive one, and 4 has no levels, so its
        // classification is blank.
        produto(inst.motor, 3, "PARAFUSO", {{"Nivel1", "02"}, {"SITUACAO", "0"}, {"REFERENCIA", "R'1"}});
        produto(inst.motor, 4, "BUCHA", {{"MARCA", "ACME"}});
        produto(inst.motor, 9, "OUTRA FILIAL", {}, 2);
    }

    std::vector<int64_t> codigos() {
        std::vector<int64_t> r;
        for (lista.primeiro(); !lista.eof(); lista.proximo()) r.push_back(lista.valor("Cod_Reduz").comoInteiro());
        return r;
    }

    // The search order may differ from the list's order, as in the Formula case. The result is the
    // code at the position the search reached.
    int64_t apos(OrdemProduto ordemLista, OrdemProduto ordem, const std::string& texto,
                 const FiltroProdutos& f = {}) {
        AbreListaProdutos(lista, 1, ordemLista, f);
        EXPECT_TRUE(PesquisaListaProdutos(inst.motor, lista, 1, ordemLista, f, ordem, texto));
        return lista.valor("Cod_Reduz").comoInteiro();
    }
};

TEST_F(ListaProdutos, OrdensEFiltrosDaFilial) {
    AbreListaProdutos(lista, 1, OrdemProduto::Nome, {});
    // The default filter keeps active products only: ARRUELA, BUCHA, PORCA.
    EXPECT_EQ(codigos(), (std::vector<int64_t>{2, 4, 1}));  // active only, by name
    AbreListaProdutos(lista, 1, OrdemProduto::Classificacao, FiltroProdutos::semFiltro());
    // Blank levels sort before "01", so 4 comes before 2 (01/001), 1 (01/002) and 3 (02).
    EXPECT_EQ(codigos(), (std::vector<int64_t>{4, 2, 1, 3}));  // blanks first
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.situacao = SituacaoFiltro::Inativos; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{3}));
    // Typed texts are values: a quote in them finds its product and injects nothing.
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.situacao = SituacaoFiltro::Todos, f.referencia = "R'1"; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{3}));
    // The quoted condition is matched as a literal reference, finds none, and is not read as a
    // condition true for every row.
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.referencia = "x' or '1'='1"; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{}));
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.marca = "ACME"; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{4}));
    // Product 3 is missing only because the default filter already drops inactive products.
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.cestPreenchido = Preenchimento::NaoPreenchido; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{1, 2, 4}));
}

TEST_F(ListaProdutos, PesquisaVaiAChaveMaisProxima) {
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "BUCHA"), 4);
    // The active names are ARRUELA, BUCHA, PORCA, so "C" lands on PORCA, code 1.
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "C"), 1);   // the next name
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "ZZZ"), 1);  // past the end: the last
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "O'"), 1);
    // Code 3 is inactive and not in the list, so the nearest code not below 3 is 4.
    EXPECT_EQ(apos(OrdemProduto::Codigo, OrdemProduto::Codigo, "3"), 4);
    EXPECT_EQ(apos(OrdemProduto::Codigo, OrdemProduto::Codigo, "abc"), 1);  // no code: the first
    EXPECT_EQ(apos(OrdemProduto::Classificacao, OrdemProduto::Classificacao, "01002"), 1);
    // "01" with null further levels sorts before 01/001, so the search lands on 2.
    EXPECT_EQ(apos(OrdemProduto::Classificacao, OrdemProduto::Classificacao, "01"), 2);
    // This key is 01, 002, 0000, …, which is above product 1's blank third level. No row follows,
    // so the search stays on the last row, 1.
    EXPECT_EQ(apos(OrdemProduto::Classificacao, OrdemProduto::Classificacao, "01002000000000000100000"), 1);
    // The list is by name while the search is by formula; lowercase "fx" still finds "FX-10".
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Formula, "fx"), 2);  // by value, any case
}

// A branch long enough for the search to land blocks away from the start: the list reads the
// rows around the key found, not the ones before it, and they are the list's own rows.
TEST_F(ListaProdutos, PesquisaLongeLeSoAsLinhasEmVoltaDaChave) {
    // Codes 100 to 3099: every code divisible by 9 is inactive (333 of them), leaving 2667 active
    // rows, far more than the 768 reads allowed below. Names are spread out by c * 7919 % 10007.
    constexpr int kProdutos = 3000;
    {
        // All inserts share one transaction, confirmed once at the end of the block.
        motor::Transacao tr(inst.motor.banco(Sessao::kAlias));
        motor::Tabela t(inst.motor, Sessao::kAlias, "Estproma.DB");
        t.abre();
        for (int c = 100; c < 100 + kProdutos; ++c) {
            char nome[16], nivel[4];
            // "PECA " plus five digits is ten characters, so it fits in 16 with room for the
            // terminator; the level is two digits.
            std::snprintf(nome, sizeof nome, "PECA %05d", c * 7919 % 10007);
            std::snprintf(nivel, sizeof nivel, "%02d", 1 + c % 4);
            t.insere();
            for (const auto& [campo, valor] : std::vector<std::pair<const char*, Valor>>{
                     {"Filial", 1}, {"Cod_Reduz", c}, {"UNID_PAD", "UN"}, {"SITUACAO", c % 9 ? "1" : "0"},
                     // The first tenth without a name and a group: blanks sort first.
                     {"NOME1", c < 400 ? Valor() : Valor(nome)}, {"Nivel1", c < 400 ? Valor() : Valor(nivel)}})
                t.campo(campo) = valor;
            t.grava();
        }
        tr.confirma();
    }
    struct Caso {
        OrdemProduto ordem;
        const char* texto;
        const char* campo;  // the key's first field: the row found and the one before it
    };
    const Caso casos[] = {
        {OrdemProduto::Nome, "PECA 04", "NOME1"},
        {OrdemProduto::Nome, "PECA 0", "NOME1"},  // after the blank names, within the first blocks
        {OrdemProduto::Classificacao, "03", "Nivel1"},
        {OrdemProduto::Classificacao, "01", "Nivel1"},  // back from it, only blank groups
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // A second query reads the whole list to get, by position, each row's code and key field
        // to compare with.
        motor::Consulta inteira{inst.motor, Sessao::kAlias};
        AbreListaProdutos(inteira, 1, caso.ordem, {});
        std::vector<std::string> todas, chaves;
        for (inteira.primeiro(); !inteira.eof(); inteira.proximo()) {
            todas.push_back(inteira.valor("Cod_Reduz").comoTexto());
            chaves.push_back(inteira.valor(caso.campo).comoTexto());
        }

        AbreListaProdutos(lista, 1, caso.ordem, {});
        ASSERT_TRUE(PesquisaListaProdutos(inst.motor, lista, 1, caso.ordem, {}, caso.ordem, caso.texto));
        EXPECT_LE(lista.linhasLidas(), 3 * 256) << "the first block and the two around the key";
        // The marker is the row's position in the whole list, so it indexes todas and chaves
        // directly.
        const auto p = static_cast<size_t>(lista.marcador());
        ASSERT_TRUE(p > 0 && p < todas.size());
        // The row found is the first one whose key is not below the text, and the row before it is
        // below the text.
        EXPECT_GE(chaves[p], std::string(caso.texto));
        EXPECT_LT(chaves[p - 1], std::string(caso.texto));
        std::vector<std::string> vistas, esperadas;
        // Takes up to 300 rows from p back towards 0. At 0 the size_t decrement wraps to a huge
        // value, and i < todas.size() ends the loop.
        for (size_t i = p; i + 300 > p && i < todas.size(); --i) esperadas.push_back(todas[i]);
        for (size_t i = 0; i < esperadas.size(); ++i, lista.anterior())
            vistas.push_back(lista.valor("Cod_Reduz").comoTexto());
        EXPECT_EQ(vistas, esperadas);
        // After walking back, the list returns to p and walks forward up to 600 rows, each of
        // which must match the full list.
        lista.irParaMarcador(static_cast<int64_t>(p));
        for (size_t i = p; i < todas.size() && i < p + 600; ++i, lista.proximo())
            ASSERT_EQ(lista.valor("Cod_Reduz").comoTexto(), todas[i]) << i;
    }
}

}  // namespace
