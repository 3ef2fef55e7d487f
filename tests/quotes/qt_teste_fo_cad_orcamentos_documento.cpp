// The editor's document commands, headless: "Incluir" with the kind dialog, "Gravar" and
// "Cancelar", "Alterar" of a closed order, "Excluir" with its refusals, the "Geral" page's client
// and vehicle, and the rules for leaving the window.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "quotes/cliente_veiculo.h"
#include "registers/qt_fo_cad_veiculos.h"
#include "session/qt_fo_selecao_multipla.h"
#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::digita;
using cadastro_teste::escolhe;
using cadastro_teste::itens;
using motor::Valor;

namespace {

struct DocumentoJanela : Janela {
    motor::Valor noCabecalho(const char* tipo, int codigo, const char* campo) {
        return le(m, documento::kCabecalhos, {1, tipo, codigo}, campo);
    }
    void inclui(TfoCadOrcamentos& fo, const char* tipo) {
        esperaEscolha(roteiro, tipo);
        fo.btnIncOrca->click();
    }
};

// Starting from the list row "Orc 2", a new "Osv" is numbered 7 and written to the header table at
// once, before "Gravar", with that row's client 501 and plate BBB2222. "Gravar" then stores the
// "Geral" fields and returns to the list.
TEST_F(DocumentoJanela, IncluirCriaODocumentoComOClienteDaLinhaEGravarVoltaALista) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    inclui(fo, "Osv");
    ASSERT_TRUE(fo.editandoCabecalho());
    EXPECT_EQ(fo.cOperacao, "I");
    EXPECT_TRUE(fo.lAlterar);
    // nProximo is the number the new header got; it is shown in edNumero and is the key read back
    // through noCabecalho.
    EXPECT_EQ(fo.nProximo, 7);
    EXPECT_EQ(paginasVisiveis(fo), (QStringList{"Geral", "Itens", "Serviços", "Observações"}));
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.TabGeral);
    EXPECT_EQ(fo.focusWidget(), fo.cbBalconista);
    // While the header is open, each list command checked here is disabled, and only "Gravar" and
    // "Cancelar" are usable.
    for (QPushButton* b : {fo.btnIncOrca, fo.btnAltOrca, fo.btnExcOrca, fo.btnImpOrca, fo.btnFecharOrca,
                           fo.btnGeraOrca, fo.btnGerarPed})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    for (QPushButton* b : {fo.btGravar, fo.btCancelar}) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // Stored at once, with the list row's client and vehicle.
    EXPECT_EQ(noCabecalho("Osv", 7, "Cod_Clifor").comoInteiro(), 501);
    EXPECT_EQ(noCabecalho("Osv", 7, "Placa").comoTexto(), "BBB2222");
    EXPECT_EQ(fo.edNumero->text(), "7");
    EXPECT_EQ(fo.cbCliente->currentText(), "Bruno Alves - 501");
    EXPECT_EQ(fo.edFone->text(), "3333-2000");
    EXPECT_EQ(fo.cbPlaca->currentText(), "BBB2222 - Uno");
    // cbPlaca is filled from client 501's vehicles alone, and here that is one vehicle.
    EXPECT_EQ(itens(fo.cbPlaca), QStringList{"BBB2222 - Uno"}) << "only the client's vehicles";
    EXPECT_EQ(fo.edDescricaoVeiculo->text(), "Uno");

    escolhe(fo.cbBalconista, "Pedro - Balconista");
    // The second radio button, index 1, is what ends up stored as Origem "FUN".
    fo.rgClassificacao->findChildren<QRadioButton*>()[1]->click();  // Funcionário
    // The 35 typed characters are cut when stored: NomeCondut keeps the first 20, "Um nome bem
    // mais com".
    digita(fo.edRetiradoPor, "Um nome bem mais comprido que vinte");
    fo.mmServSolic->setPlainText("Barulho na suspensão");
    fo.btGravar->click();
    EXPECT_FALSE(fo.editandoCabecalho());
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Lista"});
    EXPECT_EQ(fo.Edit1->text(), "7");
    // After a new document is saved, the grid stands on "Orc 123", its last row, not on the "Osv
    // 7" just written.
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 123") << "a new document: the list goes to its last row";
    EXPECT_TRUE(fo.btnIncOrca->isEnabled());
    EXPECT_FALSE(fo.btGravar->isEnabled());
    // The balconista "Pedro - Balconista" is stored as Orcamentista 2.
    EXPECT_EQ(noCabecalho("Osv", 7, "Orcamentista").comoInteiro(), 2);
    EXPECT_EQ(noCabecalho("Osv", 7, "Origem").comoTexto(), "FUN");
    EXPECT_EQ(noCabecalho("Osv", 7, "NomeCondut").comoTexto(), "Um nome bem mais com");
    EXPECT_EQ(noCabecalho("Osv", 7, "ServSolic").comoTexto(), "Barulho na suspensão");
}

