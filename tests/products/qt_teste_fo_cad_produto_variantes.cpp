// "Cadastro de Produtos", headless: what the branch's variant changes in the product opened and
// saved (the table of rules itself is tested with the routines).

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_recebe_obs_forn_prod.h"
#include "products/qt_pagina_regiao_fiscal.h"
#include "products/verificacoes_variante_produto.h"
#include "session/form_senha.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;

namespace {

// Product 5 starts with QTD_EMP1 at 0, so a recalculated commitment shows up as a change.
struct FoCadProdutoVariantes : CadastroTeste {
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;

    void SetUp() override { produto(inst.motor, 5, "PORCA", {{"QTD_EMP1", 0.0}}); }
    // The variant is read when the window is built, so it is set before construction. The window
    // then opens row 0 for editing.
    void alteraNaVariante(int variante) {
        inst.sessao.ModeloFatNf = variante;
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
        fo->Grade->setCurrentIndex(fo->Grade->model()->index(0, 1));
        fo->BtnAlterar->click();
    }
    void senhaNoPonto(int ponto) {
        // Writes "chave" as the password of the given access point. ASSERT stops the helper if the
        // point has no row in Acesso.db.
        motor::Tabela acesso(inst.motor, Sessao::kAlias, "Acesso.db");
        acesso.abre();
        ASSERT_TRUE(acesso.buscaChave({ponto}));
        acesso.edita();
        acesso.campo("Conteudo") = "chave";
        acesso.grava();
    }
    void esperaSenha(std::optional<std::string> senha) {
        roteiro.esperaDialogo("TFormSenha", [senha](DialogoModal& d) {
            // With no password the form is cancelled. Otherwise the password is typed and the form
            // returns OK.
            if (!senha) return TFormSenha::kResultadoCancelar;
            dynamic_cast<TFormSenha&>(d).EdSenha.define(*senha);
            return TFormSenha::kResultadoOK;
        });
    }
    // Lists the captions of the visible tabs only, since the variants hide pages rather than
    // remove them.
    QStringList paginas() const {
        QStringList r;
        for (int i = 0; i < fo->Paginas->count(); ++i)
            if (fo->Paginas->isTabVisible(i)) r << fo->Paginas->tabText(i);
        return r;
    }
};

TEST_F(FoCadProdutoVariantes, Variante150ExigeProducaoAntesDeTudo) {
    alteraNaVariante(150);
    // The name is emptied so the order of checks shows: only the production message is scripted,
    // so it must come before the empty-name refusal.
    digita(fo->edNome, "");  // the register's own refusal of an empty name comes after
    roteiro.esperaMensagem(kProducaoObrigatoria, TipoMensagem::Erro);
    fo->BtnGravar->click();
    EXPECT_TRUE(fo->BtnGravar->isEnabled()) << "still in edit";
    fo->BtnCancelar->click();
}

TEST_F(FoCadProdutoVariantes, Variante8RecalculaOEmpenhoELimitaONome) {
    gravaLinha(inst.motor, "OrcaOfic.DB", {{"Filial", 1}, {"Tipo", "Osv"}, {"Codigo", 1}, {"Situacao", "A"}});
    gravaLinha(inst.motor, "OrcaOfii.DB", {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 1}, {"TipoItem", "Peca"},
                                           {"Item", 1}, {"Cod_Reduz", 5}, {"Quantidade", 3.0}});
    alteraNaVariante(8);
    fo->edNome->clear();
    // 40 characters are typed but only 35 are kept, so the length limit applies as the user types.
    QTest::keyClicks(fo->edNome, QString(40, QLatin1Char('N')));
    EXPECT_EQ(fo->edNome->text(), QString(35, QLatin1Char('N')));
    fo->BtnGravar->click();
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 5}, {"QTD_EMP1"}), (Campos{{"QTD_EMP1", 3.0}}));
}

