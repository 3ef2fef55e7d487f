/*
 * Opens the company registry in the installation folder, adds any columns it lacks, and waits off
 * screen while a single-shot timer decides what to do. With several companies the timer may ask
 * for a group, filter the registry to it and show the list. With one company or none it chooses at
 * once. Choosing fills the session from the current registry row, points the alias at that
 * company's folder and runs the branch selection. When that returns, the form shows again and the
 * cycle restarts. The grid and the registry table follow each other's current row through
 * bookmarks, and closing the form ends the program.
 */
#include "app/fo_menu_empresa.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "app/aplicacao.h"
#include "app/escolha_empresa.h"
#include "app/menu_filial.h"
#include "engine/banco_dados.h"
#include "engine/texto.h"
#include "session/arquivo_ini.h"
#include "session/parametros.h"
#include "session/permissoes.h"
#include "session/qt_formatos.h"
#include "session/textos.h"
#include "ui/qt_enter_proximo.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegistro = "Empresa.db";

// Columns an older registry may lack, added each time the form shows; a column that already
// exists makes its statement fail, which is expected and ignored.
constexpr const char* kAtualizacoesRegistro[] = {
    "ALTER TABLE Empresa ADD LOJA SMALLINT",
    "ALTER TABLE Empresa ADD MULTIEMPRESAS BOOLEAN",
    "ALTER TABLE Empresa ADD CLIENTEUNICO BOOLEAN",
    "ALTER TABLE Empresa ADD PRODUTOUNICO BOOLEAN",
    "UPDATE Empresa SET LOJA = CODIGO WHERE LOJA IS NULL",
};

// Trims spaces and tabs at both ends. Text made only of blanks gives an empty string.
std::string apara(const std::string& texto) {
    const auto inicio = texto.find_first_not_of(" \t");
    if (inicio == std::string::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

bool comecaCom(const std::string& texto, const std::string& prefixo) { return texto.rfind(prefixo, 0) == 0; }

// A null code shows blank and 7 shows "007". A code wider than three digits is shown whole.
QString codigoComTresDigitos(const motor::Valor& codigo) {
    return codigo.ehNulo() ? QString() : QStringLiteral("%1").arg(codigo.comoInteiro(), 3, 10, QLatin1Char('0'));
}

// Enter on the list chooses the company, as a double click does.
class GradeEmpresas : public QTableView {
public:
    GradeEmpresas(std::function<void()> escolhe, QWidget* pai) : QTableView(pai), escolhe_(std::move(escolhe)) {}

protected:
    void keyPressEvent(QKeyEvent* evento) override {
        // This applies only when a row is current. Otherwise the key goes to the table view as
        // usual.
        if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            evento->accept();
            escolhe_();
            return;
        }
        QTableView::keyPressEvent(evento);
    }

private:
    std::function<void()> escolhe_;
};

}  // namespace

TfoMenuEmpresa::TfoMenuEmpresa(Aplicacao& aplicacao, QWidget* pai)
    : QWidget(pai),
      tbEmpresa(aplicacao.sessao.motor, aplicacao.sessao.pastaInstalacao, kRegistro),
      qrAux(aplicacao.sessao.motor, aplicacao.sessao.pastaInstalacao),
      app_(aplicacao) {
    setObjectName(QStringLiteral("foMenuEmpresa"));
    setWindowTitle(QStringLiteral("Seleção da Empresa"));
    setFixedSize(443, 318);

    // Enter on the grid, a double click and the OK button all lead to BtnOkClick.
    grade = new GradeEmpresas([this] { BtnOkClick(); }, this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setDefault(true);
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    PopupMenu1 = new QMenu(this);
    LocalizaEmpresa = PopupMenu1->addAction(QStringLiteral("Localiza Empresa"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grade);
    layout->addLayout(botoes);

    // Each FormShow starts this once, and Timer1Timer stops it before deciding, so one show makes
    // one decision.
    Timer1.setSingleShot(true);
    Timer1.setInterval(app_.intervaloTimerMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { close(); });
    connect(grade, &QTableView::doubleClicked, this, [this] { BtnOkClick(); });
    connect(grade, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(grade->viewport()->mapToGlobal(p)); });
    connect(LocalizaEmpresa, &QAction::triggered, this, [this] { LocalizaEmpresaClick(); });
    FiltroEnterProximo::instala(this);
}

TfoMenuEmpresa::~TfoMenuEmpresa() {
    // modelo_ is destroyed with the members, before QWidget's destructor deletes the grid. The
    // grid must therefore stop pointing at the model first.
    grade->setModel(nullptr);
}

void TfoMenuEmpresa::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // After the window is up, as the original show handler ran: its choices may open modal windows.
    QMetaObject::invokeMethod(this, [this] { FormShow(); }, Qt::QueuedConnection);
}

