// The editor's items page and the part and service picker, headless: a part picked and saved
// with its commitment and the header's totals, a change that keeps the window open until
// "Gravar", the stock and sector refusals, the price keys and the cost unlock, deleting, leaving
// the panel while an item is open, and what the picker lists and finds.

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "products/qt_fo_pesquisa_obs_produto.h"
#include "quotes/qt_fo_escolhe_prod_serv.h"
#include "registers/qt_fo_cad_setores.h"
#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::celula;
using cadastro_teste::colunaGrade;
using cadastro_teste::digita;
using cadastro_teste::entra;
using cadastro_teste::escolhe;
using cadastro_teste::titulosGrade;

namespace {

// Takes characters 0 to 3 and 5 to 6 of the date, skipping the separator at index 4. The month's
// balance is keyed on this year-and-month text.
std::string anoMesAtual() { return MomentoAtual().data.substr(0, 4) + MomentoAtual().data.substr(5, 2); }

// LISTA2 is one less than LISTA1 and ULTIMOCUST is half of it. For example, 25.5 gives a cost of
// 12.75, and 90 gives a LISTA2 of 89, which the F2 key brings in.
void produtoDoSeletor(motor::Motor& m, int codigo, const char* nome, const char* nivel1, const char* situacao,
                      double lista1, double qtdEmp1 = 0) {
    insere(m, documento::kProdutos,
           {{"Filial", 1}, {"Cod_Reduz", codigo}, {"NOME1", nome}, {"REFERENCIA", "REF-" + std::to_string(codigo)},
            {"UNID_PAD", "PC"}, {"Nivel1", nivel1}, {"Nivel2", "001"}, {"SITUACAO", situacao}, {"LISTA1", lista1},
            {"LISTA2", lista1 - 1}, {"ULTIMOCUST", lista1 / 2}, {"QTD_EMP1", qtdEmp1}});
}

struct ItensJanela : Janela {
    // Part 12 has a balance of 10 this month and a commitment of 4, so 6 are available. Sector 1
    // exists for the items.
    void SetUp() override {
        Janela::SetUp();
        produtoDoSeletor(m, 12, "FILTRO DE OLEO", "01", "1", 25.5, 4);
        produtoDoSeletor(m, 123, "PASTILHA DE FREIO", "02", "1", 90);
        produtoDoSeletor(m, 130, "FILTRO DE AR", "01", "2", 40);  // inactive part
        produtoDoSeletor(m, 500, "ALINHAMENTO", "90", "2", 80);   // services are listed whatever their situation
        produtoDoSeletor(m, 600, "OUTRO GRUPO", "95", "1", 10);   // neither a part nor a service
        saldo(m, anoMesAtual(), 12, 10);
        setor(m, 1);
    }

    // The window on order 6 in change, on the items page.
    void abreOrdem(TfoCadOrcamentos& fo, const char* documento = "Osv 6") {
        fo.show();
        // The window is made active so that QApplication::focusWidget reports its widgets.
        QApplication::setActiveWindow(&fo);
        vaiAoDocumento(fo.DBGrid1, documento);
        fo.btnAltOrca->click();
        fo.Paginas->setCurrentWidget(fo.TabItens);
    }

    // "Peças / Serviços" answered by inserting the part or service with that code.
    void escolhe(TfoCadOrcamentos& fo, int codigo, bool servico = false) {
        // The picker is answered by typing the code in the part or service box and pressing the
        // matching insert button. That fills the item that is open in the window.
        roteiro.esperaDialogo("TfoEscolheProdServ", [codigo, servico](DialogoModal& d) {
            auto& e = dynamic_cast<TfoEscolheProdServ&>(d);
            e.show();
            QLineEdit* caixa = servico ? e.edCodigoSer : e.edCodigoPec;
            entra(caixa);
            digita(caixa, QString::number(codigo));
            (servico ? e.btnInserirServico : e.btnInserirPeca)->click();
            return e.result();
        });
        fo.btMecanicoPecasServicos->click();
    }