TEST_F(FoCadProdutoVariantes, Variante170EscondeDoUsuarioComumEstatisticosEPrecos) {
    inst.sessao.NivelUsuario = "USU";
    alteraNaVariante(170);
    EXPECT_FALSE(paginas().contains("Estatísticos"));
    EXPECT_FALSE(paginas().contains("Lista de Preço"));
    // A "USU" user also cannot edit list 1 on "Principal", not just on the hidden pages.
    EXPECT_FALSE(fo->edLista1->isEnabled());
    fo->BtnCancelar->click();

    inst.sessao.NivelUsuario = "ADM";
    alteraNaVariante(170);
    EXPECT_TRUE(paginas().contains("Estatísticos"));
    EXPECT_TRUE(fo->edLista1->isEnabled());
    fo->BtnCancelar->click();
}

TEST_F(FoCadProdutoVariantes, Variante177EscondeAListaDePrecoSoNaAlteracao) {
    alteraNaVariante(177);
    // Variant 177 hides only the price list page, and "Estatísticos" stays visible.
    EXPECT_FALSE(paginas().contains("Lista de Preço"));
    EXPECT_TRUE(paginas().contains("Estatísticos"));
    fo->BtnCancelar->click();
    alteraNaVariante(0);
    EXPECT_TRUE(paginas().contains("Lista de Preço"));
    fo->BtnCancelar->click();
}

TEST_F(FoCadProdutoVariantes, Variante95GuardaAsNotasDosFornecedores) {
    alteraNaVariante(95);
    fo->Paginas->setCurrentWidget(fo->TabSecundario);
    roteiro.esperaDialogo("TfoRecebeObsFornProd", [](DialogoModal& d) {
        auto& o = dynamic_cast<TfoRecebeObsFornProd&>(d);
        EXPECT_EQ(o.windowTitle(), "Observações dos Fornecedores do Produto");
        // Only the second supplier's note is typed. After saving, ObsForn1 is stored as an empty
        // value rather than left out.
        digita(o.edFornecedor[1], "ENTREGA LENTA");
        o.btnGravar->click();
        return o.result();
    });
    QTest::mouseDClick(fo->edFornecedor[0], Qt::LeftButton);
    EXPECT_EQ(leLinha(inst.motor, "ObsFornProd.DB", {1, 5}, {"ObsForn1", "ObsForn2"}),
              (Campos{{"ObsForn1", motor::Valor()}, {"ObsForn2", "ENTREGA LENTA"}}));

    roteiro.esperaDialogo("TfoRecebeObsFornProd", [](DialogoModal& d) {
        auto& o = dynamic_cast<TfoRecebeObsFornProd&>(d);
        EXPECT_EQ(o.edFornecedor[1]->text(), "ENTREGA LENTA");
        digita(o.edFornecedor[1], "OUTRA");
        o.btnCancelar->click();
        return o.result();
    });
    // A double-click on another supplier edit opens the same dialog with the saved notes.
    // Cancelling leaves ObsForn2 as it was.
    QTest::mouseDClick(fo->edFornecedor[3], Qt::LeftButton);
    EXPECT_EQ(leLinha(inst.motor, "ObsFornProd.DB", {1, 5}, {"ObsForn2"}), (Campos{{"ObsForn2", "ENTREGA LENTA"}}));
    fo->BtnCancelar->click();
}

TEST_F(FoCadProdutoVariantes, DescricaoDoNivelEscolhidaGravaOCodigoEONivel5VaiParaAMarcaNa148) {
    for (const auto& [codigo, descricao] : {std::pair{"000002", "BOSCH"}, std::pair{"000001", "ACME"}})
        gravaLinha(inst.motor, "ESTNIV5.DB", {{"Filial", 1}, {"Nivel5", codigo}, {"DESCRIC5", descricao}});
    // The branch 2 level is not offered, and the options come sorted by description rather than by
    // code.
    gravaLinha(inst.motor, "ESTNIV5.DB", {{"Filial", 2}, {"Nivel5", "000003"}, {"DESCRIC5", "OUTRA FILIAL"}});
    gravaLinha(inst.motor, "ESTNIV1.DB", {{"Filial", 1}, {"Nivel1", "07"}, {"DESCRIC1", "FREIOS"}});
    for (int variante : {0, 148}) {
        SCOPED_TRACE(variante);
        alteraNaVariante(variante);
        EXPECT_EQ(itens(fo->cbNivel[4]), (QStringList{"ACME", "BOSCH"}));
        escolhe(fo->cbNivel[0], "FREIOS");
        escolhe(fo->cbNivel[4], "BOSCH");
        fo->BtnGravar->click();
        // The level's code is saved, not its description. Only variant 148 also copies the level 5
        // description into MARCA.
        EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 5}, {"Nivel1", "Nivel5", "MARCA"}),
                  (Campos{{"Nivel1", "07"}, {"Nivel5", "000002"}, {"MARCA", variante == 148 ? motor::Valor("BOSCH")
                                                                                            : motor::Valor()}}));
    }
}

