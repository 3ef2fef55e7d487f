// The editor's list page, headless: what it shows when it opens, the choices that rebuild it, the
// search box in each order, and the invoices of a row's sales order.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "engine/transacao.h"

#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::celula;
using cadastro_teste::colunaGrade;
using cadastro_teste::digita;
using cadastro_teste::entra;
using cadastro_teste::titulosGrade;

namespace {

// Tests the document list of TfoCadOrcamentos: the defaults it opens with, how the three combos
// rebuild and reorder its rows, and how text typed into Edit1 moves the current row according to
// the chosen order. It also covers how a long list is read in blocks, how BotaoAtualizar rereads
// the list, and the invoice query for a row's sales order. Each test builds the window on
// inst.sessao from the Janela fixture and shows it. It then drives the window through its widgets
// and the vaiAoDocumento and digita helpers, and reads the grid back with documentosDaLista,
// documentoAtual and celula.
struct ListaDocumentos : Janela {};

// The window opens in code order with the last row current and the cursor in the search box, so
// the user can type a code at once.
TEST_F(ListaDocumentos, AbreComTodosOsDocumentosNaUltimaLinha) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Cadastro de Orçamentos e Ordens de Serviço");
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Lista"});
    EXPECT_EQ(fo.ComboBox1->currentText(), "Código");
    EXPECT_EQ(fo.ComboBox2->currentText(), "Todos");
    EXPECT_EQ(fo.ComboBox3->currentText(), "Todas");
    EXPECT_EQ(titulosGrade(fo.DBGrid1),
              (QStringList{"Doc.", "Codigo", "Dt Entrada", "Placa", "Veículo", "Cod Cliente", "Nome Cliente", "Classif",
                           "Dt Entrada Os", "Dt Fim Os", "Num Os", "Pedido", "Km Entrada", "Valor Peças", "Valor MO",
                           "Valor Total", "Pedidos"}));
    // Code order sorts by the number alone, across both types: 1, 2, 5, 6, 12, 123. This is why
    // quotes and service orders interleave.
    EXPECT_EQ(documentosDaLista(fo.DBGrid1),
              (QStringList{"Orc 1", "Orc 2", "Osv 5", "Osv 6", "Orc 12", "Orc 123"}));
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 123");
    EXPECT_EQ(fo.focusWidget(), fo.Edit1);
    // Row index 2 is the third row in code order. The column indices below follow the 17 titles: 2
    // is Dt Entrada, 4 is Veículo, 6 is Nome Cliente, 9 is Dt Fim Os and 15 is Valor Total.
    const int l = 2;  // order 5
    EXPECT_EQ(celula(fo.DBGrid1, l, 2), "11/05/2024");
    EXPECT_EQ(celula(fo.DBGrid1, l, 4), "Gol");
    EXPECT_EQ(celula(fo.DBGrid1, l, 6), "Marta Reis");
    EXPECT_EQ(celula(fo.DBGrid1, l, 9), "20/05/2024");
    // Money is shown with a comma for decimals and a dot for thousands.
    EXPECT_EQ(celula(fo.DBGrid1, l, 15), "1.234,50");

