// The product tables of a new company folder: the product master with its search orders, the
// price, fiscal, size and observation tables, and the statements the product screens, the
// search dialog and the picker run over them.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "engine/motor.h"
#include "store/catalogo.h"
#include "tests/engine/pasta_temporaria.h"
#include "tests/store/verifica_catalogo.h"

using namespace motor;

namespace {

// Checks the product tables of a fresh company folder. It checks the list of tables with their
// keys, indexes and field counts. It checks the widths and index fields behind the product
// register's search orders. It checks that statements, written as the product screens write them,
// open or run against a new folder. The fixture supplies motor and banco. The first two cases only
// read definitions; the third runs each statement through Consulta, opening the selects and
// executing the updates against the empty tables.
struct CatalogoProdutos : TestePastaEmpresa {};

TEST_F(CatalogoProdutos, TabelasComChaveIndicesECampos) {
    // Margens.DB is given an empty key list, and PRECOCLI is named without a suffix, as the
    // entries stand.
    confereTabelas(banco, {
        {"Estproma.DB", {"Filial", "Cod_Reduz"},
         {"Classificacao", "Classificacao fiscal", "Marca do produto", "Nivel / Alfa", "Nome",
          "referencia do produto", "Ref Fornec"},
         162},
        {"ESTNIV1.DB", {"Filial", "Nivel1"}, {"Descricao"}, 3},
        {"ESTNIV2.DB", {"Filial", "Nivel2"}, {"Descricao"}, 3},
        {"ESTNIV3.DB", {"Filial", "Nivel3"}, {"Descricao"}, 3},
        {"ESTNIV4.DB", {"Filial", "Nivel4"}, {"Descricao"}, 3},
        {"ESTNIV5.DB", {"Filial", "Nivel5"}, {"Descricao"}, 3},
        {"NOMLISTA.DB", {"Filial", "Lista"}, {}, 5},
        {"ComissaoProduto.DB", {"Filial", "Cod_Reduz"}, {}, 12},
        {"Markup.db", {"Filial", "Codigo_Markup"}, {}, 21},
        {"Precos.DB", {"Filial", "Cod_Reduz"}, {"DescrMarca", "MarcaDescr"}, 23},
        {"Margens.DB", {}, {}, 7},
        {"Indices.db", {"Codigo"}, {}, 2},
        {"PRECOCLI", {"FILIAL", "COD_CLIFOR", "COD_REDUZ"}, {"ProdutoLista"}, 5},
        {"ALIQBASE.DB", {"Filial", "Cod_Reduz", "REGIAOFISC"}, {}, 17},
        {"ALIQBASE_Importacao.DB", {"Filial", "Cod_Reduz", "CodPais", "Operacao"}, {}, 5},
        {"Carimbo.DB", {"Car_Codigo"}, {}, 7},
        {"CEST.db", {"CEST", "NCM"}, {}, 5},
        {"CodEnquadIPI.db", {"Codigo"}, {}, 4},
        {"CodListaServicos.DB", {"CListServ"}, {}, 2},
        {"CST_Origem.DB", {"Origem"}, {}, 2},
        {"estproma_FCI.DB", {"Filial", "Cod_Reduz", "DataFCI"}, {}, 7},
        {"EstProma_TipoProduto.DB", {"CodTipoProduto"}, {}, 3},
        {"EstpromaANP.DB", {"Codigo"}, {}, 2},
        {"EstpromaNCM.DB", {"NCM"}, {}, 2},
        {"EstpromaSitTribPisCofins.DB", {"Cst", "Codigo"}, {}, 5},
        {"GiaB_CodigosSped.DB", {"Codigo"}, {}, 5},
        {"Sped_AlteraProduto.DB", {"Filial", "Cod_Reduz", "DataAlteracao"}, {}, 4},
        {"CTDubla.db", {"Codigo"}, {}, 2},
        {"Ferramentas.DB", {"Codigo"}, {}, 2},
        {"Tamanho.DB", {"Filial", "Cod_Reduz", "TAMANHO"}, {}, 14},
        {"Tamanhos.DB", {"Codigo"}, {}, 3},
        {"ObseProd.db", {"Filial", "Cod_Reduz", "Sequencia"}, {}, 4},
        {"ObsFornProd.DB", {"Filial", "Cod_Reduz"}, {}, 8},
    });
}

// The register cuts a "Classificação" search text at 2, 3, 4, 3, 6 and 6 characters and seeks
// it on the index, so the levels' widths and the index fields must follow that cut exactly.
TEST_F(CatalogoProdutos, OrdensDePesquisaDoCadastroSeguemOsNiveis) {
    const auto& def = banco.definicao("Estproma.DB");
    // The widths add up to 2+3+4+3+6+6 = 24 characters. The first 2 characters of a search text go
    // to Nivel1, characters 3 to 5 go to Nivel2, and so on up to Nivel6.
    const std::pair<const char*, int> niveis[] = {{"Nivel1", 2}, {"Nivel2", 3}, {"Nivel3", 4},
                                                  {"Nivel4", 3}, {"Nivel5", 6}, {"Nivel6", 6}};
    for (auto [nome, tamanho] : niveis) {
        ASSERT_NE(def.campo(nome), nullptr) << nome;
        EXPECT_EQ(def.campo(nome)->tamanho, tamanho) << nome;
    }
    // Nivel / Alfa shares the first five levels with Classificacao but ends on NOME1 instead of
    // Nivel6, so products within one five-level group sort by name.
    struct {
        const char* indice;
        std::vector<std::string> campos;
    } casos[] = {
        {"Classificacao", {"Filial", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6"}},
        {"Nivel / Alfa", {"Filial", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "NOME1"}},
        {"Classificacao fiscal", {"Filial", "CLAS_FISC"}},
        {"Referencia do produto", {"Filial", "REFERENCIA"}},
        {"Nome", {"Filial", "NOME1"}},
    };
    // Index fields are compared position by position, so the same fields in another order fail.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        auto indice = def.indice(c.indice);
        ASSERT_NE(indice, nullptr);
        ASSERT_EQ(indice->campos.size(), c.campos.size());
        for (size_t i = 0; i < c.campos.size(); ++i) EXPECT_TRUE(mesmoNome(indice->campos[i], c.campos[i])) << i;
    }
    // Widths of the fields that end the Referencia do produto and Nome orders.
    EXPECT_EQ(def.campo("REFERENCIA")->tamanho, 20);
    EXPECT_EQ(def.campo("NOME1")->tamanho, 45);
}

// Statements of the product screens, the search dialog and the picker, each as those screens
// write it: every field they name must exist in a new folder.
TEST_F(CatalogoProdutos, ComandosDasTelasAbremNaPastaNova) {
    // seleciona tells how each statement is run: selects are opened, while updates are executed
    // because they return no rows.
    struct {
        const char* caso;
        const char* sql;
        bool seleciona;
    } casos[] = {
        {"pesquisa de produtos do diálogo de seleção",
         "SELECT Cod_Reduz as Codigo, Nome1 as Descricao,Unid_Pad, Marca, Referencia, Filial, Situacao, RefFornec, "
         "NOME2, LOCALIZA, OBSERV1,QTD_FIS  FROM \"ESTPROMA.DB\" Estproma  where SITUACAO = '1'",
         true},
        {"peças do seletor",
         "SELECT FILIAL, COD_REDUZ, REFERENCIA, NOME1, UNID_PAD, LISTA1, QTD_EMP1 FROM ESTPROMA "
         "WHERE FILIAL = 1 AND NIVEL1 < '90' AND SITUACAO = '1' ORDER BY REFERENCIA",
         true},
        {"pesquisa avançada", "SELECT FILIAL, COD_REDUZ, NOME1, UNID_PAD FROM ESTPROMA WHERE NOME1 LIKE '%A%'", true},
        {"pesquisa por observação",
         "SELECT Estproma.Filial as Filial, Estproma.Cod_Reduz as Código, EstProma.Lista1 as Lista1, "
         "Estproma.NOME1 as Descrição, Estproma.Marca as Marca, Estproma.OBSERV1 as Observ1, "
         "Estproma.Referencia as Referência, Obseprod.Observacao as Observação FROM Estproma "
         "LEFT OUTER JOIN Obseprod ON (Obseprod.Filial = Estproma.Filial) AND (Obseprod.Cod_Reduz = Estproma.Cod_Reduz) "
         "Where Estproma.filial = 1 and Observacao like ('%X%')",
         true},
        {"pesquisa de NCM", "SELECT NCM as Codigo, Descricao as Descricao FROM \"EstpromaNCM.DB\" EstpromaNCM", true},
        {"pesquisa de CEST",
         "SELECT  CEST as Codigo, Descricao as Descricao, Ncm as Ncm, Descr2, Descr3  FROM \"CEST.DB\" CEST "
         "order by DESCRICAO",
         true},
        {"enquadramento de IPI",
         "SELECT  Codigo as Codigo, Tipo as Tipo, DescricaoReduzida as Descricao FROM \"CodEnquadIPI.DB\" CodEnquadIPI "
         "Where Codigo between '001' and '099' oRDER BY DESCRICAO",
         true},
        {"tabela de PIS e Cofins",
         "SELECT Codigo as Codigo, Descricao as Descricao FROM \"EstpromaSitTribPisCofins.DB\" "
         "EstpromaSitTribPisCofins Where CST = '06'",
         true},
        {"códigos GIA-B", "SELECT  Codigo as Codigo,Descricao as Descricao FROM \"GiaB_CodigosSped.DB\" GiaB_CodigosSped",
         true},
        {"linhas do carimbo no diálogo de seleção",
         "SELECT Car_Codigo, CAR_DESC1, CAR_DESC2, CAR_DESC3, CAR_DESC4, CAR_DESC5, CAR_DESC6 FROM Carimbo", true},
        {"catálogo de tamanhos", "SELECT * FROM TAMANHOS WHERE TAMANHO = '10'", true},
        {"próximo markup", "select max(Codigo_Markup) as cod from Markup.DB Where filial = 1", true},
        {"log de descrição", "Select *from Sped_AlteraProduto where filial=1 and Cod_Reduz=2", true},
        {"preço por cliente", "UPDATE PRECOCLI SET PRECO = 10.5 WHERE FILIAL = 1 AND COD_REDUZ = 2 AND LISTA = '1'",
         false},
        {"margem da tabela de preços", "UPDATE PRECOS SET MARGEM7 = PRECOCOMPRALIQ * 1.3", false},
        {"CEST em todos os produtos do NCM",
         "update estproma set Cest = '0100100' where CLAS_FISC = '87089990'", false},
    };
    // Only whether a statement throws is checked, not the rows it returns or touches, so a table
    // or field name missing from a new folder is what fails here.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Consulta q(motor, "Tarsel", c.sql);
        if (c.seleciona)
            EXPECT_NO_THROW(q.abre());
        else
            EXPECT_NO_THROW(q.executaSql());
    }
}

}  // namespace
