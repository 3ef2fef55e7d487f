/*
 * Builds the window that shows a print file one page at a time. The constructor puts a read-only,
 * non-wrapping text area in the system fixed-pitch font between a navigation bar and the file's
 * path. It wires the buttons and window shortcuts to mostraPagina, sizes the window from that
 * font, and shows the first page. mostraPagina rebuilds the text from the chosen page's lines and
 * styled runs, then updates the page label and which buttons are enabled. VisualizaImpressao reads
 * the pages with LePaginasDaImpressao and opens a window of its own for them, which deletes itself
 * when closed.
 */
#include "printing/qt_fo_visualiza_impressao.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

// The window opens wide enough for the 100 columns of most reports (and the margins and the
// scroll bar); wider pages scroll.
constexpr int kColunasVisiveis = 110;

// Every button gets an object name so it can be found by name, and is kept from becoming an
// auto-default button.
QPushButton* botao(const char* nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

// With a window context the key works wherever focus is inside this window, including the text
// area; the action is parented to the window, so it goes away with it.
void atalho(QWidget* janela, const QKeySequence& tecla, std::function<void()> acao) {
    auto* a = new QAction(janela);
    a->setShortcut(tecla);
    a->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(a, &QAction::triggered, janela, std::move(acao));
    janela->addAction(a);
}

}  // namespace

TfoVisualizaImpressao::TfoVisualizaImpressao(const std::string& arquivo, std::vector<PaginaImpressa> paginas,
                                             QWidget* pai)
    : QWidget(pai, Qt::Window), paginas_(std::move(paginas)) {
    // Keeps at least one page, so quantidadePaginas() is never below 1 and the range 0..n-1 that
    // mostraPagina clamps into and indexes always exists.
    if (paginas_.empty()) paginas_.emplace_back();
    setObjectName(QStringLiteral("foVisualizaImpressao"));
    const QString caminho = QString::fromStdString(arquivo);
    setWindowTitle(QStringLiteral("Visualizar Impressão - ") +
                   QString::fromStdString(std::filesystem::path(arquivo).filename().string()));

    Texto = new QTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    Texto->setLineWrapMode(QTextEdit::NoWrap);
    Texto->setAcceptRichText(false);
    // The same font later measures the window's starting size.
    const QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Texto->document()->setDefaultFont(fonte);
    Texto->document()->setDocumentMargin(12);

    BtnPrimeira = botao("BtnPrimeira", QStringLiteral("|< Primeira"), this);
    BtnAnterior = botao("BtnAnterior", QStringLiteral("< Anterior"), this);
    LbPagina = new QLabel(this);
    LbPagina->setObjectName(QStringLiteral("LbPagina"));
    LbPagina->setAlignment(Qt::AlignCenter);
    LbPagina->setMinimumWidth(120);
    BtnProxima = botao("BtnProxima", QStringLiteral("Próxima >"), this);
    BtnUltima = botao("BtnUltima", QStringLiteral("Última >|"), this);
    BtnFechar = botao("BtnFechar", QStringLiteral("Fechar"), this);
    LbArquivo = new QLabel(QStringLiteral("Arquivo: ") + caminho, this);
    LbArquivo->setObjectName(QStringLiteral("LbArquivo"));
    LbArquivo->setTextFormat(Qt::PlainText);
    LbArquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* navegacao = new QHBoxLayout;
    navegacao->addWidget(BtnPrimeira);
    navegacao->addWidget(BtnAnterior);
    navegacao->addWidget(LbPagina);
    navegacao->addWidget(BtnProxima);
    navegacao->addWidget(BtnUltima);
    navegacao->addStretch();
    navegacao->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navegacao);
    layout->addWidget(Texto, 1);
    layout->addWidget(LbArquivo);

    connect(BtnPrimeira, &QPushButton::clicked, this, [this] { mostraPagina(0); });
    // Previous and next may ask for page -1 or page n; mostraPagina clamps these, so at either end
    // the shortcuts, which are never disabled, leave the page as it is.
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { mostraPagina(pagina_ - 1); });
    connect(BtnProxima, &QPushButton::clicked, this, [this] { mostraPagina(pagina_ + 1); });
    connect(BtnUltima, &QPushButton::clicked, this, [this] { mostraPagina(quantidadePaginas() - 1); });
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    atalho(this, QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { mostraPagina(pagina_ + 1); });
    atalho(this, QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { mostraPagina(pagina_ - 1); });
    atalho(this, QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { mostraPagina(0); });
    atalho(this, QKeySequence(Qt::CTRL | Qt::Key_End), [this] { mostraPagina(quantidadePaginas() - 1); });
    atalho(this, QKeySequence(Qt::Key_Escape), [this] { close(); });

    const QFontMetricsF medidas(fonte);
    // Example: if 'M' advances 8 px and lines are 16 px apart, the width is 8*110+60 = 940 and the
    // height 16*50+100 = 900, before the screen limits below.
    int largura = static_cast<int>(medidas.horizontalAdvance(QLatin1Char('M')) * kColunasVisiveis) + 60;
    int altura = static_cast<int>(medidas.lineSpacing() * 50) + 100;
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // Never wider than the screen's free area and never taller than 90% of it; larger pages
        // scroll instead.
        largura = std::min(largura, area.width());
        altura = std::min(altura, area.height() * 9 / 10);
    }
    resize(largura, altura);
    mostraPagina(0);
}

