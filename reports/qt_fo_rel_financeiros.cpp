// The financial-result reports and the sales per salesperson.

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "engine/consulta.h"
#include "reports/filtros_relatorio.h"
#include "reports/qt_fo_relatorios.h"
#include "reports/tabela_exclusiva.h"
#include "store/tabelas.h"

namespace {

// Hands the box's text to the filtro parsers as std::string.
std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

// Builds the filters that the three financial-result forms share. The period runs from the first
// day of the month to today, and the client and product ranges run from 000000 to 999999. The
// contract box is created only when comContrato is true, so chkSoContrato is null on the
// classification form.
JanelaResultadoFinanceiro::JanelaResultadoFinanceiro(Sessao& sessao, ImpressaoTexto* impressao, const QString& titulo,
                                                     bool comContrato, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, titulo, true, pai) {
    edPeriodoInicial = campo(QStringLiteral("Período de"), PrimeiroDiaDoMes(), "edPeriodoInicial");
    edPeriodoFinal = campo(QStringLiteral("até"), HojeMais(0), "edPeriodoFinal");
    edClienteInicial = campo(QStringLiteral("Cliente inicial"), QStringLiteral("000000"), "edClienteInicial");
    edClienteFinal = campo(QStringLiteral("Cliente final"), QStringLiteral("999999"), "edClienteFinal");
    edProdutoInicial = campo(QStringLiteral("Produto inicial"), QStringLiteral("000000"), "edProdutoInicial");
    edProdutoFinal = campo(QStringLiteral("Produto final"), QStringLiteral("999999"), "edProdutoFinal");
    chkSoContrato = comContrato ? opcao(QStringLiteral("Só clientes com contrato"), "chkSoContrato") : nullptr;
}

// Each box goes through filtro, so the first unreadable value throws FiltroInvalido and no later
// box is read. soComContrato is true only when the box exists and is ticked.
FiltroResultadoFinanceiro JanelaResultadoFinanceiro::leFiltro() const {
    FiltroResultadoFinanceiro f;
    f.periodo = {filtro::Data(texto(edPeriodoInicial)), filtro::Data(texto(edPeriodoFinal))};
    f.clienteDe = filtro::Codigo(texto(edClienteInicial));
    f.clienteAte = filtro::Codigo(texto(edClienteFinal));
    f.produtoDe = filtro::Codigo(texto(edProdutoInicial));
    f.produtoAte = filtro::Codigo(texto(edProdutoFinal));
    f.soComContrato = chkSoContrato && chkSoContrato->isChecked();
    return f;
}

TfoRelResultadoFinanceiroOS::TfoRelResultadoFinanceiroOS(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaResultadoFinanceiro(sessao, impressao, QStringLiteral("Relatório do resultado financeiro"), true, pai) {
    setObjectName(QStringLiteral("foRelResultadoFinanceiroOS"));
}

// The filter is read before any dialog, so a bad value stops the report before the user is asked
// anything. With confirmaPrimeiro true, escolheEConfirma asks "Confirma Emissao" before the
// print-type dialog, and a false answer prints nothing.
bool TfoRelResultadoFinanceiroOS::imprime(ImpressaoTexto& imp, bool comDialogo) {
    const auto f = leFiltro();
    if (comDialogo && !escolheEConfirma(imp, true)) return false;
    ImprimeRelResultadoFinanceiro(sessao_, imp, f);
    return true;
}

TfoRelResultadoFinanceiroOSPorGrupo::TfoRelResultadoFinanceiroOSPorGrupo(Sessao& sessao, ImpressaoTexto* impressao,
                                                                         QWidget* pai)
    : JanelaResultadoFinanceiro(sessao, impressao, QStringLiteral("Relatório do resultado financeiro por grupo"), true,
                                pai) {
    setObjectName(QStringLiteral("foRelResultadoFinanceiroOSPorGrupo"));
}

// Same order as the other financial-result forms: read the filter, confirm and choose the print
// type, then print the per-group report.
bool TfoRelResultadoFinanceiroOSPorGrupo::imprime(ImpressaoTexto& imp, bool comDialogo) {
    const auto f = leFiltro();
    if (comDialogo && !escolheEConfirma(imp, true)) return false;
    ImprimeRelResultadoFinanceiroPorGrupo(sessao_, imp, f);
    return true;
}

TfoRelResultadoFinanceiroOSPorClassif::TfoRelResultadoFinanceiroOSPorClassif(Sessao& sessao, ImpressaoTexto* impressao,
                                                                             QWidget* pai)
    : JanelaResultadoFinanceiro(sessao, impressao,
                                QStringLiteral("Relatório do resultado financeiro por classificação"), false, pai) {
    setObjectName(QStringLiteral("foRelResultadoFinanceiroOSPorClassif"));
}

// This form is built with comContrato false, so soComContrato is always false here.
bool TfoRelResultadoFinanceiroOSPorClassif::imprime(ImpressaoTexto& imp, bool comDialogo) {
    const auto f = leFiltro();
    if (comDialogo && !escolheEConfirma(imp, true)) return false;
    ImprimeRelResultadoFinanceiroPorClassif(sessao_, imp, f);
    return true;
}

// The sector list starts with an empty entry, so index 0 means no sector. Each entry from SETORES
// then carries its Codigo as item data, in code order. The event filter is installed so that the
// Delete key can clear the choice.
TfoRelVendasPorVendedor::TfoRelVendasPorVendedor(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Vendas por vendedor"), true, pai) {
    setObjectName(QStringLiteral("foRelVendasPorVendedor"));
    edDataInicial = campo(QStringLiteral("Data inicial"), PrimeiroDiaDoMes(), "edDataInicial");
    edDataFinal = campo(QStringLiteral("Data final"), HojeMais(0), "edDataFinal");
    edVendedor = campo(QStringLiteral("Cod. vendedor"), QStringLiteral("999999"), "edVendedor");
    cbSetor = escolha(QStringLiteral("Setor de Origem"), {QString()}, 0, "cbSetor");
    motor::Consulta setores(sessao.motor, Sessao::kAlias, "SELECT Codigo, Descricao FROM SETORES ORDER BY Codigo");
    setores.abre();
    for (setores.primeiro(); !setores.eof(); setores.proximo())
        cbSetor->addItem(QString::fromStdString(setores.valor("Descricao").comoTexto()),
                         QVariant::fromValue<qlonglong>(setores.valor("Codigo").comoInteiro()));
    cbSetor->installEventFilter(this);
    chkSomenteResumo = opcao(QStringLiteral("Somente resumo"), "chkSomenteResumo");
}

// Delete on the sector box selects the empty first entry and consumes the key. Every other event
// goes to the base class filter.
bool TfoRelVendasPorVendedor::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == cbSetor && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        cbSetor->setCurrentIndex(0);
        return true;
    }
    return JanelaRelatorio::eventFilter(alvo, evento);
}