    // A new part: picked, its quantity typed, its sector chosen, saved (after which the message
    // given is expected).
    void incluiPeca(TfoCadOrcamentos& fo, int codigo, const QString& quantidade, const char* mensagem = nullptr) {
        fo.btIncIt->click();
        escolhe(fo, codigo);
        digita(fo.edQuantidade, quantidade);
        cadastro_teste::escolhe(fo.cbSetor, "SETOR");
        if (mensagem) roteiro.esperaMensagem(mensagem, TipoMensagem::Erro);
        fo.btGrvIt->click();
    }

    // Reads one item field, keyed by branch 1, document kind and number, item kind and item
    // number.
    motor::Valor noItem(const char* tipo, int numOrca, const char* tipoItem, int numero, const char* campo) {
        return le(m, documento::kItens, {1, tipo, numOrca, tipoItem, numero}, campo);
    }
};

// A ValorFranquia of 5 on "Osv 6" is taken off the header total.
TEST_F(ItensJanela, PecaEscolhidaGravaComEmpenhoETotaisDoCabecalho) {
    altera(m, documento::kCabecalhos, {1, "Osv", 6}, {{"ValorFranquia", 5.0}});
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    EXPECT_EQ(titulosGrade(fo.DBGrid2), (QStringList{"Tipo", "Item", "Código", "Descrição", "Quantidade",
                                                      "Preço Un. Bruto", "Preco Un Liquido", "Vlr. Desconto",
                                                      "% Desconto", "Total Item"}));
    for (QPushButton* b : {fo.btIncIt, fo.btAltIt, fo.btExcIt, fo.btEncIt}) EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(fo.PainelItem->isEnabled());

    // Opening an item disables the grid, the item commands, "Gravar" and "Cancelar". The focus
    // goes to the picker button, and the cost stays read-only.
    fo.btIncIt->click();
    EXPECT_TRUE(fo.itemEmEdicao());
    EXPECT_TRUE(fo.PainelItem->isEnabled());
    EXPECT_FALSE(fo.DBGrid2->isEnabled());
    for (QPushButton* b : {fo.btIncIt, fo.btAltIt, fo.btExcIt, fo.btEncIt, fo.btGravar, fo.btCancelar})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), fo.btMecanicoPecasServicos);
    EXPECT_TRUE(fo.edCustoUnit->isReadOnly());

    escolhe(fo, 12);
    EXPECT_EQ(QApplication::focusWidget(), fo.edQuantidade);
    EXPECT_EQ(fo.edDescrProd->text(), "FILTRO DE OLEO");
    EXPECT_EQ(fo.edPrecoUniBru->text(), "25,50");
    EXPECT_EQ(fo.edCustoUnit->text(), "12,75") << "the part's last cost";
    EXPECT_EQ(fo.lbUnidade->text(), "PC");
    digita(fo.edQuantidade, "3");
    fo.edPerDesc->setFocus();
    digita(fo.edPerDesc, "10");
    // Worked example: 25,50 less 10% is 22,95, and 3 of them come to 68,85.
    fo.edValDesc->setFocus();  // leaving the discount prices the item
    EXPECT_EQ(fo.edPrecoUniLiq->text(), "22,95");
    EXPECT_EQ(fo.edTotalItem->text(), "68,85");
    // Without a sector the save is refused with an error, and the item stays open.
    roteiro.esperaMensagem("Setor de Origem não foi informado.", TipoMensagem::Erro);
    fo.btGrvIt->click();
    EXPECT_TRUE(fo.itemEmEdicao());
    cadastro_teste::escolhe(fo.cbSetor, "SETOR");
    fo.btGrvIt->click();
    EXPECT_FALSE(fo.itemEmEdicao());
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "TotalItem").comoReal(), 68.85);
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "CustoUnit").comoReal(), 12.75);
    // The commitment goes from 4 to 7 after adding 3.
    EXPECT_EQ(empenho(m, 12), 7);
    EXPECT_EQ(fo.edValorPecas->text(), "68,85");
    // 68,85 in parts less the 5,00 franchise gives 63,85.
    EXPECT_EQ(fo.edValorTotal->text(), "63,85");
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Osv", 6}, "ValorTotal").comoReal(), 63.85);
    EXPECT_EQ(colunaGrade(fo.DBGrid2, 3), QStringList{"FILTRO DE OLEO"});
    EXPECT_EQ(celula(fo.DBGrid2, 0, 4), "3,000");
    EXPECT_TRUE(fo.btGravar->isEnabled());
    EXPECT_TRUE(fo.Fbol_fecha) << "a new item leaves the window free";
    EXPECT_TRUE(fo.editandoCabecalho());

    // A service after it takes the next number.
    fo.btIncIt->click();
    escolhe(fo, 500, true);
    digita(fo.edQuantidade, "1");
    cadastro_teste::escolhe(fo.cbSetor, "SETOR");
    fo.btGrvIt->click();
    EXPECT_EQ(noItem("Osv", 6, "Serv", 2, "PrecoUniBru").comoReal(), 80);
    EXPECT_EQ(fo.edValorMO->text(), "80,00");
    fo.btGravar->click();
    // After "Gravar", the total is 68,85 + 80,00 - 5,00 = 143,85.
    EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Osv", 6}, "ValorTotal").comoReal(), 143.85);
}

