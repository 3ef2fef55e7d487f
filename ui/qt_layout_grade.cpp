/*
 * Keeps per-user grid column layouts and form placements in small ini files, one per grid or form
 * name, under the layouts folder. A grid's columns pass through LeColunasSalvas and
 * GravaColunasSalvas, each column matched by the name identidade gives it. Loading replays the
 * saved order, widths, visibility and titles onto the header; saving reads them back in visual
 * order. A form's placement is read once by RestauraPosicaoForm, which also installs a
 * GuardaPosicaoForm child that rewrites the file on every close or hide; writers delete the old
 * file before writing a new one.
 */
#include "ui/qt_layout_grade.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QWidget>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ui/qt_colunas_salvas.h"
#include "ui/qt_modelo_grade.h"

namespace fs = std::filesystem;

namespace {

// fs::path adds a separator only when one is needed, so dirIni "cfg" and "cfg/" with nome
// "Clientes" both give "cfg/Clientes.ini"; an empty dirIni gives the relative "Clientes.ini".
std::string arquivoIni(const std::string& dirIni, const std::string& nome) {
    return (fs::path(dirIni) / (nome + ".ini")).string();
}

std::string arquivoGrade(const QTableView& grade, const std::string& dirIni) {
    return arquivoIni(dirIni, grade.objectName().toStdString());
}

// The error_code overload does not throw: a file that is missing or cannot be removed is passed
// over in silence.
void apaga(const std::string& arquivo) {
    std::error_code erro;
    fs::remove(arquivo, erro);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The name a column is known by in the file.
QString identidade(const QAbstractItemModel& modelo, int coluna) {
    // The cast is dynamic, so any model other than ModeloGrade falls through to its display header
    // text.
    if (const auto* m = dynamic_cast<const ModeloGrade*>(&modelo))
        return qs(m->colunas()[static_cast<size_t>(coluna)].campo);
    return modelo.headerData(coluna, Qt::Horizontal).toString();
}

// A hidden section reports no width; it keeps the one it had, which shows again with it.
int largura(QHeaderView& cabecalho, int coluna) {
    if (!cabecalho.isSectionHidden(coluna)) return cabecalho.sectionSize(coluna);
    // Blocking signals keeps the brief show and hide from reaching the view and other listeners.
    // The earlier blocking state is put back rather than cleared, so a caller that had blocked
    // them still has them blocked.
    const bool bloqueado = cabecalho.blockSignals(true);
    cabecalho.showSection(coluna);
    const int l = cabecalho.sectionSize(coluna);
    cabecalho.hideSection(coluna);
    cabecalho.blockSignals(bloqueado);
    return l;
}

// The names the model's columns are known by in the file.
QStringList identidades(const QAbstractItemModel& modelo) {
    QStringList r;
    for (int c = 0; c < modelo.columnCount(); ++c) r.push_back(identidade(modelo, c));
    return r;
}

// Writes the form's placement whenever it closes or hides. One per form, its child.
class GuardaPosicaoForm : public QObject {
public:
    // As the form's child it is destroyed with the form, and the filter goes with it.
    GuardaPosicaoForm(QWidget& form, std::string arquivo) : QObject(&form), arquivo_(std::move(arquivo)) {
        form.installEventFilter(this);
    }

    // An existing guard is pointed at the new file instead of a second one being added, so
    // restoring the same form twice still writes only one file per close.
    static void instala(QWidget& form, const std::string& arquivo) {
        for (QObject* filho : form.children())
            if (auto* g = dynamic_cast<GuardaPosicaoForm*>(filho)) {
                g->arquivo_ = arquivo;
                return;
            }
        new GuardaPosicaoForm(form, arquivo);
    }

    // Only events on the form itself are acted on. The base call's result is returned, so the
    // close or hide still goes through.
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (alvo == parent() && (evento->type() == QEvent::Close || evento->type() == QEvent::Hide))
            grava(*static_cast<QWidget*>(alvo));
        return QObject::eventFilter(alvo, evento);
    }

private:
    void grava(const QWidget& form) const {
        // A maximized or minimized form reports its maximized or iconic geometry; normalGeometry
        // is the restored one, so the file keeps a usable size and the Maximizado flag maximizes
        // it again.
        const QRect g = form.isMaximized() || form.isMinimized() ? form.normalGeometry() : form.geometry();
        std::error_code erro;
        fs::create_directories(fs::path(arquivo_).parent_path(), erro);
        apaga(arquivo_);  // a damaged file is replaced, not merged into
        QSettings ini(qs(arquivo_), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Posicao"));
        ini.setValue(QStringLiteral("Esquerda"), g.x());
        ini.setValue(QStringLiteral("Topo"), g.y());
        ini.setValue(QStringLiteral("Largura"), g.width());
        ini.setValue(QStringLiteral("Altura"), g.height());
        ini.setValue(QStringLiteral("Maximizado"), form.isMaximized() ? 1 : 0);
        ini.endGroup();
        ini.sync();
    }

    std::string arquivo_;
};

// Any overlap with a screen's available area counts, even a strip a few pixels wide; with no
// screens listed the answer is false.
bool naTela(const QRect& r) {
    for (const QScreen* tela : QGuiApplication::screens())
        if (tela->availableGeometry().intersects(r)) return true;
    return false;
}

}  // namespace

// Without an objectName a grid has no file name, so nothing is loaded.
void CarregaColunasGrade(QTableView& grade, const std::string& dirIni) {
    QAbstractItemModel* modelo = grade.model();
    if (!modelo || grade.objectName().isEmpty()) return;
    const std::string arquivo = arquivoGrade(grade, dirIni);
    std::error_code erro;
    if (!fs::exists(arquivo, erro)) return;
    const auto colunas = LeColunasSalvas(arquivo, identidades(*modelo));
    // A layout that LeColunasSalvas rejects is deleted, so the next save writes a fresh one.
    if (!colunas) return apaga(arquivo);
    QHeaderView& cabecalho = *grade.horizontalHeader();
    for (int visual = 0; visual < static_cast<int>(colunas->size()); ++visual) {
        const auto& c = (*colunas)[static_cast<size_t>(visual)];
        // Each saved column is moved to its visual slot in increasing order, so slots already
        // filled stay put. Example: saved order 2,0,1 over design 0,1,2: column 2 moves from slot
        // 2 to 0, giving 2,0,1; columns 0 and 1 are already in slots 1 and 2.
        cabecalho.moveSection(cabecalho.visualIndex(c.coluna), visual);
        cabecalho.resizeSection(c.coluna, c.largura);
        cabecalho.setSectionHidden(c.coluna, !c.visivel);
        if (!c.titulo.isEmpty()) modelo->setHeaderData(c.coluna, Qt::Horizontal, c.titulo);
    }
}

// The old file is removed first, so nothing stale from a damaged file survives into the new one.
void SalvaColunasGrade(bool salvar, QTableView& grade, const std::string& dirIni) {
    QAbstractItemModel* modelo = grade.model();
    if (!salvar || !modelo || grade.objectName().isEmpty()) return;
    const std::string arquivo = arquivoGrade(grade, dirIni);
    std::error_code erro;
    fs::create_directories(fs::path(arquivo).parent_path(), erro);
    apaga(arquivo);
    QHeaderView& cabecalho = *grade.horizontalHeader();
    std::vector<ColunaSalva> colunas;
    for (int visual = 0; visual < cabecalho.count(); ++visual) {
        const int c = cabecalho.logicalIndex(visual);
        // The title is what the model shows now, and the width of a hidden column comes from
        // largura, so it reappears at its old size.
        colunas.push_back({c, modelo->headerData(c, Qt::Horizontal).toString(), largura(cabecalho, c),
                           !cabecalho.isSectionHidden(c)});
    }
    GravaColunasSalvas(arquivo, identidades(*modelo), colunas);
}

void ApagaColunasGrade(QTableView& grade, const std::string& dirIni) {
    if (grade.objectName().isEmpty()) return;
    apaga(arquivoGrade(grade, dirIni));
}

std::string ArquivoPosicaoForm(const std::string& nome, const std::string& dirIni) { return arquivoIni(dirIni, nome); }

// Directory creation errors are reported only when dirIni is not empty.
std::optional<std::string> RestauraPosicaoForm(const std::string& nome, QWidget& form, const std::string& dirIni) {
    std::error_code erro;
    if (!dirIni.empty()) fs::create_directories(dirIni, erro);
    if (erro) return "Não foi possível criar a pasta " + dirIni + ": " + erro.message();
    const std::string arquivo = ArquivoPosicaoForm(nome, dirIni);
    // The guard is installed before the file is checked, so a form opened for the first time still
    // writes its placement when it closes.
    GuardaPosicaoForm::instala(form, arquivo);
    // exists reports a failed check as false, so an unreadable folder is treated as having no file
    // yet.
    if (!fs::exists(arquivo, erro)) return std::nullopt;

    QSettings ini(qs(arquivo), QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) return std::string("Acesso negado ao arquivo");
    if (ini.status() == QSettings::FormatError) return std::string("Formato de arquivo inválido");
    ini.beginGroup(QStringLiteral("Posicao"));
    // All five keys must be present and be integers; the first one missing or not a number is
    // named in the answer, and nothing is applied.
    int valores[5] = {};
    const char* chaves[5] = {"Esquerda", "Topo", "Largura", "Altura", "Maximizado"};
    for (int i = 0; i < 5; ++i) {
        const QVariant v = ini.value(QLatin1String(chaves[i]));
        if (!v.isValid()) return std::string("Valor ausente: ") + chaves[i];
        bool ok = false;
        valores[i] = v.toInt(&ok);
        if (!ok) return std::string("Valor inválido em ") + chaves[i] + ": '" + v.toString().toStdString() + "'";
    }
    const QRect r(valores[0], valores[1], valores[2], valores[3]);
    if (r.width() <= 0 || r.height() <= 0) return std::string("Tamanho inválido");
    // A screen that was there when the file was written may be gone: then only the size holds.
    if (naTela(r)) form.setGeometry(r);
    else form.resize(r.size());
    // Maximizing comes after the geometry is set, so un-maximizing returns to the saved rectangle;
    // OR-ing into the current state keeps the form's other state flags.
    if (valores[4] != 0) form.setWindowState(form.windowState() | Qt::WindowMaximized);
    return std::nullopt;
}
