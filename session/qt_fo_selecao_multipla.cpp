/*
 * Lays out the search and multi-selection dialog over a SelecaoMultipla and passes each user
 * action to it. Every action goes through age, which runs the state's step and reports any
 * exception. It then refreshes the picked list, moves the result list to the query's current row
 * and shows the state's status text. The result list is a lazy model over the state's query
 * QLista, built or reloaded by ligaLista when the state calls aoReabrirLista. The picked list is a
 * grid model over the in-memory table JSel. The flag sincronizando_ stops row changes made by the
 * code from being sent back into the query.
 */
#include "session/qt_fo_selecao_multipla.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>

#include "ui/qt_layout_grade.h"
#include "ui/qt_modelo_grade.h"

// The result list's model: the lazy grid model with the title of the ordering column in blue.
class ModeloListaSelecao : public ModeloGrade {
public:
    using ModeloGrade::ModeloGrade;

    // Stores the column to paint blue and asks views to repaint every horizontal title. A value of
    // -1, or any index that is not a column, highlights nothing. With no columns there is nothing
    // to repaint, and columnCount() - 1 would be -1.
    void destaca(int coluna) {
        destacada_ = coluna;
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    // Only the text colour of horizontal titles is changed; every other role comes from the base
    // model.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override {
        if (orientacao == Qt::Horizontal && papel == Qt::ForegroundRole)
            return secao == destacada_ ? QVariant(QBrush(Qt::blue)) : QVariant();
        return ModeloGrade::headerData(secao, orientacao, papel);
    }

private:
    // -1 means no column is highlighted until destaca is first called.
    int destacada_ = -1;
};

namespace {

const char* const kNomeForm = "FoSelecaoMultipla";

// "Valor" is typed in upper case.
class ValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the edited text to upper case in place and accepts any text, so this validator only
    // changes case and never rejects input.
    State validate(QString& texto, int&) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// A list whose current row and marked rows differ, as in the desktop's data grids: a plain click
// or arrow key moves the current row only; Ctrl and Shift mark.
class GradeMarcavel : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Mouse and key events without Ctrl or Shift return NoUpdate, so the current index moves but
    // the marked rows stay. Other event types and a null event count as having no keys, so they
    // also leave the marks alone. Only Ctrl or Shift falls through to the base ExtendedSelection
    // behaviour.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indice,
                                                         const QEvent* evento) const override {
        Qt::KeyboardModifiers teclas = Qt::NoModifier;
        if (evento) {
            switch (evento->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: teclas = static_cast<const QMouseEvent*>(evento)->modifiers(); break;
            case QEvent::KeyPress: teclas = static_cast<const QKeyEvent*>(evento)->modifiers(); break;
            default: break;
            }
        }
        if (!(teclas & (Qt::ControlModifier | Qt::ShiftModifier))) return QItemSelectionModel::NoUpdate;
        return QTableView::selectionCommand(indice, evento);
    }
};