void TfoMenuEmpresa::FormShow() {
    // A queued call may arrive after the program has ended or after the form was hidden again. In
    // that case it does nothing.
    if (app_.encerrado() || !isVisible()) return;
    // Undoes a minimized or maximized state left from an earlier round.
    setWindowState(Qt::WindowNoState);
    const auto& s = app_.sessao;
    // On SQLite the file is looked for first, so that a folder without one does not get an empty one.
    const bool existeRegistro =
        (s.motor.usaServidor() || fs::exists(fs::path(s.pastaInstalacao) / motor::BancoDados::kArquivoBanco)) &&
        s.motor.banco(s.pastaInstalacao).existeTabela(kRegistro);
    if (existeRegistro) atualizaRegistro();
    AjustaFormatoRegional();
    apagaArquivosVelhos();
    // The form stays off screen until the timer decides whether the list is needed. naTela reads
    // this position.
    move(kEsquerdaForaDaTela, y());

    // Reset here so that a missing registry leaves 0, which the timer treats as "choose at once".
    nQtdEmpresas = 0;
    if (existeRegistro) abreRegistro();
    Timer1.setInterval(app_.intervaloTimerMs);
    Timer1.start();
    // When the first argument is "Os_Exec", the company comes from the command line. The choice is
    // then made here, without waiting for the timer.
    if (s.argumento(1) == "Os_Exec") chamadaExterna();
}

void TfoMenuEmpresa::atualizaRegistro() {
    // The UPDATE comes last so that LOJA exists when it runs. It touches only rows whose LOJA is
    // still null.
    for (const char* sql : kAtualizacoesRegistro) {
        try {
            qrAux.defineSql(sql);
            qrAux.executaSql();
        } catch (const std::exception&) {
        }
    }
}

void TfoMenuEmpresa::apagaArquivosVelhos() {
    std::error_code erro;
    // A missing or unreadable program folder gives no entries rather than an exception.
    for (const auto& e : fs::directory_iterator(app_.sessao.pastaPrograma, erro)) {
        const auto nome = e.path().filename().string();
        // Only regular files are removed: those ending in ".lck" or whose names start with "_qsq".
        // A directory with such a name is kept.
        const bool velho = e.path().extension() == ".lck" || comecaCom(nome, "_qsq");
        if (velho && e.is_regular_file(erro)) fs::remove(e.path(), erro);
    }
}

void TfoMenuEmpresa::abreRegistro() {
    try {
        if (!tbEmpresa.ativo()) tbEmpresa.abre();
        nQtdEmpresas = static_cast<int16_t>(tbEmpresa.quantidadeRegistros());
        // The model is built once here. A later group filter rebuilds it through pedeGrupo.
        if (!modelo_) recarregaGrade();
    } catch (const std::exception&) {
        // Any failure leaves the table closed and the count at 0. The timer then makes the choice
        // at once, with no registry row to read.
        tbEmpresa.fecha();
        nQtdEmpresas = 0;
    }
}

