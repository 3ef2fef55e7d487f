// "Clonar Produto": a copy of every field under the branch's next code, nothing of its sizes, and
// none of the stock it holds.

#include "products/clonagem_produto.h"
#include "tests/products/rotinas_teste.h"

using namespace produtos_teste;

namespace {

// The two texts the script expects from every clone: the confirmation question and the success
// notice, both matched exactly.
constexpr const char* kPergunta = "Tem certeza que deseja clonar o registro selecionado?";
constexpr const char* kSucesso = "Registro clonado com sucesso! Clique em GRAVAR na próxima tela para concluir!";

// Branch 1 holds codes 5 and 9, branch 2 holds 100 and 3, and 1/5 also has a size row, so the
// tests can check that sizes stay behind.
struct ClonagemProduto : ProdutosTeste {
    void SetUp() override {
        produto(1, 5, "PASTILHA", {{"REFERENCIA", "PX-1"}, {"LISTA1", 99.9}, {"SITUACAO", "1"}, {"Nivel6", "000005"}});
        produto(1, 9, "DISCO");
        produto(2, 100, "FILTRO");
        produto(2, 3, "CORREIA");
        insere(inst.motor, Sessao::kAlias, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", 5}, {"TAMANHO", "M"}});
    }
    // The same five fields of one (filial, codigo), joined by "|", so a clone's row can be
    // compared with its source's row.
    std::vector<std::string> linha(int filial, int64_t codigo) {
        return linhasDoProduto(inst.motor, Sessao::kAlias, "Estproma.DB", filial, codigo,
                               {"NOME1", "REFERENCIA", "LISTA1", "SITUACAO", "Nivel6"});
    }
};

TEST_F(ClonagemProduto, CopiaOsCamposComOMaiorCodigoDaFilialMaisUm) {
    struct Caso {
        int filial;
        int64_t fonte, clone;
    };
    // Whatever the source's code, and whether the branch is followed by another or is the last.
    for (const auto& c : {Caso{1, 5, 10}, Caso{1, 9, 11}, Caso{2, 3, 101}}) {
        inst.sessao.FilialAtual = c.filial;
        inst.sessao.FilialAtualTexto = std::to_string(c.filial);
        roteiro.esperaPergunta(kPergunta, Resposta::Sim).esperaMensagem(kSucesso, TipoMensagem::Informacao);
        // ClonaProduto returns the clone's code, so the script must see the question answered and
        // the notice shown before the value arrives.
        EXPECT_EQ(ClonaProduto(inst.sessao, c.fonte), c.clone) << c.filial << "/" << c.fonte;
        EXPECT_EQ(linha(c.filial, c.clone), linha(c.filial, c.fonte)) << c.filial << "/" << c.fonte;
    }
    // LISTA1 reads back with a decimal comma, so 99.9 is stored and shown as "99,9".
    EXPECT_EQ(linha(1, 10), (std::vector<std::string>{"PASTILHA|PX-1|99,9|1|000005"}));
    EXPECT_TRUE(linhasDoProduto(inst.motor, Sessao::kAlias, "Tamanho.DB", 1, 10, {"TAMANHO"}).empty())
        << "sizes are not copied";
}

TEST_F(ClonagemProduto, RecusadoOuProdutoAusenteNaoGravaNada) {
    inst.sessao.FilialAtual = 1;
    roteiro.esperaPergunta(kPergunta, Resposta::Nao);
    // A refusal ends at the question: nothing else is scripted, and the result is empty.
    EXPECT_EQ(ClonaProduto(inst.sessao, 5), std::nullopt);

    roteiro.esperaPergunta(kPergunta, Resposta::Sim)
        .esperaMensagem("Erro ao clonar produto!\n\nErro ao posicionar no produto para copia!", TipoMensagem::Erro);
    // Code 77 does not exist in branch 1, so the clone stops at positioning on the source, with
    // this error and an empty result.
    EXPECT_EQ(ClonaProduto(inst.sessao, 77), std::nullopt);
    // No row at 1/10 shows that neither call wrote anything.
    EXPECT_TRUE(linha(1, 10).empty());
}

TEST_F(ClonagemProduto, OCloneComecaSemEstoqueEmpenhoPedidoNemCustoMedio) {
    inst.sessao.FilialAtual = 1;
    produto(1, 6, "LONA", {{"QTD_FIS", 12.0}, {"QTD_EMP1", 2.0}, {"QTD_EMP2", 1.0}, {"QTD_PED", 4.0},
                           {"CustoMedio", 7.25}, {"ULTIMOCUST", 8.5}, {"QTD_MIN", 3.0}});
    roteiro.esperaPergunta(kPergunta, Resposta::Sim).esperaMensagem(kSucesso, TipoMensagem::Informacao);
    // Branch 1 now holds 5, 6 and 9, so the next code is 10.
    ASSERT_EQ(ClonaProduto(inst.sessao, 6), 10);
    const std::vector<std::string> campos{"QTD_FIS", "QTD_EMP1", "QTD_EMP2", "QTD_PED", "CustoMedio", "ULTIMOCUST",
                                          "QTD_MIN"};
    EXPECT_EQ(linhasDoProduto(inst.motor, Sessao::kAlias, "Estproma.DB", 1, 10, campos),
              (std::vector<std::string>{"0|0|0|0|0|8,5|3"}))
        << "what it holds comes from its own movements; the last cost and the minimum are copied";
    // The source keeps all its values, so only the clone is zeroed.
    EXPECT_EQ(linhasDoProduto(inst.motor, Sessao::kAlias, "Estproma.DB", 1, 6, campos),
              (std::vector<std::string>{"12|2|1|4|7,25|8,5|3"}));
}

}  // namespace
