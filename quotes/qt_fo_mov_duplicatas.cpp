/*
 * Builds the instalment dialog over a DesdobramentoDuplicatas. Each text box and drop-down is
 * bound, through a LigacaoCampo kept in ligacoes_, to a field of the pending instalment, and the
 * read-only box shows desdobramento_.saldo(). Leaving "Valor" writes only the value, while
 * "Gravar" writes every binding; both then ask valorCabeNoSaldo. "Gravar" goes on to store the
 * instalment and, by the result, closes the dialog, starts the next instalment with a refreshed
 * balance, or leaves everything as typed. Both actions run inside ExecutaProtegido with the
 * session's interaction.
 */
#include "quotes/qt_fo_mov_duplicatas.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "quotes/escolhas_duplicata.h"
#include "registers/qt_ligacoes_cadastro.h"
#include "ui/acao_protegida.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_ligacao_campo.h"

namespace {

// Width given to FormataSaldo for the first display; the balance box is also sized to this many
// digit widths plus two.
constexpr int kLarguraSaldoInicial = 14;
// Width given to FormataSaldo when the balance is shown again after an instalment is stored.
constexpr int kLarguraSaldo = 12;

}  // namespace

TFoMovDuplicatas::TFoMovDuplicatas(Sessao& sessao, DesdobramentoDuplicatas& desdobramento, QWidget* pai)
    : QDialog(pai), sessao_(sessao), desdobramento_(desdobramento) {
    setObjectName(QStringLiteral("FoMovDuplicatas"));
    setWindowTitle(QStringLiteral("Desdobramento das Duplicatas"));
    auto& pendente = desdobramento_.pendente();
    auto& interacao = sessao_.interacao;

    edSaldo = new QLineEdit(this);
    edSaldo->setReadOnly(true);
    edSaldo->setFocusPolicy(Qt::NoFocus);
    edSaldo->setAlignment(Qt::AlignRight);
    edDuplicata = new QLineEdit(this);
    edValor = new QLineEdit(this);
    edVencimento = new QLineEdit(this);
    edObs1 = new QLineEdit(this);
    edObs2 = new QLineEdit(this);
    // Kept apart from ligacoes_ so that edValorExit can write the value alone.
    ligacaoValor_ = new LigacaoValor(*edValor, pendente, "VALOR", interacao);
    ligacoes_ = {new LigacaoEdit(*edDuplicata, pendente, "DUPLICATA", interacao), ligacaoValor_,
                 new LigacaoData(*edVencimento, pendente, "DATA_VEN", interacao),
                 new LigacaoEdit(*edObs1, pendente, "OBS1", interacao),
                 new LigacaoEdit(*edObs2, pendente, "OBS2", interacao)};
    // escolhas appends each drop-down's binding after the five text bindings, so escrevePendentes
    // writes the text fields first, then the lists in this order.
    cbTipoDocumento = escolhas("TDoc_Cod", TiposDocumento(sessao_.motor, Sessao::kAlias));
    cbBanco = escolhas("Cod_Banco", BancosDaFilial(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual));
    cbHistorico = escolhas("Cod_Histo", HistoricosFinanceiros(sessao_.motor, Sessao::kAlias));
    cbFluxoCaixa = escolhas("Reduzido", ContasFluxoCaixa(sessao_.motor, Sessao::kAlias));
    cbCentroCusto = escolhas("Cod_CCusto", CentrosCusto(sessao_.motor, Sessao::kAlias));
    btGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    const QFontMetrics fm(font());
    // With kLarguraSaldoInicial 14, the box is 16 widths of the digit '0' wide.
    edSaldo->setFixedWidth(fm.horizontalAdvance(QLatin1Char('0')) * (kLarguraSaldoInicial + 2));
    edDuplicata->setFixedWidth(fm.horizontalAdvance(QLatin1Char('W')) * 12);
    edValor->setFixedWidth(edSaldo->width());
    edVencimento->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    for (QLineEdit* obs : {edObs1, edObs2}) obs->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('x')) * 50);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Saldo"), edSaldo);
    campos->addRow(QStringLiteral("Duplicata"), edDuplicata);
    campos->addRow(QStringLiteral("Valor"), edValor);
    campos->addRow(QStringLiteral("Vencimento"), edVencimento);
    campos->addRow(QStringLiteral("Observacao"), edObs1);
    campos->addRow(QStringLiteral("Observacao"), edObs2);
    campos->addRow(QStringLiteral("Tipo Documento"), cbTipoDocumento);
    campos->addRow(QStringLiteral("Banco"), cbBanco);
    campos->addRow(QStringLiteral("Historico"), cbHistorico);
    campos->addRow(QStringLiteral("Fluxo Caixa"), cbFluxoCaixa);
    campos->addRow(QStringLiteral("Centro Custo"), cbCentroCusto);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // Enter, like Tab, goes through the controls in the order they were created.
    FiltroEnterProximo::instala(this);
    // eventFilter below watches this box for focus loss and runs edValorExit.
    edValor->installEventFilter(this);
    connect(btGravar, &QPushButton::clicked, this, [this] { btGravarClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    // Run before exec, so the balance is filled and "Duplicata" has the cursor when the dialog
    // appears.
    FormShow();
}

// Builds a drop-down bound to `campo` of the pending instalment, showing each item's text and
// storing its code as text. For items (A, 1) and (B, 2), textos is "", A, B and valores is "", 1,
// 2.
QComboBox* TFoMovDuplicatas::escolhas(const char* campo, const std::vector<ItemEscolha>& itens) {
    auto* combo = new QComboBox(this);
    combo->setMinimumContentsLength(30);
    // A first empty entry leaves the field blank.
    std::vector<std::string> textos{""}, valores{""};
    for (const auto& item : itens) {
        textos.push_back(item.texto);
        valores.push_back(item.codigo.comoTexto());
    }
    ligacoes_.push_back(new LigacaoCombo(*combo, desdobramento_.pendente(), campo, sessao_.interacao, textos, valores));
    return combo;
}

void TFoMovDuplicatas::FormShow() {
    edSaldo->setText(QString::fromStdString(FormataSaldo(desdobramento_.saldo(), kLarguraSaldoInicial)));
    edDuplicata->setFocus();
}

bool TFoMovDuplicatas::eventFilter(QObject* alvo, QEvent* evento) {
    // Only a move to another control of the dialog leaves the field; a message box, another
    // window or the dialog closing does not.
    if (alvo == edValor && evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && motivo != Qt::MenuBarFocusReason)
            edValorExit();
    }
    // The event is always passed on, so the box still loses focus normally after the check.
    return QDialog::eventFilter(alvo, evento);
}

