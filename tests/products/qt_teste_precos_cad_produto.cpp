// The prices of "Cadastro de Produtos", headless through the real window: the guarded list 1 of
// "Principal" (access point 196), lists 2-6 from list 1 on "Lista de Preço", the substitution
// simulation, the markup register opened by "$", and the price table of "Preços".

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

#include "products/inclusao_produto.h"
#include "products/qt_fo_cad_markup.h"
#include "products/qt_fo_cad_produto.h"
#include "products/qt_precos_cad_produto.h"
#include "session/form_senha.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;
using motor::Valor;

namespace {

// Edits an existing row found by its key. The ASSERT only returns from this helper, so a missing
// row fails the test without writing anything.
void altera(motor::Motor& m, const std::string& tabela, const std::vector<Valor>& chave, const Campos& campos) {
    motor::Tabela t(m, Sessao::kAlias, tabela);
    t.abre();
    ASSERT_TRUE(t.buscaChave(chave)) << tabela;
    t.edita();
    for (const auto& [campo, valor] : campos) t.campo(campo) = valor;
    t.grava();
}

struct PrecosCadastro : CadastroTeste {
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;

    TFoCadProduto& abre(int variante = 0) {
        inst.sessao.ModeloFatNf = variante;
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
        // The window is made active because the focus checks read QApplication::focusWidget, which
        // follows the active window.
        QApplication::setActiveWindow(fo.get());
        return *fo;
    }

    PrecosCadProduto& p() { return *fo->precos; }

    // The loop does not stop at the first match, but codes are unique, so the current row ends on
    // the one product with that code.
    void alteraProduto(const QString& codigo) {
        auto* m = fo->Grade->model();
        while (m->canFetchMore({})) m->fetchMore({});
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->index(l, 1).data().toString() == codigo) fo->Grade->setCurrentIndex(m->index(l, 1));
        fo->BtnAlterar->click();
        // Editing opens on "Principal". Any unscripted dialog would keep the window elsewhere,
        // which the summary then shows.
        ASSERT_EQ(fo->Paginas->currentWidget(), fo->TabPrincipal) << roteiro.resumo();
    }

    // The access form answered with a password (OK) or cancelled.
    void esperaSenha(std::optional<std::string> senha) {
        roteiro.esperaDialogo("TFormSenha", [senha](DialogoModal& d) {
            auto& form = dynamic_cast<TFormSenha&>(d);
            if (!senha) return TFormSenha::kResultadoCancelar;
            form.EdSenha.define(*senha);
            return TFormSenha::kResultadoOK;
        });
    }

    // Types into a bound edit and leaves it, as the user moves on.
    void digitaESai(QLineEdit* e, const QString& texto) {
        // Focus is given first and then moved to the name, so the edit's exit handling runs as it
        // would when the user tabs out.
        e->setFocus();
        digita(e, texto);
        fo->edNome->setFocus();
    }

    double noProduto(int codigo, const std::string& campo) {
        // .at(0) throws if the product row or field is missing, rather than reading a default.
        return leLinha(inst.motor, "Estproma.DB", {1, codigo}, {campo}).at(0).second.comoReal();
    }
};

TEST_F(PrecosCadastro, Lista1GuardadaPeloPonto196) {
    altera(inst.motor, "Acesso.db", {196}, {{"Conteudo", "chave"}});
    produto(inst.motor, 5, "PORCA", {{"LISTA1", 10.0}});
    abre();
    alteraProduto("5");
    // With point 196 protected, list 1 of an existing product opens read-only and its free twin
    // edit stays hidden.
    EXPECT_TRUE(p().edLista1->isReadOnly());
    EXPECT_FALSE(p().edLista1Livre->isVisible());

    esperaSenha(std::nullopt);
    p().edLista1->setFocus();
    EXPECT_TRUE(p().edLista1->isVisible());
    EXPECT_FALSE(p().edLista1Livre->isVisible());
    // A refused password leaves the guarded edit visible and sends the focus on to the supplier
    // reference.
    EXPECT_EQ(QApplication::focusWidget(), fo->edRefFornec) << "recusado, vai para Ref.Fornec.";

    esperaSenha("chave");
    p().edLista1->setFocus();
    ASSERT_TRUE(p().edLista1Livre->isVisible()) << roteiro.resumo();
    EXPECT_FALSE(p().edLista1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), p().edLista1Livre);
    // "12,50" uses a decimal comma and is saved as 12.5.
    digitaESai(p().edLista1Livre, "12,50");
    EXPECT_TRUE(p().edLista1->isVisible()) << "sair da gêmea mostra a guardada de novo";
    EXPECT_FALSE(p().edLista1Livre->isVisible());
    fo->BtnGravar->click();
    EXPECT_EQ(noProduto(5, "LISTA1"), 12.5);

    // A new product's list 1 is typed without asking.
    roteiro.esperaEntradaComValor("Codigo", "6", "6", "Incluir Novo");
    fo->BtnIncluir->click();
    // A new product's list 1 is editable at once, so focusing it raises no question and no twin.
    EXPECT_FALSE(p().edLista1->isReadOnly());
    p().edLista1->setFocus();
    EXPECT_FALSE(p().edLista1Livre->isVisible());
    fo->BtnCancelar->click();
}

