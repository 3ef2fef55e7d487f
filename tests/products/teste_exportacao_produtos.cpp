// "Exportar Dados": the list written to a real .xlsx, read back from its XML.

#include <filesystem>
#include <fstream>

#include "engine/tabela.h"
#include "products/exportacao_produtos.h"
#include "session/textos.h"
#include "tests/products/leitor_xlsx.h"
#include "tests/products/rotinas_teste.h"

using namespace produtos_teste;

namespace {

// The cursor being exported: its filter and index decide which rows reach the sheet and in what
// order.
struct ExportacaoProdutos : ProdutosTeste {
    motor::Tabela lista{inst.motor, Sessao::kAlias, "Estproma.DB"};
    // Each column is a field, a title and an optional formatter; Cod_Reduz is zero-padded to six,
    // so 7 becomes "000007", while 1234567 is left at seven digits.
    const std::vector<ColunaExportacao> colunas{
        {"Cod_Reduz", "Codigo", [](const motor::Valor& v) { return CompletaEsquerda(v.comoTexto(), 6, '0'); }},
        {"REFERENCIA", "Referência"},
        {"NOME1", "Descrição"},
        {"LISTA1", "Lista 1"},
        {"DATA_L1", "Data 1"},
    };

    // Of the four products only 7 and 1234567 pass Filial = 1 and Situacao = '1'; ordered by name,
    // "Arruela" comes before "Óleo".
    void SetUp() override {
        produto(1, 7, "Óleo 5W30 & filtro",
                {{"SITUACAO", "1"}, {"REFERENCIA", "00123"}, {"LISTA1", 12.5}, {"DATA_L1", "2024-03-05"}});
        produto(1, 1234567, "Arruela <lisa>", {{"SITUACAO", "1"}, {"REFERENCIA", "0042"}});
        produto(1, 9, "Vela", {{"SITUACAO", "0"}});
        produto(2, 8, "De outra filial", {{"SITUACAO", "1"}});
        lista.defineFiltro("Filial = 1 and Situacao = '1'");
        lista.defineFiltrado(true);
        lista.defineIndice("Nome");
        lista.abre();
    }
    std::string arquivo() const { return (inst.pasta.caminho() / "lista.xlsx").string(); }
};

TEST_F(ExportacaoProdutos, AFolhaTemOsTitulosEAsLinhasDaListaComoTextoEmColunasAjustadas) {
    // The cursor is placed on code 7 so the test can check that the export leaves it where it was.
    ASSERT_TRUE(lista.localiza("Cod_Reduz", {7}));
    ExportaDadosXlsx(arquivo(), lista, colunas);
    EXPECT_EQ(lista.valor("Cod_Reduz").comoInteiro(), 7) << "the list stays on its row";

    const auto folha = leitor_xlsx::le(arquivo());
    // A product without a list price or date gives empty cells; 12.5 becomes "12,5" and
    // "2024-03-05" becomes "05/03/2024".
    const std::vector<std::vector<std::string>> esperadas{
        {"Codigo", "Referência", "Descrição", "Lista 1", "Data 1"},
        {"1234567", "0042", "Arruela <lisa>", "", ""},
        {"000007", "00123", "Óleo 5W30 & filtro", "12,5", "05/03/2024"},
    };
    EXPECT_EQ(folha.linhas, esperadas) << "in the list's order, its filter applied, as the list shows them";
    // Every cell, titles included, must be flagged as text by the reader.
    for (size_t l = 0; l < folha.emTexto.size(); ++l)
        for (size_t c = 0; c < folha.emTexto[l].size(); ++c) EXPECT_TRUE(folha.emTexto[l][c]) << l << "," << c;
    EXPECT_EQ(folha.titulo, "Dados do cadastro de Produtos");
    ASSERT_EQ(folha.larguras.size(), colunas.size());
    // The longest content per column: "1234567", "Referência", "Óleo 5W30 & filtro", "Lista 1" and
    // "05/03/2024"; each width must be at least that and under three more.
    const size_t maiores[] = {7, 10, 18, 7, 10};  // characters, accents counted once
    for (size_t c = 0; c < colunas.size(); ++c) {
        EXPECT_GE(folha.larguras[c], static_cast<double>(maiores[c])) << c;
        EXPECT_LT(folha.larguras[c], maiores[c] + 3.0) << c;
    }
}

TEST_F(ExportacaoProdutos, ListaVaziaDaSoOsTitulos) {
    // A filter no row passes, set on the already open list, leaves only the title row.
    lista.defineFiltro("Filial = 3");
    ExportaDadosXlsx(arquivo(), lista, colunas);
    const auto folha = leitor_xlsx::le(arquivo());
    EXPECT_EQ(folha.linhas,
              (std::vector<std::vector<std::string>>{{"Codigo", "Referência", "Descrição", "Lista 1", "Data 1"}}));
}

TEST_F(ExportacaoProdutos, FalhaAoGravarNaoDeixaArquivo) {
    // A target inside a missing folder must throw and leave no file behind.
    const auto semPasta = (inst.pasta.caminho() / "nao-existe" / "lista.xlsx").string();
    EXPECT_THROW(ExportaDadosXlsx(semPasta, lista, colunas), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(semPasta));

    // The program folder's Exportacao/ is taken by a file: the register says so and writes nothing.
    { std::ofstream(inst.sessao.pastaPrograma + "Exportacao") << "x"; }
    roteiro.esperaMensagem(
        "Erro ao exportar dados: não foi possível criar a pasta " + inst.sessao.pastaPrograma + "Exportacao",
        TipoMensagem::Erro);
    // The register reports the folder error and returns an empty path instead of throwing.
    EXPECT_EQ(ExportaDadosProdutos(inst.sessao, lista, colunas), "");
}

TEST_F(ExportacaoProdutos, ExportacaoDoCadastroVaiParaAPastaDoPrograma) {
    // The returned path is the file written; three rows are the titles plus the two filtered
    // products.
    const auto escrito = ExportaDadosProdutos(inst.sessao, lista, colunas);
    ASSERT_FALSE(escrito.empty());
    EXPECT_EQ(std::filesystem::path(escrito).parent_path(),
              std::filesystem::path(inst.sessao.pastaPrograma + "Exportacao"));
    EXPECT_EQ(leitor_xlsx::le(escrito).linhas.size(), 3u);
}

}  // namespace
