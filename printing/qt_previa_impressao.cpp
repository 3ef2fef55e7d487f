/*
 * Lays text print pages out on paged devices. ColunasDaImpressao finds the widest line.
 * DesenhaPaginasImpressao divides the device's size into that many columns and the needed lines,
 * then draws each styled run with a fixed-pitch font stretched or squeezed sideways to fit a
 * column. SalvaPdfImpressao sends that same drawing to an A4 PDF. TfoPreviaImpressao answers the
 * preview's paint requests with the same routine and adds a PDF button through
 * AcrescentaSalvarPdf; PlataformaPrevia reads a print file into pages and runs that dialog
 * modally.
 */
#include "printing/qt_previa_impressao.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QToolBar>
#include <algorithm>

namespace {

// The columns a line takes up to its last character that is not a blank: blanks at the end of a
// line (after a double-width run they would be many) take no room on the sheet.
int colunasDaLinha(const LinhaImpressa& linha) {
    // colunas counts every column so far; ocupadas is reset to colunas after each non-blank.
    // Example: a normal run "AB  " gives 2; a double-width run "A " gives colunas 4 but ocupadas
    // 2.
    int colunas = 0, ocupadas = 0;
    for (const auto& t : linha) {
        const QString texto = QString::fromStdString(t.texto);
        const int largura = t.estilo.expandido ? 2 : 1;
        for (const QChar c : texto) {
            colunas += largura;
            if (c != QLatin1Char(' ')) ocupadas = colunas;
        }
    }
    return ocupadas;
}

}  // namespace

int ColunasDaImpressao(const std::vector<PaginaImpressa>& paginas) {
    // The floor of 80 keeps short reports at the usual pitch instead of enlarging their characters
    // to fill the sheet.
    int colunas = 80;
    for (const auto& p : paginas)
        for (const auto& l : p) colunas = std::max(colunas, colunasDaLinha(l));
    return colunas;
}

bool DesenhaPaginasImpressao(QPagedPaintDevice& dispositivo, const std::vector<PaginaImpressa>& paginas,
                             int linhasPorPagina, const LinhaDesenhada& aoDesenhar) {
    QPainter pintor;
    if (!pintor.begin(&dispositivo)) return false;
    // Lines per sheet are at least 1 and at least the longest page, so no line falls off the
    // bottom: with 66 asked and a page of 70 lines, every sheet is divided into 70.
    int linhas = std::max(linhasPorPagina, 1);
    for (const auto& p : paginas) linhas = std::max(linhas, static_cast<int>(p.size()));
    const int colunas = ColunasDaImpressao(paginas);
    // Example: a device 2400 px wide with 120 columns gives a pitch of 20 px; 3300 px high with 66
    // lines gives 50 px per line.
    const double passo = static_cast<double>(dispositivo.width()) / colunas;
    const double alturaLinha = static_cast<double>(dispositivo.height()) / linhas;

    // A fixed-pitch font as tall as a line allows, drawn widened or narrowed so that one
    // character takes one column.
    QFont base(QStringLiteral("Courier New"));
    base.setStyleHint(QFont::TypeWriter);
    base.setFixedPitch(true);
    // The glyphs take 85% of a line's height, leaving a gap between lines; the size never drops
    // below 1 px.
    base.setPixelSize(std::max(1, static_cast<int>(alturaLinha * 0.85)));
    pintor.setFont(base);
    const QFontMetricsF medida(pintor.font(), pintor.device());
    // Example: a pitch of 20 px with an 'M' 25 px wide gives a scale of 0.8; the 0.01 floor avoids
    // dividing by zero.
    const double escala = passo / std::max(medida.horizontalAdvance(QLatin1Char('M')), 0.01);
    const double ascendente = medida.ascent();

    for (size_t np = 0; np < paginas.size(); ++np) {
        if (np > 0) dispositivo.newPage();
        const auto& pagina = paginas[np];
        for (size_t nl = 0; nl < pagina.size(); ++nl) {
            // Baseline of line nl: the top of its band plus the font's ascent.
            const double y = static_cast<double>(nl) * alturaLinha + ascendente;
            int coluna = 0;
            std::string desenhado;
            for (const auto& trecho : pagina[nl]) {
                QFont fonte = base;
                fonte.setBold(trecho.estilo.negrito);
                fonte.setItalic(trecho.estilo.italico);
                fonte.setUnderline(trecho.estilo.sublinhado);
                pintor.setFont(fonte);
                const double largura = trecho.estilo.expandido ? 2 * escala : escala;
                const QString texto = QString::fromStdString(trecho.texto);
                pintor.save();
                pintor.scale(largura, 1.0);
                // Only x is scaled, so the x position is divided by the same factor to land at
                // coluna*passo: column 10, pitch 20 and factor 1.6 draw at 125, which scaling
                // turns back into 200.
                pintor.drawText(QPointF(coluna * passo / largura, y), texto);
                pintor.restore();
                // Counts UTF-16 units, two per character of a double-width run, as colunasDaLinha
                // does, so runs line up with the column count used for the pitch.
                coluna += static_cast<int>(texto.size()) * (trecho.estilo.expandido ? 2 : 1);
                desenhado += trecho.texto;
            }
            // Called after each line, even a line with no runs, with the concatenated text of its
            // runs.
            if (aoDesenhar) aoDesenhar(static_cast<int>(np), static_cast<int>(nl), desenhado);
        }
    }
    // The result of end() becomes the result of the whole drawing.
    return pintor.end();
}

