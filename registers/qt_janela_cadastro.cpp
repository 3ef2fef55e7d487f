/*
 * Implements the register window's two life cycles. Building: the constructor creates the data
 * sets, the six buttons and the grid, wires the buttons to the virtual handlers and restores the
 * window's placement; one of the two builders then lays out the pages and hands the dialog's top
 * layout to montaBotoes. Running: showEvent opens the data once per showing through FormShow, and
 * done undoes it through FormClose. In between, defineEditando switches the buttons and locks the
 * grid, and voltaALista, abreLista and pesquisa move the grid over the list query or the table.
 */
#include "registers/qt_janela_cadastro.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>

#include "ui/qt_enter_proximo.h"
#include "ui/qt_layout_grade.h"

JanelaCadastro::JanelaCadastro(Sessao& sessao, std::string nomeClasse, const QString& nomeForm, const QString& titulo,
                               const std::string& nomeTabela, QWidget* pai, QSize tamanho)
    : QDialog(pai),
      tabela(sessao.motor, Sessao::kAlias, nomeTabela),
      lista(sessao.motor, Sessao::kAlias),
      BtnIncluir(novoBotao(QStringLiteral("  Incluir"))),
      BtnAlterar(novoBotao(QStringLiteral("Alterar"))),
      BtnExcluir(novoBotao(QStringLiteral("Excluir"))),
      BtnFechar(novoBotao(QStringLiteral("Fechar"))),
      BtnGravar(novoBotao(QStringLiteral("Gravar"))),
      BtnCancelar(novoBotao(QStringLiteral("Cancelar"))),
      Grade(new QTableView(this)),
      sessao_(sessao),
      nomeClasse_(std::move(nomeClasse)),
      grade_(*Grade, sessao.DirIni) {
    setObjectName(nomeForm);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Grid failures go through mostraErro, which is noexcept, so a grid error reported during
    // painting or loading cannot throw out of the grid.
    grade_.aoFalhar = [this](const std::string& texto) { mostraErro(texto); };
    ligaBotoes();
    resize(tamanho);

    // A placement file that cannot be read is dropped; the next close writes a fresh one.
    const std::string nome = nomeForm.toStdString();
    // A true return is the unreadable case. The file is removed with the error_code overload so
    // that a failed removal never throws from the constructor, and then the placement is restored
    // once more without it.
    if (RestauraPosicaoForm(nome, *this, sessao_.DirIni)) {
        std::error_code ignorado;
        std::filesystem::remove(ArquivoPosicaoForm(nome, sessao_.DirIni), ignorado);
        RestauraPosicaoForm(nome, *this, sessao_.DirIni);
    }
    FiltroEnterProximo::instala(this);
}

JanelaCadastro::~JanelaCadastro() = default;

QPushButton* JanelaCadastro::novoBotao(const QString& texto) {
    auto* b = new QPushButton(texto, this);
    // Without this, a focused button in a QDialog becomes the default and Enter would press it
    // instead of moving to the next control.
    b->setAutoDefault(false);
    return b;
}

QLabel* JanelaCadastro::rotulo(const QString& texto, QWidget* controle) {
    auto* r = new QLabel(texto, this);
    // The buddy makes the label's mnemonic focus its control.
    r->setBuddy(controle);
    return r;
}

