// Quote and service-order tables: layouts in a fresh company folder, the open-work order of the
// mechanics' index, and the scratch table of order generation.

#include <gtest/gtest.h>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/catalogo.h"
#include "store/tabelas.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "tests/store/verifica_catalogo.h"

using namespace motor;

namespace {

// Checks the quote and service-order tables of a fresh company folder. It checks their keys,
// indexes and field counts, where fields sit in Vencto.DB, and that the Mecanico index lists a
// mechanic's open work before finished work. The fixture supplies motor, pasta and banco, with m
// as a shorter name for motor. The Tmp320 case stands alone. It takes the scratch table's
// definition from catalogo::tabelaTmp320, checks it is not a catalogue table, and creates it in
// its own temporary folder through Tabela::defineDefinicao and criaTabela.
struct CatalogoOrcamentos : TestePastaEmpresa {
    Motor& m = motor;
};

TEST_F(CatalogoOrcamentos, TabelasDeOrcamentos) {
    confereTabelas(banco, {
        {"OrcaOfic.DB", {"Filial", "Tipo", "Codigo"}, {"OsvGerada", "ListaCodigo", "ListaData"}, 123},
        {"OrcaOfii.DB", {"Filial", "Tipo", "NumOrca", "TipoItem", "Item"}, {}, 53},
        {"OperMeca.DB", {"Filial", "NumOS", "TipoItem", "Item", "Seq"}, {"Mecanico"}, 11},
        {"SegTerce.db", {"Filial", "NumOrca"}, {}, 2},
        {"Vencto.DB", {"Filial", "Vct_Codigo"}, {}, 53},
    });
    const auto& vencto = banco.definicao("Vencto.DB");
    EXPECT_EQ(vencto.campos[42].nome, "VCT_PACRES");  // after the ten instalments
    EXPECT_EQ(vencto.campos[43].nome, "Descricao");
    // back() is field 52 of the 53 counted above, so VCT_PDESC must stay the last field.
    EXPECT_EQ(vencto.campos.back().nome, "VCT_PDESC");
}

// The open-work check walks a mechanic's records on "Mecanico" and stops at the first one with an
// end: every open record must come before the finished ones, whatever their order numbers.
TEST_F(CatalogoOrcamentos, IndiceMecanicoTrazServicosAbertosPrimeiro) {
    struct Trabalho {
        int os;
        int mecanico;
        const char* fim;
    };
    // Mechanic 7 has orders 1 and 3 finished and orders 2 and 5 open; order 4 belongs to mechanic
    // 8 and must fall outside the walk.
    const Trabalho trabalhos[] = {
        {1, 7, "02/05/2024 10:00:00"}, {2, 7, ""}, {3, 7, "01/05/2024 09:00:00"}, {4, 8, ""}, {5, 7, ""},
    };
    {
        Tabela t(m, pasta.path(), "OperMeca.DB");
        t.abre();
        for (const auto& w : trabalhos) {
            t.insere();
            t.campo("Filial") = 1;
            t.campo("NumOS") = w.os;
            t.campo("TipoItem") = "Serv";
            t.campo("Item") = 1;
            t.campo("Seq") = 1;
            t.campo("CodMecanico") = w.mecanico;
            t.campo("Inicio") = "01/05/2024 08:00:00";
            // An empty end text is read back as null, which is what marks a record as open below.
            t.campo("Fim") = w.fim;
            t.grava();
        }
    }
    Tabela t(m, pasta.path(), "OperMeca.DB");
    t.defineIndice("Mecanico");
    t.abre();
    // Seeks branch 1 and mechanic 7 on the leading fields of the index.
    t.buscaProxima({1, 7});
    std::vector<std::pair<int64_t, bool>> vistos;  // order, open
    while (!t.eof() && t.campo("CodMecanico").comoInteiro() == 7) {
        vistos.push_back({t.campo("NumOS").comoInteiro(), t.campo("Fim").ehNulo()});
        t.proximo();
    }
    // Four records for mechanic 7, with the one for mechanic 8 left out.
    ASSERT_EQ(vistos.size(), 4u);
    EXPECT_TRUE(vistos[0].second);
    EXPECT_TRUE(vistos[1].second);
    EXPECT_FALSE(vistos[2].second);
    EXPECT_FALSE(vistos[3].second);
    // The open records are 2 and 5; checking their sum (7) accepts either order between them,
    // since only open-before-finished is required.
    EXPECT_EQ(vistos[0].first + vistos[1].first, 2 + 5);
}

TEST(CatalogoTmp320, DefinicaoDaSelecaoDeItens) {
    auto def = catalogo::tabelaTmp320();
    EXPECT_EQ(def.nome, "Tmp320.db");
    EXPECT_FALSE(catalogo::existe(def.nome));  // made in the scratch folder, never with a company
    EXPECT_EQ(def.chavePrimaria(), nullptr);
    EXPECT_TRUE(def.indices.empty());
    const std::vector<std::pair<std::string, TipoCampo>> esperados = {
        {"filial", TipoCampo::Inteiro}, {"tipo", TipoCampo::Texto},       {"numorca", TipoCampo::Inteiro},
        {"tipoitem", TipoCampo::Texto}, {"item", TipoCampo::Inteiro},     {"cod_reduz", TipoCampo::Inteiro},
        {"descr_prod", TipoCampo::Texto}, {"saldo", TipoCampo::Moeda},    {"unid_pad", TipoCampo::Texto},
        {"precouniliq", TipoCampo::Moeda}, {"totalitem", TipoCampo::Moeda}, {"qtdped", TipoCampo::Moeda},
    };
    ASSERT_EQ(def.campos.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(def.campos[i].nome, esperados[i].first);
        EXPECT_EQ(def.campos[i].tipo, esperados[i].second) << esperados[i].first;
    }
    // The text widths 3, 4, 60 and 3 are pinned here, and each is checked below to be at least as
    // wide as the matching OrcaOfii.DB field.
    EXPECT_EQ(def.campo("tipo")->tamanho, 3);
    EXPECT_EQ(def.campo("tipoitem")->tamanho, 4);
    EXPECT_EQ(def.campo("descr_prod")->tamanho, 60);
    EXPECT_EQ(def.campo("unid_pad")->tamanho, 3);

    // It can be created, and it takes a document item whole.
    PastaTemporaria pasta;
    Motor m;
    usaServidorDoTeste(m, pasta);
    Tabela t(m, pasta.path(), def.nome);
    // Created from the definition itself rather than through atualizaPasta, since this name is not
    // a catalogue table.
    t.defineDefinicao(def);
    t.criaTabela();
    t.abre();
    const auto& item = catalogo::definicao("OrcaOfii.DB");
    // These names differ in letter case from the lowercase names listed above, so campo() must
    // match them regardless of case for the lookups to succeed.
    for (const char* campo : {"Filial", "Tipo", "NumOrca", "TipoItem", "Item", "Cod_Reduz", "Descr_Prod", "Unid_Pad"}) {
        SCOPED_TRACE(campo);
        auto destino = def.campo(campo);
        ASSERT_NE(destino, nullptr);
        // Each pair must agree on tipoTexto, and the scratch width must be at least the item's so
        // that no item value is cut when copied.
        EXPECT_EQ(tipoTexto(destino->tipo), tipoTexto(item.campo(campo)->tipo));
        EXPECT_GE(destino->tamanho, item.campo(campo)->tamanho);
    }
}

}  // namespace
