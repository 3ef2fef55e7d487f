/*
 * Builds the FCI group of the product register. It holds three fields of the product itself, bound
 * through the register's own callback, and a history of rows from estproma_FCI.DB kept to the
 * current branch and product by a key range. abreProduto opens that range and fills the grid, and
 * fechaProduto cancels any pending edit and closes it. The navigator buttons insert, delete, post
 * and cancel rows, and each step ends by resetting the buttons through habilitaNavegador. Typing
 * in a row field puts the grid's row in edit through comecaEdicao. While a row is in edit, the
 * grid is locked and disabled.
 */
#include "products/qt_grupo_fci_produto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "session/registro.h"
#include "ui/acao_protegida.h"
#include "ui/qt_grade_dados.h"
#include "ui/qt_modelo_grade.h"

namespace {

// autoDefault is off, so a focused navigator button never becomes the default button that Enter
// presses.
QPushButton* botao(const QString& texto, const QString& dica, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    b->setToolTip(dica);
    return b;
}

}  // namespace

GrupoFciProduto::GrupoFciProduto(Sessao& sessao, motor::Tabela& produto, const OpcoesLigacao& opcoesProduto,
                                 const std::function<void(LigacaoCampo*)>& registra, QWidget* pai)
    : QGroupBox(QStringLiteral("FCI - Ficha de Conteudo Importado"), pai),
      sessao_(sessao),
      tbFci(sessao.motor, Sessao::kAlias, "estproma_FCI.DB") {
    auto edit = [this] { return new QLineEdit(this); };
    edPercConteudoImportado = edit();
    edVlrParcelaImpFCI = edit();
    edVlrMedVendaItImp = edit();
    grdFci = new QTableView(this);
    grdFci->setObjectName(QStringLiteral("grdFci"));
    // The grid only displays rows. Values change through the row fields below it.
    grdFci->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFci->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFci->setSelectionMode(QAbstractItemView::SingleSelection);
    edFciPercConteudo = edit();
    edFciPrecoUnit = edit();
    edFciData = edit();
    edFciNumeroProt = edit();
    edFciNumero = edit();
    btnIncluir = botao(QStringLiteral("+"), QStringLiteral("Incluir"), this);
    btnExcluir = botao(QStringLiteral("-"), QStringLiteral("Excluir"), this);
    btnGravar = botao(QStringLiteral("✓"), QStringLiteral("Gravar"), this);
    btnCancelar = botao(QStringLiteral("X"), QStringLiteral("Cancelar"), this);

    auto* produtoFci = new QFormLayout;
    produtoFci->addRow(QStringLiteral("% Conteúdo Importado"), edPercConteudoImportado);
    produtoFci->addRow(QStringLiteral("Vlr Parcela Importada"), edVlrParcelaImpFCI);
    produtoFci->addRow(QStringLiteral("Vlr Médio Venda Item Imp."), edVlrMedVendaItImp);
    auto* navegador = new QHBoxLayout;
    for (auto* b : {btnIncluir, btnExcluir, btnGravar, btnCancelar}) navegador->addWidget(b);
    navegador->addStretch();
    auto* linha = new QFormLayout;
    linha->addRow(QStringLiteral("Data FCI"), edFciData);
    linha->addRow(QStringLiteral("% Conteúdo Importado"), edFciPercConteudo);
    linha->addRow(QStringLiteral("Preço Unitário"), edFciPrecoUnit);
    linha->addRow(QStringLiteral("Número Protocolo"), edFciNumeroProt);
    linha->addRow(QStringLiteral("Número FCI"), edFciNumero);
    auto* historico = new QVBoxLayout;
    historico->addLayout(navegador);
    historico->addWidget(grdFci, 1);
    historico->addLayout(linha);
    auto* corpo = new QHBoxLayout(this);
    corpo->addLayout(produtoFci);
    corpo->addLayout(historico, 1);

    auto& i = sessao_.interacao;
    // The product's fields use the register's options and are passed to registra, so the register
    // tracks them like its other bindings.
    for (auto [e, campo] : {std::pair{edPercConteudoImportado, "PercConteudoImportado"},
                            {edVlrParcelaImpFCI, "VlrParcelaImpFCI"}, {edVlrMedVendaItImp, "VlrMedVendaItImp"}})
        registra(new LigacaoEdit(*e, produto, campo, i, opcoesProduto));
    OpcoesLigacao opcoes;
    // Row fields call comecaEdicao before editing. It puts the grid's current row in edit, or
    // refuses.
    opcoes.aoComecarEdicao = [this] { return comecaEdicao(); };
    // PercConteudoImportado here is the history row's field in tbFci, separate from the product
    // field of the same name above.
    for (auto [e, campo] : {std::pair{edFciData, "DataFCI"}, {edFciPercConteudo, "PercConteudoImportado"},
                            {edFciPrecoUnit, "PrecoUnit"}, {edFciNumeroProt, "NumeroProt"}, {edFciNumero, "NumeroFCI"}})
        ligacoes_.emplace_back(new LigacaoEdit(*e, tbFci, campo, i, opcoes));

    grade_ = std::make_unique<GradeDados>(*grdFci, sessao_.DirIni);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // No product is open yet, so Incluir and Excluir start disabled, and Gravar and Cancelar are
    // off because no row is in edit.
    habilitaNavegador();
}

GrupoFciProduto::~GrupoFciProduto() {
    // The grid is released before the table it shows. Any edit is then cancelled, and the catch
    // stops a failing cancel from escaping the destructor.
    grade_.reset();
    try {
        if (editando()) tbFci.cancela();
    } catch (...) {
    }
}

bool GrupoFciProduto::editando() const {
    // Both editing an existing row and inserting a new one count as editing.
    return tbFci.estado() == motor::EstadoConjunto::Edicao || tbFci.estado() == motor::EstadoConjunto::Insercao;
}