void TfoVisualizaImpressao::mostraPagina(int pagina) {
    // With 3 pages, a request for 5 shows page 2 and a request for -1 shows page 0.
    pagina_ = std::clamp(pagina, 0, quantidadePaginas() - 1);
    Texto->clear();
    QTextCursor cursor(Texto->document());
    bool primeira = true;
    for (const LinhaImpressa& linha : paginas_[static_cast<size_t>(pagina_)]) {
        // A new block only between lines, so the first line fills the document's existing first
        // block and no empty paragraph is left after the last line.
        if (!primeira) cursor.insertBlock();
        primeira = false;
        for (const TrechoImpresso& trecho : linha) {
            // A fresh format for each run, so the style of one run never carries into the next.
            QTextCharFormat formato;
            formato.setFontWeight(trecho.estilo.negrito ? QFont::Bold : QFont::Normal);
            formato.setFontItalic(trecho.estilo.italico);
            formato.setFontUnderline(trecho.estilo.sublinhado);
            // Double width: the characters drawn twice as wide, two columns each, as on paper.
            if (trecho.estilo.expandido) formato.setFontStretch(200);
            cursor.insertText(QString::fromStdString(trecho.texto), formato);
        }
    }
    // Puts the view back at the top of the rebuilt page.
    Texto->moveCursor(QTextCursor::Start);

    LbPagina->setText(QStringLiteral("Página %1 de %2").arg(pagina_ + 1).arg(quantidadePaginas()));
    // A button is enabled only when pressing it would change the page.
    BtnPrimeira->setEnabled(pagina_ > 0);
    BtnAnterior->setEnabled(pagina_ > 0);
    BtnProxima->setEnabled(pagina_ + 1 < quantidadePaginas());
    BtnUltima->setEnabled(pagina_ + 1 < quantidadePaginas());
}

bool VisualizaImpressao(const std::string& arquivo, int linhasPorPagina) {
    auto paginas = LePaginasDaImpressao(arquivo, linhasPorPagina);
    // An unreadable file returns before any window is created.
    if (!paginas) return false;
    // The window has no parent; WA_DeleteOnClose frees it when closed, and this function returns
    // at once without waiting for it.
    auto* janela = new TfoVisualizaImpressao(arquivo, std::move(*paginas));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    janela->raise();
    janela->activateWindow();
    return true;
}
