/*
 * Keeps a report's column layout in its own configuration file by reusing the grid layout helpers,
 * which read and write a file named after the grid inside a given folder; a temporary folder and a
 * temporary grid name bridge the two, and the file is copied in or out. ColunasVisiveis turns the
 * grid's header into the report's columns. TfoColunasRelatorio shows a second grid over the form's
 * model, where the user hides, moves and widens columns, and it closes with one of three result
 * codes. FormShow must run before the dialog is shown, so that its grid starts from the file.
 */
#include "printing/qt_fo_colunas_relatorio.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "ui/qt_layout_grade.h"

namespace fs = std::filesystem;

namespace {

// The grid layout helpers name the file after the grid; a scratch folder lets the file carry the
// report's name instead.
class NomeDeGrade {
public:
    // An unnamed grid is called "grade" while this object lives, so the helpers never write a bare
    // ".ini"; the destructor puts back the earlier name, an empty one included.
    explicit NomeDeGrade(QTableView& grade) : grade_(grade), anterior_(grade.objectName()) {
        if (anterior_.isEmpty()) grade_.setObjectName(QStringLiteral("grade"));
    }
    ~NomeDeGrade() { grade_.setObjectName(anterior_); }
    // For a grid named "grade" this is <pasta>/grade.ini, the file the helpers use for this grid
    // in that folder.
    std::string arquivoEm(const QTemporaryDir& pasta) const {
        return (fs::path(pasta.path().toStdString()) / (grade_.objectName().toStdString() + ".ini")).string();
    }

private:
    QTableView& grade_;
    QString anterior_;
};

QPushButton* botao(const char* nome, const QString& texto, const QString& dica, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    QFont fonte = b->font();
    fonte.setBold(true);
    b->setFont(fonte);
    // Not auto-default, so giving one of these buttons focus never makes Enter press it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The helper writes into a scratch folder, which goes away when pasta leaves scope, and its file
// is then copied over arquivo; any failure throws std::runtime_error.
void SalvaColunasRelatorio(QTableView& grade, const std::string& arquivo) {
    QTemporaryDir pasta;
    if (!pasta.isValid()) throw std::runtime_error("Não foi possível criar uma pasta temporária.");
    NomeDeGrade nome(grade);
    SalvaColunasGrade(true, grade, pasta.path().toStdString());
    std::error_code erro;
    // The error from making the folders is not checked on its own: copy_file resets erro, and a
    // folder that could not be made makes the copy fail, which is reported.
    fs::create_directories(fs::path(arquivo).parent_path(), erro);
    fs::copy_file(nome.arquivoEm(pasta), arquivo, fs::copy_options::overwrite_existing, erro);
    if (erro) throw std::runtime_error("Não foi possível gravar " + arquivo + ": " + erro.message());
}

bool CarregaColunasRelatorio(QTableView& grade, const std::string& arquivo) {
    std::error_code erro;
    if (!fs::exists(arquivo, erro)) return false;
    QTemporaryDir pasta;
    if (!pasta.isValid()) return false;
    NomeDeGrade nome(grade);
    const std::string copia = nome.arquivoEm(pasta);
    fs::copy_file(arquivo, copia, erro);
    if (erro) return false;
    CarregaColunasGrade(grade, pasta.path().toStdString());
    // The helper deletes a file it cannot apply, so a copy that is still there means the layout
    // was loaded; when the copy is gone the configuration file no longer fits, and it is deleted
    // too.
    if (fs::exists(copia, erro)) return true;
    fs::remove(arquivo, erro);
    return false;
}

// Walks the header by visual position and maps each position to its model column, so the order is
// the one on screen: with columns 0, 1 and 2, column 2 dragged first and column 1 hidden, the
// result is 2 then 0. With no model the list is empty.
std::vector<ColunaModelo> ColunasVisiveis(const QTableView& grade) {
    std::vector<ColunaModelo> colunas;
    const QHeaderView& cabecalho = *grade.horizontalHeader();
    const QAbstractItemModel* modelo = grade.model();
    if (!modelo) return colunas;
    for (int visual = 0; visual < cabecalho.count(); ++visual) {
        const int c = cabecalho.logicalIndex(visual);
        if (cabecalho.isSectionHidden(c)) continue;
        const std::string titulo = modelo->headerData(c, Qt::Horizontal).toString().toStdString();
        colunas.push_back({c, {titulo, cabecalho.sectionSize(c)}});
    }
    return colunas;
}

// The model is not owned and is shared with the form's grid; the dialog changes only how this
// grid's header shows it.
TfoColunasRelatorio::TfoColunasRelatorio(QAbstractItemModel& modelo, std::string arquivo, QWidget* pai)
    : QDialog(pai), arquivo_(std::move(arquivo)) {
    setObjectName(QStringLiteral("foColunasRelatorio"));
    setWindowTitle(QStringLiteral("Aguarde o procedimento..."));
    setFixedSize(850, 235);

    lbInstrucao = new QLabel(QStringLiteral("Escolha as colunas presentes no relatório, e configure o posicionamento e "
                                            "tamanho através do grid :"),
                             this);
    grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(&modelo);
    grade->setFixedSize(820, 135);
    grade->setToolTip(QStringLiteral("Clique na seta (parte superior) para adicionar ou remover colunas; Altere a "
                                     "ordem das colunas; Aumente ou diminua o tamanho das colunas;"));
    grade->horizontalHeader()->setSectionsMovable(true);
    grade->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);

    menuColunas_ = new QMenu(this);
    btnColunas = new QToolButton(this);
    btnColunas->setObjectName(QStringLiteral("btnColunas"));
    btnColunas->setArrowType(Qt::DownArrow);
    btnColunas->setPopupMode(QToolButton::InstantPopup);
    btnColunas->setMenu(menuColunas_);
    btnColunas->setToolTip(grade->toolTip());
    // Rebuilt each time it opens, so the checks follow columns hidden or shown since the last
    // opening.
    connect(menuColunas_, &QMenu::aboutToShow, this, [this] { preencheMenu(); });
    connect(grade->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& ponto) {
                preencheMenu();
                menuColunas_->popup(grade->horizontalHeader()->mapToGlobal(ponto));
            });

