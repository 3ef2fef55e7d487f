// "Cadastro de Veículos", headless: the list and its search orders, the plate asked by
// "  Incluir" and saved at once, the client and model a vehicle must have, the contract expiry,
// cancelling and deleting, the client search "?" and the models register opened by "C".

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "registers/qt_fo_cad_modelos.h"
#include "registers/qt_fo_cad_veiculos.h"
#include "session/qt_fo_selecao_multipla.h"
#include "tests/registers/cadastro_teste.h"
#include "tests/registers/veiculos_teste.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

// Finds a radio button by its exact caption, or returns nullptr; the callers dereference the
// result directly.
QRadioButton* opcao(QGroupBox* grupo, const QString& texto) {
    for (auto* r : grupo->findChildren<QRadioButton*>())
        if (r->text() == texto) return r;
    return nullptr;
}

struct FoCadVeiculos : CadastroTeste {
    // Seeds five vehicle rows (the count checked below), of which only two show in this branch's
    // list.
    void SetUp() override { gravaVeiculosDeExemplo(inst.motor); }

    // "  Incluir" answered with the plate; then the message it shows, if any.
    void incluiPlaca(TFoCadVeiculos& fo, const char* placa, const char* mensagem = nullptr,
                     TipoMensagem tipo = TipoMensagem::Erro) {
        // Both expectations are queued before the click, because the prompt and the box appear
        // inside it.
        roteiro.esperaEntrada("Placa do Veiculo", placa, "Incluir Novo");
        if (mensagem) roteiro.esperaMensagem(mensagem, tipo);
        fo.BtnIncluir->click();
    }
};

TEST_F(FoCadVeiculos, ListaDaFilialNasQuatroOrdensDePesquisa) {
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Cadastro de Veículos");
    EXPECT_EQ(fo.Paginas->tabText(1), "Veículo");
    EXPECT_EQ(legendas(fo.PaginaLista), (QStringList{"Ordem de Pesquisa", "Pesquisar"}));
    EXPECT_EQ(legendas(fo.PaginaCadastro),
              (QStringList{"Placa Veículo", "Cliente", "Seguradora", "Cor", "Ano Fabricação", "Ano Modelo", "Modelo",
                           "Chassi", "Portas", " Combustível ", "Ar Condicionado", "Direção Hidráulica", "Motor",
                           "Renavam", "Contrato Manut.", "Vencimento", "Observacoes"}));
    EXPECT_EQ(itens(fo.cbOrdem), (QStringList{"Placa", "Cliente", "Modelo", "Chassi"}));
    EXPECT_EQ(fo.cbOrdem->currentText(), "Placa");
    EXPECT_EQ(titulosGrade(fo.Grade), (QStringList{"Placa", "Cód.Cliente", "Nome", "Descrição", "Chassi", "Cor",
                                                   "Ano Fabric", "Ano Modelo"}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"ABC1234", "XYZ9K88"}));

    // The plate search ignores case: "xy" finds "XYZ9K88".
    digita(fo.edPesquisar, "xy");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 0), "XYZ9K88");
    // Changing the order clears the search text and re-sorts the grid, here by model description.
    fo.cbOrdem->setCurrentText("Modelo");
    EXPECT_EQ(fo.edPesquisar->text(), "");
    EXPECT_EQ(colunaGrade(fo.Grade, 3), (QStringList{"Palio", "Uno"}));
    digita(fo.edPesquisar, "UN");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 0), "XYZ9K88");
    fo.cbOrdem->setCurrentText("Chassi");
    // Under "Chassi" the search matches the chassis column, landing on ABC1234.
    digita(fo.edPesquisar, "9bd1");
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 0), "ABC1234");
}

