/*
 * Carries out the print platform with Qt. External programs run through QProcess and are waited
 * for; print files open in the viewer window; and the desktop's printers are listed. Graphic pages
 * are drawn on one QPrinter that the print-setup dialog also edits, so the settings chosen there
 * apply to the pages printed afterwards. A small window without a parent shows progress captions;
 * it is held through a QPointer, which goes null once the window is closed and deleted, and the
 * destructor closes it.
 */
#include "printing/qt_plataforma_impressao.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include "engine/texto.h"
#include "printing/impressao_texto.h"
#include "printing/qt_fo_visualiza_impressao.h"
#include "ui/qt_janela_progresso.h"

PlataformaImpressaoQt::PlataformaImpressaoQt() : impressora_(std::make_unique<QPrinter>()) {}

PlataformaImpressaoQt::~PlataformaImpressaoQt() { fechaAviso(); }

// Returns -1 when the program cannot start or crashes, and its exit code otherwise;
// waitForFinished(-1) blocks without a time limit until the program ends.
int PlataformaImpressaoQt::executa(const std::string& programa, const std::vector<std::string>& argumentos) {
    QStringList lista;
    for (const auto& a : argumentos) lista << QString::fromStdString(a);
    QProcess processo;
    processo.start(QString::fromStdString(programa), lista);
    if (!processo.waitForStarted() || !processo.waitForFinished(-1)) return -1;
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

bool PlataformaImpressaoQt::visualizaImpressao(const std::string& arquivo, int linhasPorPagina) {
    return VisualizaImpressao(arquivo, linhasPorPagina);
}

std::vector<std::string> PlataformaImpressaoQt::impressorasInstaladas() {
    std::vector<std::string> entradas;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        // Each entry reads "<description> on <queue name>"; a printer with an empty description
        // shows its name twice.
        const QString descricao = info.description().isEmpty() ? info.printerName() : info.description();
        entradas.push_back((descricao + QStringLiteral(" on ") + info.printerName()).toStdString());
    }
    return entradas;
}

void PlataformaImpressaoQt::configuraImpressoraGrafica() {
    // The dialog's result is not checked: settings the user accepts are written into the shared
    // printer, and a cancel leaves it as it was.
    QPrintDialog dialogo(impressora_.get());
    dialogo.exec();
}

void PlataformaImpressaoQt::imprimePaginaGrafica(const PaginaGrafica& pagina) {
    QPrinter& impressora = *impressora_;
    // Orientation and document name are set before begin(), which starts the job that uses them.
    impressora.setPageOrientation(pagina.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    impressora.setDocName(QString::fromStdString(pagina.titulo));
    QPainter pintor;
    if (!pintor.begin(&impressora)) {
        const std::string nome = impressora.printerName().toStdString();
        throw ErroImpressao("Não foi possível imprimir na impressora " + nome + ".");
    }
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    // Compressed print uses 8 points in landscape and 7 in portrait; every other print uses 12.
    fonte.setPointSize(pagina.compactada ? (pagina.paisagem ? 8 : 7) : 12);
    pintor.setFont(fonte);
    const QFontMetrics medidas = pintor.fontMetrics();
    // A cell is placed by its column: x is the column times the width of 'M', the baseline sits at
    // the line top plus the ascent, and each line moves down by the font's height.
    const int avanco = medidas.horizontalAdvance(QLatin1Char('M'));
    const int altura = medidas.height();
    int y = 0;
    for (const auto& linha : pagina.linhas) {
        int x = 0;
        for (const auto& celula : linha) {
            // A printer sequence keeps its place on the line but draws nothing.
            if (!celula.empty() && static_cast<unsigned char>(celula.front()) >= ' ' && celula != " ")
                pintor.drawText(x * avanco, y + medidas.ascent(), QString::fromStdString(celula));
            // The column advances by characters, not bytes, so a two-byte UTF-8 letter still takes
            // one column.
            x += static_cast<int>(motor::caracteresUtf8(celula));
        }
        y += altura;
    }
    pintor.end();
}

void PlataformaImpressaoQt::mostraAviso(const std::string& legenda) {
    // The window is built once and then reused; later calls only change its title, which carries
    // the caption.
    if (!aviso_) {
        aviso_ = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        aviso_->setAttribute(Qt::WA_DeleteOnClose);
        aviso_->setFixedSize(300, 32);
        if (const QScreen* tela = QGuiApplication::primaryScreen())
            aviso_->move(tela->availableGeometry().center() - aviso_->rect().center());
        aviso_->show();
    }
    aviso_->setWindowTitle(QString::fromStdString(legenda));
}

void PlataformaImpressaoQt::fechaAviso() {
    // Deletes the window only if it still exists; after a close the QPointer is null, so a second
    // call does nothing.
    if (aviso_) delete aviso_.data();
}

void PlataformaImpressaoQt::processaEventos() { ProcessaEventosDoTrabalho(aviso_); }