bool SalvaPdfImpressao(const std::vector<PaginaImpressa>& paginas, int linhasPorPagina, const std::string& caminho,
                       const LinhaDesenhada& aoDesenhar) {
    QPdfWriter pdf(QString::fromStdString(caminho));
    // A4 at 300 dpi with 12 mm left margin and 10 mm on the other sides.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(12, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("Controle de Orçamentos e Ordens de Serviço"));
    // A print without pages is still a sheet, as the printer would feed.
    const std::vector<PaginaImpressa> umaEmBranco(1);
    return DesenhaPaginasImpressao(pdf, paginas.empty() ? umaEmBranco : paginas, linhasPorPagina, aoDesenhar);
}

void AcrescentaSalvarPdf(QPrintPreviewDialog& previa, std::function<std::string()>& perguntaArquivo,
                         std::function<void()> aoSalvar) {
    // The button is added only if the preview has a tool bar; perguntaArquivo is set either way.
    // The lambda keeps a reference to previa, so it must not be called after previa is destroyed.
    if (auto* barra = previa.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* salvar = barra->addAction(QStringLiteral("Salvar PDF"));
        salvar->setObjectName(QStringLiteral("SalvarPdf"));
        QObject::connect(salvar, &QAction::triggered, &previa, std::move(aoSalvar));
    }
    perguntaArquivo = [&previa] {
        return QFileDialog::getSaveFileName(&previa, QStringLiteral("Salvar PDF"), QDir::homePath(),
                                            QStringLiteral("PDF (*.pdf)"))
            .toStdString();
    };
}

std::string ComExtensaoPdf(std::string caminho) {
    // Compared without case: "a.PDF" stays, "a" becomes "a.pdf", and "a.pdf.txt" becomes
    // "a.pdf.txt.pdf".
    if (!QString::fromStdString(caminho).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) caminho += ".pdf";
    return caminho;
}

TfoPreviaImpressao::TfoPreviaImpressao(Interacao& interacao, std::vector<PaginaImpressa> paginas,
                                       int linhasPorPagina, QWidget* pai)
    : QPrintPreviewDialog(pai), interacao_(interacao), paginas_(std::move(paginas)), linhasPorPagina_(linhasPorPagina) {
    // The same one-page rule, so the preview always has a sheet to show.
    if (paginas_.empty()) paginas_.emplace_back();
    setWindowTitle(QStringLiteral("Visualizar Página"));
    resize(900, 760);
    // The preview asks for a repaint whenever it needs one, and all pages are redrawn each time;
    // the drawing's result is not checked here.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* impressora) { DesenhaPaginasImpressao(*impressora, paginas_, linhasPorPagina_); });
    // Sets perguntaArquivo to the file dialog; a test can replace it after construction.
    AcrescentaSalvarPdf(*this, perguntaArquivo, [this] { SalvaPdfClick(); });
}

void TfoPreviaImpressao::SalvaPdfClick() {
    // An empty answer, as when the user cancels, writes nothing and shows no message.
    std::string caminho = perguntaArquivo ? perguntaArquivo() : std::string();
    if (caminho.empty()) return;
    caminho = ComExtensaoPdf(std::move(caminho));
    if (!SalvaPdfImpressao(paginas_, linhasPorPagina_, caminho))
        interacao_.erro("Não foi possível gravar o arquivo " + caminho);
}

bool PlataformaPrevia::visualizaImpressao(const std::string& arquivo, int linhasPorPagina) {
    auto paginas = LePaginasDaImpressao(arquivo, linhasPorPagina);
    if (!paginas) return false;
    // Runs through the interaction port; true is returned however the dialog ends, false only when
    // the file could not be read.
    TfoPreviaImpressao previa(interacao_, std::move(*paginas), linhasPorPagina);
    interacao_.executa(previa);
    return true;
}