void TfoMenuEmpresa::recarregaGrade() {
    // The grid reads the registry through its own source. The table's filter is copied in when one
    // is set, so both show the same rows.
    OrigemGrade origem{app_.sessao.pastaInstalacao, kRegistro, {}, {}, {}, {}};
    if (tbEmpresa.filtrado()) origem.filtro = tbEmpresa.textoFiltro();
    auto novo = std::make_unique<ModeloGrade>(
        app_.sessao.motor, origem,
        std::vector<ColunaGrade>{{"Codigo", QStringLiteral("Código"), codigoComTresDigitos},
                                 {"Nome", QStringLiteral("Nome")}});
    // The new model is set before the old one is released, so the grid never points at a freed
    // model. setModel also replaces the selection model, so the row signal must be connected
    // again.
    grade->setModel(novo.get());
    modelo_ = std::move(novo);
    grade->horizontalHeader()->setStretchLastSection(true);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { linhaDaGradeEscolhida(atual); });
    mostraLinhaAtual();
}

void TfoMenuEmpresa::linhaDaGradeEscolhida(const QModelIndex& indice) {
    if (!indice.isValid() || !tbEmpresa.ativo()) return;
    // Rows are matched to the table by bookmark. The table moves only when the bookmarks differ,
    // so a selection made by mostraLinhaAtual does not move it again.
    const auto marcador = modelo_->marcadorDaLinha(indice.row());
    if (marcador != tbEmpresa.marcador()) tbEmpresa.irParaMarcador(marcador);
}

void TfoMenuEmpresa::mostraLinhaAtual() {
    if (!modelo_ || !tbEmpresa.ativo() || tbEmpresa.vazio()) return;
    int linha = modelo_->linhaDoMarcador(tbEmpresa.marcador());
    // The model loads rows in batches. It keeps fetching until the table's current row is loaded
    // or nothing is left, so a row far down the list can still be selected.
    while (linha < 0 && modelo_->canFetchMore({})) {
        modelo_->fetchMore({});
        linha = modelo_->linhaDoMarcador(tbEmpresa.marcador());
    }
    if (linha >= 0) grade->setCurrentIndex(modelo_->index(linha, 0));
}

void TfoMenuEmpresa::Timer1Timer() {
    Timer1.stop();
    if (app_.encerrado()) return;
    // This flag is set by an earlier choice made with fewer than two companies. Example: with one
    // company, the first tick chooses at once; after the branch selection returns, FormShow
    // restarts the timer and this tick closes the form, which ends the program.
    if (fecharNaProximaVez_) {
        if (nQtdEmpresas > 1) {
            move(kEsquerdaNaTela, y());
        } else {
            close();
            return;
        }
    } else if (nQtdEmpresas > 1) {
        try {
            // An unparsable or unregistered group throws. Both cases end in "Acesso negado" and
            // close the form, which ends the program.
            pedeGrupo();
        } catch (const std::exception&) {
            app_.sessao.interacao.informa("Acesso negado");
            close();
            return;
        }
        // When the chosen group holds exactly one company, it is chosen without showing the list.
        if (nQtdEmpresas > 1) move(kEsquerdaNaTela, y());
        else BtnOkClick();
    } else {
        BtnOkClick();
    }
    // The choice may have ended the program or left the registry closed. Only a live registry is
    // positioned on the last login.
    if (app_.encerrado() || !tbEmpresa.ativo()) return;
    posicionaNoUltimoLogin();
}

