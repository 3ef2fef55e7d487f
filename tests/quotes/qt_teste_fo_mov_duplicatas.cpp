// "Desdobramento das Duplicatas", headless: reached from "Encerrar OS" in the editor, the order's
// total split into instalments, and the value above the remaining one refused.

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "engine/banco_dados.h"
#include "quotes/qt_fo_mov_duplicatas.h"
#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::digita;
using cadastro_teste::escolhe;
using cadastro_teste::itens;

namespace {

// Fixture that, on top of the Janela setup, fills the lookup tables the dialog's combo boxes read:
// document types, banks in branches 1 and 2, histories, cash-flow accounts and cost centres.
struct MovDuplicatas : Janela {
    void SetUp() override {
        Janela::SetUp();
        insere(m, "TIPOD_CC.DB", {{"TDoc_Cod", 1}, {"TDOC_NOME", "Boleto"}});
        insere(m, "Banco.DB", {{"Filial", 1}, {"Cod_Banco", 341}, {"NOME", "Itau"}});
        insere(m, "Banco.DB", {{"Filial", 1}, {"Cod_Banco", 1}, {"NOME", "Banco do Brasil"}});
        // A bank of branch 2: the first test expects the bank list to hold only branch 1's banks,
        // sorted by name, so this row checks that the list is filtered by branch.
        insere(m, "Banco.DB", {{"Filial", 2}, {"Cod_Banco", 237}, {"NOME", "Bradesco"}});
        insere(m, "HistCC.DB", {{"Cod_Histo", 5}, {"DESC_HISTO", "Venda a prazo"}});
        insere(m, "Plnctafc.DB", {{"Reduzido", 10}, {"DESCRICAO", "Receita de servicos"}});
        insere(m, "CustoCC.DB", {{"Cod_CCusto", 3}, {"NOME_CC", "Oficina"}});
    }