    // In list mode the document commands are enabled, and saving or cancelling is not, because
    // nothing is being edited.
    for (QPushButton* b : {fo.btnIncOrca, fo.btnAltOrca, fo.btnExcOrca, fo.btnFecharOrca, fo.btnGeraOrca})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    for (QPushButton* b : {fo.btGravar, fo.btCancelar}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();

    // "Gerar Pedido" only for a document without a sales order.
    EXPECT_FALSE(fo.btnGerarPed->isHidden());
    // Osv 5 carries a sales order in the fixture, as the invoice test below relies on, so the
    // button hides for it and shows again on Osv 6.
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    EXPECT_TRUE(fo.btnGerarPed->isHidden());
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    EXPECT_FALSE(fo.btnGerarPed->isHidden());
}

// With ModeloFatNf 363 a document may be ordered in parts, so even a row that already has a sales
// order keeps the button.
TEST_F(ListaDocumentos, ComOModelo363GerarPedidoApareceEmTodaLinha) {
    inst.sessao.ModeloFatNf = 363;
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    EXPECT_FALSE(fo.btnGerarPed->isHidden());
}

TEST_F(ListaDocumentos, MostrarSituacaoEOrdemRefazemALista) {
    // Orc 9 appears in none of the expected lists below, so the list holds only the session's
    // branch.
    cabecalho(m, "Orc", 9, {{"Cod_Clifor", 700}}, 2);  // another branch
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    const struct {
        const char* mostrar;
        const char* situacao;
        const char* ordem;
        QStringList documentos;
    } casos[] = {
        {"Orçamentos", "Todas", "Código", {"Orc 1", "Orc 2", "Orc 12", "Orc 123"}},
        {"O. Serviço", "Todas", "Código", {"Osv 5", "Osv 6"}},
        {"Todos", "Em Aberto", "Código", {"Orc 1", "Orc 2", "Osv 6", "Orc 12", "Orc 123"}},
        {"Todos", "Encerradas", "Código", {"Osv 5"}},
        {"Todos", "Todas", "Data", {"Orc 1", "Osv 5", "Orc 2", "Orc 12", "Osv 6", "Orc 123"}},
        {"Todos", "Todas", "Placa", {"Orc 123", "Orc 12", "Osv 5", "Orc 1", "Osv 6", "Orc 2"}},
        {"Todos", "Todas", "Veículo", {"Orc 123", "Orc 12", "Osv 5", "Orc 1", "Osv 6", "Orc 2"}},
        {"Orçamentos", "Todas", "Cliente", {"Orc 2", "Orc 123", "Orc 12", "Orc 1"}},
    };
    // Each pass sets all three combos, with the order set last. After Orçamentos, choosing O.
    // Serviço yields only Osv 5 and 6, so each change rebuilds the list from every document
    // instead of filtering the rows already shown.
    for (const auto& c : casos) {
        fo.ComboBox2->setCurrentText(c.mostrar);
        fo.ComboBox3->setCurrentText(c.situacao);
        fo.ComboBox1->setCurrentText(c.ordem);
        EXPECT_EQ(documentosDaLista(fo.DBGrid1), c.documentos) << c.mostrar << " " << c.situacao << " " << c.ordem;
    }
}

TEST_F(ListaDocumentos, PesquisarMoveAListaNaOrdemEscolhida) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    QApplication::setActiveWindow(&fo);
    vaiAoDocumento(fo.DBGrid1, "Orc 1");
    // A code search matches the whole number. Typing 12 lands on Orc 12, even though 123 also
    // begins with 12.
    digita(fo.Edit1, "12");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 12") << "the code exactly, never 123";
    digita(fo.Edit1, "99");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 12") << "not found: the list stays";
    // The expected error must be queued before the action that raises it. Text that is not an
    // integer is refused, and the current row stays.
    roteiro.esperaMensagem("'x' não é um valor inteiro válido", TipoMensagem::Erro);
    digita(fo.Edit1, "x");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 12");

    // Choosing an order while the combo has focus sends the cursor to Edit1 and empties it.
    fo.ComboBox1->setFocus();
    fo.ComboBox1->setCurrentText("Data");
    EXPECT_EQ(QApplication::focusWidget(), fo.Edit1);
    EXPECT_EQ(fo.Edit1->text(), "") << "the order puts the cursor in Pesquisar, which clears it";
    vaiAoDocumento(fo.DBGrid1, "Orc 1");
    // A date search waits for all ten characters of a full date before it looks anything up.
    digita(fo.Edit1, "12/05/202");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 1") << "nine characters do not move the list";
    digita(fo.Edit1, "12/05/2024");
    // Orc 2 and Orc 12 share the typed day. In date order Orc 2 comes first, so it becomes
    // current.
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 2") << "the first of the day";
    roteiro.esperaMensagem("'31/02/2024' não é uma data válida", TipoMensagem::Erro);
    digita(fo.Edit1, "31/02/2024");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 2");

