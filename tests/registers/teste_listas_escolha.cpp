// The choices of the registers' drop-down lists: the branch's clients, its insurers by the bank
// code range, models and brands by name.

#include <gtest/gtest.h>

#include "engine/tabela.h"
#include "registers/listas_escolha.h"
#include "tests/registers/veiculos_teste.h"

using namespace cadastro_teste;

namespace {

// Turns each choice into "text=code" so whole lists compare as strings.
std::vector<std::string> textos(const std::vector<ItemEscolha>& itens) {
    std::vector<std::string> r;
    for (const auto& i : itens) r.push_back(i.texto + "=" + i.codigo.comoTexto());
    return r;
}

struct ListasEscolha : CadastroTeste {
    void SetUp() override { gravaVeiculosDeExemplo(inst.motor); }
};

using L = std::vector<std::string>;

// Each text is the name followed by " - code". "ana lima" comes last, after the capitalised names,
// so the order is case-sensitive.
TEST_F(ListasEscolha, ClientesDaFilialPorNomeComOCodigo) {
    // Suppliers (Sistema other than "0") and other branches' clients are left out.
    EXPECT_EQ(textos(ClientesDaFilial(inst.motor, Sessao::kAlias, 1)),
              (L{"Bruno Souza - 10=10", "Porto Seguros - 700001=700001", "Seguradora Azul - 700002=700002",
                 "ana lima - 11=11"}));
    EXPECT_EQ(textos(ClientesDaFilial(inst.motor, Sessao::kAlias, 2)),
              (L{"Cliente da Filial Dois - 10=10", "Seguros da Filial Dois - 700003=700003"}));
}

// Insurers are branch clients whose codes fall inside LIMITCOD's bank-code range for the branch.
// Lowering Cod_FimBan to 700001 drops 700002 but keeps 700001, so the end of the range is
// inclusive. A branch with no LIMITCOD row gets an empty list.
TEST_F(ListasEscolha, SeguradorasSaoOsParceirosDaFaixaDeBancosDaFilial) {
    EXPECT_EQ(textos(SeguradorasDaFilial(inst.motor, Sessao::kAlias, 1)),
              (L{"Porto Seguros=700001", "Seguradora Azul=700002"}));
    {
        motor::Tabela limites(inst.motor, Sessao::kAlias, "LIMITCOD.DB");
        limites.abre();
        ASSERT_TRUE(limites.localiza("Filial", {1}));
        limites.edita();
        limites.campo("Cod_FimBan") = 700001;
        limites.grava();
    }
    EXPECT_EQ(textos(SeguradorasDaFilial(inst.motor, Sessao::kAlias, 1)), (L{"Porto Seguros=700001"}));
    EXPECT_TRUE(SeguradorasDaFilial(inst.motor, Sessao::kAlias, 9).empty()) << "a branch without code limits";
}

// Both lists are ordered by description, not by code: Palio (2) comes before Uno (1), and
// Chevrolet (2) before Fiat (1).
TEST_F(ListasEscolha, ModelosEMarcasPorDescricao) {
    gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 2}, {"Descricao", "Chevrolet"}});
    EXPECT_EQ(textos(ModelosDeVeiculo(inst.motor, Sessao::kAlias)), (L{"Palio=2", "Uno=1"}));
    EXPECT_EQ(textos(MarcasDeVeiculo(inst.motor, Sessao::kAlias)), (L{"Chevrolet=2", "Fiat=1"}));
}

}  // namespace
