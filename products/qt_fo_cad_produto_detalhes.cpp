// The pages "Tamanho" and "Observações" of the open product.

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "products/observacoes_produto.h"
#include "products/qt_fo_cad_produto.h"
#include "products/qt_pagina_regiao_fiscal.h"
#include "products/qt_grupo_fci_produto.h"
#include "products/qt_tributacao_produto.h"
#include "products/tamanhos_produto.h"

namespace {

// The grid's current row, or the first; -1 when it has none.
int linhaEscolhida(const QTableView* grade) {
    // Returns -1 when no model has been set yet (mostraDetalhes sets it) or when the grid is
    // empty. Every caller treats -1 as "nothing to act on".
    if (!grade->model() || grade->model()->rowCount() == 0) return -1;
    // With no current index, row() is -1, so max picks row 0. For example, a three-row grid with
    // nothing selected acts on its first row.
    return std::max(0, grade->currentIndex().row());
}

}  // namespace

// Builds the "Tamanho" page: the read-only sizes grid, its three buttons, the edit panel for one
// size, and the box for adding several sizes at once. The grid stays without a model until
// mostraDetalhes gives it one.
QWidget* TFoCadProduto::montaTamanho() {
    auto* pagina = new QWidget(this);
    grdTamanho = new QTableView(pagina);
    grdTamanho->setObjectName(QStringLiteral("grdTamanho"));
    grdTamanho->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTamanho->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnIncTamanho = novoBotao(QStringLiteral("Incluir"));
    btnAltTamanho = novoBotao(QStringLiteral("Alterar"));
    btnExcTamanho = novoBotao(QStringLiteral("Excluir"));
    gbVariosTamanhos = new QGroupBox(QStringLiteral(" Incluir vários de uma só vez "), pagina);
    edVariosTamanhos = new QLineEdit(gbVariosTamanhos);
    edVariosTamanhos->setToolTip(QStringLiteral("Tamanhos separados por vírgula sem espaço"));
    btnIncVariosTamanhos = novoBotao(QStringLiteral("Incluir"));
    auto* varios = new QHBoxLayout(gbVariosTamanhos);
    varios->addWidget(edVariosTamanhos, 1);
    varios->addWidget(btnIncVariosTamanhos);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnIncTamanho);
    botoes->addWidget(btnAltTamanho);
    botoes->addWidget(btnExcTamanho);
    botoes->addStretch();
    auto* corpo = new QVBoxLayout(pagina);
    corpo->addWidget(grdTamanho, 1);
    corpo->addLayout(botoes);
    // The size edit panel is built with this page as its parent. It sits between the buttons and
    // the several-sizes box.
    corpo->addWidget(montaPainelTamanho(pagina));
    corpo->addWidget(gbVariosTamanhos);
    connect(btnIncTamanho, &QPushButton::clicked, this, [this] { btnIncTamanhoClick(); });
    connect(btnAltTamanho, &QPushButton::clicked, this, [this] { btnAltTamanhoClick(); });
    connect(btnExcTamanho, &QPushButton::clicked, this, [this] { btnExcTamanhoClick(); });
    connect(btnIncVariosTamanhos, &QPushButton::clicked, this, [this] { btnIncVariosTamanhosClick(); });
    return pagina;
}

