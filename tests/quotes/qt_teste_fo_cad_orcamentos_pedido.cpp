// The editor's "Gerar Pedido", headless: the whole order of a document, the partial orders of
// variant 363 chosen in "Escolhe itens para gerar pedido", and what a refused or failed
// generation leaves behind (nothing of the order; the number taken is spent).

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "quotes/qt_fo_escolhe_itens_para_pedido.h"
#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::celula;
using cadastro_teste::colunaGrade;
using cadastro_teste::titulosGrade;

namespace {

// Tests btnGerarPed of TfoCadOrcamentos, which turns a list document into a sales order in
// Pdcps.DB with its items in Pdcpi.DB, numbered from UltPedido in PEDIDCFG.DB. The PedidoJanela
// fixture gives client 501 a state other than the branch's, plus commission, seller, carrier and
// payment data that the order header is expected to copy; it also creates products 10, 11 and 12.
// With ModeloFatNf 363, a TfoEscolheItensParaPedido dialog comes between the confirmation and the
// writing. Each line's Qtd.Pedido is typed there through digitaQtdPed, and the document's items
// keep the quantity already ordered in QuantPedido. The other tests check that refusals and
// failures leave the tables as fotografa recorded them, while a number already taken stays counted
// in UltPedido.
constexpr const char* kConfirma = "Confirma Geração do Pedido?";
// Indices into the choice grid's titles: Saldo is the fifth column and Qtd.Pedido the ninth.
constexpr int kSaldo = 4, kQtdPed = 8;  // columns of the choice grid

struct PedidoJanela : Janela {
    void SetUp() override {
        Janela::SetUp();
        // Client 501 (of Orc 2 and Osv 6) lives in another state than the branch ("SP").
        altera(m, "Clifor.DB", {1, 501},
               {{"ESTADO", "RJ"}, {"COMISSAO", 2.5}, {"Cod_Vend1", 600001}, {"Cod_Transp", 9}, {"Vct_Codigo", 3},
                {"NOM_CONTAT", "Rita"}});
        // Products 10 to 12 exist so that the items the tests add can refer to them.
        for (int codigo : {10, 11, 12}) produto(m, codigo);
    }

    // The confirmation of "Gerar Pedido", answered "Sim".
    void confirma() { roteiro.esperaPergunta(kConfirma, Resposta::Sim); }
    // "Gerar Pedido" on that line of the list.
    void gera(TfoCadOrcamentos& fo, const QString& documento) {
        // The questions and messages of each generation must be queued with roteiro before this
        // click, because the click runs the whole dialog sequence.
        vaiAoDocumento(fo.DBGrid1, documento);
        fo.btnGerarPed->click();
    }

    // The choice dialog, filled by `escolhe` and closed with "Fechar".
    void esperaEscolha(std::function<void(TfoEscolheItensParaPedido&)> escolhe) {
        // The dialog is driven inside the modal callback: escolhe fills it, Fechar closes it, and
        // its result goes back to the code that opened it.
        roteiro.esperaDialogo("TfoEscolheItensParaPedido", [escolhe](DialogoModal& d) {
            auto& dialogo = dynamic_cast<TfoEscolheItensParaPedido&>(d);
            escolhe(dialogo);
            dialogo.btnFechar->click();
            return dialogo.result();
        });
    }