// Part 12 starts with quantity 3 and a commitment of 3. Changing the quantity to 5 moves the
// commitment to 5 and sets Fbol_fecha false. From then on, "Cancelar" and close() are refused
// until "Gravar".
TEST_F(ItensJanela, ItemAlteradoSoSaiComGravar) {
    item(m, "Osv", 6, "Peca", 1, 12, 3, 25.5);
    altera(m, documento::kProdutos, {1, 12}, {{"QTD_EMP1", 3.0}});
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    fo.btAltIt->click();
    EXPECT_EQ(fo.cOperItem, "A");
    EXPECT_EQ(QApplication::focusWidget(), fo.edQuantidade);
    digita(fo.edQuantidade, "5");
    fo.btGrvIt->click();
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "Quantidade").comoReal(), 5);
    EXPECT_EQ(empenho(m, 12), 5);
    EXPECT_FALSE(fo.Fbol_fecha);

    roteiro.esperaMensagem(kMensagemModoAlteracao, TipoMensagem::Erro);
    fo.btCancelar->click();
    // The refused "Cancelar" leaves the header open.
    EXPECT_TRUE(fo.editandoCabecalho());
    roteiro.esperaMensagem(kMensagemModoAlteracao, TipoMensagem::Erro);
    EXPECT_FALSE(fo.close());
    fo.btGravar->click();
    EXPECT_TRUE(fo.Fbol_fecha);
    EXPECT_FALSE(fo.editandoCabecalho());

    // Abandoning a change writes nothing.
    fo.btnAltOrca->click();
    fo.Paginas->setCurrentWidget(fo.TabItens);
    fo.btAltIt->click();
    digita(fo.edQuantidade, "9");
    fo.btCanIt->click();
    EXPECT_FALSE(fo.itemEmEdicao());
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "Quantidade").comoReal(), 5);
    EXPECT_EQ(empenho(m, 12), 5);
}

// With BLOQSLDNEG "S", 10 in balance less 4 committed leaves 6. Asking for 7 is refused with a
// message showing 6,00. The item stays open with the commitment still 4, and 6 is accepted,
// raising the commitment to 10.
TEST_F(ItensJanela, SaldoInsuficienteNaFilialQueBloqueiaSaldoNegativo) {
    altera(m, "Filial.DB", {1}, {{"BLOQSLDNEG", "S"}});
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    incluiPeca(fo, 12, "7", "Saldo insuficiente:         6,00");
    EXPECT_TRUE(fo.itemEmEdicao());
    EXPECT_EQ(QApplication::focusWidget(), fo.edQuantidade);
    EXPECT_EQ(empenho(m, 12), 4);
    digita(fo.edQuantidade, "6");
    fo.btGrvIt->click();
    EXPECT_FALSE(fo.itemEmEdicao()) << "as much as is available is accepted";
    EXPECT_EQ(empenho(m, 12), 10);

    // A quote never checks stock.
    fo.btCancelar->click();
    // A quote accepts 50 units though none are available, and the commitment stays 10.
    TfoCadOrcamentos orcamento(inst.sessao);
    abreOrdem(orcamento, "Orc 1");
    incluiPeca(orcamento, 12, "50");
    EXPECT_FALSE(orcamento.itemEmEdicao());
    EXPECT_EQ(empenho(m, 12), 10);
}

