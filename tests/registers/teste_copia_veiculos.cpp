// Branch variant 160: a saved vehicle is copied into the vehicle tables of the two sister folders
// named in tarsel.ini; a changed one replaces the sisters' copies; their failures are shown and
// the vehicle stays saved.

#include <gtest/gtest.h>

#include "registers/cadastro_veiculos.h"
#include "registers/copia_veiculos.h"
#include "session/arquivo_ini.h"
#include "store/instalacao_existente.h"
#include "tests/registers/veiculos_teste.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

// Builds three companies: index 0 is the company itself, and 1 and 2 are the sisters. Variant 160
// is set, and tarsel.ini names Pasta1 as a folder under the data root and Pasta2 as a full path.
// TearDown checks that every expected message was consumed.
struct CopiaVeiculos : ::testing::Test {
    InstalacaoTeste inst{3};  // the company and two sister stores
    motor::Tabela veiculos{inst.motor, Sessao::kAlias, "Veiculos.db"};

    void SetUp() override {
        gravaVeiculosDeExemplo(inst.motor);
        inst.sessao.ModeloFatNf = 160;
        GravaIni(inst.sessao.pastaInstalacao + "tarsel.ini", "VeiculosIrmas", {{"Pasta1", "loja2"}, {"Pasta2", irma(2)}});
        veiculos.abre();
    }
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    std::string irma(size_t i) { return instalacao::pastaEmpresa(inst.opcoes.caminhos, inst.opcoes.empresas.at(i)); }
    // Reads the branch 1 vehicle with this plate straight from sister i's table, without locks. It
    // returns Cor and Cod_Propr, or an empty set when the row is absent.
    Campos naIrma(size_t i, const char* placa) {
        motor::Tabela t(inst.motor, irma(i), "Veiculos.db");
        t.usaTravas(false);
        t.abre();
        if (!t.buscaChave({1, placa})) return {};
        return {{"Cor", t.valor("Cor")}, {"Cod_Propr", t.valor("Cod_Propr")}};
    }
    // Leaves the branch 1 vehicle in edit mode with a new colour, ready for GravaVeiculo.
    void altera(const char* placa, const char* cor) {
        ASSERT_TRUE(veiculos.buscaChave({1, placa}));
        veiculos.edita();
        veiculos.campo("Cor") = cor;
    }
};

// "loja2" resolves to the same folder as sister 1, and the full path is kept as given. An empty
// Pasta1 is skipped, leaving only the second sister.
TEST_F(CopiaVeiculos, PastasRelativasARaizDosDadosOuCompletas) {
    EXPECT_EQ(PastasIrmasVeiculos(inst.sessao), (std::vector<std::string>{irma(1), irma(2)}));
    GravaIni(inst.sessao.pastaInstalacao + "tarsel.ini", "VeiculosIrmas", {{"Pasta1", ""}});
    EXPECT_EQ(PastasIrmasVeiculos(inst.sessao), (std::vector<std::string>{irma(2)}));
}

// The first save copies the row to both sisters. The second save replaces those copies instead of
// failing on them, and the company's own row holds the same colour.
TEST_F(CopiaVeiculos, GravarCopiaParaAsIrmasEAlterarSubstituiAsCopias) {
    altera("ABC1234", "Azul");
    ASSERT_TRUE(GravaVeiculo(inst.sessao, veiculos, "", false).gravado);
    for (size_t i : {1, 2}) EXPECT_EQ(naIrma(i, "ABC1234"), (Campos{{"Cor", "Azul"}, {"Cod_Propr", 10}})) << i;

    altera("ABC1234", "Verde");
    ASSERT_TRUE(GravaVeiculo(inst.sessao, veiculos, "", false).gravado);
    for (size_t i : {1, 2}) EXPECT_EQ(naIrma(i, "ABC1234"), (Campos{{"Cor", "Verde"}, {"Cod_Propr", 10}})) << i;
    EXPECT_EQ(naIrma(0, "ABC1234"), (Campos{{"Cor", "Verde"}, {"Cod_Propr", 10}})) << "the company's own row";
}

// XYZ9K88 is first copied to sister 1 as it stands. A save with true then hits that key and shows
// the error, yet it still reports success. The company row gets Preto, while sister 1 keeps its
// earlier copy with no colour.
TEST_F(CopiaVeiculos, InclusaoQueJaExisteNaIrmaMostraOErroEOVeiculoFicaGravado) {
    CopiaVeiculoParaIrmas(inst.motor, Sessao::kAlias, {irma(1)}, "XYZ9K88", false);
    altera("XYZ9K88", "Preto");
    inst.interacao.esperaMensagem("Key violation.", TipoMensagem::Erro);
    EXPECT_TRUE(GravaVeiculo(inst.sessao, veiculos, "", true).gravado);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "XYZ9K88"}, {"Cor"}), (Campos{{"Cor", "Preto"}}));
    EXPECT_EQ(naIrma(1, "XYZ9K88"), (Campos{{"Cor", Valor()}, {"Cod_Propr", 11}}));
}

TEST_F(CopiaVeiculos, OutrasVariantesNaoCopiam) {
    inst.sessao.ModeloFatNf = 0;
    altera("ABC1234", "Azul");
    ASSERT_TRUE(GravaVeiculo(inst.sessao, veiculos, "", false).gravado);
    EXPECT_EQ(naIrma(1, "ABC1234"), Campos{});
}

}  // namespace