// With ModeloFatNf 363, the new "Orc 124" is stored with client 0 and a null plate. "Gravar" is
// refused with an error and the header stays open.
TEST_F(DocumentoJanela, GravarSemClienteRecusaEOModelo363ComecaSemClienteNemPlaca) {
    inst.sessao.ModeloFatNf = 363;
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    inclui(fo, "Orc");
    EXPECT_EQ(noCabecalho("Orc", 124, "Cod_Clifor").comoInteiro(), 0);
    EXPECT_TRUE(noCabecalho("Orc", 124, "Placa").ehNulo());
    roteiro.esperaMensagem("Cliente em branco!", TipoMensagem::Erro);
    fo.btGravar->click();
    EXPECT_TRUE(fo.editandoCabecalho());
    EXPECT_EQ(paginasVisiveis(fo), (QStringList{"Geral", "Itens", "Serviços", "Observações"}));

    // A client, then one of its vehicles: the insurer follows the vehicle.
    escolhe(fo.cbCliente, "Marta Reis - 500");
    // tipoCadastro follows the chosen client: "C1" for 500 and "C2" for 501.
    EXPECT_EQ(fo.tipoCadastro(), "C1");
    EXPECT_EQ(itens(fo.cbPlaca), (QStringList{"AAA1111 - Gol", "CCC3333 - Uno"}));
    // Picking the plate AAA1111 fills the year, contract and expiry fields from that vehicle.
    escolhe(fo.cbPlaca, "AAA1111 - Gol");
    EXPECT_EQ(fo.edAno->text(), "2019");
    EXPECT_EQ(fo.edContrato->text(), "CT-9");
    EXPECT_EQ(fo.edVencto->text(), "12/2026");
    escolhe(fo.cbCliente, "Bruno Alves - 501");
    EXPECT_EQ(fo.tipoCadastro(), "C2");
    EXPECT_EQ(fo.cbPlaca->currentIndex(), -1) << "another client: the plate is cleared";
    EXPECT_EQ(fo.edDescricaoVeiculo->text(), "");
    // The header is saved with client 501 and no plate. Seguradora keeps 700002, set when AAA1111
    // was picked, even though changing the client cleared the plate.
    fo.btGravar->click();
    EXPECT_EQ(noCabecalho("Orc", 124, "Cod_Clifor").comoInteiro(), 501);
    EXPECT_TRUE(noCabecalho("Orc", 124, "Placa").ehNulo());
    EXPECT_EQ(noCabecalho("Orc", 124, "Seguradora").comoInteiro(), 700002);
}

// Cancelling the kind dialog adds no header. "Cancelar" on a new document deletes the header row
// that was written when the inclusion started.
TEST_F(DocumentoJanela, CancelarApagaODocumentoNovoEODialogoCanceladoNadaFaz) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    // On the first inclusion the dialog opens with rbOrcamento checked.
    roteiro.esperaDialogo("TfoEscolheDocumento", [](DialogoModal& d) {
        auto& escolhe = dynamic_cast<TfoEscolheDocumento&>(d);
        EXPECT_TRUE(escolhe.rbOrcamento->isChecked()) << "the first choice";
        escolhe.btnCancelar->click();
        return escolhe.result();
    });
    fo.btnIncOrca->click();
    EXPECT_FALSE(fo.editandoCabecalho());
    // The table still holds its 6 headers, so the cancelled dialog wrote nothing.
    EXPECT_EQ(conta(m, documento::kCabecalhos), 6);

    inclui(fo, "Orc");
    ASSERT_TRUE(existe(m, documento::kCabecalhos, {1, "Orc", 124}));
    fo.btCancelar->click();
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Orc", 124}));
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Lista"});
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 123");
    EXPECT_TRUE(fo.btnIncOrca->isEnabled());

    // The kind chosen last is offered again.
    inclui(fo, "Osv");
    fo.btCancelar->click();
    // After an "Osv" inclusion was cancelled, the next dialog opens with rbOrdemServico checked.
    // Rejecting it leaves nothing to check after the click.
    roteiro.esperaDialogo("TfoEscolheDocumento", [](DialogoModal& d) {
        auto& escolhe = dynamic_cast<TfoEscolheDocumento&>(d);
        EXPECT_TRUE(escolhe.rbOrdemServico->isChecked());
        escolhe.reject();
        return escolhe.result();
    });
    fo.btnIncOrca->click();
}