    // Keys are the branch 1, system "0", order number and client, so an order is looked up under a
    // given client.
    motor::Valor pedido(long long numero, int cliente, const char* campo) {
        return le(m, "Pdcps.DB", {1, "0", numero, cliente}, campo);
    }
    motor::Valor itemPedido(long long numero, int cliente, int item, const char* campo) {
        // The same number is passed as Num_Item and Sequencia, so only rows where both are equal
        // are found. The tests below store their items that way.
        return le(m, "Pdcpi.DB", {1, "0", numero, cliente, item, item}, campo);
    }
    double quantPedido(const char* tipo, int codigo, const char* tipoItem, int item) {
        return le(m, documento::kItens, {1, tipo, codigo, tipoItem, item}, "QuantPedido").comoReal();
    }
    // UltPedido is the last number taken from the branch configuration; 0 means none has been
    // taken yet.
    int64_t ultimoPedido() { return le(m, "PEDIDCFG.DB", {1}, "UltPedido").comoInteiro(); }
};

// The user opens the edit box of "Qtd.Pedido" on a line (F2), which starts with the quantity
// shown and selected, types over it and presses Enter.
void digitaQtdPed(TfoEscolheItensParaPedido& dialogo, int linha, const QString& texto) {
    // The dialog must be visible for the key presses to reach its grid.
    if (!dialogo.isVisible()) dialogo.show();
    auto* grade = dialogo.DBGrid1;
    const QModelIndex celula = grade->model()->index(linha, dialogo.colunaQtdPed());
    const QString mostrado = celula.data().toString();
    grade->setCurrentIndex(celula);
    QTest::keyClick(grade, Qt::Key_F2);
    QLineEdit* caixa = nullptr;
    // The last visible line edit under the viewport is the editor that F2 opened.
    for (auto* c : grade->viewport()->findChildren<QLineEdit*>())
        if (c->isVisible()) caixa = c;
    ASSERT_NE(caixa, nullptr) << "a célula não abriu para edição";
    EXPECT_EQ(caixa->text(), mostrado);
    // The editor opens with the whole shown value selected, so the typed text replaces it instead
    // of being appended.
    EXPECT_EQ(caixa->selectedText(), mostrado);
    QTest::keyClicks(caixa, texto);
    QTest::keyClick(caixa, Qt::Key_Return);
    // Deferred deletes and posted events are run so that Enter commits the value and the editor
    // goes away before the next line is edited.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();  // Enter hands the box over once events run
}

TEST_F(PedidoJanela, DocumentoInteiroViraUmPedidoComOsDadosDoClienteEDaFilial) {
    item(m, "Orc", 2, "Peca", 1, 10, 2, 10.5);
    item(m, "Orc", 2, "Peca", 2, 11, 3, 7.25);
    item(m, "Orc", 2, "Serv", 3, 12, 1.5, 100);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    ASSERT_TRUE(fo.btnGerarPed->isEnabled());

    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    // Answering Não writes nothing and takes no number.
    roteiro.esperaPergunta(kConfirma, Resposta::Nao);
    fo.btnGerarPed->click();
    EXPECT_EQ(conta(m, "Pdcps.DB"), 0);
    EXPECT_EQ(ultimoPedido(), 0);

    // Orders are numbered from 1 here because UltPedido starts at 0.
    confirma();
    roteiro.esperaMensagem("GEROU PEDIDO: 1", TipoMensagem::Informacao);
    gera(fo, "Orc 2");

    const auto hoje = MomentoAtual().data;
    const std::pair<const char*, std::string> cabecalho[] = {
        {"Situacao", "0"},      {"Comis1", "2.5"},   {"Desp_Financ", "0"}, {"Cod_Vend1", "600001"},
        {"Dt_Emissao", hoje},   {"Dt_Lancam", hoje}, {"Dt_IniEnt", hoje},  {"Dt_FimEnt", hoje},
        {"Tr_Codigo", "9"},     {"Vct_Codigo", "3"}, {"Vendedor", "Rita"}, {"Nat_Oper", "6102"},
        {"Est_Hist", "51"},     {"Prz_Venc1", "30"}, {"Prz_Venc2", "60"},  {"Prz_Venc3", ""},
        {"Obser1", ""},         {"Vlr_Pdcp", "192.75"},
    };
    // Every value is compared as text, including the numbers. Vlr_Pdcp is 2 × 10.5 + 3 × 7.25 +
    // 1.5 × 100 = 21 + 21.75 + 150 = 192.75.
    for (const auto& [campo, valor] : cabecalho) EXPECT_EQ(pedido(1, 501, campo).comoTexto(), valor) << campo;
    // The emission time is only checked for its hh:mm form, since it follows the clock.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(QString::fromStdString(pedido(1, 501, "HoraEmissao").comoTexto())).hasMatch());

    const struct {
        int numero, codReduz;
        double quantidade, preco;
    } itens[] = {{1, 10, 2, 10.5}, {2, 11, 3, 7.25}, {3, 12, 1.5, 100}};
    EXPECT_EQ(conta(m, "Pdcpi.DB"), 3);
    for (const auto& i : itens) {
        SCOPED_TRACE(i.numero);
        EXPECT_EQ(itemPedido(1, 501, i.numero, "Cod_Reduz").comoInteiro(), i.codReduz);
        EXPECT_DOUBLE_EQ(itemPedido(1, 501, i.numero, "Quantidade").comoReal(), i.quantidade);
        EXPECT_DOUBLE_EQ(itemPedido(1, 501, i.numero, "Saldo").comoReal(), i.quantidade);
        EXPECT_DOUBLE_EQ(itemPedido(1, 501, i.numero, "Preco_Unit").comoReal(), i.preco);
        EXPECT_EQ(itemPedido(1, 501, i.numero, "Cod_Deposi").comoInteiro(), 1);
        EXPECT_EQ(itemPedido(1, 501, i.numero, "Descr_Prod").comoTexto(), "ITEM " + std::to_string(i.numero));
        EXPECT_EQ(itemPedido(1, 501, i.numero, "Dt_EntPrev").comoTexto(), hoje);
        // Outside variant 363 the document's items keep QuantPedido at 0.
        EXPECT_EQ(quantPedido("Orc", 2, i.numero == 3 ? "Serv" : "Peca", i.numero), 0) << "só a variante 363 conta";
    }
    // The document records the number of its order in Num_Pdcp.
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Orc", 2}, "Num_Pdcp").comoInteiro(), 1);
    EXPECT_EQ(ultimoPedido(), 1);

    // The list is read again and stands on the document, which now shows its order and is not
    // offered again.
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Orc 2");
    // Column 11 is "Pedido", the order number now shown on the document's row.
    EXPECT_EQ(celula(fo.DBGrid1, fo.DBGrid1->currentIndex().row(), 11), "1");
    EXPECT_TRUE(fo.btnGerarPed->isHidden());
}

// The expected natures follow the client's state against the branch's "SP": another state gives
// 6102 and the same state gives 5102. Clients 30000, 30001 and 40000 instead give 6403 or 5403,
// split by the same state rule.
TEST_F(PedidoJanela, NaturezaDaOperacaoPeloEstadoDoClienteEPelosClientesEspeciais) {
    const struct {
        int cliente;
        const char* estado;
        long long natureza;
    } casos[] = {{501, "RJ", 6102}, {502, "SP", 5102}, {30001, "RJ", 6403}, {30000, "SP", 5403}, {40000, "MG", 6403}};
    // Quotes 201 to 205 are created, one for each case, each with one item of product 10.
    int codigo = 200;
    for (const auto& c : casos) {
        if (!existe(m, "Clifor.DB", {1, c.cliente}))
            insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", c.cliente}, {"Sistema", "0"}, {"NOME", "Especial"}});
        altera(m, "Clifor.DB", {1, c.cliente}, {{"ESTADO", c.estado}});
        cabecalho(m, "Orc", ++codigo, {{"Cod_Clifor", c.cliente}});
        item(m, "Orc", codigo, "Peca", 1, 10, 1);
    }
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    // The counters are reset so that the second loop walks the same quotes, and expects order
    // numbers 1 to 5 in turn.
    codigo = 200;
    long long numero = 0;
    for (const auto& c : casos) {
        confirma();
        roteiro.esperaMensagem("GEROU PEDIDO: " + std::to_string(++numero), TipoMensagem::Informacao);
        gera(fo, "Orc " + QString::number(++codigo));
        EXPECT_EQ(pedido(numero, c.cliente, "Nat_Oper").comoInteiro(), c.natureza) << c.cliente << " " << c.estado;
    }
}

TEST_F(PedidoJanela, ClienteSemCondicaoDePagamentoCadastradaDeixaAsParcelasVazias) {
    // Payment condition 99 is expected to be copied into the order even though it has no
    // instalment days, so all ten Prz fields stay null.
    altera(m, "Clifor.DB", {1, 501}, {{"Vct_Codigo", 99}});
    item(m, "Orc", 2, "Peca", 1, 10, 1);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    confirma();
    roteiro.esperaMensagem("GEROU PEDIDO: 1", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_EQ(pedido(1, 501, "Vct_Codigo").comoInteiro(), 99);
    for (const char* campo : {"Prz_Venc1", "Prz_Venc2", "Prz_Venc3", "Prz_Venc4", "Prz_Venc5", "Prz_Venc6", "Prz_Venc7",
                              "Prz_Venc8", "Prz_Venc9", "Prz_Ven10"})
        EXPECT_TRUE(pedido(1, 501, campo).ehNulo()) << campo;
}

// Variant 363: item 1 has 5, of which 2 were ordered before; item 2 is fully ordered; service 3
// has 1. Typing above the balance or below zero is refused and leaves 0.
TEST_F(PedidoJanela, Variante363PedeEmPartesAteAcabarOSaldo) {
    inst.sessao.ModeloFatNf = 363;
    // Item 1 has 5 with 2 ordered, a balance of 3. Item 2 has 4 with 4 ordered, a balance of 0.
    // Service 3 has 1 with nothing ordered.
    item(m, "Orc", 2, "Peca", 1, 10, 5, 10.0);
    item(m, "Orc", 2, "Peca", 2, 11, 4, 7.0);
    item(m, "Orc", 2, "Serv", 3, 12, 1, 80.0);
    altera(m, documento::kItens, {1, "Orc", 2, "Peca", 1}, {{"QuantPedido", 2.0}});
    altera(m, documento::kItens, {1, "Orc", 2, "Peca", 2}, {{"QuantPedido", 4.0}});
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();

    confirma();
    esperaEscolha([](TfoEscolheItensParaPedido& e) {
        EXPECT_EQ(e.windowTitle(), "Escolhe itens para gerar pedido");
        EXPECT_EQ(titulosGrade(e.DBGrid1), (QStringList{"Tipo", "Item", "Código", "Descrição", "Saldo", "Unid.",
                                                        "Preço Un.", "Total Item", "Qtd.Pedido"}));
        // Lines with no balance are left out of the choice, so only items 1 and 3 are offered,
        // each at its full balance.
        EXPECT_EQ(colunaGrade(e.DBGrid1, 1), (QStringList{"1", "3"}));
        EXPECT_EQ(colunaGrade(e.DBGrid1, kSaldo), (QStringList{"3,000", "1,000"}));
        EXPECT_EQ(colunaGrade(e.DBGrid1, kQtdPed), (QStringList{"3,000", "1,000"}));
        // 4 is above the balance of 3, so it is refused and the line is set to 0.
        digitaQtdPed(e, 0, "4");
        EXPECT_EQ(celula(e.DBGrid1, 0, kQtdPed), "0,000");
        digitaQtdPed(e, 0, "2");
        digitaQtdPed(e, 1, "-1");
        EXPECT_EQ(colunaGrade(e.DBGrid1, kQtdPed), (QStringList{"2,000", "0,000"}));
    });
    // Messages are expected in the order they appear: the two refusals from inside the dialog,
    // then the success.
    roteiro.esperaMensagem("Quantidade não pode ser maior que o saldo.", TipoMensagem::Informacao);
    roteiro.esperaMensagem("Quantidade não pode ser negativa.", TipoMensagem::Informacao);
    roteiro.esperaMensagem("GEROU PEDIDO: 1", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_EQ(conta(m, "Pdcpi.DB"), 1);
    // Only item 1 is ordered: 2 × 10.0 gives Vlr_Pdcp 20.
    EXPECT_DOUBLE_EQ(itemPedido(1, 501, 1, "Quantidade").comoReal(), 2);
    EXPECT_EQ(itemPedido(1, 501, 1, "Cod_Reduz").comoInteiro(), 10);
    EXPECT_DOUBLE_EQ(pedido(1, 501, "Vlr_Pdcp").comoReal(), 20);
    // Unlike the whole-document order, where Obser1 stays empty, variant 363 fills it.
    EXPECT_EQ(pedido(1, 501, "Obser1").comoTexto(), "BBB2222");
    // 2 ordered before plus 2 now gives 4, and the service, set to 0, keeps 0.
    EXPECT_EQ(quantPedido("Orc", 2, "Peca", 1), 4);
    EXPECT_EQ(quantPedido("Orc", 2, "Serv", 3), 0);
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Orc", 2}, "Num_Pdcp").comoInteiro(), 1);
    EXPECT_FALSE(fo.btnGerarPed->isHidden()) << "a variante 363 pede de novo";

    // The next generation offers what is left, here taken as offered.
    confirma();
    esperaEscolha([](TfoEscolheItensParaPedido& e) {
        // The balances are now 5 − 4 = 1 for item 1 and 1 for the service.
        EXPECT_EQ(colunaGrade(e.DBGrid1, kSaldo), (QStringList{"1,000", "1,000"}));
    });
    roteiro.esperaMensagem("GEROU PEDIDO: 2", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    // 1 × 10.0 + 1 × 80.0 = 90.
    EXPECT_DOUBLE_EQ(pedido(2, 501, "Vlr_Pdcp").comoReal(), 90);
    // Item 2 of order 2 is the service: items are numbered by their line in the choice, not by the
    // document's item number.
    EXPECT_EQ(itemPedido(2, 501, 2, "Cod_Reduz").comoInteiro(), 12);
    EXPECT_EQ(quantPedido("Orc", 2, "Peca", 1), 5);
    EXPECT_EQ(quantPedido("Orc", 2, "Serv", 3), 1);
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Orc", 2}, "Num_Pdcp").comoInteiro(), 2);

    confirma();
    // With every balance used up, nothing is written and UltPedido stays at 2.
    roteiro.esperaMensagem("Não gerou pedido porque não há item com saldo.", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_EQ(ultimoPedido(), 2);
}

TEST_F(PedidoJanela, Variante363NumeraOsItensPelaLinhaDaEscolha) {
    inst.sessao.ModeloFatNf = 363;
    // Item n has quantity n at price 1.0, so item 3 orders 3.
    for (int n : {1, 2, 3}) item(m, "Orc", 2, "Peca", n, 10, n, 1.0);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();

    // Nothing chosen: nothing is written, not even a number.
    confirma();
    esperaEscolha([](TfoEscolheItensParaPedido& e) {
        // With every line at 0 nothing is chosen, and the check below shows that no number is
        // taken.
        for (int linha : {0, 1, 2}) digitaQtdPed(e, linha, "0");
    });
    roteiro.esperaMensagem("Não gerou pedido porque nenhum item foi escolhido.", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_EQ(ultimoPedido(), 0);

    confirma();
    esperaEscolha([](TfoEscolheItensParaPedido& e) { digitaQtdPed(e, 1, "0"); });
    roteiro.esperaMensagem("GEROU PEDIDO: 1", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_EQ(conta(m, "Pdcpi.DB"), 2);
    EXPECT_DOUBLE_EQ(itemPedido(1, 501, 1, "Quantidade").comoReal(), 1);
    EXPECT_DOUBLE_EQ(itemPedido(1, 501, 3, "Quantidade").comoReal(), 3);
    EXPECT_EQ(itemPedido(1, 501, 3, "Sequencia").comoInteiro(), 3);
}

// An order with the number taken already exists (written by the back office without the
// configuration), of the document's client or of another: nothing is attached to it, and the
// next generation takes the next number.
struct CasoPedidoExistente {
    int modelo;
    int clienteDoExistente;
};

class PedidoJaExistente : public PedidoJanela, public ::testing::WithParamInterface<CasoPedidoExistente> {};

TEST_P(PedidoJaExistente, NaoRecebeNadaDoDocumento) {
    inst.sessao.ModeloFatNf = GetParam().modelo;
    const int outroCliente = GetParam().clienteDoExistente;
    item(m, "Orc", 2, "Peca", 1, 10, 2, 10.0);
    // UltPedido is 0, so the next generation takes number 1 and collides with this order.
    insere(m, "Pdcps.DB", {{"Filial", 1}, {"Sistema", "0"}, {"Num_Pdcp", 1}, {"Cod_Clifor", outroCliente},
                           {"Vlr_Pdcp", 50.0}});
    insere(m, "Pdcpi.DB", {{"Filial", 1}, {"Sistema", "0"}, {"Num_Pdcp", 1}, {"Cod_Clifor", outroCliente},
                           {"Num_Item", 1}, {"Sequencia", 1}, {"Cod_Reduz", 99}, {"Quantidade", 1.0}});
    // The tables are recorded before generating; the check below expects them unchanged.
    const auto antes = fotografa(m, {"Pdcps.DB", "Pdcpi.DB", documento::kCabecalhos, documento::kItens});
    const auto escolhaSeHouver = [&] {
        // Only variant 363 opens the choice; the empty callback accepts the quantities offered.
        if (inst.sessao.ModeloFatNf == 363) esperaEscolha([](TfoEscolheItensParaPedido&) {});
    };
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();

    confirma();
    escolhaSeHouver();
    roteiro.esperaMensagem("Pedido ja existe", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_EQ(fotografa(m, {"Pdcps.DB", "Pdcpi.DB", documento::kCabecalhos, documento::kItens}), antes);
    EXPECT_EQ(ultimoPedido(), 1) << "o número tomado fica gasto";

    confirma();
    escolhaSeHouver();
    roteiro.esperaMensagem("GEROU PEDIDO: 2", TipoMensagem::Informacao);
    gera(fo, "Orc 2");
    EXPECT_DOUBLE_EQ(itemPedido(2, 501, 1, "Quantidade").comoReal(), 2);
    EXPECT_DOUBLE_EQ(pedido(1, outroCliente, "Vlr_Pdcp").comoReal(), 50);
    // The order written by the test plus the new order 2 give two items in all, and order 1 keeps
    // its value of 50.
    EXPECT_EQ(conta(m, "Pdcpi.DB"), 2);
}

// The collision is tried with the document's own client under variant 0, and with another client
// under variant 363.
INSTANTIATE_TEST_SUITE_P(Casos, PedidoJaExistente,
                         ::testing::Values(CasoPedidoExistente{0, 501}, CasoPedidoExistente{363, 777}));

// A failure in the middle of the order (the second item refused: an item of that number was left
// without its header by the back office) leaves none of it: no header, no item, no QuantPedido,
// no Num_Pdcp.
TEST_F(PedidoJanela, FalhaNoMeioNaoDeixaParteDoPedido) {
    inst.sessao.ModeloFatNf = 363;
    item(m, "Orc", 2, "Peca", 1, 10, 2, 10.0);
    item(m, "Orc", 2, "Peca", 2, 11, 3, 10.0);
    // This stored item gives order 1 of client 501 an item 2 with sequence 2, so writing the
    // document's second item hits an existing key.
    insere(m, "Pdcpi.DB", {{"Filial", 1}, {"Sistema", "0"}, {"Num_Pdcp", 1}, {"Cod_Clifor", 501}, {"Num_Item", 2},
                           {"Sequencia", 2}, {"Cod_Reduz", 99}});
    const auto antes = fotografa(m, {"Pdcps.DB", "Pdcpi.DB", documento::kCabecalhos, documento::kItens});
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    confirma();
    esperaEscolha([](TfoEscolheItensParaPedido&) {});
    roteiro.esperaMensagem("Key violation.", TipoMensagem::Erro);
    gera(fo, "Orc 2");
    // Headers, items, QuantPedido and Num_Pdcp are back as before, yet UltPedido stays at 1, so
    // the number taken is kept apart from the undone writes.
    EXPECT_EQ(fotografa(m, {"Pdcps.DB", "Pdcpi.DB", documento::kCabecalhos, documento::kItens}), antes);
    EXPECT_EQ(ultimoPedido(), 1);
}

// Another desktop ordered part of an item while this one was choosing: the balance shown is no
// longer the item's, and nothing is ordered.
TEST_F(PedidoJanela, ItemAlteradoDuranteAEscolhaNaoEPedido) {
    inst.sessao.ModeloFatNf = 363;
    item(m, "Orc", 2, "Peca", 1, 10, 2, 10.0);
    item(m, "Orc", 2, "Peca", 2, 11, 3, 10.0);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    confirma();
    esperaEscolha([this](TfoEscolheItensParaPedido&) {
        // The change is made while the dialog is open, after the balances were read: item 2 showed
        // 3 but now has 2 left.
        altera(m, documento::kItens, {1, "Orc", 2, "Peca", 2}, {{"QuantPedido", 1.0}});
    });
    // The items table is left out of this record because the dialog callback itself changes it
    // during gera.
    const auto antes = fotografa(m, {"Pdcps.DB", "Pdcpi.DB", documento::kCabecalhos});
    roteiro.esperaMensagem("O item 2 foi alterado depois de escolhido. Gere o pedido novamente.", TipoMensagem::Erro);
    gera(fo, "Orc 2");
    EXPECT_EQ(fotografa(m, {"Pdcps.DB", "Pdcpi.DB", documento::kCabecalhos}), antes);
    // Item 1 was still valid but is not ordered either, so the whole order is refused.
    EXPECT_EQ(quantPedido("Orc", 2, "Peca", 1), 0);
    EXPECT_EQ(quantPedido("Orc", 2, "Peca", 2), 1);
}

TEST_F(PedidoJanela, DocumentoQueSumiuOuFilialSemConfiguracaoNaoGeram) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    const std::pair<const char*, const char*> sumidos[] = {{"Orc", "Orçamento não existe."},
                                                           {"Osv", "Ordem de Serviço não existe."}};
    for (const auto& [tipo, mensagem] : sumidos) {
        // Codes 12 and 6 are documents of the fixture's list; each one is deleted just before its
        // attempt.
        const int codigo = std::string(tipo) == "Orc" ? 12 : 6;
        vaiAoDocumento(fo.DBGrid1, QString("%1 %2").arg(tipo).arg(codigo));
        {
            motor::Tabela t(m, Sessao::kAlias, documento::kCabecalhos);
            t.abre();
            ASSERT_TRUE(t.buscaChave({1, tipo, codigo}));
            t.exclui();
        }
        // The confirmation comes first, and the missing document is reported after it.
        roteiro.esperaPergunta(kConfirma, Resposta::Sim);
        roteiro.esperaMensagem(mensagem, TipoMensagem::Erro);
        fo.btnGerarPed->click();
    }

    {
        motor::Tabela t(m, Sessao::kAlias, "PEDIDCFG.DB");
        t.abre();
        ASSERT_TRUE(t.buscaChave({1}));
        // Without the branch's configuration row no number can be taken, so nothing is written and
        // the document keeps Num_Pdcp 0.
        t.exclui();
    }
    confirma();
    roteiro.esperaMensagem("Filial nao cadastrada no arquivo PedidCfg", TipoMensagem::Erro);
    gera(fo, "Orc 2");
    EXPECT_EQ(conta(m, "Pdcps.DB"), 0);
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Orc", 2}, "Num_Pdcp").comoInteiro(), 0);
}

// Another desktop generated the order of the document after this list was read: the button was
// still shown, but the document gives no second order.
TEST_F(PedidoJanela, OutroDesktopJaGerouOPedidoDoDocumento) {
    item(m, "Orc", 2, "Peca", 1, 10, 1);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    ASSERT_FALSE(fo.btnGerarPed->isHidden());
    // The list still shows the document without an order, but the value stored now is checked
    // before any number is taken.
    altera(m, documento::kCabecalhos, {1, "Orc", 2}, {{"Num_Pdcp", 9}});
    confirma();
    roteiro.esperaMensagem("O documento já gerou o pedido 9.", TipoMensagem::Erro);
    gera(fo, "Orc 2");
    EXPECT_EQ(conta(m, "Pdcps.DB"), 0);
    EXPECT_EQ(ultimoPedido(), 0);
}

// Another desktop holds the branch's configuration and the user gives up waiting: nothing is
// written, no number is taken and nothing more is said. (Waiting is shown by the two-desktop test.)
TEST_F(PedidoJanela, DesistirDaConfiguracaoPresaPorOutroDesktopNaoGeraNada) {
    motor::Tabela configuracao(m, Sessao::kAlias, "PEDIDCFG.DB");
    configuracao.abre();
    ASSERT_TRUE(configuracao.buscaChave({1}));
    // Editing the row keeps it held by this table object while the window tries to take a number.
    configuracao.edita();
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    confirma();
    // Cancelar answers the lock question, which has its own title, and ends the generation.
    roteiro.esperaPergunta("Existe outro usuário alterando este registro", Resposta::Cancelar,
                           {.titulo = "Registro bloqueado"});
    gera(fo, "Orc 2");
    EXPECT_EQ(conta(m, "Pdcps.DB"), 0);
    // The held edit is dropped before UltPedido is read, so the check sees the stored row
    // unchanged.
    configuracao.cancela();
    EXPECT_EQ(ultimoPedido(), 0);
}

}  // namespace