// Buttons are not auto-default, so Enter on a focused button is ignored by the button and reaches
// keyPressEvent.
QPushButton* botao(const char* nome, const QString& texto, const QString& dica, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

// fromStdString reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TFoSelecaoMultipla::TFoSelecaoMultipla(Sessao& sessao, const ArgumentosSelecao& argumentos, QWidget* pai)
    : QDialog(pai), selecao(sessao, argumentos), sessao_(sessao) {
    setObjectName(QString::fromLatin1(kNomeForm));
    setWindowTitle(QStringLiteral("Filtro de Seleção Multipla :"));
    resize(900, 520);

    GrupoFiltro = new QGroupBox(QStringLiteral("Opções de Filtro"), this);
    cbPesquisarEm = new QComboBox(GrupoFiltro);
    cbPesquisarEm->setObjectName(QStringLiteral("cbPesquisarEm"));
    for (const auto& campo : selecao.CamposPesquisa) cbPesquisarEm->addItem(qs(campo));
    // On a non-editable combo, setCurrentText selects only an item with exactly that text. A
    // PesquisarEm that is not in CamposPesquisa leaves the current item as it is.
    cbPesquisarEm->setCurrentText(qs(selecao.PesquisarEm));
    edValor = new QLineEdit(GrupoFiltro);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->setValidator(new ValidadorMaiusculas(edValor));
    cbLogico = new QComboBox(GrupoFiltro);
    cbLogico->setObjectName(QStringLiteral("cbLogico"));
    cbLogico->addItems({QString::fromLatin1(SelecaoMultipla::kIniciando), QString::fromLatin1(SelecaoMultipla::kContendo)});
    cbLogico->setCurrentText(qs(selecao.Logico));
    BtnLocalizar = botao("BtnLocalizar", QStringLiteral("  Localizar"), {}, GrupoFiltro);
    auto* filtro = new QGridLayout(GrupoFiltro);
    filtro->addWidget(new QLabel(QStringLiteral("Pesquisar Em"), GrupoFiltro), 0, 0);
    filtro->addWidget(new QLabel(QStringLiteral("Valor"), GrupoFiltro), 0, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Lógico"), GrupoFiltro), 0, 2);
    filtro->addWidget(cbPesquisarEm, 1, 0);
    filtro->addWidget(edValor, 1, 1);
    filtro->addWidget(cbLogico, 1, 2);
    filtro->addWidget(BtnLocalizar, 1, 3);
    filtro->setColumnStretch(1, 1);

    // The list's layout file is the table's own, so each table keeps its columns.
    DbgLista = new GradeMarcavel(this);
    DbgLista->setObjectName(qs("Arq_ini_colunas_sw_" + TabelaDaSelecao(selecao.SqlSel)));
    DbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // ExtendedSelection lets Ctrl and Shift mark single rows and ranges; GradeMarcavel makes plain
    // clicks move the current row only.
    DbgLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DbgLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgLista->setAlternatingRowColors(true);
    DbgLista->verticalHeader()->setDefaultSectionSize(DbgLista->fontMetrics().height() + 6);
    DbgLista->horizontalHeader()->setSectionsClickable(true);
    DbgLista->horizontalHeader()->setSectionsMovable(true);
    // With ActionsContextMenu the right-click menu lists the widget's actions, here only
    // RemoverArquivoColunas.
    DbgLista->setContextMenuPolicy(Qt::ActionsContextMenu);
    RemoverArquivoColunas = new QAction(QStringLiteral("Remover Arquivo de Configurações de Colunas"), DbgLista);
    DbgLista->addAction(RemoverArquivoColunas);

    PanelBotoes = new QWidget(this);
    PanelBotoes->setObjectName(QStringLiteral("PanelBotoes"));
    BtnAdiciona = botao("BtnAdiciona", QStringLiteral(">"), QStringLiteral("Adiciona Item P/ Filtro"), PanelBotoes);
    BtnRemove = botao("BtnRemove", QStringLiteral("<"), QStringLiteral("Remove Item do Filtro"), PanelBotoes);
    BtnLimpa = botao("BtnLimpa", QStringLiteral("<<"), QStringLiteral("Limpa Itens Selecionados"), PanelBotoes);
    BtnConfirma = botao("BtnConfirma", QStringLiteral("F3"), QStringLiteral("F3 - Confirma Seleção"), PanelBotoes);
    BtnCancela = botao("BtnCancela", QStringLiteral("Esc"), QStringLiteral("Cancela Seleção"), PanelBotoes);
    BtnInserirTodos =
        botao("BtnInserirTodos", QStringLiteral(">>"), QStringLiteral("Inserir Todos os Itens do Filtro"), PanelBotoes);
    auto* botoes = new QVBoxLayout(PanelBotoes);
    for (QPushButton* b : {BtnAdiciona, BtnRemove, BtnLimpa, BtnInserirTodos, BtnConfirma, BtnCancela})
        botoes->addWidget(b);
    botoes->addStretch();
    // The filter lets a double click on the panel, outside its buttons, hide or show the picked
    // list (see eventFilter).
    PanelBotoes->installEventFilter(this);

    GrupoSelecao = new QGroupBox(QStringLiteral("Seleção"), this);
    DbgSelecao = new QTableView(GrupoSelecao);
    DbgSelecao->setObjectName(QStringLiteral("DbgSelecao"));
    DbgSelecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgSelecao->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgSelecao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* selecionados = new QVBoxLayout(GrupoSelecao);
    selecionados->addWidget(DbgSelecao);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* meio = new QHBoxLayout;
    // The stretch factors 3 and 1 split the width left over by the button panel between the result
    // list and the picked list.
    meio->addWidget(DbgLista, 3);
    meio->addWidget(PanelBotoes);
    meio->addWidget(GrupoSelecao, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrupoFiltro);
    layout->addLayout(meio, 1);
    layout->addWidget(StatusBar);

    connect(BtnLocalizar, &QPushButton::clicked, this, [this] { BtnLocalizarClick(); });
    connect(BtnAdiciona, &QPushButton::clicked, this, [this] { BtnAdicionaClick(); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { BtnRemoveClick(); });
    connect(BtnLimpa, &QPushButton::clicked, this, [this] { BtnLimpaClick(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnInserirTodos, &QPushButton::clicked, this, [this] { BtnInserirTodosClick(); });
    // Only sets the state's l_Clicou flag; nothing is refreshed here.
    connect(DbgLista, &QTableView::clicked, this, [this] { selecao.l_Clicou = true; });
    connect(DbgLista, &QTableView::doubleClicked, this, [this] { DbgListaDblClick(); });
    connect(DbgSelecao, &QTableView::doubleClicked, this, [this] { BtnRemoveClick(); });
    // The filter boxes are copied into the state first, so ClicaTitulo sees them as typed.
    // Afterwards the highlight follows the state's NumColunaSelecionada, not the index of the
    // clicked title.
    connect(DbgLista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        lerFiltro();
        age([&] { selecao.ClicaTitulo(coluna); });
        if (modeloLista_) modeloLista_->destaca(selecao.NumColunaSelecionada);
    });
    connect(RemoverArquivoColunas, &QAction::triggered, this, [this] { RemoverArquivoColunasClick(); });

    // Through this hook the state gets the list model built or reloaded after it reopens its list
    // query.
    selecao.aoReabrirLista = [this] { ligaLista(); };

    if (RestauraPosicaoForm(kNomeForm, *this, sessao.DirIni)) {
        // A damaged placement file is dropped; the dialog keeps its default place and writes a
        // fresh file when it closes.
        std::error_code ignorado;
        // The error_code overload stops a failed removal from throwing; the second restore then
        // runs without the file.
        std::filesystem::remove(ArquivoPosicaoForm(kNomeForm, sessao.DirIni), ignorado);
        RestauraPosicaoForm(kNomeForm, *this, sessao.DirIni);
    }
}

TFoSelecaoMultipla::~TFoSelecaoMultipla() {
    // The hook captures this, and selecao is destroyed only after this body, because members are
    // destroyed last. It is cleared so the state cannot call back into a half-destroyed dialog.
    selecao.aoReabrirLista = nullptr;
    // The models read the state's query and table: they go first.
    DbgLista->setModel(nullptr);
    DbgSelecao->setModel(nullptr);
    // Both models were created without a parent, so they are deleted here by hand once the views
    // have let go of them.
    delete modeloLista_;
    delete modeloSelecao_;
}

// The refresh after the action runs even when the action threw, so a step that failed halfway
// still shows its state. Exceptions that are not std::exception are not caught here.
template <typename F>
void TFoSelecaoMultipla::age(F&& acao) {
    try {
        acao();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
    mostraSelecao();
    mostraAtual();
    StatusBar->showMessage(qs(selecao.StatusBar));
}

void TFoSelecaoMultipla::Abre() {
    age([this] { selecao.Abre(); });
}

void TFoSelecaoMultipla::lerFiltro() {
    selecao.PesquisarEm = cbPesquisarEm->currentText().toStdString();
    selecao.TextoValor = edValor->text().toStdString();
    selecao.Logico = cbLogico->currentText().toStdString();
}

void TFoSelecaoMultipla::ligaLista() {
    // With the query closed, the model is dropped so the view holds no index into a closed query.
    if (!selecao.QLista.ativo()) {
        if (modeloLista_) {
            DbgLista->setModel(nullptr);
            delete modeloLista_;
            modeloLista_ = nullptr;
        }
        return;
    }
    // While the flag is set, currentRowChanged signals fired by setting or reloading the model do
    // not move the query.
    sincronizando_ = true;
    if (!modeloLista_) {
        std::vector<ColunaGrade> colunas;
        for (const auto& c : selecao.Colunas) colunas.push_back({c.campo, qs(c.titulo)});
        modeloLista_ = new ModeloListaSelecao(selecao.QLista, std::move(colunas));
        DbgLista->setModel(modeloLista_);
        // The connection is made after setModel because setModel gives the view a new selection
        // model.
        connect(DbgLista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) { posicionaLista(atual.row()); });
        // Only a new model gets the designed column order and widths; a reload keeps the user's
        // changes.
        aplicaDesenhoColunas();
    } else {
        modeloLista_->recarrega();
    }
    sincronizando_ = false;
    modeloLista_->destaca(selecao.NumColunaSelecionada);
    StatusBar->showMessage(qs(selecao.StatusBar));
}

void TFoSelecaoMultipla::aplicaDesenhoColunas() {
    QHeaderView& cabecalho = *DbgLista->horizontalHeader();
    // The loop is bounded by both the header and the state's columns, so if they differ the extra
    // sections are left as they are.
    for (int c = 0; c < cabecalho.count() && c < static_cast<int>(selecao.Colunas.size()); ++c) {
        // visualIndex(c) is where logical column c is shown now. Moving it to place c, from left
        // to right, undoes any reordering by the user.
        cabecalho.moveSection(cabecalho.visualIndex(c), c);
        cabecalho.showSection(c);
        cabecalho.resizeSection(c, selecao.Colunas[static_cast<size_t>(c)].largura);
    }
}

void TFoSelecaoMultipla::posicionaLista(int linha) {
    // Ignored while the code itself moves the row, for a negative row (no current index) and when
    // the query is not open.
    if (sincronizando_ || linha < 0 || !modeloLista_ || !selecao.QLista.ativo()) return;
    // Rows map to query bookmarks, so the query follows the list without counting records.
    selecao.QLista.irParaMarcador(modeloLista_->marcadorDaLinha(linha));
}

// The list's current row follows the query's, fetching rows up to it when needed.
void TFoSelecaoMultipla::mostraAtual() {
    if (!modeloLista_ || !selecao.QLista.ativo() || selecao.QLista.vazio()) return;
    const int64_t marcador = selecao.QLista.marcador();
    int linha = modeloLista_->linhaDoMarcador(marcador);
    // The lazy model may not hold the row yet. Batches are fetched until the bookmark appears; if
    // the rows run out first, the list stays where it is.
    while (linha < 0 && modeloLista_->canFetchMore({})) {
        modeloLista_->fetchMore({});
        linha = modeloLista_->linhaDoMarcador(marcador);
    }
    if (linha < 0) return;
    // Keeps the column the user was on; with no current index column() is -1, so 0 is used.
    const QModelIndex indice = modeloLista_->index(linha, std::max(0, DbgLista->currentIndex().column()));
    sincronizando_ = true;
    // NoUpdate moves the current row without touching the marked rows.
    DbgLista->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
    DbgLista->scrollTo(indice);
    sincronizando_ = false;
}

void TFoSelecaoMultipla::mostraSelecao() {
    if (!selecao.JSel.ativo()) return;
    // The current row is read before the reload and clamped into the new row count afterwards. For
    // example, with row index 4 of 5 current and one item removed, clamp(4, 0, 3) makes row 3
    // current. With no current row, -1 becomes 0.
    const int linha = DbgSelecao->currentIndex().row();
    if (!modeloSelecao_) {
        OrigemGrade origem;
        // The picked table is reached by name in the engine's memory database, not through the
        // JSel object.
        origem.nomeBanco = motor::Motor::kBancoMemoria;
        origem.nomeTabela = selecao.JSel.nomeTabela();
        modeloSelecao_ =
            new ModeloGrade(sessao_.motor, origem, {{"Codigo", QStringLiteral("Codigo")}, {"Descricao", QStringLiteral("Descricao")}});
        DbgSelecao->setModel(modeloSelecao_);
        DbgSelecao->horizontalHeader()->resizeSection(0, 60);
        DbgSelecao->horizontalHeader()->setStretchLastSection(true);
    } else {
        modeloSelecao_->recarrega();
    }
    while (modeloSelecao_->canFetchMore({})) modeloSelecao_->fetchMore({});
    const int linhas = modeloSelecao_->rowCount();
    if (linhas > 0) DbgSelecao->setCurrentIndex(modeloSelecao_->index(std::clamp(linha, 0, linhas - 1), 0));
}

void TFoSelecaoMultipla::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // showEvent comes again each time the dialog is shown; the flag makes the state's FormShow and
    // the saved layout load only once. The saved layout is loaded only if a list model exists by
    // then.
    if (colunasCarregadas_) return;
    age([this] { selecao.FormShow(); });
    if (modeloLista_) CarregaColunasGrade(*DbgLista, sessao_.DirIni);
    colunasCarregadas_ = true;
    edValor->setFocus();
}

void TFoSelecaoMultipla::done(int resultado) {
    // With no list model there are no columns to save.
    if (modeloLista_) SalvaColunasGrade(salvarColunas_, *DbgLista, sessao_.DirIni);
    QDialog::done(resultado);
}

void TFoSelecaoMultipla::keyPressEvent(QKeyEvent* evento) {
    // Keypad Enter carries KeypadModifier, so that modifier is ignored; any other modifier lets
    // the key fall through to QDialog.
    const bool semTeclas = !(evento->modifiers() & ~Qt::KeypadModifier);
    if (evento->key() == Qt::Key_F3 && semTeclas) return BtnConfirmaClick();
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && semTeclas) {
        QWidget* foco = focusWidget();
        if (foco == edValor) BtnLocalizarClick();
        else if (foco == cbPesquisarEm) edValor->setFocus(Qt::TabFocusReason);
        else if (selecao.JSel.ativo() && !selecao.JSel.vazio()) BtnConfirmaClick();
        // Enter never reaches QDialog here. With nothing picked, Enter outside the two filter
        // boxes does nothing.
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFoSelecaoMultipla::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == PanelBotoes && evento->type() == QEvent::MouseButtonDblClick) {
        // isHidden is true for a hidden group, so passing it shows a hidden group and hides a
        // visible one.
        GrupoSelecao->setVisible(GrupoSelecao->isHidden());
        return true;
    }
    return QDialog::eventFilter(alvo, evento);
}

void TFoSelecaoMultipla::BtnLocalizarClick() {
    lerFiltro();
    age([this] { selecao.Localizar(); });
}

void TFoSelecaoMultipla::BtnAdicionaClick() {
    age([this] { selecao.AdicionaItem(); });
}

void TFoSelecaoMultipla::BtnRemoveClick() {
    age([this] {
        // The row shown as current in the picked list becomes JSel's current record before
        // RemoveItem. With no valid row, JSel stays where it was.
        const int linha = DbgSelecao->currentIndex().row();
        if (modeloSelecao_ && linha >= 0 && linha < modeloSelecao_->rowCount())
            selecao.JSel.irParaMarcador(modeloSelecao_->marcadorDaLinha(linha));
        selecao.RemoveItem();
    });
}

void TFoSelecaoMultipla::BtnLimpaClick() {
    age([this] { selecao.LimpaItens(); });
}

void TFoSelecaoMultipla::BtnConfirmaClick() {
    bool confirmou = false;
    // confirmou is set only if Confirma returns without throwing, so an error keeps the dialog
    // open.
    age([&] {
        selecao.Confirma();
        confirmou = true;
    });
    if (confirmou) accept();
}

void TFoSelecaoMultipla::BtnInserirTodosClick() {
    lerFiltro();
    // Marked rows are sorted by row number so the bookmarks reach the state in list order, not in
    // the order they were marked. For example, marking row 7 and then row 2 passes row 2's
    // bookmark first. With no list model the vector is empty.
    std::vector<int64_t> marcados;
    if (modeloLista_) {
        auto linhas = DbgLista->selectionModel()->selectedRows();
        std::sort(linhas.begin(), linhas.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const auto& l : linhas) marcados.push_back(modeloLista_->marcadorDaLinha(l.row()));
    }
    age([&] { selecao.InserirTodos(marcados); });
}

void TFoSelecaoMultipla::DbgListaDblClick() {
    bool fecha = false;
    // The state decides whether a double click ends the dialog. It closes only when
    // DuploCliqueLista returns true without throwing.
    age([&] { fecha = selecao.DuploCliqueLista(); });
    if (fecha) accept();
}

void TFoSelecaoMultipla::RemoverArquivoColunasClick() {
    // salvarColunas_ stays false for the rest of this dialog's life, so later changes to the
    // columns are not saved either.
    ApagaColunasGrade(*DbgLista, sessao_.DirIni);
    // Closing would write the layout again; the designed columns come back now instead.
    salvarColunas_ = false;
    aplicaDesenhoColunas();
}

bool AbreSelecaoMultipla(Sessao& sessao, const std::string& nomeBanco, const std::string& sqlSel,
                         const std::string& sqlWhere, int numMaxRegistros, QLineEdit* editRecebe,
                         const std::string& separador, const std::string& nomeFieldChave,
                         const std::string& nomeFieldDescricao, const std::string& nomeFieldCodigo,
                         const std::string& sqlOrder) {
    // The edit's text is copied into a local string that the state reads and writes through a
    // pointer. It is copied back into the edit only when the dialog is accepted.
    std::string texto = editRecebe ? editRecebe->text().toStdString() : std::string();
    ArgumentosSelecao argumentos;
    argumentos.nomeBanco = nomeBanco;
    argumentos.sqlSel = sqlSel;
    argumentos.sqlWhere = sqlWhere;
    argumentos.maximo = numMaxRegistros;
    argumentos.editRecebe = editRecebe ? &texto : nullptr;
    argumentos.separador = separador;
    argumentos.nomeFieldChave = nomeFieldChave;
    argumentos.nomeFieldDescricao = nomeFieldDescricao;
    argumentos.nomeFieldCodigo = nomeFieldCodigo;
    argumentos.sqlOrder = sqlOrder;
    // The dialog's parent is the edit's window, or the active window when no edit is given.
    TFoSelecaoMultipla fo(sessao, argumentos, editRecebe ? editRecebe->window() : QApplication::activeWindow());
    fo.Abre();
    // fo lives on the stack, so it is destroyed when this function returns, whatever the answer.
    if (sessao.interacao.executa(fo) != QDialog::Accepted) return false;
    if (editRecebe) editRecebe->setText(QString::fromStdString(texto));
    return true;
}

std::optional<long long> EscolheClienteDaFilial(Sessao& sessao, QLineEdit* editCodigo) {
    // The columns are renamed Codigo and Descricao; Codigo is the key field named in the call
    // below.
    static const std::string kSelecaoClientes =
        " SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor ";
    if (!AbreSelecaoMultipla(sessao, Sessao::kAlias, kSelecaoClientes, " Where filial=" + sessao.FilialAtualTexto, 1,
                             editCodigo, "", "Codigo", "Nome", "Cod_Clifor"))
        return std::nullopt;
    const std::string texto = editCodigo->text().toStdString();
    long long codigo = 0;
    // from_chars must use up the whole text. "12" gives 12, but "12;15", an empty box or a value
    // too large for long long give nothing.
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), codigo);
    if (erro != std::errc() || fim != texto.data() + texto.size()) return std::nullopt;
    return codigo;
}