void JanelaCadastro::ligaBotoes() {
    // The handlers are pure virtual and are called only at click time, when the subclass is fully
    // built; Fechar goes through close() so that it, too, ends in done().
    connect(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
}

QWidget* JanelaCadastro::formulario(const std::vector<CampoRotulado>& campos) {
    auto* pagina = new QWidget(this);
    auto* linhas = new QFormLayout(pagina);
    // Three cases. With an empty label the control takes the whole row. With a label but nothing
    // beside it, the row is label and control. Otherwise the control, stretched, shares a
    // horizontal layout with the widgets beside it, for example a code box and a "?" button.
    for (const auto& c : campos) {
        if (c.rotulo.isEmpty()) {
            linhas->addRow(c.controle);
            continue;
        }
        if (c.aoLado.empty()) {
            linhas->addRow(rotulo(c.rotulo, c.controle), c.controle);
            continue;
        }
        auto* linha = new QHBoxLayout;
        linha->addWidget(c.controle, 1);
        for (QWidget* w : c.aoLado) linha->addWidget(w);
        linhas->addRow(rotulo(c.rotulo, c.controle), linha);
    }
    return pagina;
}

void JanelaCadastro::montaDuasPaginas(const std::vector<CampoRotulado>& pesquisa,
                                      const std::vector<CampoRotulado>& campos, const QString& nomeFormulario) {
    auto* painelPesquisa = new QHBoxLayout;
    for (const auto& c : pesquisa) {
        painelPesquisa->addWidget(rotulo(c.rotulo, c.controle));
        // Only the last box gets stretch 1, found by address. With an empty pesquisa the body
        // never runs, so back() is never called on it.
        painelPesquisa->addWidget(c.controle, &c == &pesquisa.back() ? 1 : 0);
    }
    Paginas = new QTabWidget(this);
    // The tab bar is hidden, so pages change only through mostraLista and mostraCadastro.
    Paginas->tabBar()->hide();
    PaginaLista = new QWidget(Paginas);
    auto* corpoLista = new QVBoxLayout(PaginaLista);
    corpoLista->addLayout(painelPesquisa);
    // The grid was created with the dialog as parent and is moved onto the list page here.
    Grade->setParent(PaginaLista);
    corpoLista->addWidget(Grade, 1);
    Paginas->addTab(PaginaLista, QStringLiteral("Lista"));
    PaginaCadastro = formulario(campos);
    Paginas->addTab(PaginaCadastro, nomeFormulario);
    // This becomes the dialog's layout. montaBotoes casts layout() to QBoxLayout, so each builder
    // must create it before calling montaBotoes.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Paginas, 1);
    montaBotoes({});
}

void JanelaCadastro::montaPaginaUnica(std::vector<ColunaGrade> colunas, const std::vector<CampoRotulado>& campos,
                                      const std::vector<QPushButton*>& botoes) {
    // Kept for abreGradeTabela, which builds the grid's model only when the window is shown.
    colunasTabela_ = std::move(colunas);
    PainelEdicao = formulario(campos);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(Grade, 1);
    corpo->addWidget(PainelEdicao);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    montaBotoes(botoes);
}

void JanelaCadastro::montaBotoes(const std::vector<QPushButton*>& botoes) {
    const std::vector<QPushButton*> seis = {BtnIncluir, BtnAlterar, BtnExcluir, BtnFechar, BtnGravar, BtnCancelar};
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : botoes.empty() ? seis : botoes) barra->addWidget(b);
    barra->addStretch();
    // Only the two builders set the dialog's layout, both with a QVBoxLayout, which is what makes
    // this cast hold.
    static_cast<QBoxLayout*>(layout())->addLayout(barra);
}

void JanelaCadastro::defineEditando(bool editando, bool incluindo) {
    editando_ = editando;
    grade_.defineTravada(editando);
    // incluindo_ can be true only while editing: defineEditando(false, true) still clears it.
    incluindo_ = editando && incluindo;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnFechar}) b->setEnabled(!editando);
    for (QPushButton* b : {BtnGravar, BtnCancelar}) b->setEnabled(editando);
    // Only the one-page shape switches the panel and grid here; the two-page shape keeps them
    // apart by switching pages.
    if (PainelEdicao) {
        PainelEdicao->setEnabled(editando);
        Grade->setEnabled(!editando);
    }
}

void JanelaCadastro::mostraLista() {
    if (Paginas) Paginas->setCurrentWidget(PaginaLista);
    Grade->setFocus();
}

void JanelaCadastro::mostraCadastro(QWidget* foco) {
    if (Paginas) Paginas->setCurrentWidget(PaginaCadastro);
    if (foco) foco->setFocus();
}

OpcoesLigacao JanelaCadastro::opcoesLigacao(const motor::ConjuntoDados& conjunto) const {
    OpcoesLigacao opcoes;
    // The data set is captured by reference and must outlive the binding. Its state is read on
    // each call, and the callback is true only when the set is already in edit or insert.
    opcoes.aoComecarEdicao = [&conjunto] {
        const auto e = conjunto.estado();
        return e == motor::EstadoConjunto::Edicao || e == motor::EstadoConjunto::Insercao;
    };
    return opcoes;
}

void JanelaCadastro::voltaALista(const std::string& campos, const std::vector<motor::Valor>& chave) {
    // Editing ends first so the grid is unlocked before the list runs again. If no key fields are
    // named, the cursor is inactive, or localiza misses, the grid stays where the reload left it.
    // mostraLista runs even when rodaLista fails.
    defineEditando(false);
    protegido([&] {
        rodaLista();
        motor::ConjuntoDados* cursor = grade_.cursor();
        if (!campos.empty() && cursor && cursor->ativo() && cursor->localiza(campos, chave))
            posicionaGradeNoCursor();
    });
    mostraLista();
}

void JanelaCadastro::ligaEscolhas(LigacaoCombo*& ligacao, QComboBox& combo, motor::ConjuntoDados& conjunto,
                                  const std::string& campo, const std::vector<ItemEscolha>& escolhas) {
    // Deleting null is a no-op. The old binding's QPointer in ligacoes_ becomes null, which is why
    // escrevePendentes and focaCampo skip null entries. Items and values are paired by index.
    delete ligacao;
    std::vector<std::string> itens, valores;
    for (const auto& e : escolhas) {
        itens.push_back(e.texto);
        valores.push_back(e.codigo.comoTexto());
    }
    ligacao = registra(
        new LigacaoCombo(combo, conjunto, campo, sessao_.interacao, itens, valores, opcoesLigacao(conjunto)));
}