// Acesso 154 is given the password "chave". Changing "Osv 5" asks for it. Answering with no
// password still opens the header, but lAlterar stays false.
TEST_F(DocumentoJanela, AlterarOrdemEncerradaSemOAcesso154NaoLiberaOsItens) {
    altera(m, "Acesso.db", {154}, {{"Conteudo", "chave"}});
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    esperaSenha(roteiro, std::nullopt);
    fo.btnAltOrca->click();
    ASSERT_TRUE(fo.editandoCabecalho());
    EXPECT_EQ(fo.cOperacao, "A");
    EXPECT_FALSE(fo.lAlterar);
    // An "Osv" also shows the "Ordem de Serviço" page, which the "Orc" in the last step does not.
    EXPECT_EQ(paginasVisiveis(fo), (QStringList{"Geral", "Itens", "Serviços", "Observações", "Ordem de Serviço"}));
    EXPECT_EQ(fo.tipoCadastro(), "C1");
    digita(fo.edKmEntrada, "45000");
    fo.btCancelar->click();
    EXPECT_FALSE(fo.editandoCabecalho());
    // "Cancelar" during a change discards the typed km, so KmEntrada is still null.
    EXPECT_TRUE(noCabecalho("Osv", 5, "KmEntrada").ehNulo());
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 5");

    // With the password the items are free; an open order never asks.
    esperaSenha(roteiro, "chave");
    fo.btnAltOrca->click();
    EXPECT_TRUE(fo.lAlterar);
    digita(fo.edKmEntrada, "45000");
    fo.btGravar->click();
    EXPECT_EQ(noCabecalho("Osv", 5, "KmEntrada").comoInteiro(), 45000);
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 5");
    // "Orc 2" is changed with no password queued, and lAlterar is true.
    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    fo.btnAltOrca->click();
    EXPECT_EQ(paginasVisiveis(fo), (QStringList{"Geral", "Itens", "Serviços", "Observações"}));
    EXPECT_TRUE(fo.lAlterar);
}

// With Situacao "B", "Excluir" on "Osv 5" is refused with an error before any password is asked.
// For "Orc 2" the password comes first. With no password it stops. With "super" the confirmation
// follows: No keeps the row and Yes deletes it.
TEST_F(DocumentoJanela, ExcluirRecusaOrdemBaixadaPedeAcessoEConfirmacao) {
    altera(m, documento::kCabecalhos, {1, "Osv", 5}, {{"Situacao", "B"}});
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    roteiro.esperaMensagem("Ordem de serviço já foi baixada", TipoMensagem::Erro);
    fo.btnExcOrca->click();

    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    esperaSenha(roteiro, std::nullopt);
    fo.btnExcOrca->click();
    esperaSenha(roteiro, "super");
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Nao);
    fo.btnExcOrca->click();
    EXPECT_TRUE(existe(m, documento::kCabecalhos, {1, "Orc", 2}));

    esperaSenha(roteiro, "super");
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Sim);
    fo.btnExcOrca->click();
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Orc", 2}));
    // The grid keeps its order, with "Orc 2" gone.
    EXPECT_EQ(documentosDaLista(fo.DBGrid1), (QStringList{"Orc 1", "Osv 5", "Osv 6", "Orc 12", "Orc 123"}));
}

// While Fbol_fecha is false, close() is refused with kMensagemModoAlteracao and the window stays
// shown. btnFecharOrca still hides it.
TEST_F(DocumentoJanela, FecharRecusadoEnquantoFbolFechaEFalso) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    fo.Fbol_fecha = false;
    roteiro.esperaMensagem(kMensagemModoAlteracao, TipoMensagem::Erro);
    EXPECT_FALSE(fo.close());
    EXPECT_TRUE(fo.isVisible());
    fo.btnFecharOrca->click();
    EXPECT_FALSE(fo.isVisible());

    // Alt+F4 makes the close it asks for refused.
    fo.show();
    // The Alt+F4 key itself sets Fbol_fecha to false, so the close() after it is refused.
    QTest::keyClick(&fo, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(fo.Fbol_fecha);
    roteiro.esperaMensagem(kMensagemModoAlteracao, TipoMensagem::Erro);
    EXPECT_FALSE(fo.close());
}

// Closing during an inclusion is accepted and deletes the "Orc 124" header written when the
// inclusion started.
TEST_F(DocumentoJanela, FecharDuranteAInclusaoDesfazODocumentoNovo) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    inclui(fo, "Orc");
    ASSERT_TRUE(existe(m, documento::kCabecalhos, {1, "Orc", 124}));
    EXPECT_TRUE(fo.close());
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Orc", 124}));
}