// Builds "Observações": a grid, a one-line edit for a single observation, and the hidden panel
// pnTexto. In pnTexto a multi-line text is typed, and btnGravarTextoClick saves each of its lines
// as one observation.
QWidget* TFoCadProduto::montaObservacoes() {
    auto* pagina = new QWidget(this);
    grdObservacoes = new QTableView(pagina);
    grdObservacoes->setObjectName(QStringLiteral("grdObservacoes"));
    grdObservacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdObservacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnIncObs = novoBotao(QStringLiteral("Incluir"));
    btnAltObs = novoBotao(QStringLiteral("Alterar"));
    btnExcObs = novoBotao(QStringLiteral("Excluir"));
    btnGravarObs = novoBotao(QStringLiteral("Gravar"));
    btnCancelarObs = novoBotao(QStringLiteral("Cancelar"));
    btnDigitarTexto = novoBotao(QStringLiteral("Digitar Texto"));
    edObservacao = new QLineEdit(pagina);
    // Only this single-observation edit is capped at 70 characters. Lines typed in mmTexto are not
    // limited here.
    edObservacao->setMaxLength(70);
    pnTexto = new QWidget(pagina);
    mmTexto = new QPlainTextEdit(pnTexto);
    btnGravarTexto = novoBotao(QStringLiteral("Gravar Texto"));
    btnLimparTexto = novoBotao(QStringLiteral("Limpar Texto"));
    btnVoltarTexto = novoBotao(QStringLiteral("Voltar..."));
    auto* texto = new QVBoxLayout(pnTexto);
    texto->addWidget(new QLabel(QStringLiteral("Informe o texto abaixo para inserir nas observações :"), pnTexto));
    texto->addWidget(mmTexto, 1);
    auto* botoesTexto = new QHBoxLayout;
    for (QPushButton* b : {btnGravarTexto, btnLimparTexto, btnVoltarTexto}) botoesTexto->addWidget(b);
    texto->addLayout(botoesTexto);
    pnTexto->setVisible(false);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnIncObs, btnAltObs, btnExcObs, btnGravarObs, btnCancelarObs, btnDigitarTexto}) botoes->addWidget(b);
    botoes->addStretch();
    auto* corpo = new QVBoxLayout(pagina);
    corpo->addWidget(grdObservacoes, 1);
    corpo->addWidget(edObservacao);
    corpo->addLayout(botoes);
    corpo->addWidget(pnTexto, 1);
    // Switches between browsing and editing. While editing, the grid and the list buttons are
    // disabled, so a second Incluir or Alterar cannot start before Gravar or Cancelar ends the
    // first one.
    auto editandoObs = [this](bool sim) {
        for (QWidget* w : {static_cast<QWidget*>(grdObservacoes), static_cast<QWidget*>(btnIncObs),
                           static_cast<QWidget*>(btnAltObs), static_cast<QWidget*>(btnExcObs),
                           static_cast<QWidget*>(btnDigitarTexto)})
            w->setEnabled(!sim);
        for (QWidget* w : {static_cast<QWidget*>(btnGravarObs), static_cast<QWidget*>(btnCancelarObs),
                           static_cast<QWidget*>(edObservacao)})
            w->setEnabled(sim);
    };
    editandoObs(false);
    connect(btnIncObs, &QPushButton::clicked, this, [this, editandoObs] {
        // An empty sequenciaEmEdicao_ is what makes btnGravarObsClick include a new line instead
        // of altering one.
        sequenciaEmEdicao_.reset();
        editandoObs(true);
        edObservacao->clear();
        edObservacao->setFocus();
    });
    connect(btnAltObs, &QPushButton::clicked, this, [this, editandoObs] {
        const int linha = linhaEscolhida(grdObservacoes);
        if (linha < 0) return;
        // Column 0 holds the sequence, parsed with std::stoi. Column 1's text is kept in
        // observacaoVista_ so AlteraObservacao receives both the old and the new text.
        sequenciaEmEdicao_ = std::stoi(modeloObservacoes_->textoCelula(linha, 0));
        observacaoVista_ = modeloObservacoes_->textoCelula(linha, 1);
        editandoObs(true);
        edObservacao->setText(QString::fromStdString(observacaoVista_));
        edObservacao->setFocus();
    });
    connect(btnGravarObs, &QPushButton::clicked, this, [this, editandoObs] {
        // The page returns to browsing once btnGravarObsClick returns, and that method has already
        // cleared the edit and reread the grid.
        btnGravarObsClick();
        editandoObs(false);
    });
    connect(btnCancelarObs, &QPushButton::clicked, this, [this, editandoObs] {
        edObservacao->clear();
        editandoObs(false);
    });
    connect(btnExcObs, &QPushButton::clicked, this, [this] { btnExcObsClick(); });
    // This only shows the panel. Nothing is stored until "Gravar Texto".
    connect(btnDigitarTexto, &QPushButton::clicked, this, [this] { pnTexto->setVisible(true); });
    connect(btnGravarTexto, &QPushButton::clicked, this, [this] { btnGravarTextoClick(); });
    connect(btnLimparTexto, &QPushButton::clicked, this, [this] { mmTexto->clear(); });
    // "Voltar..." discards whatever was typed in the panel.
    connect(btnVoltarTexto, &QPushButton::clicked, this, [this] {
        pnTexto->setVisible(false);
        mmTexto->clear();
        grdObservacoes->setFocus();
    });
    return pagina;
}

// The open product's Cod_Reduz from tbProduto, narrowed to int. The sizes and observations calls
// key on it.
int TFoCadProduto::codigoAberto() const { return static_cast<int>(tbProduto.valor("Cod_Reduz").comoInteiro()); }

