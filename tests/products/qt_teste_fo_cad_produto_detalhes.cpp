// "Cadastro de Produtos", headless: the pages "Tamanho" (the size's edit panel) and
// "Observações" (a line changed in place) of a product in alteration.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "products/qt_fo_cad_produto.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;

namespace {

// Each test starts with product 7 open in alteration.
struct FoCadProdutoDetalhes : CadastroTeste {
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;

    // Row 0 is product 7, the only product, so "Alterar" opens it.
    void SetUp() override {
        produto(inst.motor, 7, "TENIS");
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
        fo->Grade->setCurrentIndex(fo->Grade->model()->index(0, 1));
        fo->BtnAlterar->click();
    }
    // The four fields come back in this order, so index 0 is LISTA1 and index 3 is Grupo in the
    // checks below.
    Campos tamanho(const std::string& t) {
        return leLinha(inst.motor, "Tamanho.DB", {1, 7, t}, {"LISTA1", "LISTA6", "GTIN_CodEAN", "Grupo"});
    }
    // Uses isHidden, which holds whether or not the size tab is the current one, unlike isVisible.
    bool painelAberto() const { return !fo->pnTamanho->isHidden(); }
};

// The proposed size is four spaces and the answer "42"; while the panel is open, the size grid and
// "Alterar" are disabled and the group of several sizes is hidden.
TEST_F(FoCadProdutoDetalhes, IncluirTamanhoAbreOPainelEOkGravaPrecoEEan) {
    fo->Paginas->setCurrentWidget(fo->TabTamanho);
    ASSERT_FALSE(painelAberto());
    roteiro.esperaEntradaComValor("Tamanho", "    ", "42", "Incluir Novo");
    fo->btnIncTamanho->click();
    ASSERT_TRUE(painelAberto());
    EXPECT_TRUE(fo->gbVariosTamanhos->isHidden());
    EXPECT_FALSE(fo->grdTamanho->isEnabled());
    EXPECT_FALSE(fo->btnAltTamanho->isEnabled());
    // "12,5" uses a decimal comma and is stored as 12.5; Grupo not typed stays a null Valor.
    digita(fo->edTamanhoLista[0], "12,5");
    digita(fo->edTamanhoLista[5], "30");
    digita(fo->edGtinTamanho, "7891234567895");
    fo->btnOkTamanho->click();
    EXPECT_FALSE(painelAberto());
    EXPECT_TRUE(fo->grdTamanho->isEnabled());
    EXPECT_EQ(tamanho("42"), (Campos{{"LISTA1", 12.5}, {"LISTA6", 30.0}, {"GTIN_CodEAN", "7891234567895"}, {"Grupo", motor::Valor()}}));
    EXPECT_EQ(colunaGrade(fo->grdTamanho, 2), QStringList{"7891234567895"});
    // Saving the size also records "42" in Tamanhos.DB.
    EXPECT_EQ(leLinha(inst.motor, "Tamanhos.DB", {1}, {"Tamanho"}), (Campos{{"Tamanho", "42"}}));

    // "Alterar" then "Cancelar": what was typed is dropped.
    fo->btnAltTamanho->click();
    // Cancelling the size panel drops the typed 99 and "AB": LISTA1 stays 12.5 and the group of
    // several sizes shows again.
    ASSERT_TRUE(painelAberto());
    EXPECT_EQ(fo->edTamanhoLista[0]->text().trimmed(), "12,5");
    digita(fo->edTamanhoLista[0], "99");
    digita(fo->edGrupoTamanho, "AB");
    fo->btnCancTamanho->click();
    EXPECT_FALSE(painelAberto());
    EXPECT_FALSE(fo->gbVariosTamanhos->isHidden());
    EXPECT_EQ(tamanho("42")[0], (std::pair<std::string, motor::Valor>{"LISTA1", 12.5}));

    // With "Ok" the group is kept, as field index 3.
    fo->btnAltTamanho->click();
    digita(fo->edGrupoTamanho, "AB");
    fo->btnOkTamanho->click();
    EXPECT_EQ(tamanho("42")[3], (std::pair<std::string, motor::Valor>{"Grupo", "AB"}));
    fo->BtnCancelar->click();
}

// Leaving the product while the panel is open closes it; the size row "40" is still there, but its
// LISTA1 is null, so the typed 5 is dropped.
TEST_F(FoCadProdutoDetalhes, SairDoProdutoComOPainelAbertoDesfazOTamanhoEmEdicao) {
    fo->Paginas->setCurrentWidget(fo->TabTamanho);
    roteiro.esperaEntrada("Tamanho", "40");
    fo->btnIncTamanho->click();
    digita(fo->edTamanhoLista[0], "5");
    fo->BtnCancelar->click();
    EXPECT_FALSE(painelAberto());
    EXPECT_EQ(tamanho("40")[0], (std::pair<std::string, motor::Valor>{"LISTA1", motor::Valor()}));
}

// Cancels the alteration from SetUp first, so that the observation rows written directly below are
// loaded when "Alterar" opens the product again.
TEST_F(FoCadProdutoDetalhes, AlterarUmaObservacaoTrocaALinhaNoLugar) {
    fo->BtnCancelar->click();
    for (int s : {1, 2})
        gravaLinha(inst.motor, "ObseProd.db",
                   {{"Filial", 1}, {"Cod_Reduz", 7}, {"Sequencia", s}, {"Observacao", "linha " + std::to_string(s)}});
    fo->BtnAlterar->click();
    fo->Paginas->setCurrentWidget(fo->TabObservacoes);
    // Row 1 is sequence 2, "linha 2"; during its alteration "Incluir" is off and only the line's
    // save is on.
    fo->grdObservacoes->setCurrentIndex(fo->grdObservacoes->model()->index(1, 1));
    fo->btnAltObs->click();
    EXPECT_EQ(fo->edObservacao->text(), "linha 2");
    EXPECT_FALSE(fo->btnIncObs->isEnabled());
    EXPECT_TRUE(fo->btnGravarObs->isEnabled());
    digita(fo->edObservacao, "LINHA DOIS");
    fo->btnGravarObs->click();
    // The altered text replaces row 2 in place; no row is added.
    EXPECT_EQ(colunaGrade(fo->grdObservacoes, 1), (QStringList{"linha 1", "LINHA DOIS"}));
    EXPECT_TRUE(fo->btnAltObs->isEnabled());

    // "Incluir" after it appends, whatever line was altered before.
    fo->btnIncObs->click();
    // The new line gets sequence 3, after the highest, not after the line altered before.
    digita(fo->edObservacao, "terceira");
    fo->btnGravarObs->click();
    EXPECT_EQ(colunaGrade(fo->grdObservacoes, 0), (QStringList{"1", "2", "3"}));
    fo->BtnCancelar->click();
}

}  // namespace