TEST_F(PrecosCadastro, Variante193AbreListaDePrecoPeloBotaoPrecos) {
    altera(inst.motor, "Acesso.db", {196}, {{"Conteudo", "chave"}});
    produto(inst.motor, 5, "PORCA");
    abre(193);
    alteraProduto("5");
    const int pagina = fo->Paginas->indexOf(p().TabListaPreco);
    // In variant 193 the price list page starts hidden and is only reached through the "Preços"
    // button, which asks for point 196.
    EXPECT_FALSE(fo->Paginas->isTabVisible(pagina));
    ASSERT_TRUE(p().btnPrecos->isVisible());
    esperaSenha(std::nullopt);
    p().btnPrecos->click();
    EXPECT_FALSE(fo->Paginas->isTabVisible(pagina));
    esperaSenha("chave");
    p().btnPrecos->click();
    EXPECT_TRUE(fo->Paginas->isTabVisible(pagina));
    EXPECT_EQ(fo->Paginas->currentWidget(), p().TabListaPreco);
    fo->Paginas->setCurrentWidget(fo->TabPrincipal);
    EXPECT_FALSE(fo->Paginas->isTabVisible(pagina)) << "sair da página a esconde";
    fo->BtnCancelar->click();
}

TEST_F(PrecosCadastro, BloqListasPrecosTravaAsListasDasDuasPaginas) {
    produto(inst.motor, 5, "PORCA", {{"LISTA1", 10.0}});
    abre(132);
    // The lock is applied before editing begins. The lists stay read-only once editing starts,
    // with no password question.
    p().BloqListasPrecos();
    alteraProduto("5");
    for (auto* e : p().edLista) EXPECT_TRUE(e->isReadOnly());
    EXPECT_TRUE(p().edLista1->isReadOnly());
    p().edLista1->setFocus();
    EXPECT_FALSE(p().edLista1Livre->isVisible()) << "bloqueada, nem pergunta";
    EXPECT_FALSE(p().gbMargens->isEnabled());
    EXPECT_FALSE(p().pnInferior->isEnabled());
    fo->BtnCancelar->click();
}

