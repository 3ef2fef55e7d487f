// "Baixa peças das OS encerradas", headless: the history's name, the refusals of "Ok" with their
// messages and where the cursor goes, and a month withdrawn from the dialog.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "quotes/qt_fo_baixa_estoque_os_oficina.h"
#include "tests/quotes/baixa_teste.h"

using namespace baixa_teste;

namespace {

// Each test starts from the withdrawal data, with the dialog prepared for history "75" and today
// 2024-06-03, then shown and made active; the window must be active so that
// QApplication::focusWidget reports the dialog's focus in the refusal checks.
struct BaixaJanela : Documentos {
    TfoBaixaEstoqueOSOficina fo{inst.sessao};

    void SetUp() override {
        dadosDaBaixa(m);
        fo.prepara("75", "2024-06-03");
        fo.show();
        fo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fo));
    }
    void periodo(const char* inicio, const char* fim) {
        fo.edDataInicial->setText(inicio);
        fo.edDataFinal->setText(fim);
    }
};

TEST_F(BaixaJanela, MostraHistoricoEDatasDeHoje) {
    EXPECT_EQ(fo.windowTitle(), "Baixa peças das OS encerradas");
    EXPECT_EQ(fo.edHistorico->text(), "75");
    EXPECT_EQ(fo.lbDescrHistorico->text(), "Baixa de peças de O.S.");
    EXPECT_EQ(fo.edDataInicial->text(), "03/06/2024");
    EXPECT_EQ(fo.edDataFinal->text(), "03/06/2024");
    EXPECT_EQ(fo.lbOS->text(), "OS: ");

    // Leaving the field with an unknown code shows the error and blanks the description; a known
    // code such as 51 fills it in again.
    fo.edHistorico->setText("999");
    roteiro.esperaMensagem("Historico nao cadastrado", TipoMensagem::Erro);
    fo.edHistoricoExit();
    EXPECT_EQ(fo.lbDescrHistorico->text(), "");
    fo.edHistorico->setText("51");
    fo.edHistoricoExit();
    EXPECT_EQ(fo.lbDescrHistorico->text(), "Venda");
}

TEST_F(BaixaJanela, OkRecusaComAMensagemENadaGrava) {
    struct Caso {
        const char* historico;
        const char* inicio;
        const char* fim;
        const char* mensagem;
        QLineEdit* TfoBaixaEstoqueOSOficina::*foco;  // nullptr: the cursor stays where it was
    };
    using F = TfoBaixaEstoqueOSOficina;
    // Each case breaks one rule and names the field the cursor must land on; with nullptr it stays
    // on btnCancelar, where the loop puts it before each click.
    const Caso casos[] = {
        {"", "01/05/2024", "31/05/2024", "Historico nao pode ser vazio", &F::edHistorico},
        {"999", "01/05/2024", "31/05/2024", "Historico nao cadastrado", &F::edHistorico},
        {"75", "", "31/05/2024", "Data nao pode ser vazia", &F::edDataInicial},
        {"75", "01/05/2024", "", "Data nao pode ser vazia", &F::edDataFinal},
        {"75", "31/05/2024", "01/05/2024", "Data inicial maior que a data final", nullptr},
        {"75", "25/04/2024", "05/05/2024", "Periodo deve ser dentro do mesmo mes", nullptr},
    };
    // Taken once: every refused "Ok" must leave the written tables exactly as they were before the
    // first case.
    const auto antes = fotografiaDaBaixa(m);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem + std::string(" ") + caso.historico + " " + caso.inicio + " " + caso.fim);
        fo.edHistorico->clear();  // leaving a code the previous case left would look it up
        fo.btnCancelar->setFocus();
        fo.edHistorico->setText(caso.historico);
        periodo(caso.inicio, caso.fim);
        // The scripted interaction is told what message to expect before the click, because the
        // dialog shows it while the click is handled.
        roteiro.esperaMensagem(caso.mensagem, TipoMensagem::Erro);
        fo.btnOk->click();
        EXPECT_TRUE(fo.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), caso.foco ? fo.*caso.foco : static_cast<QWidget*>(fo.btnCancelar));
        EXPECT_EQ(fotografiaDaBaixa(m), antes);
    }
}

// In May, only orders 4, 5 and 6 qualify: 7 closed on 01/06, 8 is open and 9 is on branch 2. Each
// qualifying order becomes "B" and gets a type-3 note with its own number, client 500, its closing
// date and history 75. Notai ends with 3 lines: two parts from order 5 and one from order 6, since
// service items add none.
TEST_F(BaixaJanela, OkBaixaAsOrdensDoPeriodoEFecha) {
    periodo("01/05/2024", "31/05/2024");
    fo.btnOk->click();
    EXPECT_FALSE(fo.isVisible());
    EXPECT_EQ(fo.result(), QDialog::Accepted);
    EXPECT_EQ(fo.lbOS->text(), "OS: ");
    EXPECT_EQ(fo.pbOrdens->value(), fo.pbOrdens->minimum() - 1);  // reset
    for (int codigo : {4, 5, 6}) {
        EXPECT_EQ(le(m, documento::kCabecalhos, {1, "Osv", codigo}, "Situacao").comoTexto(), "B") << codigo;
        EXPECT_EQ(le(m, "Notas.DB", {1, codigo, 3, 500, le(m, documento::kCabecalhos, {1, "Osv", codigo}, "DataFimOS")},
                     "Est_Hist")
                      .comoInteiro(),
                  75)
            << codigo;
    }
    EXPECT_EQ(conta(m, "Notai.DB"), 3);
}

}  // namespace
