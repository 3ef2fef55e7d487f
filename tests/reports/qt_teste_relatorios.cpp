// The report forms driven headless: filters refused with their messages before anything prints,
// the text reports through the print-type dialog and the confirmation, and the graphic reports
// checked by the text of the PDF their preview saves.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "printing/qt_fo_tipo_impr.h"
#include "printing/qt_previa_impressao.h"
#include "reports/qt_fo_relatorios.h"
#include "reports/qt_relatorio_grafico.h"
#include "reports/rel_historico_cliente.h"
#include "tests/reports/relatorios_teste.h"

using namespace relatorios_teste;

namespace {

// The text of a PDF as pdftotext reads it, one page after the other.
std::string textoDoPdf(const std::string& arquivo) {
    // Runs pdftotext through a shell, with the path in single quotes and "-" sending the text to
    // stdout. If popen fails, the text stays empty, so the later tem checks fail instead of
    // crashing.
    std::string texto;
    if (FILE* saida = popen(("pdftotext -layout '" + arquivo + "' -").c_str(), "r")) {
        char bloco[4096];
        // Reads in 4096-byte blocks until fread returns 0 at the end of the output.
        for (size_t n; (n = fread(bloco, 1, sizeof bloco, saida)) > 0;) texto.append(bloco, n);
        pclose(saida);
    }
    return texto;
}

// A plain substring test. It ignores position and how many times the part occurs.
bool tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

}  // namespace

class FormulariosRelatorios : public RelatoriosTeste {
protected:
    // Always the same path, so each saved preview overwrites the previous one and texto always
    // reflects the latest print.
    std::string pdf() const { return (inst.pasta.caminho() / "relatorio.pdf").string(); }

    // The preview the graphic report opens, saved as PDF; its text.
    void esperaPrevia(std::string& texto) {
        // Registers the handler before the print click, because the preview opens inside that
        // click. Setting perguntaArquivo supplies the file name so the save asks nothing. The text
        // is then read back into the caller's string, and 0 becomes the dialog's result.
        inst.interacao.esperaDialogo("TfoPreviaRelatorio", [this, &texto](DialogoModal& d) {
            auto& previa = dynamic_cast<TfoPreviaRelatorio&>(d);
            previa.perguntaArquivo = [this] { return pdf(); };
            previa.SalvaPdfClick();
            texto = textoDoPdf(pdf());
            return 0;
        });
    }
    void esperaTipoImpressao() {
        // Presses OK in the print-type dialog and returns whatever result that leaves, so the
        // report goes on as if the user had confirmed.
        inst.interacao.esperaDialogo("TfoTipoImpr", [](DialogoModal& d) {
            auto& fo = dynamic_cast<TfoTipoImpr&>(d);
            fo.btnOK->click();
            return fo.result();
        });
    }
};

TEST_F(FormulariosRelatorios, OrdensDeServicoComTotaisEQuantidadeDeServicos) {
    TfoRelOS fo(inst.sessao, &impressao);
    fo.edEntradaInicial->setText("01/06/2024");
    fo.edEntradaFinal->setText("31/07/2024");
    fo.edSaidaInicial->setText("01/06/2024");
    fo.edSaidaFinal->setText("31/07/2024");

    std::string texto;
    esperaPrevia(texto);
    fo.btnImprimir->click();
    // concluido fails if the expected preview never opened. resumo then shows which interactions
    // went unmet.
    ASSERT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo();
    EXPECT_TRUE(tem(texto, "Relatório de Ordens de Serviço")) << texto;
    EXPECT_TRUE(tem(texto, "AUTO CENTER MODELO LTDA"));
    // "Todas" with the June–July range comes from the two date pairs typed above.
    EXPECT_TRUE(tem(texto, "Todas de 01/06/2024 a 31/07/2024"));
    EXPECT_TRUE(tem(texto, "Pág.: 1"));
    for (const char* s : {"MARTA REIS", "BRUNO ALVES", "CARLOS DIAS", "AAA1111 PRATA GOL 1.0", "462,00"})
        EXPECT_TRUE(tem(texto, s)) << s;
    EXPECT_TRUE(tem(texto, "Totais do Relatório"));
    EXPECT_FALSE(tem(texto, "Quant.Serviços")) << "the report has parts";

    // Only the service 31: orders 11 and 12 keep no value and leave; the quantity shows.
    fo.edItens->setText("31");
    esperaPrevia(texto);
    fo.btnImprimir->click();
    EXPECT_TRUE(tem(texto, "Quant.Serviços"));
    // In the fixture, service 31 has quantity 1.5 on order 10 and 1 on order 13, which add up to
    // the expected 2,50.
    EXPECT_TRUE(tem(texto, "2,50"));
    EXPECT_FALSE(tem(texto, "BRUNO ALVES"));
    EXPECT_FALSE(tem(texto, "CARLOS DIAS"));

    // A client list keeps its clients only.
    fo.edItens->clear();
    // The item filter is cleared first so that only the client list applies. Orders 11 (100) and
    // 12 (50) are in range, while order 14 falls in January 2025, outside the dates.
    fo.edClientes->setText("501, 502");
    esperaPrevia(texto);
    fo.btnImprimir->click();
    EXPECT_FALSE(tem(texto, "MARTA REIS"));
    EXPECT_TRUE(tem(texto, "BRUNO ALVES"));
    EXPECT_TRUE(tem(texto, "150,00")) << "100,00 + 50,00";
}