void TFoMovDuplicatas::edValorExit() {
    ExecutaProtegido(sessao_.interacao, [this] {
        // A refused write stops here, because the refusal has already been told.
        if (!ligacaoValor_->gravaPendente()) return;
        // A value within the balance lets the focus move on.
        if (desdobramento_.valorCabeNoSaldo()) return;
        // Focus cannot move back while it is still leaving.
        QTimer::singleShot(0, edValor, [e = edValor] { e->setFocus(); });
    });
}

bool TFoMovDuplicatas::escrevePendentes() {
    // Stops at the first refused binding, so the fields after it are not written.
    for (LigacaoCampo* l : ligacoes_)
        if (!l->gravaPendente()) return false;
    return true;
}

void TFoMovDuplicatas::btGravarClick() {
    ExecutaProtegido(sessao_.interacao, [this] {
        if (!escrevePendentes()) return;
        // The same balance check as on leaving "Valor", repeated once every field has been
        // written; on a failure the cursor goes back to "Valor".
        if (!desdobramento_.valorCabeNoSaldo()) {
            edValor->setFocus();
            return;
        }
        switch (desdobramento_.grava()) {
            // Nothing remains, so the dialog closes as accepted.
            case ResultadoParcela::Concluida:
                accept();
                return;
            // The instalment is stored and part of the balance remains; the new balance is shown
            // and "Duplicata" takes the cursor for the next instalment.
            case ResultadoParcela::Gravada:
                edSaldo->setText(QString::fromStdString(FormataSaldo(desdobramento_.saldo(), kLarguraSaldo)));
                edDuplicata->setFocus();
                return;
            // Nothing changes, and the dialog keeps what was typed.
            case ResultadoParcela::Recusada:
                return;
        }
    });
}

void TFoMovDuplicatas::btCancelarClick() { reject(); }