// The sector code and text are filled only when an entry after the blank one is chosen, and
// otherwise stay as FiltroVendasPorVendedor leaves them.
bool TfoRelVendasPorVendedor::imprime(ImpressaoTexto& imp, bool comDialogo) {
    FiltroVendasPorVendedor f;
    f.periodo = {filtro::Data(texto(edDataInicial)), filtro::Data(texto(edDataFinal))};
    f.vendedor = filtro::Codigo(texto(edVendedor));
    if (cbSetor->currentIndex() > 0) {
        f.setor = cbSetor->currentData().toLongLong();
        f.textoSetor = cbSetor->currentText().toStdString();
    }
    f.somenteResumo = chkSomenteResumo->isChecked();
    // Held from here to the end of the print: the same report on another desktop is refused.
    TabelaExclusiva tmp061(sessao_, catalogo::tabelaTmp061());
    // Unlike the financial-result forms, this form confirms only after the print-type dialog,
    // because confirmaPrimeiro is left at its default.
    if (comDialogo && !escolheEConfirma(imp)) return false;
    // The temporary table is filled from the filter first; the print then reads that same table.
    PreencheVendasPorVendedor(sessao_, tmp061.tabela, f);
    ImprimeRelVendasPorVendedor(sessao_, imp, tmp061.tabela, f);
    return true;
}
