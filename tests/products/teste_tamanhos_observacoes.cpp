// The sizes of a product with the shared catalogue, and the observation lines typed as a text.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "products/observacoes_produto.h"
#include "products/tamanhos_produto.h"
#include "tests/products/produtos_teste.h"

using namespace produtos_teste;

namespace {

// Tests the size routines and the observation routines on product 7 of branch 1, which SetUp
// creates. linhas runs a query and joins its first two columns as "a:b", so a test compares a
// table's rows as strings. Expected messages are queued on roteiro before the call that shows
// them.
struct Detalhes : cadastro_teste::CadastroTeste {
    void SetUp() override {
        inst.sessao.FilialAtual = 1;
        produto(inst.motor, 7, "TENIS");
    }

    std::vector<std::string> linhas(const std::string& sql) {
        motor::Consulta q(inst.motor, Sessao::kAlias, sql);
        q.abre();
        std::vector<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo()) r.push_back(q.valor(0).comoTexto() + ":" + q.valor(1).comoTexto());
        return r;
    }
};

TEST_F(Detalhes, VariosTamanhosDeUmaVezComOCatalogo) {
    // "10" is catalogued already; code 2 is free between the codes in use.
    cadastro_teste::gravaLinha(inst.motor, "Tamanhos.DB", {{"Codigo", 1}, {"Tamanho", "10"}, {"Descricao", "10"}});
    cadastro_teste::gravaLinha(inst.motor, "Tamanhos.DB", {{"Codigo", 3}, {"Tamanho", "XG"}, {"Descricao", "XG"}});
    cadastro_teste::gravaLinha(inst.motor, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", 7}, {"TAMANHO", "9"}});
    roteiro.esperaMensagem("Cada tamanho deve ter no máximo 4 caracteres.", TipoMensagem::Erro);
    roteiro.esperaMensagem("Tamanho ja existe", TipoMensagem::Informacao);
    // 14500 is over four characters and is refused, and 9 is already on the product, which only
    // informs. 10 reuses catalogue code 1, 12 fills the free code 2, and 1234 takes code 4 after
    // XG's 3. The product ends with 9, 10, 12 and 1234.
    IncluiVariosTamanhos(inst.sessao, 7, "10,12,14500,9,1234");
    EXPECT_EQ(linhas("SELECT TAMANHO, COD_REDUZ FROM TAMANHO ORDER BY TAMANHO"),
              (std::vector<std::string>{"10:7", "12:7", "1234:7", "9:7"}));
    EXPECT_EQ(linhas("SELECT CODIGO, TAMANHO FROM TAMANHOS ORDER BY CODIGO"),
              (std::vector<std::string>{"1:10", "2:12", "3:XG", "4:1234"}));

    roteiro.esperaMensagem("Tamanho Invalido", TipoMensagem::Erro);
    // A size made only of blanks is invalid, and nothing is written.
    EXPECT_FALSE(IncluiTamanho(inst.sessao, 7, "    "));
}

TEST_F(Detalhes, TextoDasObservacoesContinuaAsLinhas) {
    for (int s : {1, 2})
        cadastro_teste::gravaLinha(inst.motor, "ObseProd.db",
                                   {{"Filial", 1}, {"Cod_Reduz", 7}, {"Sequencia", s}, {"Observacao", "linha"}});
    // Lines continue after the highest sequence, 2. The 80-character line is stored as its first
    // 70, and the trailing empty line is not written.
    IncluiTextoObservacoes(inst.sessao, 7, {"primeira", std::string(80, 'x'), "terceira", ""});
    EXPECT_EQ(linhas("SELECT SEQUENCIA, OBSERVACAO FROM OBSEPROD WHERE SEQUENCIA > 2 ORDER BY SEQUENCIA"),
              (std::vector<std::string>{"3:primeira", "4:" + std::string(70, 'x'), "5:terceira"}));
}

TEST_F(Detalhes, AlterarUmaObservacaoSoSeAindaForALinhaVista) {
    cadastro_teste::gravaLinha(inst.motor, "ObseProd.db",
                               {{"Filial", 1}, {"Cod_Reduz", 7}, {"Sequencia", 1}, {"Observacao", "antiga"}});
    // The change is written because the row still reads "antiga". The new text of 85 characters is
    // kept to 70: "nova " plus 65 y.
    EXPECT_TRUE(AlteraObservacao(inst.sessao, 7, 1, "antiga", "nova " + std::string(80, 'y')));
    EXPECT_EQ(linhas("SELECT SEQUENCIA, OBSERVACAO FROM OBSEPROD"),
              (std::vector<std::string>{"1:nova " + std::string(65, 'y')}));
    // Another desktop changed or deleted it since it was shown: nothing is written over it.
    for (int sequencia : {1, 2}) {
        roteiro.esperaMensagem(kObservacaoMudou, TipoMensagem::Erro);
        // Row 1 no longer reads "antiga" and row 2 does not exist, so both attempts fail and
        // nothing is written.
        EXPECT_FALSE(AlteraObservacao(inst.sessao, 7, sequencia, "antiga", "outra"));
    }
    EXPECT_EQ(linhas("SELECT SEQUENCIA, OBSERVACAO FROM OBSEPROD"),
              (std::vector<std::string>{"1:nova " + std::string(65, 'y')}));
}

}  // namespace