bool JanelaCadastro::escrevePendentes() {
    // Stops at the first binding that refuses, so the bindings after it are not written.
    for (const auto& ligacao : ligacoes_)
        if (ligacao && !ligacao->gravaPendente()) return false;
    return true;
}

void JanelaCadastro::focaCampo(const std::string& campo) {
    for (const auto& ligacao : ligacoes_) {
        // Only the first binding whose field matches is used. If its parent is not a widget
        // nothing is focused; with no match nothing happens.
        if (!ligacao || !motor::mesmoNome(ligacao->nomeCampo(), campo)) continue;
        if (auto* w = qobject_cast<QWidget*>(ligacao->parent())) w->setFocus();
        return;
    }
}

void JanelaCadastro::abreLista(const std::string& sql, const std::vector<ColunaGrade>& colunas) {
    // The query is closed before its text is replaced, then opened again.
    lista.fecha();
    lista.defineSql(sql);
    lista.abre();
    mostraListaAberta(colunas);
}

void JanelaCadastro::mostraListaAberta(const std::vector<ColunaGrade>& colunas) {
    // The same cursor keeps its model and column layout and only reloads. Since done releases the
    // grid, each showing builds a fresh model.
    if (grade_.cursor() == &lista) grade_.recarrega();
    else grade_.mostra(lista, std::make_unique<ModeloGrade>(lista, colunas));
}

void JanelaCadastro::abreGradeTabela() {
    OrigemGrade origem;
    origem.nomeBanco = tabela.nomeBanco();
    origem.nomeTabela = tabela.nomeTabela();
    origem.nomeIndice = tabela.nomeIndice();
    origem.camposIndice = tabela.camposIndice();
    // The model reads the table through its database, name, index and filter text, rather than
    // through the cursor; a filter is passed only while one is active.
    if (tabela.filtrado()) origem.filtro = tabela.textoFiltro();
    grade_.mostra(tabela, std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem), colunasTabela_));
}

void JanelaCadastro::recarregaGrade() { grade_.recarrega(); }

void JanelaCadastro::posicionaGradeNoCursor() { grade_.posicionaNoCursor(); }

bool JanelaCadastro::cursorNaLinhaAtual() { return grade_.cursorNaLinhaAtual(); }

motor::Valor JanelaCadastro::valorDaLinha(const std::string& campo) {
    // A default Valor when the grid has no current line.
    if (!cursorNaLinhaAtual()) return {};
    return grade_.cursor()->valor(campo);
}

bool JanelaCadastro::entrouNoControle(const QEvent* evento) {
    if (evento->type() != QEvent::FocusIn) return false;
    const auto razao = static_cast<const QFocusEvent*>(evento)->reason();
    // Focus regained by switching windows or closing a popup is not counted as entering.
    return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
}

int JanelaCadastro::linhasGrade() const { return grade_.linhas(); }

void JanelaCadastro::pesquisa(const std::string& campo, TipoPesquisa tipo, const QString& texto) {
    motor::ConjuntoDados* cursor = grade_.cursor();
    if (!cursor) return;
    protegido([&] {
        // If no match is found, the grid stays where it was.
        if (LocalizaNaLista(*cursor, campo, tipo, texto.toStdString())) posicionaGradeNoCursor();
    });
}

void JanelaCadastro::FormShow() {
    // The table is opened before aoMostrar, so the lists of choices built there can read it.
    tabela.abre();
    aoMostrar();
    if (Paginas) rodaLista();
    else abreGradeTabela();
}

void JanelaCadastro::FormClose() {
    lista.fecha();
    tabela.fecha();
}

void JanelaCadastro::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Any further show event before done does nothing, so the data is opened once per showing. The
    // list is shown even if FormShow failed.
    if (aberto_) return;
    aberto_ = true;
    defineEditando(false);
    protegido([this] { FormShow(); });
    mostraLista();
}

void JanelaCadastro::done(int resultado) {
    // fechando_ stops a done reached again from inside this cleanup. The edit is cancelled before
    // the grid is released and the data sets are closed, and the grid gets restaurarGrids to
    // decide whether its layout is written. QDialog::done always runs, even when the window was
    // never opened.
    if (aberto_ && !fechando_) {
        fechando_ = true;
        if (editando_) BtnCancelarClick();
        grade_.solta(restaurarGrids);
        protegido([this] { FormClose(); });
        aberto_ = false;
        fechando_ = false;
    }
    QDialog::done(resultado);
}