    // Reads one field of a receivable of customer 501 in branch 1; the caller supplies the date
    // that ends the key: today in the first test, the order's closing date in the second.
    motor::Valor naDuplicata(const char* numero, const char* campo, const std::string& entrada) {
        return le(m, "Duplicat.DB", {1, "0", 501, numero, entrada}, campo);
    }
};

TEST_F(MovDuplicatas, EncerrarOSGeraAsDuplicatasEmParcelasAteOSaldoAcabar) {
    // The order's total of 300 becomes the starting balance and the value first proposed in the
    // dialog.
    altera(m, documento::kCabecalhos, {1, "Osv", 6}, {{"ValorTotal", 300.0}});
    // Of these four receivables of customer 501, two are gone by the time the dialog opens and
    // 000007 and ABC-1 stay, so only 000006 and 000006/2 count as the order's own.
    for (const char* numero : {"000006", "000006/2", "000007", "ABC-1"}) duplicata(m, 501, numero);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    fo.btnAltOrca->click();
    fo.Paginas->setCurrentWidget(fo.TabOrdemServico);

    // Closing the order first shows the stock withdrawal dialog, answered with 0 here, and then
    // asks whether to generate receivables.
    roteiro.esperaDialogo("TfoBaixaEstoqueOSOficina", [](DialogoModal&) { return 0; });
    roteiro.esperaPergunta("Gerar Duplicatas?", Resposta::Sim);
    int resultado = -1;
    roteiro.esperaDialogo("TFoMovDuplicatas", [&](DialogoModal& d) {
        auto& dlg = dynamic_cast<TFoMovDuplicatas&>(d);
        EXPECT_EQ(motor::BancoDados::transacoesAbertas(), 0) << "nothing held while the user types";
        EXPECT_EQ(dlg.windowTitle(), "Desdobramento das Duplicatas");
        EXPECT_EQ(conta(m, "Duplicat.DB"), 2) << "the order's own receivables went first";
        // The balance is shown with leading spaces, and the padding differs by amount, so the
        // exact text is compared.
        EXPECT_EQ(dlg.edSaldo->text(), "        300,00");
        EXPECT_EQ(dlg.edDuplicata->text(), "000006");
        EXPECT_EQ(dlg.edValor->text(), "300,00");
        EXPECT_EQ(itens(dlg.cbBanco), (QStringList{"", "Banco do Brasil", "Itau"}));
        EXPECT_EQ(itens(dlg.cbTipoDocumento), (QStringList{"", "Boleto"}));

        digita(dlg.edDuplicata, "000006A");
        digita(dlg.edValor, "100,00");
        digita(dlg.edVencimento, "20/06/2024");
        digita(dlg.edObs1, "Entrada");
        escolhe(dlg.cbTipoDocumento, "Boleto");
        escolhe(dlg.cbBanco, "Itau");
        escolhe(dlg.cbHistorico, "Venda a prazo");
        escolhe(dlg.cbFluxoCaixa, "Receita de servicos");
        escolhe(dlg.cbCentroCusto, "Oficina");
        // Registered before the click, because the message comes up while the click is being
        // handled.
        roteiro.esperaMensagem("Duplicata gravada", TipoMensagem::Informacao);
        dlg.btGravar->click();
        // Worked example: 300,00 minus the 100,00 just written leaves 200,00. The form then resets
        // for the next instalment, and the dialog stays open.
        EXPECT_EQ(dlg.edSaldo->text(), "      200,00");
        EXPECT_EQ(dlg.edDuplicata->text(), "000006") << "the next instalment starts with the order's number";
        EXPECT_EQ(dlg.edValor->text(), "");
        EXPECT_EQ(dlg.cbBanco->currentText(), "");
        EXPECT_EQ(dlg.result(), 0) << "still open";

        digita(dlg.edDuplicata, "000006B");
        // A value without decimals is accepted. 200 equals the remaining balance, so saving it
        // leaves nothing and the dialog closes as accepted.
        digita(dlg.edValor, "200");
        digita(dlg.edVencimento, "20/07/2024");
        roteiro.esperaMensagem("Duplicata gravada", TipoMensagem::Informacao);
        dlg.btGravar->click();
        resultado = dlg.result();
        return resultado;
    });
    fo.BtEncerrarOS->click();
    EXPECT_EQ(resultado, QDialog::Accepted) << "closed once nothing remains";

    const std::string hoje = MomentoAtual().data;
    // Expected values for each field of the two instalments. An empty value means the field was
    // left blank, since only the first instalment got the combos and the note. VALOR_NOTA holds
    // the balance at the moment each instalment was written.
    const struct {
        const char* campo;
        motor::Valor primeira, segunda;
    } campos[] = {
        {"VALOR", 100.0, 200.0},
        {"VALOR_MERC", 300.0, {}},
        {"VALOR_NOTA", 300.0, 200.0},
        {"Saldo", 100.0, 200.0},
        {"Nota", 6, 6},
        {"DATA_EMI", hoje, hoje},
        {"DATA_VEN", "2024-06-20", "2024-07-20"},
        {"DEVE_JURO", "N", "N"},
        {"OBS1", "Entrada", {}},
        {"TDoc_Cod", 1, {}},
        {"Cod_Banco", 341, {}},
        {"Cod_Histo", 5, {}},
        {"Reduzido", 10, {}},
        {"Cod_CCusto", 3, {}},
    };
    for (const auto& c : campos) {
        EXPECT_EQ(naDuplicata("000006A", c.campo, hoje).comoTexto(), c.primeira.comoTexto()) << c.campo;
        EXPECT_EQ(naDuplicata("000006B", c.campo, hoje).comoTexto(), c.segunda.comoTexto()) << c.campo;
    }
    // Each instalment also leaves a row in DUPLICA2.DB whose key includes its due date.
    EXPECT_TRUE(existe(m, "DUPLICA2.DB", {1, "0", "2024-06-20", "000006A", 501, hoje}));
    EXPECT_TRUE(existe(m, "DUPLICA2.DB", {1, "0", "2024-07-20", "000006B", 501, hoje}));
    EXPECT_EQ(conta(m, "Duplicat.DB"), 4) << "000007 and ABC-1 stay";
}

TEST_F(MovDuplicatas, ValorAcimaDoSaldoVoltaAoValorECancelarGuardaOQueFoiGravado) {
    altera(m, documento::kCabecalhos, {1, "Osv", 6}, {{"ValorTotal", 300.0}, {"DataFimOS", "2024-05-20"}});
    // Builds the dialog directly from the order's data instead of going through the editor; the
    // result of LeOrdemDuplicatas is dereferenced, so the order must exist.
    DesdobramentoDuplicatas desdobramento(inst.sessao, *LeOrdemDuplicatas(inst.sessao, {1, "Osv", 6}));
    TFoMovDuplicatas dlg(inst.sessao, desdobramento);
    dlg.show();
    // Without an active window, focusWidget would not report the dialog's field.
    QApplication::setActiveWindow(&dlg);
    EXPECT_EQ(QApplication::focusWidget(), dlg.edDuplicata);
    QTest::keyClick(dlg.edDuplicata, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.edValor) << "Enter moves on";

    // 300,01 is one cent above the 300,00 balance, so pressing Enter raises the error and focus
    // goes back to the value.
    digita(dlg.edValor, "300,01");
    roteiro.esperaMensagem("Valor maior que o saldo", TipoMensagem::Erro);
    QTest::keyClick(dlg.edValor, Qt::Key_Return);
    // Runs pending events before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dlg.edValor) << "the cursor returns to the value";

    roteiro.esperaMensagem("Valor maior que o saldo", TipoMensagem::Erro);
    // Saving applies the same limit and writes nothing.
    dlg.btGravar->click();
    EXPECT_EQ(conta(m, "Duplicat.DB"), 0);

    digita(dlg.edValor, "120");
    roteiro.esperaMensagem("Duplicata gravada", TipoMensagem::Informacao);
    dlg.btGravar->click();
    EXPECT_EQ(dlg.edSaldo->text(), "      180,00");
    // Cancel rejects the dialog but keeps the instalment of 120 already written.
    dlg.btCancelar->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(le(m, "Duplicat.DB", {1, "0", 501, "000006", "2024-05-20"}, "VALOR").comoReal(), 120.0);
    EXPECT_EQ(conta(m, "Duplicat.DB"), 1);
}

}  // namespace