TEST_F(ItensJanela, SemSetoresCadastradosAbreOCadastroDeSetores) {
    {
        motor::Tabela t(m, Sessao::kAlias, "Setores.DB");
        t.abre();
        t.esvazia();
    }
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    fo.btIncIt->click();
    escolhe(fo, 123);
    digita(fo.edQuantidade, "1");
    // With no sector, the save informs and opens the sector register. Sector 7, added there,
    // becomes choosable, but that first save leaves the item open.
    roteiro.esperaMensagem("Não existem setores cadastrados, cadastre na próxima tela.", TipoMensagem::Informacao);
    roteiro.esperaDialogo("TFoCadSetores", [this](DialogoModal& d) {
        insere(m, "Setores.DB", {{"Codigo", 7}, {"Descricao", "FUNILARIA"}});
        return dynamic_cast<TFoCadSetores&>(d).result();
    });
    fo.btGrvIt->click();
    EXPECT_TRUE(fo.itemEmEdicao());
    cadastro_teste::escolhe(fo.cbSetor, "FUNILARIA");
    fo.btGrvIt->click();
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "Setor").comoInteiro(), 7);
}

TEST_F(ItensJanela, TeclasDePrecoEDesbloqueioDoCusto) {
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    fo.btIncIt->click();
    escolhe(fo, 123);
    fo.edPrecoUniBru->setFocus();
    // F2 puts the product's LISTA2 (89,00) in the gross price, and F1 puts back LISTA1 (90,00).
    QTest::keyClick(fo.edPrecoUniBru, Qt::Key_F2);
    EXPECT_EQ(fo.edPrecoUniBru->text(), "89,00");
    QTest::keyClick(fo.edPrecoUniBru, Qt::Key_F1);
    EXPECT_EQ(fo.edPrecoUniBru->text(), "90,00");

    // With no password, the cost stays read-only but still receives the focus. "super" unlocks it
    // until the focus leaves.
    esperaSenha(roteiro, std::nullopt);
    fo.btAltPrecoCusto->click();
    EXPECT_TRUE(fo.edCustoUnit->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), fo.edCustoUnit) << "focused in any case";
    esperaSenha(roteiro, "super");
    fo.btAltPrecoCusto->click();
    EXPECT_FALSE(fo.edCustoUnit->isReadOnly());
    digita(fo.edCustoUnit, "50,00");
    fo.edDescrProd->setFocus();
    EXPECT_TRUE(fo.edCustoUnit->isReadOnly()) << "leaving locks it again";
    digita(fo.edQuantidade, "1");
    cadastro_teste::escolhe(fo.cbSetor, "SETOR");
    fo.btGrvIt->click();
    // The typed cost of 50 is stored instead of the last cost of 45.
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "CustoUnit").comoReal(), 50);
    EXPECT_EQ(noItem("Osv", 6, "Peca", 1, "PrecoUniBru").comoReal(), 90);
}

// The two items start out committed: part 12 holds 3. Refusing the confirmation keeps the part.
// Confirming deletes it and returns the commitment from 3 to 0, the parts total drops to 0,00 and
// the labor total stays 80,00.
TEST_F(ItensJanela, ExcluirItemPedeConfirmacaoEDevolveOEmpenho) {
    item(m, "Osv", 6, "Peca", 1, 12, 3, 25.5);
    item(m, "Osv", 6, "Serv", 2, 500, 1, 80);
    altera(m, documento::kProdutos, {1, 12}, {{"QTD_EMP1", 3.0}});
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    EXPECT_EQ(colunaGrade(fo.DBGrid2, 0), (QStringList{"Peca", "Serv"}));
    roteiro.esperaPergunta("Confirma exclusão do registro ?", Resposta::Nao);
    fo.btExcIt->click();
    EXPECT_TRUE(existe(m, documento::kItens, {1, "Osv", 6, "Peca", 1}));
    roteiro.esperaPergunta("Confirma exclusão do registro ?", Resposta::Sim);
    fo.btExcIt->click();
    EXPECT_FALSE(existe(m, documento::kItens, {1, "Osv", 6, "Peca", 1}));
    EXPECT_EQ(empenho(m, 12), 0);
    EXPECT_EQ(colunaGrade(fo.DBGrid2, 0), QStringList{"Serv"});
    EXPECT_EQ(fo.edValorPecas->text(), "0,00");
    EXPECT_EQ(fo.edValorMO->text(), "80,00");
}