TEST_F(PrecosCadastro, Listas2A6DaLista1PelaFilial) {
    struct Caso {
        int variante;
        double lista2;
    } casos[] = {{1, 11.2388}, {47, 11.23}};
    altera(inst.motor, "Filial.DB", {1}, {{"PERCENT_L2", 12.5}, {"PERCENT_L3", 0.0}, {"PERCENT_L4", 10.0},
                                          {"PERCENT_L5", 0.0}, {"PERCENT_L6", 0.0}});
    produto(inst.motor, 5, "PORCA", {{"LISTA3", 7.77}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        abre(c.variante);
        alteraProduto("5");
        fo->Paginas->setCurrentWidget(p().TabListaPreco);
        digitaESai(p().edLista[0], "9,99");
        fo->BtnGravar->click();
        EXPECT_EQ(noProduto(5, "LISTA2"), c.lista2);
        EXPECT_EQ(noProduto(5, "LISTA3"), 7.77) << "Percent_L3 zero";
        EXPECT_EQ(noProduto(5, "LISTA4"), c.variante == 47 ? 10.98 : 10.989);
        // The window is destroyed before the next variant, because the variant is read when the
        // window is built.
        fo.reset();
    }
}

TEST_F(PrecosCadastro, Variante86ComissoesDaCasaEPrecoDoCliente) {
    gravaLinha(inst.motor, "NOMLISTA.DB",
               {{"Filial", 1}, {"Lista", 1}, {"Descricao", "VAREJO"}, {"PerComisExt", 3.0}, {"PerComisInt", 1.5}});
    gravaLinha(inst.motor, "PRECOCLI.DB", {{"FILIAL", 1}, {"COD_CLIFOR", 9}, {"COD_REDUZ", 1}, {"LISTA", "2"}, {"PRECO", 1.0}});
    inst.sessao.NomeFilial = "LOJA CENTRO";
    abre(86);
    // With "LOJA CENTRO" as the branch name the internal commissions group stays hidden. The later
    // "CASA CENTRAL" shows it.
    EXPECT_FALSE(p().gbInternos->isVisibleTo(p().TabListaPreco)) << "sem CASA no nome da filial";
    fo.reset();

    inst.sessao.NomeFilial = "CASA CENTRAL";
    abre(86);
    EXPECT_EQ(p().lbLista[0]->text(), "VAREJO");
    // List 1 takes its label from NOMLISTA.DB. List 2 has no row there and keeps a default label.
    EXPECT_EQ(p().lbLista[1]->text(), "Lista 2");
    roteiro.esperaEntradaComValor("Codigo", "1", "1", "Incluir Novo");
    fo->BtnIncluir->click();
    EXPECT_TRUE(p().gbInternos->isVisibleTo(p().TabListaPreco));
    digita(fo->edNome, "PARAFUSO");
    digita(fo->edUnidade, "UN");
    escolhe(fo->cbTipoProduto, "00 - Mercadoria para Revenda");
    escolhe(fo->cbSubstTrib, "Não");
    fo->Paginas->setCurrentWidget(p().TabListaPreco);
    // Variant 86 saves only with lists 1-5 all different.
    digitaESai(p().edLista[0], "30,00");
    // Lists 3 to 5 get 50, 60 and 70, so together with 30 and 20 all five differ.
    for (int i : {2, 3, 4}) digitaESai(p().edLista[i], QString::number(10 * (i + 2)) + ",00");
    digitaESai(p().edLista[1], "20,00");
    // The client's price on list 2 in PRECOCLI.DB is rewritten as soon as list 2 is left. The
    // commissions wait for the product to be saved.
    EXPECT_EQ(leLinha(inst.motor, "PRECOCLI.DB", {1, 9, 1}, {"PRECO"}), (Campos{{"PRECO", 20.0}})) << "na hora";
    EXPECT_EQ(contaLinhas(inst.motor, "ComissaoProduto.DB"), 0) << "só com o produto";
    fo->BtnGravar->click();
    // On save, list 1's external commission of 3 goes to the product and the internal 1,5 to
    // ComissaoProduto.DB. List 2 has no internal rate, so it gets 0.
    EXPECT_EQ(noProduto(1, "PER_COMIS1"), 3);
    EXPECT_EQ(leLinha(inst.motor, "ComissaoProduto.DB", {1, 1}, {"Per_ComisInt1", "Per_ComisInt2"}),
              (Campos{{"Per_ComisInt1", 1.5}, {"Per_ComisInt2", 0.0}}));
}

TEST_F(PrecosCadastro, SimulacaoDaSubstituicaoNoBotaoC) {
    produto(inst.motor, 5, "PORCA", {{"LISTA1", 100.0}, {"LISTA2", 50.0}});
    gravaLinha(inst.motor, "ALIQBASE.DB", {{"Filial", 1}, {"Cod_Reduz", 5}, {"REGIAOFISC", "1"}, {"ALIQUOTA", 18.0},
                                           {"PercSubst", 40.0}});
    abre();
    alteraProduto("5");
    fo->Paginas->setCurrentWidget(p().TabListaPreco);
    // The figures fit 100 × 1,4 × 18% − 100 × 18% = 7,2, added to 100 for 107,2. For list 2, 50
    // gives 3,6 and 53,6, so the percentage stays 7,2.
    roteiro.esperaMensagem("MVA: 40 - ST: 107,2 - %: 7,2", TipoMensagem::Informacao);
    p().btnSimula[0]->click();
    roteiro.esperaMensagem("MVA: 40 - ST: 53,6 - %: 7,2", TipoMensagem::Informacao);
    p().btnSimula[1]->click();
    p().btnSimula[2]->click();  // no price: nothing to show
    fo->BtnCancelar->click();
}

TEST_F(PrecosCadastro, MarkupPeloCustoEmEstatisticosVariante81NaoBaixaALista1) {
    produto(inst.motor, 5, "PORCA", {{"LISTA1", 150.0}, {"ULTIMOCUST", 100.0}, {"LISTA6", 50.0}});
    abre(81);
    alteraProduto("5");
    fo->Paginas->setCurrentWidget(fo->TabEstatisticos);
    digitaESai(p().edMarkup, "10");
    // A 10 markup on cost 100 would give 110, below list 1's 150. Variant 81 keeps the sale price
    // at 150.
    EXPECT_EQ(p().edPrecoVenda->text(), "150");
    digitaESai(p().edMarkup, "60");
    roteiro.esperaMensagem("Mark Up zerado, verifique preço de venda!", TipoMensagem::Informacao);
    // A markup of 0 gives an informative message. List 1 keeps the 160 from the 60 markup, as the
    // saved values show.
    digitaESai(p().edMarkup, "0");
    fo->BtnGravar->click();
    EXPECT_EQ(noProduto(5, "LISTA1"), 160);
    EXPECT_EQ(noProduto(5, "LISTA2"), 152);
    EXPECT_EQ(noProduto(5, "LISTA3"), 200);
    EXPECT_EQ(noProduto(5, "LISTA4"), 190);
}

TEST_F(PrecosCadastro, CadastroDeMarkupPeloBotaoCifraoComAuditoria) {
    produto(inst.motor, 5, "PORCA");
    gravaLinha(inst.motor, "Markup.db", {{"Filial", 2}, {"Codigo_Markup", 7}, {"Descricao", "OUTRA FILIAL"}});
    abre();
    alteraProduto("5");
    fo->Paginas->setCurrentWidget(fo->TabEstatisticos);
    roteiro.esperaDialogo("TfoCadMarkup", [this](DialogoModal& d) {
        auto& m = dynamic_cast<TfoCadMarkup&>(d);
        m.show();
        EXPECT_EQ(m.windowTitle(), "Cadastro e Consulta de Markup :");
        // The markup of branch 2 is not listed, so the register only shows the current branch's
        // rows.
        EXPECT_EQ(m.Grade->model()->rowCount(), 0) << "só os da filial";
        m.BtnIncluir->click();
        EXPECT_FALSE(m.BtnIncluir->isVisible());
        EXPECT_TRUE(m.BtnGravar->isVisible());
        EXPECT_FALSE(m.pnPesquisa->isEnabled());
        digita(m.edDescricao, "pecas");
        // The description is turned into upper case as it is typed.
        EXPECT_EQ(m.edDescricao->text(), "PECAS");
        digita(m.edMargemLucro, "30");
        m.BtnGravar->click();
        m.BtnAlterar->click();
        digita(m.edDescricao, "PECAS NACIONAIS");
        m.BtnGravar->click();
        m.BtnIncluir->click();
        digita(m.edDescricao, "OLEOS");
        m.BtnGravar->click();
        digita(m.edPesqDescricao, "pecas");
        // Locating "pecas" puts the register on code 1, which the delete then removes after the
        // confirmation.
        m.btnLocaliza->click();
        roteiro.esperaPergunta("Tem certeza que deseja remover o registro de markup deste produto?", Resposta::Sim);
        m.BtnExcluir->click();
        m.done(QDialog::Accepted);
        return m.result();
    });
    p().btnMarkup->click();
    // Code 2 ("OLEOS") remains with today's date and ModeloCalculo 1, and code 1 is gone.
    EXPECT_EQ(leLinha(inst.motor, "Markup.db", {1, 2}, {"Descricao", "ModeloCalculo", "DtCadastro"}),
              (Campos{{"Descricao", "OLEOS"}, {"ModeloCalculo", 1}, {"DtCadastro", HojeIso()}}));
    EXPECT_TRUE(leLinha(inst.motor, "Markup.db", {1, 1}, {"Descricao"}).empty());
    const auto log = linhasLogDoMes(inst.motor);
    ASSERT_GE(log.size(), 4u);
    // Each include, edit and delete adds one line to the month's log, in the order done, with type
    // I, E or X and the description at that moment.
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"foCadMarkup|I|Nenhum|Inclusão de Markup  |Codigo 1 |Descrição PECAS",
                                        "foCadMarkup|E|Nenhum|Edição de Markup  |Codigo 1 |Descrição PECAS NACIONAIS",
                                        "foCadMarkup|I|Nenhum|Inclusão de Markup  |Codigo 2 |Descrição OLEOS",
                                        "foCadMarkup|X|Nenhum|Exclusão de Markup  |Codigo 1 |Descrição PECAS NACIONAIS"}));
    // Closing the register reloads the product's markup combo with the branch's current rows,
    // after an empty first option.
    EXPECT_EQ(itens(p().cbMarkup), (QStringList{"", "2 - OLEOS"})) << "o combo relê os da filial";
    escolhe(p().cbMarkup, "2 - OLEOS");
    fo->BtnGravar->click();
    EXPECT_EQ(noProduto(5, "Codigo_Markup"), 2);
}

