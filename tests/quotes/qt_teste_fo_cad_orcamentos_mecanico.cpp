// The editor's "Serviços p/Mecânico" page, headless: the order's services with their work, a
// record started, typed and saved with its hours summed into the service, the open-work and
// end-before-start refusals, abandoning a new record, deleting, and the way back.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "tests/quotes/janela_teste.h"

using namespace janela_teste;
using cadastro_teste::celula;
using cadastro_teste::colunaGrade;
using cadastro_teste::digita;
using cadastro_teste::titulosGrade;

namespace {

// Tests the mechanic-work page of TfoCadOrcamentos on service order 6. SetUp gives that order one
// part and two services, and service 3 already has one finished work record. abreMecanico opens
// the order for editing, moves to the Itens page and presses btMecanicoIt. After that, DBGrid3
// lists the order's services and DBGrid4 lists the work of the current service. The tests start,
// fill, save, refuse, cancel and delete work records. Through noServico they check the hour totals
// the window writes into the service item.
struct MecanicoJanela : Janela {
    void SetUp() override {
        Janela::SetUp();
        produto(m, 10);
        produto(m, 20, 0, "90");
        item(m, "Osv", 6, "Peca", 1, 10, 1);
        item(m, "Osv", 6, "Serv", 2, 20, 1, 80);
        item(m, "Osv", 6, "Serv", 3, 20, 2, 50);
        trabalho(m, 6, 3, 1, 2, "2024-05-13 08:00:00", "2024-05-13 09:00:00", 1, 1);
    }

    // The window is activated so that focus checks work, and editing starts before btMecanicoIt,
    // which is pressed from the Itens page.
    void abreMecanico(TfoCadOrcamentos& fo) {
        fo.show();
        QApplication::setActiveWindow(&fo);
        vaiAoDocumento(fo.DBGrid1, "Osv 6");
        fo.btnAltOrca->click();
        fo.Paginas->setCurrentWidget(fo.TabItens);
        fo.btMecanicoIt->click();
    }
    // Reads the stored item row rather than the grid, so the check sees what reached the table.
    motor::Valor noServico(int numero, const char* campo) {
        return le(m, documento::kItens, {1, "Osv", 6, "Serv", numero}, campo);
    }
    // Types a line edit's text and leaves it, as the user does.
    static void preenche(QLineEdit* edit, const QString& texto, QWidget* proximo) {
        // Focus is set first and moved away afterwards, so the edit loses focus as it does when
        // the user leaves it. Values that depend on it, such as the worked hours, are computed
        // then.
        edit->setFocus();
        digita(edit, texto);
        proximo->setFocus();
    }
};

TEST_F(MecanicoJanela, TrabalhoNovoSomaAsHorasNoServico) {
    TfoCadOrcamentos fo(inst.sessao);
    abreMecanico(fo);
    EXPECT_EQ(paginasVisiveis(fo), QStringList{"Serviços p/Mecânico"});
    EXPECT_EQ(titulosGrade(fo.DBGrid3), (QStringList{"Item", "Código", "Quantidade", "Unidade", "Descrição",
                                                      "Referencia", "Hr. Trab.", "Hr. Cobr."}));
    // The part on item 1 is left out; only items 2 and 3 are listed.
    EXPECT_EQ(colunaGrade(fo.DBGrid3, 0), (QStringList{"2", "3"})) << "services only";
    EXPECT_EQ(titulosGrade(fo.DBGrid4),
              (QStringList{"Seq", "Inicio", "Fim", "Nome Mec", "Hr. Trab.", "Hr. Cobr."}));
    EXPECT_TRUE(colunaGrade(fo.DBGrid4, 0).isEmpty()) << "service 2 has no work yet";
    // Making service 3 current (row 1) shows its one existing record, and row 0 goes back to
    // service 2 before the new record is started.
    fo.DBGrid3->setCurrentIndex(fo.DBGrid3->model()->index(1, 0));
    EXPECT_EQ(colunaGrade(fo.DBGrid4, 3), QStringList{"Pedro"});
    fo.DBGrid3->setCurrentIndex(fo.DBGrid3->model()->index(0, 0));

    fo.btIncServMec->click();
    EXPECT_TRUE(existe(m, documento::kTrabalhos, {1, 6, "Serv", 2, 1})) << "stored as soon as it starts";
    EXPECT_TRUE(fo.PainelMecanico->isEnabled());
    EXPECT_FALSE(fo.DBGrid3->isEnabled());
    // While a record is open, every command outside the mechanic panel is disabled, including the
    // form's own save and cancel. Only btGravaServMec and btCancelarServMec can end it.
    for (QPushButton* b : {fo.btIncServMec, fo.btAltServMec, fo.btExcServMec, fo.btVoltarServMec, fo.btGravar,
                           fo.btCancelar})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), fo.cbMecanico);
    cadastro_teste::escolhe(fo.cbMecanico, "João - Mecânico");
    preenche(fo.edInicio, "13/05/2024 08:00", fo.edFim);
    preenche(fo.edFim, "13/05/2024 10:30", fo.edHorasCobr);
    // From the start to the end is two and a half hours, which the window computes and shows as
    // 2,5.
    EXPECT_EQ(fo.edHorasTrab->text(), "2,5");
    digita(fo.edHorasCobr, "3");
    fo.btGravaServMec->click();
    EXPECT_FALSE(fo.PainelMecanico->isEnabled());
    // Service 2 has only this record, so its totals equal the record's worked and charged hours.
    EXPECT_EQ(noServico(2, "HorasTrabalhadas").comoReal(), 2.5);
    EXPECT_EQ(noServico(2, "HorasCobradas").comoReal(), 3);
    // The services grid shows the hours with two decimals.
    EXPECT_EQ(celula(fo.DBGrid3, 0, 6), "2,50");
    EXPECT_EQ(colunaGrade(fo.DBGrid4, 3), QStringList{"João"});

    // Leaving the page restores the editing pages and returns to the Itens page it came from.
    fo.btVoltarServMec->click();
    EXPECT_EQ(paginasVisiveis(fo), (QStringList{"Geral", "Itens", "Serviços", "Observações", "Ordem de Serviço"}));
    EXPECT_EQ(fo.Paginas->currentWidget(), fo.TabItens);
}

