/*
 * Builds the sectors register on the plain register window: one page with the grid and the
 * description and percentage boxes, plus Imprimir and Ajuda buttons. Including, changing, deleting
 * and saving go through IncluiSetor, AlteraSetor, ExcluiSetor and GravaSetor, acting on the grid's
 * current line. Imprimir prints the grid through the given print state. Ajuda opens the page
 * PaginaAjudaCadastro finds for the window's name. Enter in the grid moves between its columns
 * instead of reaching the grid.
 */
#include "registers/qt_fo_cad_setores.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include "printing/qt_relatorio_grade.h"
#include "registers/cadastro_setores.h"

namespace {

// One name serves as the object name, the help page lookup and the report's window name.
constexpr const char* kNomeJanela = "FoCadSetores";
constexpr const char* kTituloRelatorio = "Relatório de Setores ";

}  // namespace

TFoCadSetores::TFoCadSetores(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaCadastro(sessao, "TFoCadSetores", QString::fromLatin1(kNomeJanela),
                     QStringLiteral("Tarsel - Cadastro de Setores"), "Setores.DB", pai),
      edDescricao(new QLineEdit(this)),
      edPercentual(new QLineEdit(this)),
      BtnImprimir(novoBotao(QStringLiteral("Imprimir"))),
      BtnAjuda(novoBotao(QStringLiteral("Ajuda"))),
      abreEndereco([](const std::string& endereco) {
          // The default opener hands the page to the desktop; abreEndereco is a public member, so
          // it can be replaced.
          QDesktopServices::openUrl(QUrl(QString::fromStdString(endereco)));
      }),
      impressao_(impressao) {
    Grade->setObjectName(QStringLiteral("grdSetores"));
    montaPaginaUnica({{"Codigo", QStringLiteral("Codigo")},
                      {"Descricao", QStringLiteral("Descricao")},
                      {"PercImpostos", QStringLiteral("Percentual")}},
                     {{QStringLiteral("Descricao"), edDescricao}, {QStringLiteral("Percentual"), edPercentual}},
                     {BtnCancelar, BtnGravar, BtnExcluir, BtnAlterar, BtnIncluir, BtnImprimir, BtnFechar, BtnAjuda});
    // With no print state there is nothing to print with, so the button is disabled.
    BtnImprimir->setEnabled(impressao_ != nullptr);
    // Enabled only when a help page is found; BtnAjudaClick looks it up again on each click.
    BtnAjuda->setEnabled(!PaginaAjudaCadastro(sessao, kNomeJanela).empty());

    const auto opcoes = opcoesLigacao(tbSetores);
    registra(new LigacaoEdit(*edDescricao, tbSetores, "Descricao", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edPercentual, tbSetores, "PercImpostos", sessao.interacao, opcoes));

    Grade->installEventFilter(this);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnAjuda, &QPushButton::clicked, this, [this] { BtnAjudaClick(); });
}

TFoCadSetores::~TFoCadSetores() = default;

bool TFoCadSetores::eventFilter(QObject* alvo, QEvent* evento) {
    // Enter in the grid walks its columns, from the last back to the first.
    if (alvo == Grade && evento->type() == QEvent::KeyPress && Grade->model()) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            const QModelIndex atual = Grade->currentIndex();
            const int colunas = Grade->model()->columnCount();
            // With 3 columns, Enter in column 2 goes to (2+1)%3 = 0 and column 0 goes to 1;
            // colunas > 0 keeps the modulo away from zero.
            if (atual.isValid() && colunas > 0)
                Grade->setCurrentIndex(atual.siblingAtColumn((atual.column() + 1) % colunas));
            // The key is consumed even without a valid current cell, so Enter never reaches the
            // grid's own handling.
            return true;
        }
    }
    return JanelaCadastro::eventFilter(alvo, evento);
}

void TFoCadSetores::BtnIncluirClick() {
    protegido([this] {
        // A refused inclusion puts the grid back on the table cursor's row.
        if (!IncluiSetor(sessao_, tbSetores)) return posicionaGradeNoCursor();
        defineEditando(true, true);
        recarregaGrade();
        edDescricao->setFocus();
    });
}

void TFoCadSetores::BtnAlterarClick() {
    protegido([this] {
        cursorNaLinhaAtual();
        if (!AlteraSetor(sessao_, tbSetores)) return;
        defineEditando(true);
        edDescricao->setFocus();
    });
}

void TFoCadSetores::BtnExcluirClick() {
    protegido([this] {
        cursorNaLinhaAtual();
        if (ExcluiSetor(sessao_, tbSetores)) recarregaGrade();
    });
}

void TFoCadSetores::BtnGravarClick() {
    protegido([this] {
        // GravaSetor is told whether the row is new; on failure the return skips voltaALista and
        // the row stays open.
        if (!escrevePendentes() || !GravaSetor(sessao_, tbSetores, incluindo())) return;
        voltaALista();
    });
}

void TFoCadSetores::BtnCancelarClick() {
    // Only the cancel is inside protegido, so edit mode ends and the list shows even if cancelling
    // fails.
    protegido([this] { tbSetores.cancela(); });
    defineEditando(false);
    mostraLista();
}

void TFoCadSetores::BtnImprimirClick() {
    // Does nothing without a print state; otherwise the report title, the grid and the window name
    // go to ImprimeRelatorioGrade.
    if (impressao_) ImprimeRelatorioGrade(*impressao_, kTituloRelatorio, *Grade, kNomeJanela);
}

void TFoCadSetores::BtnAjudaClick() {
    const std::string pagina = PaginaAjudaCadastro(sessao_, kNomeJanela);
    // An empty page or an emptied opener does nothing.
    if (!pagina.empty() && abreEndereco) abreEndereco(pagina);
}

void AbreCadSetoresModal(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai) {
    TFoCadSetores fo(sessao, impressao, pai);
    sessao.interacao.executa(fo);
}