    btnConfirmar = botao("btnConfirmar", QStringLiteral("Confirmar"),
                         QStringLiteral("Clique para salvar o layout do relatório e em seguida imprimir..."), this);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"),
                        QStringLiteral("Clique para sair sem salvar o layout do relatório e em seguida imprimir..."), this);
    btnRestaurar = botao("btnRestaurar", QStringLiteral("Restaurar"),
                         QStringLiteral("Clique para sair sem salvar e restaurar o layout original do relatório e em "
                                        "seguida imprimir..."),
                         this);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    // Cancelar closes without touching the configuration file.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(kCancelar); });
    connect(btnRestaurar, &QPushButton::clicked, this, [this] { btnRestaurarClick(); });

    auto* topo = new QHBoxLayout;
    topo->addWidget(btnColunas);
    topo->addWidget(lbInstrucao, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnRestaurar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grade);
    layout->addLayout(botoes);
}

// A missing file is seeded from the form's grid, then loaded. When the file does not fit,
// CarregaColunasRelatorio deletes it, so it is written again from the form's grid and loaded once
// more. Write errors are thrown to the caller.
void TfoColunasRelatorio::FormShow(QTableView& gradeDoForm) {
    std::error_code erro;
    if (!fs::exists(arquivo_, erro)) SalvaColunasRelatorio(gradeDoForm, arquivo_);
    if (!CarregaColunasRelatorio(*grade, arquivo_)) {
        SalvaColunasRelatorio(gradeDoForm, arquivo_);
        CarregaColunasRelatorio(*grade, arquivo_);
    }
}

// With 6 columns and 5 of them hidden, 6 - 5 = 1 column is visible, so a request to hide it is
// ignored.
void TfoColunasRelatorio::mostraColuna(int coluna, bool visivel) {
    QHeaderView& cabecalho = *grade->horizontalHeader();
    // The last visible column stays: a report needs at least one.
    if (!visivel && cabecalho.count() - cabecalho.hiddenSectionCount() <= 1) return;
    cabecalho.setSectionHidden(coluna, !visivel);
}

// Clearing drops the actions from the last opening. Each action keeps its model index rather than
// its position, so it reaches the same column after columns are moved.
void TfoColunasRelatorio::preencheMenu() {
    menuColunas_->clear();
    const QAbstractItemModel* modelo = grade->model();
    const QHeaderView& cabecalho = *grade->horizontalHeader();
    for (int visual = 0; visual < cabecalho.count(); ++visual) {
        const int c = cabecalho.logicalIndex(visual);
        QAction* acao = menuColunas_->addAction(modelo->headerData(c, Qt::Horizontal).toString());
        acao->setCheckable(true);
        acao->setChecked(!cabecalho.isSectionHidden(c));
        connect(acao, &QAction::toggled, this, [this, c](bool marcada) { mostraColuna(c, marcada); });
    }
}

void TfoColunasRelatorio::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
}

// A failed save is kept in erroGravacao_ instead of thrown, so the dialog still closes with
// kConfirmar and the caller can print and then tell why the layout was not kept.
void TfoColunasRelatorio::btnConfirmarClick() {
    try {
        SalvaColunasRelatorio(*grade, arquivo_);
    } catch (const std::exception& e) {
        erroGravacao_ = e.what();
    }
    done(kConfirmar);
}

// A missing file or a failed delete is ignored; the result code alone tells the caller to restore.
void TfoColunasRelatorio::btnRestaurarClick() {
    std::error_code erro;
    fs::remove(arquivo_, erro);
    done(kRestaurar);
}