TEST_F(MecanicoJanela, MecanicoOcupadoEFimAntesDoInicioSaoRecusados) {
    trabalho(m, 5, 1, 1, 1, "2024-05-12 08:00:00", "");  // João still working on order 5
    TfoCadOrcamentos fo(inst.sessao);
    abreMecanico(fo);
    fo.btIncServMec->click();
    cadastro_teste::escolhe(fo.cbMecanico, "João - Mecânico");
    // The chosen mechanic still has a record without an end on order 5, so saving is refused and
    // the panel stays open for a new choice.
    roteiro.esperaMensagem("Mecânico com serviço em aberto na OS 5", TipoMensagem::Erro);
    fo.btGravaServMec->click();
    EXPECT_TRUE(fo.PainelMecanico->isEnabled());

    cadastro_teste::escolhe(fo.cbMecanico, "Pedro - Balconista");
    preenche(fo.edInicio, "13/05/2024 10:00", fo.edFim);
    preenche(fo.edFim, "13/05/2024 09:00", fo.edHorasCobr);
    // The end is an hour before the start; the refusal puts the cursor back in edFim.
    roteiro.esperaMensagem("Data e hora de fim menor que início", TipoMensagem::Erro);
    fo.btGravaServMec->click();
    EXPECT_EQ(QApplication::focusWidget(), fo.edFim);

    // The record started is removed again.
    fo.btCancelarServMec->click();
    // The record written when it was started is gone, and the commands are enabled again.
    EXPECT_FALSE(existe(m, documento::kTrabalhos, {1, 6, "Serv", 2, 1}));
    EXPECT_TRUE(fo.btIncServMec->isEnabled());
}

TEST_F(MecanicoJanela, ExcluirTrabalhoPedeConfirmacaoERefazAsSomas) {
    trabalho(m, 6, 3, 2, 1, "2024-05-14 08:00:00", "2024-05-14 08:30:00", 0.5, 0.5);
    // Service 3 now has two records, of 1 and 0.5 hours, and its stored totals are set to their
    // sum, 1.5.
    altera(m, documento::kItens, {1, "Osv", 6, "Serv", 3}, {{"HorasTrabalhadas", 1.5}, {"HorasCobradas", 1.5}});
    TfoCadOrcamentos fo(inst.sessao);
    abreMecanico(fo);
    fo.DBGrid3->setCurrentIndex(fo.DBGrid3->model()->index(1, 0));
    fo.DBGrid4->setCurrentIndex(fo.DBGrid4->model()->index(1, 0));
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Nao);
    fo.btExcServMec->click();
    EXPECT_TRUE(existe(m, documento::kTrabalhos, {1, 6, "Serv", 3, 2}));
    // The current work row is chosen again before the second attempt.
    fo.DBGrid4->setCurrentIndex(fo.DBGrid4->model()->index(1, 0));
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Sim);
    fo.btExcServMec->click();
    EXPECT_FALSE(existe(m, documento::kTrabalhos, {1, 6, "Serv", 3, 2}));
    // After the deletion the totals are recomputed from what is left: 1.5 − 0.5 = 1.
    EXPECT_EQ(noServico(3, "HorasTrabalhadas").comoReal(), 1);
    EXPECT_EQ(colunaGrade(fo.DBGrid4, 0), QStringList{"1"});
}

// On a quote (Orc 2) the mechanic button stays disabled even in edit mode.
TEST_F(MecanicoJanela, MecanicoSoParaOrdemDeServico) {
    TfoCadOrcamentos fo(inst.sessao);
    fo.show();
    vaiAoDocumento(fo.DBGrid1, "Orc 2");
    fo.btnAltOrca->click();
    fo.Paginas->setCurrentWidget(fo.TabItens);
    EXPECT_FALSE(fo.btMecanicoIt->isEnabled());
}

}  // namespace