TEST_F(ItensJanela, SairDoPainelComItemAbertoPedeGravarOuCancelar) {
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    fo.btIncIt->click();
    fo.edQuantidade->setFocus();
    roteiro.esperaMensagem("Escolha gravar ou cancelar antes de sair", TipoMensagem::Aviso);
    // btEncIt is disabled while an item is open, so it is enabled here just so it can take the
    // focus.
    fo.btEncIt->setEnabled(true);
    fo.btEncIt->setFocus();
    // The attempt to leave the panel shows the warning and sends the focus to btCanIt instead.
    EXPECT_EQ(QApplication::focusWidget(), fo.btCanIt);
    fo.btCanIt->click();
    EXPECT_FALSE(fo.itemEmEdicao());
    EXPECT_FALSE(existe(m, documento::kItens, {1, "Osv", 6, "Peca", 1}));
}

// Acesso 195 is given "chave", and the item already has Cod_Vend 1.
TEST_F(ItensJanela, VendedorJaDadoSoMudaComOAcesso195) {
    altera(m, "Acesso.db", {195}, {{"Conteudo", "chave"}});
    insere(m, documento::kItens, {{"Filial", 1}, {"Tipo", "Osv"}, {"NumOrca", 6}, {"TipoItem", "Peca"}, {"Item", 1},
                                  {"Cod_Reduz", 12}, {"Quantidade", 1.0}, {"Setor", 1}, {"Cod_Vend", 1}});
    TfoCadOrcamentos fo(inst.sessao);
    abreOrdem(fo);
    fo.btAltIt->click();
    esperaSenha(roteiro, std::nullopt);
    fo.cbVendedor->setFocus();
    // The check comes after processEvents so that any focus move posted as an event has run.
    QCoreApplication::processEvents();
    // With no password, entering cbVendedor sends the focus to edDescrProd.
    EXPECT_EQ(QApplication::focusWidget(), fo.edDescrProd);
    esperaSenha(roteiro, "chave");
    fo.cbSetor->setFocus();
    QCoreApplication::processEvents();
    // With "chave" queued, the focus set on cbSetor stays there.
    EXPECT_EQ(QApplication::focusWidget(), fo.cbSetor);
    fo.btCanIt->click();
}

// The items table is opened and put in insert with Descr_Prod "ANTES". It is handed to the picker
// so tests can see whether the picker writes into it.
struct Seletor : ItensJanela {
    motor::Tabela item{m, Sessao::kAlias, documento::kItens};
    void SetUp() override {
        ItensJanela::SetUp();
        item.abre();
        item.insere();
        item.defineValor("Descr_Prod", "ANTES");
    }
};

