// The register's list: the key a search text stands for, the nearest key in each order, and the
// filters, whose typed texts are bound values (a quote in them is just a character).

#include <gtest/gtest.h>

#include <functional>

#include "engine/consulta.h"
#include "products/lista_produtos.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;
using motor::Valor;

namespace {

FiltroProdutos filtro(const std::function<void(FiltroProdutos&)>& muda) {
    FiltroProdutos f;
    muda(f);
    return f;
}

std::vector<std::string> textos(const std::vector<Valor>& chave) {
    std::vector<std::string> r;
    for (const auto& v : chave) r.push_back(v.ehNulo() ? "<branco>" : v.comoTexto());
    return r;
}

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
        produto(inst.motor, 3, "PARAFUSO", {{"Nivel1", "02"}, {"SITUACAO", "0"}, {"REFERENCIA", "R'1"}});
        produto(inst.motor, 4, "BUCHA", {{"MARCA", "ACME"}});
        produto(inst.motor, 9, "OUTRA FILIAL", {}, 2);
    }

    std::vector<int64_t> codigos() {
        std::vector<int64_t> r;
        for (lista.primeiro(); !lista.eof(); lista.proximo()) r.push_back(lista.valor("Cod_Reduz").comoInteiro());
        return r;
    }

    int64_t apos(OrdemProduto ordemLista, OrdemProduto ordem, const std::string& texto,
                 const FiltroProdutos& f = {}) {
        AbreListaProdutos(lista, 1, ordemLista, f);
        EXPECT_TRUE(PesquisaListaProdutos(inst.motor, lista, 1, ordemLista, f, ordem, texto));
        return lista.valor("Cod_Reduz").comoInteiro();
    }
};

TEST_F(ListaProdutos, OrdensEFiltrosDaFilial) {
    AbreListaProdutos(lista, 1, OrdemProduto::Nome, {});
    EXPECT_EQ(codigos(), (std::vector<int64_t>{2, 4, 1}));  // active only, by name
    AbreListaProdutos(lista, 1, OrdemProduto::Classificacao, FiltroProdutos::semFiltro());
    EXPECT_EQ(codigos(), (std::vector<int64_t>{4, 2, 1, 3}));  // blanks first
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.situacao = SituacaoFiltro::Inativos; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{3}));
    // Typed texts are values: a quote in them finds its product and injects nothing.
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.situacao = SituacaoFiltro::Todos, f.referencia = "R'1"; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{3}));
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.referencia = "x' or '1'='1"; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{}));
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.marca = "ACME"; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{4}));
    AbreListaProdutos(lista, 1, OrdemProduto::Codigo, filtro([](auto& f) { f.cestPreenchido = Preenchimento::NaoPreenchido; }));
    EXPECT_EQ(codigos(), (std::vector<int64_t>{1, 2, 4}));
}

TEST_F(ListaProdutos, PesquisaVaiAChaveMaisProxima) {
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "BUCHA"), 4);
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "C"), 1);   // the next name
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "ZZZ"), 1);  // past the end: the last
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Nome, "O'"), 1);
    EXPECT_EQ(apos(OrdemProduto::Codigo, OrdemProduto::Codigo, "3"), 4);
    EXPECT_EQ(apos(OrdemProduto::Codigo, OrdemProduto::Codigo, "abc"), 1);  // no code: the first
    EXPECT_EQ(apos(OrdemProduto::Classificacao, OrdemProduto::Classificacao, "01002"), 1);
    EXPECT_EQ(apos(OrdemProduto::Classificacao, OrdemProduto::Classificacao, "01"), 2);
    EXPECT_EQ(apos(OrdemProduto::Classificacao, OrdemProduto::Classificacao, "01002000000000000100000"), 1);
    EXPECT_EQ(apos(OrdemProduto::Nome, OrdemProduto::Formula, "fx"), 2);  // by value, any case
}

}  // namespace
