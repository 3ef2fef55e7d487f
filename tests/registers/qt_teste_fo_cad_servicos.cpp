// "Cadastro de Serviços", headless: the list in code or description order with prices shown as
// money, numbering from 1, the price typed back, and the confirmation-style box of a row that
// another desktop deleted.

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "registers/qt_fo_cad_servicos.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;

namespace {

// Codes 3 and 8 leave gaps, so the grid order and the search by code can be checked.
struct FoCadServicos : CadastroTeste {
    void gravaServicos() {
        gravaLinha(inst.motor, "SERVICO.DB",
                   {{"Cod_Serv", 3}, {"DESC_SERV", "Troca de óleo"}, {"VLR_SERV", 80.0}, {"Unid_Serv", "UN"}});
        gravaLinha(inst.motor, "SERVICO.DB",
                   {{"Cod_Serv", 8}, {"DESC_SERV", "Alinhamento"}, {"VLR_SERV", 1234.5}, {"Unid_Serv", "H"}});
    }
};

TEST_F(FoCadServicos, ListaComValoresEPesquisaPorCodigoOuDescricao) {
    gravaServicos();
    TfoCadServicos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Cadastro de Serviços");
    EXPECT_EQ(fo.Paginas->tabText(1), "Cadastro");
    EXPECT_EQ(legendas(fo.PaginaLista), (QStringList{"Codigo", "Descrição"}));
    EXPECT_EQ(legendas(fo.PaginaCadastro), (QStringList{"Código", "Descrição", "Unidade", "Preço", "Comissão"}));
    EXPECT_EQ(titulosGrade(fo.Grade), (QStringList{"Codigo", "Descrição", "Unid.", "Valor"}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"3", "8"}));
    // Prices are shown in Brazilian money format, with a dot for thousands and a comma for
    // decimals: 1234.5 is shown as "1.234,50".
    EXPECT_EQ(colunaGrade(fo.Grade, 3), (QStringList{"80,00", "1.234,50"}));
    entra(fo.edPesqDescricao);
    // Entering the description search box re-sorts the grid by description.
    EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Alinhamento", "Troca de óleo"}));
    digita(fo.edPesqDescricao, "TROCA");
    // "TROCA" in capitals finds "Troca de óleo" at row 1 of the description order.
    EXPECT_EQ(linhaAtual(fo.Grade), 1);
    // Entering the code box switches back to code order, where code 8 is "Alinhamento".
    entra(fo.edPesqCodigo);
    digita(fo.edPesqCodigo, "8");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 1), "Alinhamento");
}

TEST_F(FoCadServicos, PrimeiroServicoRecebeOCodigoUmEOPrecoDigitado) {
    TfoCadServicos fo(inst.sessao);
    fo.show();
    // With no rows, neither "Alterar" nor "Excluir" starts editing.
    fo.BtnAlterar->click();  // nothing to alter in an empty table
    fo.BtnExcluir->click();
    EXPECT_FALSE(fo.editando());

    fo.BtnIncluir->click();
    // In an empty table numbering starts at 1.
    EXPECT_EQ(fo.edCodigo->text(), "1");
    EXPECT_EQ(fo.focusWidget(), fo.edDescricao);
    digita(fo.edDescricao, "Balanceamento");
    digita(fo.edUnidade, "UN");
    // "1.250,5" is read with the Brazilian separators as 1250.5 and is shown back as "1.250,50".
    digita(fo.edPreco, "1.250,5");
    // The commission field is stored in the "AntecipaPosterga" column.
    digita(fo.edComissao, "S");
    fo.BtnGravar->click();
    EXPECT_EQ(leLinha(inst.motor, "SERVICO.DB", {1}, {"DESC_SERV", "Unid_Serv", "VLR_SERV", "AntecipaPosterga"}),
              (Campos{{"DESC_SERV", "Balanceamento"}, {"Unid_Serv", "UN"}, {"VLR_SERV", 1250.5},
                      {"AntecipaPosterga", "S"}}));
    EXPECT_EQ(colunaGrade(fo.Grade, 3), (QStringList{"1.250,50"}));

    fo.BtnAlterar->click();
    EXPECT_EQ(fo.edPreco->text(), "1.250,50");
    // The error names the stored field "VLR_SERV", not the "Preço" caption.
    roteiro.esperaMensagem("'12x' não é um número válido para o campo VLR_SERV", TipoMensagem::Erro);
    digita(fo.edPreco, "12x");
    fo.BtnGravar->click();
    EXPECT_TRUE(fo.editando()) << "a price that is not a number is not saved";
    fo.BtnCancelar->click();
    // After the cancel the stored price is still the value saved earlier.
    EXPECT_EQ(leLinha(inst.motor, "SERVICO.DB", {1}, {"VLR_SERV"}), (Campos{{"VLR_SERV", 1250.5}}));
}

TEST_F(FoCadServicos, AlterarSemALinhaAvisaEExcluirPergunta) {
    gravaServicos();
    TfoCadServicos fo(inst.sessao);
    fo.show();
    {
        // A second table on the same alias deletes code 3 while the form still lists it; the block
        // closes that table before the form is used.
        motor::Tabela outra(inst.motor, Sessao::kAlias, "SERVICO.DB");
        outra.abre();
        ASSERT_TRUE(outra.buscaChave({3}));
        outra.exclui();
    }
    // For a row that vanished, the message is shown with the confirmation message type.
    roteiro.esperaMensagem("Erro ao localizar registro para edição...", TipoMensagem::Confirmacao);
    fo.BtnAlterar->click();
    EXPECT_FALSE(fo.editando());

    // Row 1 is code 8; since code 3 is already gone, deleting code 8 leaves the table and the grid
    // empty.
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(1, 0));
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Sim, {.botoes = Botoes::SimNao});
    fo.BtnExcluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "SERVICO.DB"), 0);
    EXPECT_EQ(colunaGrade(fo.Grade, 0), QStringList{});
}

}  // namespace