void TfoMenuEmpresa::pedeGrupo() {
    tbEmpresa.primeiro();
    cGrupo = tbEmpresa.campo("Grupo").comoTexto();
    bool variosGrupos = false;
    // The scan stops at the first row of a different group. A registry with a single group uses
    // that group without asking.
    for (; !tbEmpresa.eof() && !variosGrupos; tbEmpresa.proximo())
        variosGrupos = tbEmpresa.campo("Grupo").comoTexto() != cGrupo;
    tbEmpresa.primeiro();
    // A cancelled prompt counts as empty text, which GrupoDigitado turns into "-1".
    if (variosGrupos) cGrupo = GrupoDigitado(app_.sessao.interacao.entrada("Grupo", "Codigo", "").value_or(""));

    // The typed text is checked as a number and never becomes part of the filter's text.
    const auto grupo = InteiroDoTexto(cGrupo);
    if (!grupo) throw std::runtime_error("grupo inválido");
    // The filter is set while the table is closed and takes effect when it reopens. From then on
    // the count covers only the group's companies.
    tbEmpresa.fecha();
    tbEmpresa.defineFiltro("Grupo = " + std::to_string(*grupo));
    tbEmpresa.defineFiltrado(true);
    tbEmpresa.abre();
    nQtdEmpresas = static_cast<int16_t>(tbEmpresa.quantidadeRegistros());
    // The grid is rebuilt even when the group is empty, so the list never keeps showing companies
    // of another group.
    recarregaGrade();
    if (nQtdEmpresas == 0) {
        app_.sessao.interacao.informa("Grupo não cadastrado");
        throw std::runtime_error("grupo não cadastrado");
    }
}

void TfoMenuEmpresa::posicionaNoUltimoLogin() {
    try {
        // Login.ini in the program folder names the last company used. Any failure leaves the
        // current row where it was.
        const auto nome = LeIni(app_.sessao.pastaPrograma + "Login.ini", "BaseDadosUltLogin", "Base");
        if (!nome.empty() && tbEmpresa.localiza("Nome", {motor::Valor(nome)})) mostraLinhaAtual();
    } catch (const std::exception&) {
    }
}

void TfoMenuEmpresa::chamadaExterna() {
    auto& s = app_.sessao;
    if (!tbEmpresa.ativo()) abreRegistro();
    if (tbEmpresa.ativo()) {
        tbEmpresa.primeiro();
        // The second argument is the company code. If it is missing or unparsable, the first
        // company stays current.
        if (const auto codigo = InteiroDoTexto(apara(s.argumento(2))))
            tbEmpresa.localiza("Codigo", {motor::Valor(static_cast<int64_t>(*codigo))});
        mostraLinhaAtual();
    }
    s.ChamadaExterna = true;
    s.DirBaseLogin = app_.leDirBaseLogin();
    // The fourth and fifth arguments are the user and their level. They are stored before
    // LiberaPermissoes and LiberaParametros run.
    s.UsuarioAtual = apara(s.argumento(4));
    s.NivelUsuario = apara(s.argumento(5));
    LiberaPermissoes(s);
    LiberaParametros(s);
    // Stopped so the timer does not make a second choice after this one.
    Timer1.stop();
    BtnOkClick();
}

void TfoMenuEmpresa::BtnOkClick() {
    // emEscolha_ blocks a second choice while the branch selection runs, such as Enter or a double
    // click on a list that stays visible.
    if (emEscolha_ || app_.encerrado()) return;
    auto& s = app_.sessao;
    // An empty or unparsable group counts as 0.
    s.GrupoEmpresa = cGrupo.empty() ? 0 : InteiroDoTexto(cGrupo).value_or(0);
    // With fewer than two companies, the next timer tick closes the form instead of choosing
    // again.
    if (nQtdEmpresas < 2) fecharNaProximaVez_ = true;
    // The root is taken from the alias path before apontaAlias changes it. Each company folder
    // therefore hangs from the installation's root, not from the previous company's folder.
    const auto raiz = RaizDosDados(s.motor.pastaAlias(Sessao::kAlias), app_.raizConfigurada);

    // Reset first, so that a closed or empty registry leaves no values from a company chosen
    // earlier.
    s.Lojas.clear();
    s.MultiEmpresas = s.ClienteUnico = s.ProdutoUnico = false;
    if (registroDisponivel() && !tbEmpresa.vazio()) preencheSessaoDaEmpresa();
    // Without a registry row, the alias keeps pointing where it was.
    if (nQtdEmpresas >= 1 && registroDisponivel() && !tbEmpresa.vazio()) {
        s.DirDados = DirDadosDaEmpresa(raiz, tbEmpresa.campo("Diretorio").comoTexto());
        s.EmpresaMatriz = EhEmpresaMatriz(s.DirDados);
        app_.apontaAlias(s.DirDados);
    }
    // Read back from the engine, so the session matches the alias in both cases.
    s.CaminhoAlias = s.motor.pastaAlias(Sessao::kAlias);
    s.DirBaseLogin = app_.leDirBaseLogin();
    escolheEmpresa();
}