TEST_F(FoCadVeiculos, IncluirPedeAPlacaEGravarExigeClienteEModelo) {
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    // The prompt is left without a plate, and no message is expected.
    roteiro.esperaEntrada("Placa do Veiculo", std::nullopt, "Incluir Novo");
    fo.BtnIncluir->click();
    // An empty plate gives an error and no row.
    incluiPlaca(fo, "", "Informar a placa do veiculo...");
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(contaLinhas(inst.motor, "Veiculos.db"), 5);

    incluiPlaca(fo, "NEW2B34");
    ASSERT_TRUE(fo.editando());
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaCadastro);
    EXPECT_EQ(fo.focusWidget(), fo.cbCliente);
    EXPECT_EQ(fo.edPlaca->text(), "NEW2B34");
    // The empty month/year mask shows only its separator.
    EXPECT_EQ(fo.edVencimento->text(), "/");
    // The row is written as soon as the plate is given, before any other field is filled.
    EXPECT_EQ(contaLinhas(inst.motor, "Veiculos.db"), 6) << "saved as soon as the plate is given";
    EXPECT_EQ(itens(fo.cbSeguradora), (QStringList{"Porto Seguros", "Seguradora Azul"}));

    roteiro.esperaMensagem("Não selecionou cliente...", TipoMensagem::Erro);
    fo.BtnGravar->click();
    EXPECT_EQ(fo.focusWidget(), fo.cbCliente);
    // The client combo shows "name - code", and choosing an item copies its code, 11, into the
    // code field.
    escolhe(fo.cbCliente, "ana lima - 11");
    EXPECT_EQ(fo.edCodCliente->text(), "11");
    roteiro.esperaMensagem("Não selecionou modelo...", TipoMensagem::Erro);
    fo.BtnGravar->click();
    EXPECT_EQ(fo.focusWidget(), fo.cbModelo);
    EXPECT_TRUE(fo.editando());

    escolhe(fo.cbModelo, "Palio");
    escolhe(fo.cbSeguradora, "Seguradora Azul");
    digita(fo.edCor, "Prata");
    opcao(fo.rgCombustivel, "Gasolina/Álcool")->click();
    fo.chkArCond->click();
    fo.edVencimento->setText("03/2025");
    // Enter in the memo is a new line, not the next control.
    QApplication::setActiveWindow(&fo);
    fo.mmObservacoes->setFocus();
    QTest::keyClicks(fo.mmObservacoes, "Linha 1");
    QTest::keyClick(fo.mmObservacoes, Qt::Key_Return);
    QTest::keyClicks(fo.mmObservacoes, "Linha 2");
    EXPECT_EQ(QApplication::focusWidget(), fo.mmObservacoes);
    fo.BtnGravar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaLista);
    // The key is branch 1 plus the plate; "03/2025" is stored year first as "202503", the checked
    // box as 1, the unchecked one as 0, and the memo's Enter as "\n".
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"},
                      {"Cod_Propr", "Cod_Modelo", "Cod_Segur", "Cor", "Combustivel", "ArCond", "DirHidr", "AnoMesVenc",
                       "Observacoes"}),
              (Campos{{"Cod_Propr", 11}, {"Cod_Modelo", 2}, {"Cod_Segur", 700002}, {"Cor", "Prata"},
                      {"Combustivel", "Gasolina/Álcool"}, {"ArCond", 1}, {"DirHidr", 0}, {"AnoMesVenc", "202503"},
                      {"Observacoes", "Linha 1\nLinha 2"}}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"ABC1234", "NEW2B34", "XYZ9K88"}));
    EXPECT_EQ(celula(fo.Grade, linhaAtual(fo.Grade), 0), "NEW2B34");
}

// An owner code typed by hand, 99, is saved even though it is not a client of the branch, and the
// joined list then hides the vehicle.
TEST_F(FoCadVeiculos, DonoQueNaoEClienteDaFilialGravaMasNaoApareceNaLista) {
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    incluiPlaca(fo, "NEW2B34");
    digita(fo.edCodCliente, "99");
    escolhe(fo.cbModelo, "Uno");
    fo.BtnGravar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"}, {"Cod_Propr"}), (Campos{{"Cod_Propr", 99}}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"ABC1234", "XYZ9K88"}));
}

TEST_F(FoCadVeiculos, AlterarMostraOVencimentoComoMesEAno) {
    {
        motor::Tabela t(inst.motor, Sessao::kAlias, "Veiculos.db");
        t.abre();
        ASSERT_TRUE(t.buscaChave({1, "XYZ9K88"}));
        t.edita();
        t.campo("AnoMesVenc") = "202503";
        t.campo("Combustivel") = "Diesel";
        t.grava();
    }
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(1, 0));
    fo.BtnAlterar->click();
    ASSERT_TRUE(fo.editando());
    // The stored "202503" is shown back as month/year "03/2025".
    EXPECT_EQ(fo.edVencimento->text(), "03/2025");
    EXPECT_EQ(fo.cbCliente->currentText(), "ana lima - 11");
    EXPECT_EQ(fo.cbModelo->currentText(), "Uno");
    EXPECT_TRUE(opcao(fo.rgCombustivel, "Diesel")->isChecked());

    // A month/year typed short is refused, not stored scrambled.
    QApplication::setActiveWindow(&fo);
    fo.edVencimento->setFocus();
    fo.edVencimento->selectAll();
    QTest::keyClick(fo.edVencimento, Qt::Key_Delete);
    fo.edVencimento->home(false);
    // "1325" fills the mask as "13/25": the month is out of range and the year is short.
    QTest::keyClicks(fo.edVencimento, "1325");
    EXPECT_EQ(fo.edVencimento->text(), "13/25");
    // The focus leaves the field before saving, and the save error sends it back.
    fo.cbCliente->setFocus();
    roteiro.esperaMensagem("Vencimento inválido: informe o mês e o ano completos (MM/AAAA), com o mês de 01 a 12.",
                           TipoMensagem::Erro);
    fo.BtnGravar->click();
    EXPECT_TRUE(fo.editando());
    EXPECT_EQ(QApplication::focusWidget(), fo.edVencimento);
    // The refused value never reaches the table, which keeps "202503".
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "XYZ9K88"}, {"AnoMesVenc"}), (Campos{{"AnoMesVenc", "202503"}}));

    fo.edVencimento->setText("11/2026");
    opcao(fo.rgCombustivel, "Gás(GNV)")->click();
    fo.BtnGravar->click();
    // "11/2026" is stored as "202611".
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "XYZ9K88"}, {"AnoMesVenc", "Combustivel"}),
              (Campos{{"AnoMesVenc", "202611"}, {"Combustivel", "Gás(GNV)"}}));
}