TEST_F(FormulariosRelatorios, FiltrosInvalidosNaoChegamAImprimir) {
    TfoRelOS fo(inst.sessao, &impressao);
    // valores runs parallel to casos, in the same order. The list messages quote only the bad
    // element ('x' out of "31,x"), not the whole text.
    const std::pair<QLineEdit*, const char*> casos[] = {
        {fo.edClientes, "\"Cliente(s)\" deve ter somente códigos inteiros separados por vírgulas: '500) OR (1=1' não é um código."},
        {fo.edItens, "\"Item(ns)\" deve ter somente códigos inteiros separados por vírgulas: 'x' não é um código."},
        {fo.edEntradaInicial, "'32/01/2024' não é uma data válida"},
    };
    const char* valores[] = {"500) OR (1=1", "31,x", "32/01/2024"};
    for (size_t i = 0; i < std::size(casos); ++i) {
        casos[i].first->setText(valores[i]);
        inst.interacao.esperaMensagem(casos[i].second, TipoMensagem::Erro);
        // The error must appear on this click. If it doesn't, the expectation stays pending and
        // the test fails.
        fo.btnImprimir->click();
        casos[i].first->clear();
        // The start date goes back to a valid value rather than staying empty, so the form is left
        // as it was first filled.
        if (casos[i].first == fo.edEntradaInicial) casos[i].first->setText("01/06/2024");
    }
    // No print file was opened across all three refusals, which shows that each one happened
    // before printing.
    EXPECT_TRUE(plataforma.abertos.empty());
}

TEST_F(FormulariosRelatorios, HistoricoDoVeiculoPassaPorTodosOsClientes) {
    TfoRelHistoricoPorCliente fo(inst.sessao, &impressao);
    fo.edDataInicial->setText("01/06/2024");
    fo.edDataFinal->setText("31/07/2024");

    // With neither a client nor a vehicle chosen, the form only warns.
    inst.interacao.esperaMensagem(kEscolhaClienteOuVeiculo, TipoMensagem::Aviso);
    fo.btnImprimir->click();

    // AAA1111 has orders from Marta (10 and 13) and from Carlos (12), so choosing it brings in
    // every client that used the vehicle.
    fo.cbVeiculo->setCurrentIndex(fo.cbVeiculo->findData("AAA1111"));
    std::string texto;
    esperaPrevia(texto);
    fo.btnImprimir->click();
    EXPECT_TRUE(tem(texto, "Relatório de Histórico por Cliente")) << texto;
    EXPECT_TRUE(tem(texto, "Ordens de Serviço: Todas de 01/06/2024 a 31/07/2024"));
    EXPECT_TRUE(tem(texto, "Cliente: 500 - MARTA REIS"));
    EXPECT_TRUE(tem(texto, "Cliente: 502 - CARLOS DIAS"));
    EXPECT_TRUE(tem(texto, "Veículo: AAA1111 - VOLKSWAGEN GOL 1.0"));
    EXPECT_TRUE(tem(texto, "O.S.: 12"));
    EXPECT_TRUE(tem(texto, "Serviços Executados:"));
    EXPECT_TRUE(tem(texto, "Revisao geral"));
    EXPECT_TRUE(tem(texto, "Observações:"));
    EXPECT_TRUE(tem(texto, "Total do Veículo"));
    EXPECT_TRUE(tem(texto, "312,00")) << "Marta: 240,00 + 72,00";
    EXPECT_TRUE(tem(texto, "Valor"));

    // Without values, the report drops the Valor column and every total, but it keeps the same
    // clients.
    fo.chkSemValores->setChecked(true);
    esperaPrevia(texto);
    fo.btnImprimir->click();
    EXPECT_TRUE(tem(texto, "Cliente: 502 - CARLOS DIAS"));
    EXPECT_FALSE(tem(texto, "Valor"));
    EXPECT_FALSE(tem(texto, "Total do"));
    EXPECT_FALSE(tem(texto, "312,00"));

    // A client chosen lists only the plates of its orders.
    fo.escolheCliente(501);
    EXPECT_EQ(fo.edCliente->text(), "BRUNO ALVES");
    ASSERT_EQ(fo.cbVeiculo->count(), 2);
    EXPECT_EQ(fo.cbVeiculo->itemData(1).toString(), "BBB2222");
}