TEST_F(PrecosCadastro, TabelaDePrecosCalculaOLiquidoEPassaAsListas) {
    produto(inst.motor, 5, "PORCA", {{"MARCA", "ACME"}});
    gravaLinha(inst.motor, "Indices.db", {{"Codigo", 3}, {"Indice", 0.9}});
    abre(132);
    alteraProduto("5");
    EXPECT_TRUE(fo->Paginas->isTabVisible(fo->Paginas->indexOf(fo->TabPrecos)));
    fo->Paginas->setCurrentWidget(p().TabPrecos);
    // Opening "Preços" writes the product's row to Precos.DB with its name and brand, and puts its
    // code in the search edit.
    EXPECT_EQ(leLinha(inst.motor, "Precos.DB", {1, 5}, {"Descricao", "Marca"}),
              (Campos{{"Descricao", "PORCA"}, {"Marca", "ACME"}}));
    EXPECT_EQ(p().edPesqCodigo->text(), "5");

    digitaESai(p().edMargens[0], "0,8");
    digitaESai(p().edCompra[0], "100");
    digitaESai(p().edCompra[1], "10");
    // Purchase price 100 and 10 give a net of 90, which is at once written into ULTIMOCUST of the
    // open product.
    EXPECT_EQ(fo->tbProduto.valor("ULTIMOCUST").comoReal(), 90) << "o líquido é o último custo do produto aberto";
    digitaESai(p().edVarejo, "20,129");
    escolhe(p().cbIndices, "3 - 0,9");
    p().btnGravarPrecos->click();
    EXPECT_EQ(fo->Paginas->currentWidget(), fo->TabPrincipal);
    EXPECT_EQ(leLinha(inst.motor, "Precos.DB", {1, 5}, {"PrecoCompraLiq", "Margem1", "Margem2", "PrecoAtacado", "IndiceAtacado"}),
              (Campos{{"PrecoCompraLiq", 90.0}, {"Margem1", 112.5}, {"Margem2", 0.0}, {"PrecoAtacado", 18.12},
                      {"IndiceAtacado", 3}}));
    EXPECT_EQ(fo->tbProduto.valor("LISTA1").comoReal(), 20.12);
    EXPECT_EQ(fo->tbProduto.valor("LISTA2").comoReal(), 18.12);

    // F11 on the column of margin 1 copies its price into the wholesale one, and list 2 follows.
    fo->Paginas->setCurrentWidget(p().TabPrecos);
    const int margem1 = static_cast<int>(titulosGrade(p().grdPrecos).indexOf("Margem1"));
    p().grdPrecos->setCurrentIndex(p().grdPrecos->model()->index(0, margem1));
    // F11 on the Margem1 column copies 112,5 into the wholesale price. Saving the product then
    // carries it to list 2.
    QTest::keyClick(p().grdPrecos, Qt::Key_F11);
    EXPECT_EQ(leLinha(inst.motor, "Precos.DB", {1, 5}, {"PrecoAtacado"}), (Campos{{"PrecoAtacado", 112.5}}));
    fo->BtnGravar->click();
    EXPECT_EQ(noProduto(5, "LISTA1"), 20.12);
    EXPECT_EQ(noProduto(5, "LISTA2"), 112.5);
    EXPECT_EQ(noProduto(5, "ULTIMOCUST"), 90);
}

TEST_F(PrecosCadastro, CancelarInclusaoApagaALinhaDaTabelaDePrecos) {
    produto(inst.motor, 5, "PORCA");
    gravaLinha(inst.motor, "Precos.DB", {{"Filial", 1}, {"Cod_Reduz", 5}, {"Descricao", "PORCA"}});
    abre(132);
    roteiro.esperaEntradaComValor("Codigo", "6", "6", "Incluir Novo");
    fo->BtnIncluir->click();
    fo->Paginas->setCurrentWidget(p().TabPrecos);
    // Opening "Preços" during an inclusion has added a row for code 6. Cancelling removes only
    // that row, and product 5's row stays.
    ASSERT_EQ(contaLinhas(inst.motor, "Precos.DB"), 2);
    fo->BtnCancelar->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Precos.DB"), 1);
    EXPECT_FALSE(leLinha(inst.motor, "Precos.DB", {1, 5}, {"Descricao"}).empty());
}

}  // namespace