    fo.ComboBox1->setCurrentText("Placa");
    digita(fo.Edit1, "bb");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 6");
    fo.ComboBox1->setCurrentText("Veículo");
    // The upper-case GO finds the row whose vehicle is shown as "Gol" in the first test, so the
    // vehicle search ignores case.
    digita(fo.Edit1, "GO");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 5");
    fo.ComboBox1->setCurrentText("Cliente");
    digita(fo.Edit1, "carla");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 123") << "the latest entry of the client first";

    // Pressing Enter in the search box empties it.
    entra(fo.Edit1);
    EXPECT_EQ(fo.Edit1->text(), "");
}

TEST_F(ListaDocumentos, ListaLongaAbreNaUltimaLinhaSemLerAsDoMeioEPesquisaAlemDoPrimeiroBloco) {
    {
        // The 600 quotes are written inside one transaction and committed together before the
        // window opens.
        motor::Transacao t(m.banco(Sessao::kAlias));
        for (int codigo = 1000; codigo < 1600; ++codigo) cabecalho(m, "Orc", codigo);
        t.confirma();
    }
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 1599");
    // 606 rows are the 600 new quotes plus the six fixture documents.
    EXPECT_EQ(fo.DBGrid1->model()->rowCount(), 606);
    EXPECT_LT(fo.qrOrc.linhasLidas(), 2 * 256) << "the first and the last block only";
    // The six fixture codes all sort before 1000, so row 300 holds code 1000 + (300 − 6) = 1294.
    EXPECT_EQ(celula(fo.DBGrid1, 300, 1), "1294") << "a line between is read when shown";

    QApplication::setActiveWindow(&fo);
    // Code 1450 lies at row 456, beyond the first block of 256, and the search still reaches it.
    digita(fo.Edit1, "1450");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 1450");
    fo.ComboBox1->setCurrentText("Cliente");
    // The client and Osv 7 are stored after the window opened, so they show only once
    // BotaoAtualizar rereads the list.
    insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 503}, {"Sistema", "0"}, {"NOME", "Zeca Lima"}});
    cabecalho(m, "Osv", 7, {{"Cod_Clifor", 503}});
    fo.BotaoAtualizar->click();
    digita(fo.Edit1, "zec");
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 7") << "the last client, in the last block";
}

TEST_F(ListaDocumentos, AtualizarRelendoAListaVoltaAoMesmoDocumento) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    cabecalho(m, "Orc", 3);
    fo.BotaoAtualizar->click();
    // The reread list has seven rows: the six fixture documents plus Orc 3.
    EXPECT_EQ(colunaGrade(fo.DBGrid1, 1).size(), 7);
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 5");
}

// The items of sales order 77 carry invoices 901, none (0), 902 and 901 again. The expected
// message lists 901 and 902 once each, so zero is skipped and repeats collapse.
TEST_F(ListaDocumentos, ConsultaNotasFiscaisDoPedidoDaLinha) {
    for (const auto& [item, nota] : std::initializer_list<std::pair<int, int>>{{1, 901}, {2, 0}, {3, 902}, {4, 901}})
        insere(m, "Pdcpi.DB", {{"Filial", 1}, {"Sistema", "0"}, {"Num_Pdcp", 77}, {"Cod_Clifor", 500}, {"Num_Item", item},
                               {"Sequencia", 1}, {"NotaFiscal", nota}});
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    roteiro.esperaMensagem("Nota(s) desta Ordem de Serviço: 901, 902", TipoMensagem::Informacao);
    fo.ConsultaNotasFiscais1->trigger();
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    fo.ConsultaNotasFiscais1->trigger();  // no sales order: nothing shown
}

}  // namespace
