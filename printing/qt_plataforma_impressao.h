#pragma once
// Printing on the desktop: print queues through `lp`, print files shown in our own window, the
// printers of the desktop's print system, and graphic pages drawn with a fixed-pitch font
// through Qt's print support.

#include <QPointer>
#include <memory>

#include "printing/plataforma_impressao.h"

class QPrinter;
class QWidget;

class PlataformaImpressaoQt : public PlataformaImpressao {
public:
    PlataformaImpressaoQt();
    ~PlataformaImpressaoQt() override;

    int executa(const std::string& programa, const std::vector<std::string>& argumentos) override;
    bool visualizaImpressao(const std::string& arquivo, int linhasPorPagina) override;
    std::vector<std::string> impressorasInstaladas() override;
    void configuraImpressoraGrafica() override;
    void imprimePaginaGrafica(const PaginaGrafica& pagina) override;
    void mostraAviso(const std::string& legenda) override;
    void fechaAviso() override;
    void processaEventos() override;

    // The printer of graphic printing, as the print-setup dialog left it.
    QPrinter& impressora() { return *impressora_; }

private:
    std::unique_ptr<QPrinter> impressora_;
    QPointer<QWidget> aviso_;
};
