// "Cadastro de Responsável ", headless: one page with the grid and the panel, the member saved as
// soon as it is included, its role from the list, cancelling and deleting.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "registers/qt_fo_cad_resptec.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

using FoCadResptec = CadastroTeste;

// The first member gets code 1 and a row at the moment "Incluir" is pressed, and that row is then
// filled by "Gravar".
TEST_F(FoCadResptec, PrimeiroMembroGravadoNaHoraComCodigoUm) {
    TfoCadResptec fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Cadastro de Responsável ");
    // There are no tab pages, so the grid and the edit panel share one page.
    EXPECT_EQ(fo.Paginas, nullptr);
    EXPECT_EQ(legendas(fo.PainelEdicao),
              (QStringList{"Nome", "Codigo", "Qualificação", "Telefone 1", "Telefone 2", "Telefone3 "}));
    // The panel stays disabled until an include or alter starts.
    EXPECT_FALSE(fo.PainelEdicao->isEnabled());
    EXPECT_EQ(titulosGrade(fo.Grade), (QStringList{"Codigo", "Nome", "Qualificacao", "Fone1", "Fone2", "Fone3"}));
    EXPECT_EQ(itens(fo.cbQualificacao), (QStringList{"Recepcionista", "Resp.Tecnico", "Mecanico", "Vendedor",
                                                     "Aux.Escritorio", "Aux.Mecanico", "Comprador"}));

    fo.BtnIncluir->click();
    ASSERT_TRUE(fo.editando());
    EXPECT_TRUE(fo.PainelEdicao->isEnabled());
    // The grid is disabled while editing, so the current row cannot change under the panel.
    EXPECT_FALSE(fo.Grade->isEnabled());
    EXPECT_EQ(fo.focusWidget(), fo.edNome);
    EXPECT_EQ(fo.edCodigo->text(), "1");
    // The row already exists with a null name before anything is typed.
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {1}, {"Nome"}), (Campos{{"Nome", Valor()}}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"1"}));

    digita(fo.edNome, "Carlos Mecânico");
    escolhe(fo.cbQualificacao, "Mecanico");
    digita(fo.edFone1, "1133334444");
    // Saving writes the typed fields into the row created at include time.
    fo.BtnGravar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {1}, {"Nome", "Qualificacao", "Fone1"}),
              (Campos{{"Nome", "Carlos Mecânico"}, {"Qualificacao", "Mecanico"}, {"Fone1", "1133334444"}}));
    EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Carlos Mecânico"}));
}

TEST_F(FoCadResptec, CancelarUmNovoMembroNaoDeixaLinhaEAlterarMudaOAtual) {
    gravaLinha(inst.motor, "Resptec.db", {{"Codigo", 1}, {"Nome", "Ana"}, {"Qualificacao", "Recepcionista"}});
    gravaLinha(inst.motor, "Resptec.db", {{"Codigo", 2}, {"Nome", "Beto"}, {"Qualificacao", "Mecanico"}});
    TfoCadResptec fo(inst.sessao);
    fo.show();
    fo.BtnIncluir->click();
    // The new code is 3, the highest stored code 2 plus 1.
    EXPECT_EQ(fo.edCodigo->text(), "3");
    digita(fo.edNome, "Caio");
    // Cancelling removes the row that "Incluir" wrote, bringing the count back to 2.
    fo.BtnCancelar->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Resptec.db"), 2);
    EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Ana", "Beto"}));

    // Row 1 is "Beto", the second row in code order.
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(1, 0));
    fo.BtnAlterar->click();
    EXPECT_EQ(fo.focusWidget(), fo.edNome);
    EXPECT_EQ(fo.edNome->text(), "Beto");
    EXPECT_EQ(fo.cbQualificacao->currentText(), "Mecanico");
    escolhe(fo.cbQualificacao, "Aux.Mecanico");
    fo.BtnGravar->click();
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {2}, {"Qualificacao"}), (Campos{{"Qualificacao", "Aux.Mecanico"}}));

    fo.Grade->setCurrentIndex(fo.Grade->model()->index(0, 0));
    // The question is answered "Sim" and must be shown with Yes/No buttons.
    roteiro.esperaPergunta("Confirma eliminação deste registro ?", Resposta::Sim, {.botoes = Botoes::SimNao});
    fo.BtnExcluir->click();
    // An empty set of fields means no row with key 1 is found any more.
    EXPECT_EQ(leLinha(inst.motor, "Resptec.db", {1}, {"Nome"}), Campos{});
    EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Beto"}));
}

}  // namespace