void TfoMenuEmpresa::preencheSessaoDaEmpresa() {
    auto& s = app_.sessao;
    s.LojaAtual = static_cast<int>(tbEmpresa.campo("LOJA").comoInteiro());
    s.NomeEmpresa = motor::maiusculas(tbEmpresa.campo("Nome").comoTexto());
    s.QtdEmpresas = nQtdEmpresas;
    s.MultiEmpresas = tbEmpresa.campo("MULTIEMPRESAS").comoBool();
    s.ClienteUnico = tbEmpresa.campo("CLIENTEUNICO").comoBool();
    s.ProdutoUnico = tbEmpresa.campo("PRODUTOUNICO").comoBool();
    // The scan below moves the table, so the chosen row is bookmarked and returned to afterwards.
    // Without this, reads after the scan would see the last row instead.
    bRegAnt = tbEmpresa.marcador();
    for (tbEmpresa.primeiro(); !tbEmpresa.eof(); tbEmpresa.proximo()) {
        const auto loja = tbEmpresa.campo("LOJA").comoInteiro();
        // Loja 0 marks the main store's folder. If several rows have 0, the last one read wins.
        if (loja == 0) s.DirLojaPrincipal = tbEmpresa.campo("Diretorio").comoTexto();
        // At most kMaximoLojas entries are kept, in table order. Codes are padded to two digits,
        // so 3 becomes "03".
        if (s.Lojas.size() < static_cast<size_t>(Sessao::kMaximoLojas))
            s.Lojas.push_back({CompletaEsquerda(std::to_string(loja), 2, '0'), tbEmpresa.campo("Diretorio").comoTexto(),
                               tbEmpresa.campo("Nome").comoTexto()});
    }
    tbEmpresa.irParaMarcador(bRegAnt);
}

void TfoMenuEmpresa::escolheEmpresa() {
    emEscolha_ = true;
    // Made afresh for each choice, since it is reset when the branch selection returns.
    if (!menuFilial_) menuFilial_ = std::make_unique<TMenuFilial>(app_);
    // With command-line arguments the list stays as it is. Without them it hides while the branch
    // selection runs.
    if (app_.sessao.argumentos.empty()) hide();
    app_.sessao.interacao.executa(*menuFilial_);
    // The branch selection is gone: its forms and tables are closed, and the list comes back.
    menuFilial_.reset();
    emEscolha_ = false;
    if (app_.encerrado()) return;
    // A form that is still visible gets no show event, so FormShow is queued directly. A hidden
    // form reaches FormShow through show() and showEvent.
    if (isVisible()) QMetaObject::invokeMethod(this, [this] { FormShow(); }, Qt::QueuedConnection);
    else show();
}

void TfoMenuEmpresa::LocalizaEmpresaClick() {
    const auto nome = app_.sessao.interacao.entrada("Nome Empresa", "Nome", "");
    if (!nome || !tbEmpresa.ativo()) return;
    // Case-insensitive prefix search on Nome. A cancelled prompt or a closed registry does
    // nothing.
    if (tbEmpresa.localiza("Nome", {motor::Valor(*nome)}, {.ignoraMaiusculas = true, .chaveParcial = true}))
        mostraLinhaAtual();
}

void TfoMenuEmpresa::closeEvent(QCloseEvent* evento) {
    Timer1.stop();
    app_.DMFilial.fechaTabelasFilial();
    // The model is detached and freed, and the table closed, before the program is told to end.
    grade->setModel(nullptr);
    modelo_.reset();
    tbEmpresa.fecha();
    QWidget::closeEvent(evento);
    // Closing the list, whether by Sair, the timer or a failed group, ends the program.
    app_.encerraPrograma();
}