TEST_F(FoCadProdutoVariantes, Variante8RecusadoOPonto23AJanelaFicaAbertaSoParaConsulta) {
    senhaNoPonto(23);
    inst.sessao.ModeloFatNf = 8;
    // The window is built before the password answer is scripted. The question comes on show(),
    // not in the constructor.
    fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
    auto* regiao = fo->pgRegiaoFiscal;
    // Checks that every editing button of the register, the sizes and the fiscal region page stays
    // disabled, and names the one that does not.
    auto travados = [&](const char* onde) {
        SCOPED_TRACE(onde);
        for (QWidget* w : std::initializer_list<QWidget*>{fo->BtnIncluir, fo->BtnAlterar, fo->BtnExcluir,
                                                          fo->btnIncTamanho, fo->btnAltTamanho, fo->btnExcTamanho,
                                                          regiao->btnIncRegiao, regiao->btnAltRegiao,
                                                          regiao->btnExcRegiao})
            EXPECT_FALSE(w->isEnabled()) << w->property("text").toString().toStdString();
    };
    esperaSenha(std::nullopt);
    fo->show();
    ASSERT_TRUE(fo->isVisible());
    EXPECT_FALSE(fo->lPodeAlterar);
    EXPECT_TRUE(regiao->lSenhaAliqBase);
    travados("na primeira pintura");
    EXPECT_TRUE(fo->BtnConsultar->isEnabled());

    fo->Grade->setCurrentIndex(fo->Grade->model()->index(0, 1));
    fo->BtnConsultar->click();
    // Opening the fiscal region page while consulting must not raise another password form, since
    // none is scripted.
    fo->Paginas->setCurrentWidget(fo->TabRegiaoFiscal);  // the region page asks nothing more
    travados("consultando");
    fo->BtnCancelar->click();
    travados("de volta à lista");

    // Each opening asks again; granted, the window edits as in any variant.
    fo->close();
    esperaSenha("chave");
    fo->show();
    EXPECT_TRUE(fo->lPodeAlterar);
    EXPECT_FALSE(regiao->lSenhaAliqBase);
    EXPECT_TRUE(fo->BtnIncluir->isEnabled());
    EXPECT_TRUE(fo->BtnAlterar->isEnabled());
}

TEST_F(FoCadProdutoVariantes, Variante160PedeOPonto58AoEntrarNoEmpenho1NaAlteracao) {
    senhaNoPonto(58);
    alteraNaVariante(160);
    esperaSenha(std::nullopt);
    // Entering the edit refuses access when the form is cancelled, and the field stays read-only.
    entra(fo->edEmpenho1);
    EXPECT_TRUE(fo->edEmpenho1->isReadOnly());
    esperaSenha("chave");
    entra(fo->edEmpenho1);
    EXPECT_FALSE(fo->edEmpenho1->isReadOnly());
    // Entering the field again after a grant still asks again. Here the question is cancelled only
    // to use up that prompt.
    esperaSenha(std::nullopt);
    entra(fo->edEmpenho1);
    fo->BtnCancelar->click();

    // Inclusion asks nothing and finds it editable again.
    roteiro.esperaEntradaComValor("Codigo", "6", "6", "Incluir Novo");
    fo->BtnIncluir->click();
    entra(fo->edEmpenho1);
    EXPECT_FALSE(fo->edEmpenho1->isReadOnly());
    fo->BtnCancelar->click();

    // Variant 0 asks nothing, since no password form is scripted before entering the field.
    alteraNaVariante(0);
    entra(fo->edEmpenho1);
    EXPECT_FALSE(fo->edEmpenho1->isReadOnly());
    fo->BtnCancelar->click();
}

}  // namespace
