// The description-change log viewer: the product's own rows of the branch, the latest first.

#include "products/log_descricao_produto.h"
#include "tests/products/rotinas_teste.h"

using namespace produtos_teste;

namespace {

// Tests AbreLogDescricaoProduto and TituloLogDescricaoProduto. Five log rows are inserted: three
// for product 5 in branch 1 with dates out of order, one for product 6 and one for branch 2. With
// FilialAtual 1, the query for product 5 must return only those three, newest first, with dates
// shown day/month/year, and the title joins code and name.
struct LogDescricaoProduto : ProdutosTeste {};

TEST_F(LogDescricaoProduto, LinhasDoProdutoDaMaisRecenteParaAMaisAntiga) {
    const Campos linhas[] = {
        {{"Filial", 1}, {"Cod_Reduz", 5}, {"DataAlteracao", "2024-02-10"}, {"Descricao", "SEGUNDO NOME"}},
        {{"Filial", 1}, {"Cod_Reduz", 5}, {"DataAlteracao", "2023-12-31"}, {"Descricao", "PRIMEIRO NOME"}},
        {{"Filial", 1}, {"Cod_Reduz", 5}, {"DataAlteracao", "2024-11-02"}, {"Descricao", "TERCEIRO NOME"}},
        {{"Filial", 1}, {"Cod_Reduz", 6}, {"DataAlteracao", "2024-05-01"}, {"Descricao", "OUTRO PRODUTO"}},
        {{"Filial", 2}, {"Cod_Reduz", 5}, {"DataAlteracao", "2024-05-01"}, {"Descricao", "OUTRA FILIAL"}},
    };
    for (const auto& l : linhas) insere(inst.motor, Sessao::kAlias, "Sped_AlteraProduto.DB", l);
    // The branch comes from the session, not from an argument of AbreLogDescricaoProduto.
    inst.sessao.FilialAtual = 1;

    auto q = AbreLogDescricaoProduto(inst.sessao, 5);
    std::vector<std::string> vistas;
    for (q->primeiro(); !q->eof(); q->proximo())
        vistas.push_back(q->campo("DataAlteracao").comoTexto() + " " + q->campo("Descricao").comoTexto());
    EXPECT_EQ(vistas, (std::vector<std::string>{"02/11/2024 TERCEIRO NOME", "10/02/2024 SEGUNDO NOME",
                                                "31/12/2023 PRIMEIRO NOME"}));
    EXPECT_EQ(TituloLogDescricaoProduto(5, "PASTILHA"), "Produto : 5 - PASTILHA");
}

}  // namespace