TEST_F(FoCadVeiculos, CancelarAInclusaoApagaOVeiculoEExcluirPergunta) {
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    incluiPlaca(fo, "NEW2B34");
    escolhe(fo.cbCliente, "Bruno Souza - 10");
    fo.BtnCancelar->click();
    EXPECT_FALSE(fo.editando());
    // Cancelling an include deletes the row that was saved when the plate was given.
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"}, {"Placa"}), Campos{});

    // A plate already registered: GravaRegistro's message, and nothing to edit.
    incluiPlaca(fo, "ABC1234", "Registro ja existe - Key violation.\rTabela : Veiculos.db", TipoMensagem::Informacao);
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.PaginaLista);

    fo.Grade->setCurrentIndex(fo.Grade->model()->index(0, 0));
    roteiro.esperaPergunta("Confirma exclusao do registro", Resposta::Sim, {.botoes = Botoes::SimNao});
    fo.BtnExcluir->click();
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"Placa"}), Campos{});
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"XYZ9K88"}));
}

TEST_F(FoCadVeiculos, PesquisaDeClientesPreencheODono) {
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.btnPesqCliente->toolTip(), "Aciona a pesquisa de Clientes");
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(0, 0));
    fo.BtnAlterar->click();
    // The selection dialog opens with the current owner 10 already picked; it is cleared, client
    // 11 is located, added and confirmed.
    roteiro.esperaDialogo("TFoSelecaoMultipla", [](DialogoModal& d) {
        auto& sel = dynamic_cast<TFoSelecaoMultipla&>(d);
        EXPECT_TRUE(sel.selecao.JaSelecionado("10")) << "the vehicle's owner comes picked";
        sel.BtnLimpaClick();
        EXPECT_TRUE(sel.selecao.QLista.localiza("Codigo", {11}));
        sel.BtnAdicionaClick();
        sel.BtnConfirmaClick();
        return sel.result();
    });
    fo.btnPesqCliente->click();
    // The confirmed choice fills both the code field and the combo.
    EXPECT_EQ(fo.edCodCliente->text(), "11");
    EXPECT_EQ(fo.cbCliente->currentText(), "ana lima - 11");
    fo.BtnGravar->click();
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"Cod_Propr"}), (Campos{{"Cod_Propr", 11}}));
}

TEST_F(FoCadVeiculos, BotaoCAbreOsModelosELeAListaDeNovo) {
    TFoCadVeiculos fo(inst.sessao);
    fo.show();
    incluiPlaca(fo, "NEW2B34");
    EXPECT_EQ(itens(fo.cbModelo), (QStringList{"Palio", "Uno"}));
    // The models register opened from the vehicle form saves "Strada" under Fiat and is closed.
    roteiro.esperaDialogo("TfoCadModelos", [this](DialogoModal& d) {
        auto& modelos = dynamic_cast<TfoCadModelos&>(d);
        modelos.show();
        modelos.BtnIncluir->click();
        digita(modelos.edDescricao, "Strada");
        escolhe(modelos.cbMarca, "Fiat");
        modelos.BtnGravar->click();
        modelos.BtnFechar->click();
        return modelos.result();
    });
    fo.btnModelos->click();
    // After the models dialog closes the combo is read again, with "Strada" in description order,
    // and the vehicle include is still in progress.
    EXPECT_EQ(itens(fo.cbModelo), (QStringList{"Palio", "Strada", "Uno"}));
    EXPECT_TRUE(fo.editando());
    escolhe(fo.cbCliente, "Bruno Souza - 10");
    escolhe(fo.cbModelo, "Strada");
    fo.BtnGravar->click();
    // "Strada" was stored with code 3.
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"}, {"Cod_Modelo"}), (Campos{{"Cod_Modelo", 3}}));
}

TEST_F(FoCadVeiculos, AbertoModalmentePelaPorta) {
    roteiro.esperaDialogo("TFoCadVeiculos", [](DialogoModal& d) {
        auto& fo = dynamic_cast<TFoCadVeiculos&>(d);
        fo.show();
        EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"ABC1234", "XYZ9K88"}));
        // Rejecting closes the dialog, and its result goes back to the port.
        fo.reject();
        return fo.result();
    });
    AbreCadVeiculosModal(inst.sessao, nullptr);
}

}  // namespace
