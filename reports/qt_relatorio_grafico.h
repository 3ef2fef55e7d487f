#pragma once
// Draws a graphic report on sheets: the header on every page (branch, title, subtitle, date, time,
// "Pág.: " and the column titles), then the lines, as many as fit. The preview window prints on
// any printer of the desktop and saves the pages as PDF.

#include <QPrintPreviewDialog>
#include <functional>
#include <string>

#include "reports/relatorio_grafico.h"
#include "ui/interacao.h"

class QPagedPaintDevice;

// Draws every page; false when the device cannot be painted on. The number of pages drawn goes
// to `paginas` when given.
bool DesenhaRelatorioGrafico(QPagedPaintDevice& dispositivo, const RelatorioGrafico& relatorio, int* paginas = nullptr);

// Writes the report to a PDF file (A4, in the report's orientation); false when it cannot be written.
bool SalvaPdfRelatorio(const RelatorioGrafico& relatorio, const std::string& caminho);

class TfoPreviaRelatorio : public QPrintPreviewDialog, public DialogoModal {
public:
    TfoPreviaRelatorio(Interacao& interacao, RelatorioGrafico relatorio, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoPreviaRelatorio"; }
    int executaModal() override { return exec(); }

    const RelatorioGrafico& relatorio() const { return relatorio_; }
    // Asks where and writes the PDF; a file that cannot be written is said so.
    void SalvaPdfClick();
    // Where "Salvar PDF" writes, asked of the user; empty: not saved. Replaceable by tests.
    std::function<std::string()> perguntaArquivo;

private:
    Interacao& interacao_;
    RelatorioGrafico relatorio_;
};
