// Invoices, receivables, orders and the registers they refer to: layouts in a fresh company
// folder, the stock index of invoice items, and the fields that link one table to another.

#include <gtest/gtest.h>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/catalogo.h"
#include "store/tabelas.h"
#include "tests/engine/pasta_temporaria.h"
#include "tests/store/verifica_catalogo.h"

using namespace motor;

namespace {

// Checks the invoice, receivables and order tables of a fresh company folder, then how they fit
// together. The fixture cases read layouts from banco and write items into Notai.DB. They check
// that the AnoMes index groups one product's month and orders it by date; m is only a shorter name
// for the fixture's motor. The two CatalogoLigacoes cases need no folder. They read definitions
// straight from catalogo::definicao, compare linked fields by type and width, and compare copied
// fields by numeric kind, integer width and text length.
struct CatalogoMovimento : TestePastaEmpresa {
    Motor& m = motor;
};

// Key of Notas.DB, reused wherever an item or another table links back to its invoice.
const std::vector<std::string> kNota{"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA"};
// The invoice key plus Num_Item, used as the key of both Notai.DB and NOTAI3.DB.
const std::vector<std::string> kItemNota{"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA", "Num_Item"};

TEST_F(CatalogoMovimento, TabelasDeMovimento) {
    confereTabelas(banco, {
        {"Notas.DB", kNota, {}, 112},
        {"Notai.DB", kItemNota, {"AnoMes", "Reduzido"}, 92},
        {"NOTAI3.DB", kItemNota, {}, 48},
        {"Duplicat.DB", {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT"}, {"NotaCliente"}, 69},
        {"DUPLICA2.DB", {"Filial", "Sistema", "Data_Ven", "Duplicata", "Cod_Clifor", "Data_Ent"}, {}, 6},
        {"BAIXADPL.DB", {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT", "DATA_PAG", "Sequencia"}, {}, 8},
        {"Pdcps.DB", {"Filial", "SISTEMA", "Num_Pdcp", "Cod_Clifor"}, {}, 31},
        {"Pdcpi.DB", {"Filial", "SISTEMA", "Num_Pdcp", "Cod_Clifor", "Num_Item", "Sequencia"},
         {"Reduzido/Pedido/Clifor"}, 21},
        {"TIPOD_CC.DB", {"TDoc_Cod"}, {}, 2},
        {"Banco.DB", {"Filial", "Cod_Banco"}, {}, 3},
        {"HistCC.DB", {"Cod_Histo"}, {"Desc_Histo"}, 2},
        {"Plnctafc.DB", {"Reduzido"}, {"Descricao"}, 2},
        {"CustoCC.DB", {"Cod_CCusto"}, {"Nome_CC"}, 2},
        {"Natuoper.DB", {"Cod_NatOpe", "COMPLNATOP"}, {}, 3},
    });
}

// The stock engine seeks (branch, month, product, size, depot) on "AnoMes" and walks while they
// match; the stock card lists that walk in date order.
TEST_F(CatalogoMovimento, IndiceAnoMesAgrupaProdutoDoMesEmOrdemDeData) {
    // One invoice item to write; an empty size is stored so that the walk below reads it back as
    // null.
    struct Item {
        int nota;
        const char* anoMes;
        int produto;
        const char* tamanho;
        const char* data;
    };
    // Expected walk for branch 1, month 202405, product 10, no size, depot 1. Notes 5 (20/05) and
    // 9 (03/05) match and come out as 9 then 5. Note 7 has size G, so it follows the group and
    // ends the walk. Note 3 is in 202404 and note 4 is product 11, both outside the seek.
    const Item itens[] = {
        {5, "202405", 10, "", "20/05/2024"}, {7, "202405", 10, "G", "01/05/2024"},
        {9, "202405", 10, "", "03/05/2024"}, {3, "202404", 10, "", "30/04/2024"},
        {4, "202405", 11, "", "01/05/2024"},
    };
    {
        Tabela t(m, pasta.path(), "Notai.DB");
        t.abre();
        for (const auto& i : itens) {
            t.insere();
            t.campo("Filial") = 1;
            t.campo("Num_Nota") = i.nota;
            t.campo("Tipo_Nota") = 3;
            t.campo("Cod_Clifor") = 100;
            t.campo("DT_ENTRADA") = i.data;
            t.campo("Num_Item") = 1;
            t.campo("ANO_MES") = i.anoMes;
            t.campo("Cod_Reduz") = i.produto;
            t.campo("TAMANHO") = i.tamanho;
            t.campo("Cod_Deposi") = 1;
            t.grava();
        }
    }
    Tabela t(m, pasta.path(), "Notai.DB");
    // The index is chosen before opening, so the table opens already in AnoMes order.
    t.defineIndice("AnoMes");
    t.abre();
    // Seek values follow the grouped fields in order: branch 1, month 202405, product 10, empty
    // size, depot 1.
    t.buscaProxima({1, "202405", 10, "", 1});
    std::vector<int64_t> notas;
    // Walks only while the month, the product, the null size and the depot all still match the
    // seek.
    while (!t.eof() && t.campo("ANO_MES").comoTexto() == "202405" && t.campo("Cod_Reduz").comoInteiro() == 10 &&
           t.campo("TAMANHO").ehNulo() && t.campo("Cod_Deposi").comoInteiro() == 1) {
        notas.push_back(t.campo("Num_Nota").comoInteiro());
        t.proximo();
    }
    // Date order puts 03/05 (note 9) before 20/05 (note 5), although note 5 was inserted first.
    EXPECT_EQ(notas, (std::vector<int64_t>{9, 5}));
    // The walk must stop on a row rather than at the end, because the size-G item of the same
    // month and product comes right after the empty-size group.
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.campo("TAMANHO").comoTexto(), "G");
}

// Fields that one table looks up by another's values (details on their master, seeks on another
// table's key) must hold the same kind of value, and texts the same width.
TEST(CatalogoLigacoes, CamposLigadosTemOMesmoTipo) {
    // One link: each field in campos is paired by position with camposOutra in outra, so both
    // lists must have the same length.
    struct Ligacao {
        const char* tabela;
        std::vector<std::string> campos;
        const char* outra;
        std::vector<std::string> camposOutra;
    };
    // Names may differ between the two sides, as with Nat_Oper against Cod_NatOpe or NumOrca
    // against Codigo, because only the position pairs them.
    const std::vector<Ligacao> ligacoes = {
        {"Notai.DB", kNota, "Notas.DB", kNota},
        {"NOTAI3.DB", kItemNota, "Notai.DB", kItemNota},
        {"Notas.DB", {"Est_Hist"}, "Histest.DB", {"Est_Hist"}},
        {"Notai.DB", {"Filial", "ANO_MES", "Cod_Reduz", "TAMANHO", "Cod_Deposi"}, "Sldpr.DB",
         {"Filial", "Ano_Mes", "Cod_Reduz", "Tamanho", "Cod_Deposi"}},
        {"Pdcpi.DB", {"Filial", "Sistema", "Num_Pdcp", "Cod_Clifor"}, "Pdcps.DB",
         {"Filial", "Sistema", "Num_Pdcp", "Cod_Clifor"}},
        {"Duplicat.DB", {"Filial", "SISTEMA", "DATA_VEN", "DUPLICATA", "Cod_Clifor", "DATA_ENT"}, "DUPLICA2.DB",
         {"Filial", "Sistema", "Data_Ven", "Duplicata", "Cod_Clifor", "Data_Ent"}},
        {"Duplicat.DB", {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT"}, "BAIXADPL.DB",
         {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT"}},
        {"Duplicat.DB", {"Filial", "SISTEMA", "Cod_Clifor", "Nota"}, "Notas.DB",
         {"Filial", "Sistema", "Cod_Clifor", "Num_Nota"}},
        {"Duplicat.DB", {"TDoc_Cod"}, "TIPOD_CC.DB", {"TDoc_Cod"}},
        {"Duplicat.DB", {"Filial", "Cod_Banco"}, "Banco.DB", {"Filial", "Cod_Banco"}},
        {"Duplicat.DB", {"Cod_Histo"}, "HistCC.DB", {"Cod_Histo"}},
        {"Duplicat.DB", {"Reduzido"}, "Plnctafc.DB", {"Reduzido"}},
        {"Duplicat.DB", {"Cod_CCusto"}, "CustoCC.DB", {"Cod_CCusto"}},
        {"Notas.DB", {"Nat_Oper", "COMPLNATOP"}, "Natuoper.DB", {"Cod_NatOpe", "COMPLNATOP"}},
        {"OrcaOfii.DB", {"Filial", "Tipo", "NumOrca"}, "OrcaOfic.DB", {"Filial", "Tipo", "Codigo"}},
        {"OperMeca.DB", {"Filial", "NumOS", "TipoItem", "Item"}, "OrcaOfii.DB",
         {"Filial", "NumOrca", "TipoItem", "Item"}},
        {"SegTerce.db", {"Filial", "NumOrca"}, "OrcaOfic.DB", {"Filial", "Codigo"}},
        {"Vencto.DB", {"Filial", "Vct_Codigo"}, "OrcaOfic.DB", {"Filial", "Vct_Codigo"}},
    };
    // SmallInt and Inteiro count as one kind for the type check, so a SmallInt may link to an
    // Inteiro, while the width check below still applies to them.
    auto inteiro = [](TipoCampo t) { return t == TipoCampo::SmallInt || t == TipoCampo::Inteiro; };
    for (const auto& l : ligacoes) {
        // Definitions come straight from the catalogue, so no engine or folder is needed here.
        const auto& a = catalogo::definicao(l.tabela);
        const auto& b = catalogo::definicao(l.outra);
        for (size_t i = 0; i < l.campos.size(); ++i) {
            SCOPED_TRACE(std::string(l.tabela) + "." + l.campos[i] + " / " + l.outra + "." + l.camposOutra[i]);
            auto ca = a.campo(l.campos[i]);
            auto cb = b.campo(l.camposOutra[i]);
            // Stops this pair when either name is missing, since the checks below dereference
            // both.
            ASSERT_TRUE(ca && cb);
            EXPECT_TRUE(ca->tipo == cb->tipo || (inteiro(ca->tipo) && inteiro(cb->tipo)));
            // Widths must be equal for every pair, numeric ones included.
            EXPECT_EQ(ca->tamanho, cb->tamanho);
        }
    }
}

// What the withdrawal, the order generation and the receivables copy from a document must fit
// where it lands: no text cut, no code narrowed to a small integer.
TEST(CatalogoLigacoes, CopiasDoDocumentoCabemNoDestino) {
    // One copy: campoOrigem of origem is written into campoDestino of destino.
    struct Copia {
        const char* origem;
        const char* campoOrigem;
        const char* destino;
        const char* campoDestino;
    };
    const Copia copias[] = {
        {"OrcaOfic.DB", "Codigo", "Notas.DB", "Num_Nota"},
        {"OrcaOfic.DB", "Cod_Clifor", "Notas.DB", "Cod_Clifor"},
        {"OrcaOfic.DB", "DataFimOS", "Notas.DB", "DT_ENTRADA"},
        {"OrcaOfii.DB", "Cod_Reduz", "Notai.DB", "Cod_Reduz"},
        {"OrcaOfii.DB", "Quantidade", "Notai.DB", "QUANTIDADE"},
        {"OrcaOfii.DB", "PrecoUniLiq", "Notai.DB", "PRECO_UNIT"},
        {"OrcaOfii.DB", "TotalItem", "Notai.DB", "BO_ICMS"},
        {"OrcaOfii.DB", "CustoUnit", "Notai.DB", "VLR_CUSTO"},
        {"OrcaOfii.DB", "Descr_Prod", "Notai.DB", "DESCR_PROD"},
        {"OrcaOfic.DB", "Codigo", "Notai.DB", "NumOS"},
        {"OrcaOfic.DB", "Cod_Clifor", "Pdcps.DB", "Cod_Clifor"},
        {"OrcaOfic.DB", "Placa", "Pdcps.DB", "Obser1"},
        {"Pdcps.DB", "Num_Pdcp", "OrcaOfic.DB", "Num_Pdcp"},
        {"OrcaOfii.DB", "Cod_Reduz", "Pdcpi.DB", "Cod_Reduz"},
        {"OrcaOfii.DB", "Quantidade", "Pdcpi.DB", "Quantidade"},
        {"OrcaOfii.DB", "PrecoUniLiq", "Pdcpi.DB", "Preco_Unit"},
        {"OrcaOfii.DB", "Descr_Prod", "Pdcpi.DB", "Descr_Prod"},
        {"OrcaOfii.DB", "Descr_Prod2", "Pdcpi.DB", "Descr_Pro2"},
        {"OrcaOfii.DB", "Unid_Pad", "Pdcpi.DB", "Unid_Pad"},
        {"OrcaOfic.DB", "Codigo", "Duplicat.DB", "Nota"},
        {"OrcaOfic.DB", "Cod_Clifor", "Duplicat.DB", "Cod_Clifor"},
        {"OrcaOfic.DB", "ValorTotal", "Duplicat.DB", "VALOR"},
        {"OrcaOfic.DB", "DataFimOS", "Duplicat.DB", "DATA_ENT"},
    };
    for (const auto& c : copias) {
        SCOPED_TRACE(std::string(c.origem) + "." + c.campoOrigem + " -> " + c.destino + "." + c.campoDestino);
        auto o = catalogo::definicao(c.origem).campo(c.campoOrigem);
        auto d = catalogo::definicao(c.destino).campo(c.campoDestino);
        ASSERT_TRUE(o && d);
        // Both types must give the same tipoNumerico result, so a field counted as numeric never
        // copies into one that is not, or the reverse.
        EXPECT_EQ(tipoNumerico(o->tipo), tipoNumerico(d->tipo));
        // Inteiro into SmallInt is refused because the destination is narrower; SmallInt into
        // Inteiro passes.
        EXPECT_FALSE(o->tipo == TipoCampo::Inteiro && d->tipo == TipoCampo::SmallInt);
        // Width is compared only for text: a 60-wide destination takes a source of 60 or less, and
        // a 40-wide one would cut it.
        if (o->tipo == TipoCampo::Texto) {
            EXPECT_GE(d->tamanho, o->tamanho);
        }
    }
}

}  // namespace