void GrupoFciProduto::abreProduto(int64_t codigo, char processo) {
    // Closing first drops any row left in edit from the previous product and releases the grid.
    fechaProduto();
    codigo_ = codigo;
    processo_ = processo;
    ExecutaProtegido(sessao_.interacao, [this] {
        const std::vector<motor::Valor> chave{sessao_.FilialAtual, static_cast<long long>(codigo_)};
        // A range from the key to the same key limits the table to one branch and product. For
        // example, branch 1 and product 55 show only rows whose key starts with (1, 55).
        tbFci.defineFaixa(chave, chave);
        tbFci.abre();
    });
    // If the open failed, the table is inactive and mostraLinhas returns without showing anything.
    mostraLinhas();
}

void GrupoFciProduto::fechaProduto() {
    ExecutaProtegido(sessao_.interacao, [this] {
        if (editando()) tbFci.cancela();
    });
    // The grid is let go before the table closes, so it never shows a closed table.
    grade_->solta();
    if (tbFci.ativo()) tbFci.fecha();
    habilitaNavegador();
}

void GrupoFciProduto::mostraLinhas() {
    if (!tbFci.ativo()) return;
    ExecutaProtegido(sessao_.interacao, [this] {
        // The grid's model reads the same branch and product range from the database on its own.
        OrigemGrade origem;
        origem.nomeBanco = Sessao::kAlias;
        origem.nomeTabela = tbFci.nomeTabela();
        const std::vector<motor::Valor> chave{sessao_.FilialAtual, static_cast<long long>(codigo_)};
        origem.faixa = std::make_pair(chave, chave);
        grade_->mostra(tbFci, std::make_unique<ModeloGrade>(
                                  sessao_.motor, origem,
                                  std::vector<ColunaGrade>{{"DataFCI", QStringLiteral("Data FCI")},
                                                           {"PercConteudoImportado", QStringLiteral("% Conteúdo Importado")},
                                                           {"PrecoUnit", QStringLiteral("Preço Unitário")},
                                                           {"NumeroProt", QStringLiteral("Número Protocolo")},
                                                           {"NumeroFCI", QStringLiteral("Número FCI")}}));
        // The grid selects the row the table's cursor stands on.
        grade_->posicionaNoCursor();
    });
    habilitaNavegador();
}

void GrupoFciProduto::habilitaNavegador() {
    // Consultation mode 'C', or a closed table, allows neither include nor delete. For example, in
    // mode 'A' with the table open and no row in edit, Incluir is enabled, and Excluir is enabled
    // too when the range has rows.
    const bool aberto = tbFci.ativo() && processo_ != 'C';
    const bool emEdicao = editando();
    btnIncluir->setEnabled(aberto && !emEdicao);
    btnExcluir->setEnabled(aberto && !emEdicao && !tbFci.vazio());
    btnGravar->setEnabled(emEdicao);
    btnCancelar->setEnabled(emEdicao);
    // While a row is in edit, the grid is locked and disabled, so the row on screen stays the one
    // the fields are changing.
    grade_->defineTravada(emEdicao);
    grdFci->setEnabled(!emEdicao);
}

// Typing in a row's field puts the row the grid shows in edit, as a grid with a navigator does.
bool GrupoFciProduto::comecaEdicao() {
    if (editando()) return true;
    // There is nothing to edit in an empty history, and consultation mode forbids editing.
    if (!tbFci.ativo() || processo_ == 'C' || tbFci.vazio()) return false;
    const bool editou = EditaRegistro(tbFci, sessao_.interacao);
    habilitaNavegador();
    return editou;
}

void GrupoFciProduto::btnIncluirClick() {
    // This repeats the rule of habilitaNavegador, because the method is public and can be called
    // when the button would be disabled.
    if (!tbFci.ativo() || processo_ == 'C' || editando()) return;
    ExecutaProtegido(sessao_.interacao, [this] {
        tbFci.insere();
        // The key fields come from the opened product, so the new row falls inside the table's
        // range.
        tbFci.defineValor("Filial", sessao_.FilialAtual);
        tbFci.defineValor("Cod_Reduz", static_cast<long long>(codigo_));
    });
    habilitaNavegador();
    // Focus goes to the date because the row cannot be posted without it.
    edFciData->setFocus();
}

void GrupoFciProduto::btnGravarClick() {
    if (!editando()) return;
    // Every row binding writes its pending text first. One refusal stops the post with the row
    // still in edit.
    for (const auto& l : ligacoes_)
        if (l && !l->gravaPendente()) return;
    // A missing date is reported before the post is tried, and focus returns to the date.
    if (tbFci.valor("DataFCI").ehNulo()) {
        sessao_.interacao.erro(kDataFciObrigatoria);
        edFciData->setFocus();
        return;
    }
    // If the post fails, the row stays in edit and the grid is not reloaded.
    if (!GravaRegistro(tbFci, sessao_.interacao)) return;
    // Reloading the grid also re-enables the navigator, since the row has left edit.
    mostraLinhas();
}

void GrupoFciProduto::btnCancelarClick() {
    ExecutaProtegido(sessao_.interacao, [this] {
        if (editando()) tbFci.cancela();
    });
    mostraLinhas();
}

void GrupoFciProduto::btnExcluirClick() {
    // Deletion needs the table's cursor to be on the row the grid shows, so the deleted row is the
    // one the user sees.
    if (!tbFci.ativo() || processo_ == 'C' || editando() || !grade_->cursorNaLinhaAtual()) return;
    if (!sessao_.interacao.confirma(kConfirmaExclusaoFci)) return;
    ExecutaProtegido(sessao_.interacao, [this] { tbFci.exclui(); });
    mostraLinhas();
}
