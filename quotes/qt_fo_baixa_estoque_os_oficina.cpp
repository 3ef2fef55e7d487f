/*
 * Runs the dialog that takes from stock the parts of closed service orders. prepara fills the
 * fields before each showing, and leaving the history field looks up its name. "Ok" checks the
 * request with RecusaPedidoBaixa before handing it to BaixaEstoqueOrdens. The withdrawal runs on
 * the GUI thread: its callbacks update the order label and the two bars, and between transactions
 * they let pending events run so "Cancelar" can be clicked. baixando_ and cancelado_ are the state
 * "Ok" and "Cancelar" share: the first blocks a second run and turns "Cancelar" into a stop
 * request, and the second is what the callback reports back.
 */
#include "quotes/qt_fo_baixa_estoque_os_oficina.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "engine/texto.h"
#include "quotes/baixa_estoque_os.h"
#include "ui/acao_protegida.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_janela_progresso.h"

namespace {

constexpr const char* kHistoricoNaoCadastrado = "Historico nao cadastrado";

// Date box that takes digits only, in a two/two/four layout whose slashes are fixed by the mask.
QLineEdit* caixaData(QWidget* pai) {
    auto* edit = new QLineEdit(pai);
    edit->setInputMask(QStringLiteral("99/99/9999"));
    return edit;
}

std::string texto(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TfoBaixaEstoqueOSOficina::TfoBaixaEstoqueOSOficina(Sessao& sessao, QWidget* pai) : QDialog(pai), sessao_(sessao) {
    setObjectName(QStringLiteral("foBaixaEstoqueOSOficina"));
    setWindowTitle(QStringLiteral("Baixa peças das OS encerradas"));
    edHistorico = new QLineEdit(this);
    // The code is limited to three digits by both the length and the validator. The box is as wide
    // as four zeros plus 16 pixels, which leaves room for the frame.
    edHistorico->setMaxLength(3);
    edHistorico->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edHistorico));
    edHistorico->setFixedWidth(edHistorico->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    lbDescrHistorico = new QLabel(this);
    // Half the width of 30 'M' characters, so the label has room for about 15 wide letters.
    lbDescrHistorico->setMinimumWidth(lbDescrHistorico->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('M'))) / 2);
    edDataInicial = caixaData(this);
    edDataFinal = caixaData(this);
    lbOS = new QLabel(QStringLiteral("OS: "), this);
    pbOrdens = new QProgressBar(this);
    pbItens = new QProgressBar(this);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    auto* historico = new QHBoxLayout;
    historico->addWidget(edHistorico);
    historico->addWidget(lbDescrHistorico, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Historico"), historico);
    campos->addRow(QStringLiteral("Data inicial"), edDataInicial);
    campos->addRow(QStringLiteral("Data final"), edDataFinal);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(lbOS);
    layout->addWidget(pbOrdens);
    layout->addWidget(pbItens);
    layout->addLayout(botoes);
    FiltroEnterProximo::instala(this);

    connect(edHistorico, &QLineEdit::editingFinished, this, [this] { edHistoricoExit(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfoBaixaEstoqueOSOficina::prepara(const std::string& historico, const std::string& hojeIso) {
    hoje_ = hojeIso;
    edHistorico->setText(QString::fromStdString(historico));
    // An unknown code leaves the label empty here, without the error that edHistoricoExit shows.
    const auto descricao = DescricaoHistorico(sessao_, historico);
    lbDescrHistorico->setText(QString::fromStdString(descricao.value_or("")));
    const auto hoje = QString::fromStdString(motor::isoParaTextoBr(hojeIso));
    edDataInicial->setText(hoje);
    edDataFinal->setText(hoje);
    limpaAndamento();
    edHistorico->setFocus();
}

void TfoBaixaEstoqueOSOficina::limpaAndamento() {
    lbOS->setText(QStringLiteral("OS: "));
    pbOrdens->reset();
    pbItens->reset();
}

void TfoBaixaEstoqueOSOficina::edHistoricoExit() {
    ExecutaProtegido(sessao_.interacao, [this] {
        lbDescrHistorico->clear();
        // An empty code is not an error: the label simply stays cleared.
        if (edHistorico->text().isEmpty()) return;
        const auto descricao = DescricaoHistorico(sessao_, texto(edHistorico));
        if (descricao) lbDescrHistorico->setText(QString::fromStdString(*descricao));
        else sessao_.interacao.erro(kHistoricoNaoCadastrado);
    });
}

void TfoBaixaEstoqueOSOficina::btnOkClick() {
    // entreTransacoes lets events run in the middle of a withdrawal, so a second click can arrive
    // here. It is ignored instead of starting a nested run.
    if (baixando_) return;
    PedidoBaixaEstoque pedido;
    pedido.historico = texto(edHistorico);
    pedido.dataInicial = texto(edDataInicial);
    pedido.dataFinal = texto(edDataFinal);
    pedido.hoje = hoje_;
    ResultadoBaixa resultado;
    baixando_ = true;
    // Reset on each run, so a stop asked for in an earlier run does not end this one at its first
    // check.
    cancelado_ = false;
    btnOk->setEnabled(false);
    ExecutaProtegido(sessao_.interacao, [&] {
        // A refused request shows its message, puts the cursor on the field it names and ends
        // without withdrawing. In that case resultado keeps its default value.
        if (const auto recusa = RecusaPedidoBaixa(sessao_, pedido)) {
            sessao_.interacao.erro(recusa->mensagem);
            if (recusa->campo == CampoBaixa::Historico) edHistorico->setFocus();
            else if (recusa->campo == CampoBaixa::DataInicial) edDataInicial->setFocus();
            else if (recusa->campo == CampoBaixa::DataFinal) edDataFinal->setFocus();
            return;
        }
        AcompanhamentoBaixa acompanhamento;
        acompanhamento.ordem = [this](int64_t codigo, int64_t posicao, int64_t ordens) {
            lbOS->setText(QStringLiteral("OS: %1").arg(codigo));
            // The maximum is set again for every order because the count arrives only with the
            // callback. The 64-bit counts are narrowed to int for the bar.
            pbOrdens->setMaximum(static_cast<int>(ordens));
            pbOrdens->setValue(static_cast<int>(posicao));
        };
        acompanhamento.peca = [this](int peca, int pecas) {
            pbItens->setMaximum(pecas);
            pbItens->setValue(peca);
        };
        // Emptied after each order, so the parts bar starts again for the next one.
        acompanhamento.fimDaOrdem = [this] { pbItens->reset(); };
        acompanhamento.entreTransacoes = [this] {
            // Pending clicks run here, so a "Cancelar" pressed during the last transaction has
            // already set cancelado_ when it is read. Returning false stops the run.
            ProcessaEventosDoTrabalho(this);
            return !cancelado_;
        };
        resultado = BaixaEstoqueOrdens(sessao_, pedido, acompanhamento);
    });
    // Runs whether the request was refused, finished, stopped or failed inside ExecutaProtegido,
    // so the dialog is always usable again. The dialog closes with accept() only when resultado
    // reports the run as concluded.
    limpaAndamento();
    baixando_ = false;
    btnOk->setEnabled(true);
    if (resultado.concluida) accept();
}

void TfoBaixaEstoqueOSOficina::btnCancelarClick() {
    // During a run it only flags the stop, which entreTransacoes reads. The dialog stays open
    // until btnOkClick returns.
    if (baixando_) cancelado_ = true;
    else reject();
}