TEST_F(Seletor, ListaPecasAtivasComSaldoEServicosEProcuraNasTresOrdens) {
    TfoEscolheProdServ e(inst.sessao, item);
    e.show();
    QApplication::setActiveWindow(&e);
    EXPECT_EQ(e.windowTitle(), "Seleção de Peças e Serviços");
    EXPECT_EQ(titulosGrade(e.DBGridPecas), (QStringList{"Código", "Referência", "Descrição", "Unid.", "Preço Unit."}));
    EXPECT_EQ(titulosGrade(e.DBGridServicos), (QStringList{"Código", "Descrição", "Unid.", "Preço Unit."}));
    // Only parts 12 and 123 are listed: 130 is inactive and 500 and 600 belong to other groups.
    // Among services only 500 is listed, although its situation is "2". Part 12's balance shows 10
    // less 4 committed.
    EXPECT_EQ(colunaGrade(e.DBGridPecas, 0), (QStringList{"12", "123"}));
    EXPECT_EQ(colunaGrade(e.DBGridServicos, 0), QStringList{"500"});
    EXPECT_EQ(e.edSaldo->text(), "     6,000") << "the month's balance less the commitment";
    EXPECT_EQ(QApplication::focusWidget(), e.edCodigoPec);

    digita(e.edCodigoPec, "123");
    EXPECT_EQ(celula(e.DBGridPecas, e.DBGridPecas->currentIndex().row(), 0), "123");
    // Part 123 has no balance row, so its balance shows 0,000.
    EXPECT_EQ(e.edSaldo->text(), "     0,000");
    digita(e.edCodigoPec, "12");
    // Typing "12" goes to code 12 itself, not to 123. The unknown "99" leaves the grid on the row
    // it was on.
    EXPECT_EQ(celula(e.DBGridPecas, e.DBGridPecas->currentIndex().row(), 0), "12") << "never 123";
    digita(e.edCodigoPec, "99");
    EXPECT_EQ(celula(e.DBGridPecas, e.DBGridPecas->currentIndex().row(), 0), "12");

    // Entering a search box sets the order of the parts grid to that box's field.
    e.edDescricaoPec->setFocus();
    EXPECT_EQ(e.nOrdemPec, OrdemPecas::Descricao);
    EXPECT_EQ(colunaGrade(e.DBGridPecas, 2), (QStringList{"FILTRO DE OLEO", "PASTILHA DE FREIO"}));
    digita(e.edDescricaoPec, "pas");
    EXPECT_EQ(celula(e.DBGridPecas, e.DBGridPecas->currentIndex().row(), 0), "123");
    // Return in the description box moves the focus to btnInserirPeca.
    QTest::keyClick(e.edDescricaoPec, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e.btnInserirPeca);

    e.edReferenciaPec->setFocus();
    EXPECT_EQ(e.nOrdemPec, OrdemPecas::Referencia);
    e.btnFechar->click();
    EXPECT_EQ(item.valor("Descr_Prod").comoTexto(), "ANTES") << "Fechar leaves the item alone";
}

TEST_F(Seletor, NoModelo158OSaldoNaoDescontaOEmpenho) {
    inst.sessao.ModeloFatNf = 158;
    TfoEscolheProdServ e(inst.sessao, item);
    e.show();
    // With ModeloFatNf 158 the balance shows the full 10, without the 4 committed.
    EXPECT_EQ(e.edSaldo->text(), "    10,000");
}

TEST_F(Seletor, BotaoPPoeOCodigoDaPesquisaPorObservacaoNaCaixaDeCodigo) {
    insere(m, "ObseProd.db", {{"Filial", 1}, {"Cod_Reduz", 123}, {"Sequencia", 1}, {"Observacao", "DIANTEIRA"}});
    TfoEscolheProdServ e(inst.sessao, item);
    e.show();
    QApplication::setActiveWindow(&e);
    e.edDescricaoPec->setFocus();
    roteiro.esperaDialogo("TfoPesquisaObsProduto", [](DialogoModal& d) {
        auto& p = dynamic_cast<TfoPesquisaObsProduto&>(d);
        digita(p.edObservacao, "diant");
        p.btnPesquisar->click();
        p.btnSelecionar->click();
        return p.result();
    });
    // btnPPec opens the search by observation. The product picked there is put in edCodigoPec, the
    // order goes back to code, and the grid moves to that product.
    e.btnPPec->click();
    EXPECT_EQ(e.edCodigoPec->text(), "123");
    EXPECT_EQ(e.nOrdemPec, OrdemPecas::Codigo);
    EXPECT_EQ(celula(e.DBGridPecas, e.DBGridPecas->currentIndex().row(), 0), "123");

    // The cancelled search opened from btnPSer leaves edCodigoSer empty.
    roteiro.esperaDialogo("TfoPesquisaObsProduto", [](DialogoModal& d) {
        auto& p = dynamic_cast<TfoPesquisaObsProduto&>(d);
        p.btnCancelar->click();
        return p.result();
    });
    e.btnPSer->click();
    EXPECT_EQ(e.edCodigoSer->text(), "") << "nothing picked: the box stays as it was";
}

}  // namespace
