#pragma once
// A text print shown as pages for a laser printer or a PDF: the print file's pages drawn with a
// fixed-pitch font scaled to the sheet, bold, double width, underline and italics as on paper.
// The preview window prints on any printer of the desktop and saves the pages as PDF, for
// sending to the client.

#include <QPrintPreviewDialog>
#include <functional>
#include <string>
#include <vector>

#include "printing/paginas_impressao.h"
#include "printing/plataforma_impressao.h"
#include "ui/interacao.h"

class QPagedPaintDevice;

// Told of each line drawn: page and line from 0, and the characters drawn on it.
using LinhaDesenhada = std::function<void(int pagina, int linha, const std::string& texto)>;

// The widest line of the pages in print columns up to its last character (double width counts
// two), at least 80.
int ColunasDaImpressao(const std::vector<PaginaImpressa>& paginas);

// Draws the pages on the device, one sheet each: `linhasPorPagina` lines (more when a page has
// more) of ColunasDaImpressao columns filling the printable area. False when the device cannot be
// painted on (a file that cannot be written).
bool DesenhaPaginasImpressao(QPagedPaintDevice& dispositivo, const std::vector<PaginaImpressa>& paginas,
                             int linhasPorPagina, const LinhaDesenhada& aoDesenhar = {});

// Writes the pages to a PDF file (A4); false when the file cannot be written.
bool SalvaPdfImpressao(const std::vector<PaginaImpressa>& paginas, int linhasPorPagina, const std::string& caminho,
                       const LinhaDesenhada& aoDesenhar = {});

// Puts "Salvar PDF" on a preview's tool bar, calling aoSalvar, and sets perguntaArquivo to ask the
// user where (a file dialog filtered to PDF). For every preview that offers the PDF.
void AcrescentaSalvarPdf(QPrintPreviewDialog& previa, std::function<std::string()>& perguntaArquivo,
                         std::function<void()> aoSalvar);
// The path the user gave, ending in ".pdf".
std::string ComExtensaoPdf(std::string caminho);

// "Visualizar Página": the preview of a print file, with "Salvar PDF" beside the print button.
class TfoPreviaImpressao : public QPrintPreviewDialog, public DialogoModal {
public:
    TfoPreviaImpressao(Interacao& interacao, std::vector<PaginaImpressa> paginas, int linhasPorPagina,
                       QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoPreviaImpressao"; }
    int executaModal() override { return exec(); }

    const std::vector<PaginaImpressa>& paginas() const { return paginas_; }
    int linhasPorPagina() const { return linhasPorPagina_; }
    // Asks where and writes the PDF; a file that cannot be written is said so.
    void SalvaPdfClick();

    // Where "Salvar PDF" writes, asked of the user; empty: not saved. Replaceable by tests.
    std::function<std::string()> perguntaArquivo;

private:
    Interacao& interacao_;
    std::vector<PaginaImpressa> paginas_;
    int linhasPorPagina_;
};

// The platform of a page preview: print files "shown on the screen" open in TfoPreviaImpressao
// (through the interaction port); everything else goes to the desktop's platform.
class PlataformaPrevia : public PlataformaImpressao {
public:
    PlataformaPrevia(PlataformaImpressao& base, Interacao& interacao) : base_(base), interacao_(interacao) {}

    int executa(const std::string& programa, const std::vector<std::string>& argumentos) override {
        return base_.executa(programa, argumentos);
    }
    bool visualizaImpressao(const std::string& arquivo, int linhasPorPagina) override;
    std::vector<std::string> impressorasInstaladas() override { return base_.impressorasInstaladas(); }
    void configuraImpressoraGrafica() override { base_.configuraImpressoraGrafica(); }
    void imprimePaginaGrafica(const PaginaGrafica& pagina) override { base_.imprimePaginaGrafica(pagina); }
    void mostraAviso(const std::string& legenda) override { base_.mostraAviso(legenda); }
    void fechaAviso() override { base_.fechaAviso(); }
    void processaEventos() override { base_.processaEventos(); }

private:
    PlataformaImpressao& base_;
    Interacao& interacao_;
};