// JvXPButton2 opens the multiple selection. The code picked there, 502, replaces the client and
// clears the plate, and the plate list is empty because 502 has no vehicle yet.
TEST_F(DocumentoJanela, PesquisaDeClienteEVeiculoPeloCadastro) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Orc 1");
    fo.btnAltOrca->click();
    roteiro.esperaDialogo("TFoSelecaoMultipla", [](DialogoModal& d) {
        auto& sel = dynamic_cast<TFoSelecaoMultipla&>(d);
        // The selection is cleared first, so 502 is the only code added before confirming.
        sel.BtnLimpaClick();
        EXPECT_TRUE(sel.selecao.QLista.localiza("Codigo", {502}));
        sel.BtnAdicionaClick();
        sel.BtnConfirmaClick();
        return sel.result();
    });
    fo.JvXPButton2->click();
    EXPECT_EQ(fo.edCodCliente->text(), "502");
    EXPECT_EQ(fo.cbCliente->currentText(), "Carla Dias - 502");
    EXPECT_EQ(fo.cbPlaca->currentIndex(), -1);
    EXPECT_TRUE(itens(fo.cbPlaca).isEmpty());

    // A vehicle registered for her in the register "C" opens is offered at once.
    roteiro.esperaDialogo("TFoCadVeiculos", [this](DialogoModal& d) {
        // The row is inserted while the vehicle register is open. Cod_Modelo 1 shows as "Gol" in
        // the plate list once the register closes.
        insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "DDD4444"}, {"Cod_Propr", 502}, {"Cod_Modelo", 1}});
        return dynamic_cast<TFoCadVeiculos&>(d).result();
    });
    fo.JvXPButton1->click();
    EXPECT_EQ(itens(fo.cbPlaca), QStringList{"DDD4444 - Gol"});
    fo.btGravar->click();
    EXPECT_EQ(noCabecalho("Orc", 1, "Cod_Clifor").comoInteiro(), 502);
}

// Return in a line edit moves the focus on. In the memo, Return inserts a line break and the focus
// stays there, so the stored text holds "\n".
TEST_F(DocumentoJanela, EnterPassaAoProximoControleMenosNosMemos) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    // The window is made active so that QApplication::focusWidget reports its widgets.
    QApplication::setActiveWindow(&fo);
    vaiAoDocumento(fo.DBGrid1, "Orc 1");
    fo.btnAltOrca->click();
    fo.edKmEntrada->setFocus();
    QTest::keyClick(fo.edKmEntrada, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), fo.edKmEntrada);
    fo.Paginas->setCurrentWidget(fo.TabServicos);
    fo.mmServSolic->setFocus();
    QTest::keyClicks(fo.mmServSolic, "Linha 1");
    QTest::keyClick(fo.mmServSolic, Qt::Key_Return);
    QTest::keyClicks(fo.mmServSolic, "Linha 2");
    EXPECT_EQ(QApplication::focusWidget(), fo.mmServSolic);
    fo.btGravar->click();
    EXPECT_EQ(noCabecalho("Orc", 1, "ServSolic").comoTexto(), "Linha 1\nLinha 2");
}

// Choosing a plate: the vehicle's insurer, and its owner as client when the header has another
// or none; a plate the branch does not know changes nothing.
TEST_F(DocumentoJanela, PlacaEscolhidaTrazSeguradoraEDono) {
    // One header table is reused for every case. Each case seeks "Orc 12", sets the client, the
    // insurer 700000 and the plate in the edit buffer, calls AplicaVeiculoEscolhido and checks the
    // result. cancela then drops the edit so no case leaks into the next.
    motor::Tabela cab(m, Sessao::kAlias, documento::kCabecalhos);
    cab.abre();
    const struct {
        int cliente;
        const char* placa;
        bool mudou;
        int clienteDepois;
        int seguradoraDepois;
    } casos[] = {
        {0, "AAA1111", true, 500, 700002},
        {501, "AAA1111", true, 500, 700002},
        {500, "AAA1111", false, 500, 700002},
        {501, "ZZZ0000", false, 501, 700000},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(cab.buscaChave({1, "Orc", 12}));
        cab.edita();
        cab.defineValor("Cod_Clifor", c.cliente);
        cab.defineValor("Seguradora", 700000);
        cab.defineValor("Placa", c.placa);
        // The result says whether the client was changed. The insurer becomes 700002 even in the
        // third case, where the client already is the owner 500 and the result is false. The
        // unknown plate ZZZ0000 changes nothing.
        EXPECT_EQ(AplicaVeiculoEscolhido(inst.sessao, cab), c.mudou) << c.cliente << " " << c.placa;
        EXPECT_EQ(cab.valor("Cod_Clifor").comoInteiro(), c.clienteDepois) << c.cliente << " " << c.placa;
        EXPECT_EQ(cab.valor("Seguradora").comoInteiro(), c.seguradoraDepois) << c.cliente << " " << c.placa;
        cab.cancela();
    }
    // LeCliente gives an empty tipoCadastro for 502 and an empty phone for the unknown code 999.
    EXPECT_EQ(LeCliente(inst.sessao, 502).tipoCadastro, "");
    EXPECT_EQ(LeCliente(inst.sessao, 999).telefone, "");
}

}  // namespace
