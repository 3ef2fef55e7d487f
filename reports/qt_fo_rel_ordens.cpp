// The text reports over service orders: replacements, contracts, hours and movement by levels.

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>

#include "reports/filtros_relatorio.h"
#include "reports/qt_fo_relatorios.h"
#include "reports/relatorios_os.h"
#include "reports/tabela_exclusiva.h"
#include "store/tabelas.h"

namespace {

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

// The start date is parsed first, so its message is the one shown when both dates are bad.
Periodo periodo(const QLineEdit* de, const QLineEdit* ate) { return {filtro::Data(texto(de)), filtro::Data(texto(ate))}; }

// The maximum is held at 1 or more so that a zero total never sets a zero maximum. Both numbers
// are narrowed to int for the bar.
std::function<void(int64_t, int64_t)> avancaBarra(QProgressBar* barra) {
    return [barra](int64_t posicao, int64_t total) {
        barra->setMaximum(static_cast<int>(std::max<int64_t>(total, 1)));
        barra->setValue(static_cast<int>(posicao));
    };
}

}  // namespace

// Defaults to the next thirty days from today.
TfoRelProximasTrocas::TfoRelProximasTrocas(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Relatório de Controle de Próximas Trocas"), true, pai) {
    setObjectName(QStringLiteral("foRelProximasTrocas"));
    edDataInicial = campo(QStringLiteral("Data Inicial"), HojeMais(0), "edDataInicial");
    edDataFinal = campo(QStringLiteral("Data Final"), HojeMais(30), "edDataFinal");
}

// A bad date stops the report before the print dialog opens.
bool TfoRelProximasTrocas::imprime(ImpressaoTexto& imp, bool comDialogo) {
    const Periodo p = periodo(edDataInicial, edDataFinal);
    if (comDialogo && !escolheEConfirma(imp)) return false;
    ImprimeRelProximasTrocas(sessao_, imp, p);
    return true;
}

TfoRelClientesComContrato::TfoRelClientesComContrato(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Relatório de Clientes com Contrato"), true, pai) {
    setObjectName(QStringLiteral("foRelClientesComContrato"));
    edContratoInicial = campo(QStringLiteral("Contrato Inicial"), QStringLiteral("000000"), "edContratoInicial");
    edContratoFinal = campo(QStringLiteral("Contrato Final"), QStringLiteral("999999"), "edContratoFinal");
    cbOrdem = escolha(QStringLiteral("Ordem de Impressão"), {QStringLiteral("Contrato"), QStringLiteral("Cliente")}, 0,
                      "cbOrdem");
}

// The contract bounds are passed on as raw text without going through filtro::Codigo. Index 1
// selects client order, and any other index selects contract order.
bool TfoRelClientesComContrato::imprime(ImpressaoTexto& imp, bool comDialogo) {
    if (comDialogo && !escolheEConfirma(imp)) return false;
    ImprimeRelClientesComContrato(sessao_, imp, texto(edContratoInicial), texto(edContratoFinal),
                                  cbOrdem->currentIndex() == 1 ? OrdemContratos::Cliente : OrdemContratos::Contrato);
    return true;
}

TfoRelHorasPorOS::TfoRelHorasPorOS(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Horas Trabalhadas e Cobradas por O.S."), true, pai) {
    setObjectName(QStringLiteral("foRelHorasPorOS"));
    edDataInicial = campo(QStringLiteral("Data Encerramento Inicial"), PrimeiroDiaDoMes(), "edDataInicial");
    edDataFinal = campo(QStringLiteral("Data Encerramento Final"), HojeMais(0), "edDataFinal");
    pbOrdens = new QProgressBar(this);
    linha(QString(), pbOrdens);
}

bool TfoRelHorasPorOS::imprime(ImpressaoTexto& imp, bool comDialogo) {
    const Periodo p = periodo(edDataInicial, edDataFinal);
    if (comDialogo && !escolheEConfirma(imp)) return false;
    // The bar is advanced by the print through the callback while it runs.
    ImprimeRelHorasPorOS(sessao_, imp, p, avancaBarra(pbOrdens));
    return true;
}

TfoRelMovimentoOSPorNiveis::TfoRelMovimentoOSPorNiveis(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Movimento Por Niveis"), true, pai) {
    setObjectName(QStringLiteral("foRelMovimentoOSPorNiveis"));
    edDataInicial = campo(QStringLiteral("Data Inicial"), PrimeiroDiaDoMes(), "edDataInicial");
    edDataFinal = campo(QStringLiteral("Data Final"), HojeMais(0), "edDataFinal");
    chkResumido = opcao(QStringLiteral("Resumido"), "chkResumido");
    pbItens = new QProgressBar(this);
    linha(QString(), pbItens);
}

// The period check and the filling of tmp107 come before the print dialog, so the bar tracks the
// whole fill. If the dialog is cancelled, false is returned after the fill has already run.
bool TfoRelMovimentoOSPorNiveis::imprime(ImpressaoTexto& imp, bool comDialogo) {
    const Periodo p = periodo(edDataInicial, edDataFinal);
    if (!PeriodoMovimentoValido(p)) {
        sessao_.interacao.avisa(kPeriodoMaiorQue8Meses);
        return false;
    }
    TabelaExclusiva tmp107(sessao_, catalogo::tabelaTmp107());
    PreencheMovimentoPorNiveis(sessao_, tmp107.tabela, p, avancaBarra(pbItens));
    if (comDialogo && !escolheEConfirma(imp)) return false;
    ImprimeRelMovimentoPorNiveis(imp, tmp107.tabela, p, chkResumido->isChecked());
    return true;
}
