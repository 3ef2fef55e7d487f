// The editor's service-order commands, headless: "Gerar OS" from the list's quote and "Encerrar
// OS" on the "Ordem de Serviço" page.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/texto.h"
#include "quotes/qt_fo_baixa_estoque_os_oficina.h"
#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::digita;

namespace {

struct OrdemJanela : Janela {
    motor::Valor noCabecalho(const char* tipo, int codigo, const char* campo) {
        return le(m, documento::kCabecalhos, {1, tipo, codigo}, campo);
    }
    // Once the order is closed, "Encerrar OS" shows the stock withdrawal, with history 75 and
    // today's dates; the user fills it with `preenche` or closes it.
    void esperaBaixa(std::function<void(TfoBaixaEstoqueOSOficina&)> preenche = {}) {
        roteiro.esperaDialogo("TfoBaixaEstoqueOSOficina", [preenche](DialogoModal& d) {
            auto& baixa = dynamic_cast<TfoBaixaEstoqueOSOficina&>(d);
            EXPECT_EQ(baixa.edHistorico->text(), "75");
            const auto hoje = QString::fromStdString(motor::isoParaTextoBr(MomentoAtual().data));
            EXPECT_EQ(baixa.edDataInicial->text(), hoje);
            EXPECT_EQ(baixa.edDataFinal->text(), hoje);
            if (!preenche) return static_cast<int>(QDialog::Rejected);
            preenche(baixa);
            return baixa.result();
        });
    }

    // Order 5, closed on 20/05/2024, has two units of part 10 committed; the document of the list
    // is closed with "Encerrar OS" and May withdrawn from the dialog that follows.
    void encerraEBaixaMaio(const char* documento) {
        produto(m, 10, 2);
        item(m, "Osv", 5, "Peca", 1, 10, 2);
        TfoCadOrcamentos fo(inst.sessao);
        fo.show();
        vaiAoDocumento(fo.DBGrid1, documento);
        fo.btnAltOrca->click();
        esperaBaixa([](TfoBaixaEstoqueOSOficina& baixa) {
            baixa.edDataInicial->setText("01/05/2024");
            baixa.edDataFinal->setText("31/05/2024");
            baixa.btnOk->click();
        });
        roteiro.esperaPergunta("Gerar Duplicatas?", Resposta::Nao);
        fo.BtEncerrarOS->click();
    }
};

TEST_F(OrdemJanela, GerarOSDoOrcamentoDaLinhaAbreAOrdemNova) {
    produto(m, 10);
    item(m, "Orc", 2, "Peca", 1, 10, 3);
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    fo.btnGeraOrca->click();  // not a quote: nothing happens
    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    roteiro.esperaPergunta("Confirma Geração da Ordem de Serviço?", Resposta::Nao);
    fo.btnGeraOrca->click();
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Osv", 7}));

    roteiro.esperaPergunta("Confirma Geração da Ordem de Serviço?", Resposta::Sim);
    fo.btnGeraOrca->click();
    ASSERT_TRUE(fo.editandoCabecalho());
    EXPECT_EQ(fo.cOperacao, "I");
    EXPECT_EQ(fo.nProximo, 7);
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Geral"});
    EXPECT_EQ(fo.edNumero->text(), "7");
    EXPECT_TRUE(fo.btGravar->isEnabled());
    EXPECT_FALSE(fo.btnIncOrca->isEnabled());
    EXPECT_EQ(noCabecalho("Orc", 2, "NumOS").comoInteiro(), 7);
    EXPECT_EQ(empenho(m, 10), 3);

    // Cancelling the new order deletes it, and the quote may generate again.
    fo.btCancelar->click();
    EXPECT_FALSE(existe(m, documento::kCabecalhos, {1, "Osv", 7}));
    EXPECT_FALSE(noCabecalho("Orc", 2, "GerouOS").comoBool());
    EXPECT_EQ(empenho(m, 10), 0);

    // A quote that already generated its order does nothing and says nothing.
    altera(m, documento::kCabecalhos, {1, "Orc", 1}, {{"GerouOS", true}, {"NumOS", 5}});
    vaiAoDocumento(fo.DBGrid1, "Orc 1");
    fo.btnGeraOrca->click();
    EXPECT_FALSE(fo.editandoCabecalho());
}

TEST_F(OrdemJanela, GerarOSDeOrcamentoQueSumiuAvisa) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Orc 12");
    {
        motor::Tabela t(m, Sessao::kAlias, documento::kCabecalhos);
        t.abre();
        ASSERT_TRUE(t.buscaChave({1, "Orc", 12}));
        t.exclui();
    }
    roteiro.esperaMensagem("Orcamento não existe", TipoMensagem::Erro);
    fo.btnGeraOrca->click();
    EXPECT_FALSE(fo.editandoCabecalho());
}