TEST_F(FormulariosRelatorios, ProximasTrocasPeloDialogoEConfirmacao) {
    // Built on the heap with WA_DeleteOnClose off, so closing after the print leaves the object
    // alive for isVisible and btnVisualizar. It is deleted by hand at the end.
    auto* fo = new TfoRelProximasTrocas(inst.sessao, &impressao);
    fo->setAttribute(Qt::WA_DeleteOnClose, false);
    fo->edDataInicial->setText("01/07/2024");
    fo->edDataFinal->setText("31/08/2024");
    esperaTipoImpressao();
    // Answering Não after the print-type dialog leaves no print file.
    inst.interacao.esperaPergunta("Confirma Emissao", Resposta::Nao, {.botoes = Botoes::SimNao});
    fo->btnImprimir->click();
    EXPECT_TRUE(plataforma.abertos.empty());

    esperaTipoImpressao();
    inst.interacao.esperaPergunta("Confirma Emissao", Resposta::Sim, {.botoes = Botoes::SimNao});
    // Shown first, so that isVisible can turn false when the print closes the form.
    fo->show();
    fo->btnImprimir->click();
    ASSERT_EQ(plataforma.abertos.size(), 1u);
    // Uses the same golden file and period as the text test's proximas_trocas case, so the form
    // and the direct call must print the same bytes.
    confereGolden("proximas_trocas.txt", leArquivo(plataforma.abertos.back()));
    EXPECT_FALSE(fo->isVisible()) << "a text report closes its form once printed";

    // "Visualizar Página" shows the same print as sheets, without the dialog.
    inst.interacao.esperaDialogo("TfoPreviaImpressao", [](DialogoModal& d) {
        auto& previa = dynamic_cast<TfoPreviaImpressao&>(d);
        EXPECT_FALSE(previa.paginas().empty());
        return 0;
    });
    fo->btnVisualizar->click();
    delete fo;
}

TEST_F(FormulariosRelatorios, MovimentoRecusaMaisDeOitoMeses) {
    TfoRelMovimentoOSPorNiveis fo(inst.sessao, &impressao);
    fo.edDataInicial->setText("15/06/2024");
    // Mid-June 2024 to 01/02/2025 runs past eight calendar months. PeriodoMovimento accepts the
    // same start only up to 31/01/2025.
    fo.edDataFinal->setText("01/02/2025");
    inst.interacao.esperaMensagem("O período não pode ser superior a 8 meses!", TipoMensagem::Aviso);
    fo.btnImprimir->click();
    EXPECT_TRUE(plataforma.abertos.empty());
}

TEST_F(FormulariosRelatorios, VendasEmOutroDesktopEhRecusadaSemImprimir) {
    // Holds TMP061 exclusively for the whole test, so the form's own attempt to take it fails with
    // the in-use message.
    TabelaExclusiva outroDesktop(inst.sessao, catalogo::tabelaTmp061());
    TfoRelVendasPorVendedor fo(inst.sessao, &impressao);
    inst.interacao.esperaMensagem("TMP061.db: tabela em uso por outro usuário", TipoMensagem::Erro);
    fo.btnImprimir->click();
    EXPECT_TRUE(plataforma.abertos.empty());

    // The table is still held, yet the error names '7x'. The seller code is therefore checked
    // before the form tries to take the table.
    fo.edVendedor->setText("7x");
    inst.interacao.esperaMensagem("'7x' não é um valor inteiro válido", TipoMensagem::Erro);
    fo.btnImprimir->click();
}