void TFoCadProduto::mostraDetalhes() {
    // The pair (current branch, product code) is used as both ends of the range, so each grid
    // shows only this product's rows.
    const std::vector<motor::Valor> chave = {sessao_.FilialAtual, codigoAberto()};
    // Besides the two grids, the fiscal region page and the FCI group are reopened for this
    // product and process.
    pgRegiaoFiscal->abreProduto(codigoAberto(), cProcesso);
    tributacao->mostraDescricoes();
    tributacao->fci->abreProduto(codigoAberto(), cProcesso);
    auto origem = [&](const char* tabela) {
        OrigemGrade o;
        o.nomeBanco = Sessao::kAlias;
        o.nomeTabela = tabela;
        o.faixa = std::make_pair(chave, chave);
        return o;
    };
    // Both models are rebuilt on every call, which makes the grids read Tamanho.DB and ObseProd.db
    // again after each change.
    protegido([&] {
        modeloTamanhos_ = std::make_unique<ModeloGrade>(
            sessao_.motor, origem("Tamanho.DB"),
            std::vector<ColunaGrade>{{"TAMANHO", QStringLiteral("Tamanho")},
                                     {"LISTA1", QStringLiteral("Lista 1")},
                                     {"GTIN_CodEAN", QStringLiteral("Codigo EAN")}});
        grdTamanho->setModel(modeloTamanhos_.get());
        modeloObservacoes_ = std::make_unique<ModeloGrade>(
            sessao_.motor, origem("ObseProd.db"),
            std::vector<ColunaGrade>{{"Sequencia", QStringLiteral("Seq.")},
                                     {"Observacao", QStringLiteral("Observação")}});
        grdObservacoes->setModel(modeloObservacoes_.get());
    });
    // Only consultation ('C') disables the buttons that change sizes and observations; inclusion
    // and alteration enable them.
    const bool podeMudar = cProcesso != 'C';
    for (QWidget* w : {static_cast<QWidget*>(btnIncTamanho), static_cast<QWidget*>(btnAltTamanho),
                       static_cast<QWidget*>(btnExcTamanho), static_cast<QWidget*>(gbVariosTamanhos),
                       static_cast<QWidget*>(btnIncObs), static_cast<QWidget*>(btnAltObs),
                       static_cast<QWidget*>(btnExcObs), static_cast<QWidget*>(btnDigitarTexto)})
        w->setEnabled(podeMudar);
}

void TFoCadProduto::btnIncTamanhoClick() {
    // An empty optional, meaning the user cancelled, ends the click with nothing done.
    const auto tamanho = sessao_.interacao.entrada(kTituloIncluirNovo, "Tamanho", "    ");
    if (!tamanho) return;
    bool incluido = false;
    protegido([&] { incluido = IncluiTamanho(sessao_, codigoAberto(), *tamanho); });
    // Only after a successful inclusion is the grid reread and the new size opened in the edit
    // panel.
    if (!incluido) return;
    mostraDetalhes();
    editaTamanho(*tamanho);
}

void TFoCadProduto::btnExcTamanhoClick() {
    const int linha = linhaEscolhida(grdTamanho);
    // Nothing happens when the grid has no row or the user declines the confirmation.
    if (linha < 0 || !sessao_.interacao.confirma("Confirma eliminação deste tamanho ?")) return;
    protegido([&] {
        // The size text in column 0 identifies the row to delete for this product.
        ExcluiTamanho(sessao_, codigoAberto(), modeloTamanhos_->textoCelula(linha, 0));
        mostraDetalhes();
    });
}

void TFoCadProduto::btnIncVariosTamanhosClick() {
    // The whole text goes to IncluiVariosTamanhos unsplit; that function handles the
    // comma-separated list. The box is cleared and the grid reread even when the call fails.
    protegido([this] { IncluiVariosTamanhos(sessao_, codigoAberto(), edVariosTamanhos->text().toStdString()); });
    edVariosTamanhos->clear();
    mostraDetalhes();
    grdTamanho->setFocus();
}

void TFoCadProduto::btnGravarObsClick() {
    protegido([this] {
        const std::string texto = edObservacao->text().toStdString();
        // With a sequence, the observation is altered and the previously shown text is passed
        // along. Without one, the text is included as a single new line.
        if (sequenciaEmEdicao_) AlteraObservacao(sessao_, codigoAberto(), *sequenciaEmEdicao_, observacaoVista_, texto);
        else IncluiTextoObservacoes(sessao_, codigoAberto(), {texto});
    });
    // Reset and refresh run even after a failed save, so the next Gravar without Alterar counts as
    // an inclusion.
    sequenciaEmEdicao_.reset();
    edObservacao->clear();
    mostraDetalhes();
    grdObservacoes->setFocus();
}

void TFoCadProduto::btnExcObsClick() {
    const int linha = linhaEscolhida(grdObservacoes);
    if (linha < 0 || !sessao_.interacao.confirma("Confirma exclusão do registro?")) return;
    protegido([&] {
        // The observation is deleted by its sequence, parsed from column 0.
        ExcluiObservacao(sessao_, codigoAberto(), std::stoi(modeloObservacoes_->textoCelula(linha, 0)));
        mostraDetalhes();
    });
}

void TFoCadProduto::btnGravarTextoClick() {
    std::vector<std::string> linhas;
    // Empty parts are kept, so every line becomes one element. For example, "a\n\nb" gives three
    // lines, the middle one empty.
    for (const QString& l : mmTexto->toPlainText().split(QLatin1Char('\n'))) linhas.push_back(l.toStdString());
    protegido([&] { IncluiTextoObservacoes(sessao_, codigoAberto(), linhas); });
    // The panel closes and its text is cleared whether or not the inclusion succeeded.
    pnTexto->setVisible(false);
    mmTexto->clear();
    mostraDetalhes();
    grdObservacoes->setFocus();
}
