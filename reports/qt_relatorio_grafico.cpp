/*
 * Paints a graphic report onto any paged Qt device. DesenhaRelatorioGrafico runs the
 * header-and-lines pagination. SalvaPdfRelatorio points it at an A4 PDF writer, and the preview
 * dialog points it at its own printer each time the preview asks for pages. Cells are placed by
 * fractions of the page width, so one report fills portrait and landscape sheets alike. The
 * preview's "Salvar PDF" goes through perguntaArquivo, ComExtensaoPdf and SalvaPdfRelatorio, and a
 * write failure is told through the Interacao.
 */
#include "reports/qt_relatorio_grafico.h"

#include "printing/qt_previa_impressao.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

QString q(const std::string& t) { return QString::fromStdString(t); }

void desenhaCelula(QPainter& pintor, const CelulaGrafica& c, double largura, double y, double altura) {
    QFont fonte = pintor.font();
    fonte.setBold(c.negrito);
    pintor.setFont(fonte);
    const QRectF area(c.x * largura, y, c.largura * largura, altura);
    const QString texto = QFontMetricsF(fonte, pintor.device()).elidedText(q(c.texto), Qt::ElideRight, area.width());
    pintor.drawText(area, (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texto);
}

}  // namespace

bool DesenhaRelatorioGrafico(QPagedPaintDevice& dispositivo, const RelatorioGrafico& r, int* paginas) {
    QPainter pintor;
    if (!pintor.begin(&dispositivo)) return false;
    const double largura = dispositivo.width();
    const double altura = dispositivo.height();
    QFont fonte(QStringLiteral("Arial"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(8);
    pintor.setFont(fonte);
    // The line pitch is the font height plus a quarter, measured against the device so its units
    // match width() and height().
    const double linha = QFontMetricsF(fonte, &dispositivo).height() * 1.25;

    int pagina = 0;
    double y = altura;  // past the foot: the first line starts a page
    auto cabecalho = [&] {
        // newPage runs only from the second header on; calling it for the first would leave a
        // blank first sheet.
        if (pagina > 0) dispositivo.newPage();
        ++pagina;
        y = 0;
        desenhaCelula(pintor, {r.nomeFilial, 0, 0.7, false, true}, largura, y, linha);
        desenhaCelula(pintor, {r.data, 0.7, 0.3, true, false}, largura, y, linha);
        y += linha;
        desenhaCelula(pintor, {r.titulo, 0, 0.7, false, true}, largura, y, linha);
        desenhaCelula(pintor, {r.hora, 0.7, 0.3, true, false}, largura, y, linha);
        y += linha;
        desenhaCelula(pintor, {r.subtitulo, 0, 0.7, false, false}, largura, y, linha);
        desenhaCelula(pintor, {RotuloPagina(pagina), 0.7, 0.3, true, false}, largura, y, linha);
        y += linha * 1.3;
        for (const auto& c : r.titulosColunas) desenhaCelula(pintor, c, largura, y, linha);
        y += linha;
        pintor.drawLine(QPointF(0, y), QPointF(largura, y));
        y += linha * 0.3;
    };
    // An empty report still gets one page with its header.
    if (r.linhas.empty()) cabecalho();
    for (const auto& l : r.linhas) {
        // A line that would cross the page bottom starts a new page first.
        if (y + linha > altura) cabecalho();
        if (l.separador) pintor.drawLine(QPointF(0, y), QPointF(largura, y));
        for (const auto& c : l.celulas) desenhaCelula(pintor, c, largura, y, linha);
        y += linha;
    }
    if (paginas) *paginas = pagina;
    // The result of end() is returned, so painting that fails at the end still gives false.
    return pintor.end();
}

// Margins are given in millimetres and the painting works in device units; at 300 dpi an A4
// portrait page less 10 mm on each side is about 2244 units wide (190 mm = 7.48 in × 300).
bool SalvaPdfRelatorio(const RelatorioGrafico& relatorio, const std::string& caminho) {
    QPdfWriter pdf(q(caminho));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(relatorio.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("Controle de Orçamentos e Ordens de Serviço"));
    pdf.setTitle(q(relatorio.titulo));
    return DesenhaRelatorioGrafico(pdf, relatorio);
}

TfoPreviaRelatorio::TfoPreviaRelatorio(Interacao& interacao, RelatorioGrafico relatorio, QWidget* pai)
    : QPrintPreviewDialog(pai), interacao_(interacao), relatorio_(std::move(relatorio)) {
    setWindowTitle(q(relatorio_.titulo));
    resize(1000, 760);
    // The orientation is set on the dialog's printer before the first paint, so the preview opens
    // in the report's orientation.
    printer()->setPageOrientation(relatorio_.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* impressora) { DesenhaRelatorioGrafico(*impressora, relatorio_); });
    AcrescentaSalvarPdf(*this, perguntaArquivo, [this] { SalvaPdfClick(); });
}

void TfoPreviaRelatorio::SalvaPdfClick() {
    // A null perguntaArquivo counts as a cancel, the same as an empty answer.
    std::string caminho = perguntaArquivo ? perguntaArquivo() : std::string();
    if (caminho.empty()) return;
    // The error message names the path as it comes back from ComExtensaoPdf, the one actually
    // written.
    caminho = ComExtensaoPdf(std::move(caminho));
    if (!SalvaPdfRelatorio(relatorio_, caminho)) interacao_.erro("Não foi possível gravar o arquivo " + caminho);
}