TEST_F(OrdemJanela, PaginaDaOrdemMostraEntradaEEncerramento) {
    altera(m, documento::kCabecalhos, {1, "Osv", 6},
           {{"DataEntrOS", "2024-05-13"}, {"HoraEntrOS", "08:15"}, {"KmEntrOS", 1000}, {"HoraPrevSai", "17:00"}});
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    fo.btnAltOrca->click();
    fo.Paginas->setCurrentWidget(fo.TabOrdemServico);
    EXPECT_EQ(fo.edDataEntrOS->text(), "13/05/2024");
    EXPECT_EQ(fo.edKmEntrOS->text(), "1000");
    EXPECT_TRUE(fo.edHoraPrevSaiOS->isReadOnly());
    EXPECT_TRUE(fo.edDataFimOS->isReadOnly());
    EXPECT_TRUE(fo.BtEncerrarOS->isEnabled());
    digita(fo.edKmSaida, "1200");

    // An open order of a branch that is not variant 363 is closed too, with what was typed.
    esperaBaixa();
    roteiro.esperaPergunta("Gerar Duplicatas?", Resposta::Nao);
    fo.BtEncerrarOS->click();
    EXPECT_FALSE(fo.editandoCabecalho());
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Lista"});
    EXPECT_EQ(noCabecalho("Osv", 6, "KmSaida").comoInteiro(), 1200);
    EXPECT_EQ(noCabecalho("Osv", 6, "Situacao").comoTexto(), "E");
    EXPECT_EQ(noCabecalho("Osv", 6, "DataFimOS").comoTexto(), MomentoAtual().data);
    EXPECT_TRUE(fo.btnIncOrca->isEnabled());
}

class EncerrarOSEmCadaModelo : public OrdemJanela, public ::testing::WithParamInterface<int> {};

TEST_P(EncerrarOSEmCadaModelo, FechaAOrdemHoje) {
    inst.sessao.ModeloFatNf = GetParam();
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    fo.btnAltOrca->click();
    fo.Paginas->setCurrentWidget(fo.TabOrdemServico);
    fo.mmServExec->setPlainText("Troca das pastilhas");
    esperaBaixa();
    roteiro.esperaPergunta("Gerar Duplicatas?", Resposta::Sim);
    roteiro.esperaDialogo("TFoMovDuplicatas", [](DialogoModal&) { return 0; });
    fo.BtEncerrarOS->click();
    EXPECT_FALSE(fo.editandoCabecalho());
    EXPECT_EQ(noCabecalho("Osv", 6, "Situacao").comoTexto(), "E");
    EXPECT_EQ(noCabecalho("Osv", 6, "DataFimOS").comoTexto(), MomentoAtual().data);
    EXPECT_EQ(noCabecalho("Osv", 6, "ServExec").comoTexto(), "Troca das pastilhas");
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Lista"});
    EXPECT_EQ(documentoAtual(fo.DBGrid1), "Osv 6");

    // An order closed before keeps its day.
    vaiAoDocumento(fo.DBGrid1, "Osv 5");
    fo.btnAltOrca->click();
    esperaBaixa();
    roteiro.esperaPergunta("Gerar Duplicatas?", Resposta::Nao);
    fo.BtEncerrarOS->click();
    EXPECT_EQ(noCabecalho("Osv", 5, "DataFimOS").comoTexto(), "2024-05-20");
}

// The withdrawal run from "Encerrar OS" takes the orders closed in the period out of stock.
TEST_F(OrdemJanela, EncerrarOSBaixaAsOrdensEncerradasDoPeriodo) {
    encerraEBaixaMaio("Osv 6");
    EXPECT_EQ(noCabecalho("Osv", 5, "Situacao").comoTexto(), "B");
    EXPECT_TRUE(existe(m, "Notai.DB", {1, 5, 3, 500, "2024-05-20", 1}));
    EXPECT_DOUBLE_EQ(empenho(m, 10), 0);
    EXPECT_EQ(noCabecalho("Osv", 6, "Situacao").comoTexto(), "E");
}

// The closing is stored before the withdrawal opens, so closing again an order of the period
// withdraws it too instead of finding it held by the window's own edit.
TEST_F(OrdemJanela, EncerrarOSDeOrdemDoPeriodoBaixaAPropriaOrdem) {
    encerraEBaixaMaio("Osv 5");
    EXPECT_EQ(noCabecalho("Osv", 5, "Situacao").comoTexto(), "B");
    EXPECT_EQ(noCabecalho("Osv", 5, "DataFimOS").comoTexto(), "2024-05-20");
    EXPECT_TRUE(existe(m, "Notai.DB", {1, 5, 3, 500, "2024-05-20", 1}));
    EXPECT_DOUBLE_EQ(empenho(m, 10), 0);
}

// With "Não Gerar Movimentação de Estoque ao Encerrar OS" the order closes without the withdrawal.
TEST_F(OrdemJanela, EncerrarOSSemMovimentoDeEstoqueNaoMostraABaixa) {
    motor::Tabela configuracao(m, Sessao::kAlias, "QuovantaCfg.db");
    configuracao.abre();
    configuracao.primeiro();
    configuracao.edita();
    configuracao.defineValor("NaoGeraMovEstoque", true);
    configuracao.grava();
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Osv 6");
    fo.btnAltOrca->click();
    roteiro.esperaPergunta("Gerar Duplicatas?", Resposta::Nao);
    fo.BtEncerrarOS->click();
    EXPECT_EQ(noCabecalho("Osv", 6, "Situacao").comoTexto(), "E");
}

INSTANTIATE_TEST_SUITE_P(Modelos, EncerrarOSEmCadaModelo, ::testing::Values(0, 160, 363));

}  // namespace
