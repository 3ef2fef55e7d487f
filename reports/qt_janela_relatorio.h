#pragma once
// What the report forms of the main menu share: the filter boxes laid out one under the other,
// "Imprimir" (the print-type dialog and "Confirma Emissao", then the print), "Visualizar Página"
// for the text reports (the same print as sheets on screen, to print on any printer or save as
// PDF) and "Fechar". Enter moves to the next box. A filter that cannot be read, and any failure of
// the print, is told to the user and nothing is printed.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "printing/impressao_texto.h"
#include "session/sessao.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class PlataformaImpressaoQt;

class JanelaRelatorio : public QWidget {
public:
    // `impressao`: the print state kept for the run; null makes one of the window's own.
    JanelaRelatorio(Sessao& sessao, ImpressaoTexto* impressao, const QString& titulo, bool textual, QWidget* pai);
    ~JanelaRelatorio() override;

    QPushButton* btnImprimir;
    QPushButton* btnVisualizar;  // hidden on the graphic reports
    QPushButton* btnFechar;

    void ImprimirClick();
    void VisualizarClick();

    // The print state this window prints with.
    ImpressaoTexto& impressao();

protected:
    // Reads the filters (FiltroInvalido for one that cannot be read) and prints with `imp`. With
    // `comDialogo` the print-type dialog and the confirmation come first, through
    // escolheEConfirma; false (the page preview) prints at once. False when nothing was printed.
    virtual bool imprime(ImpressaoTexto& imp, bool comDialogo) = 0;

    // The print-type dialog and "Confirma Emissao", in the report's order, with its defaults;
    // false when the user declined.
    bool escolheEConfirma(ImpressaoTexto& imp, bool confirmaPrimeiro = false);

    QLineEdit* campo(const QString& rotulo, const QString& valor, const char* nome);
    QCheckBox* opcao(const QString& rotulo, const char* nome);
    QComboBox* escolha(const QString& rotulo, const std::vector<QString>& itens, int padrao, const char* nome);
    // A row of its own for a widget the report builds.
    void linha(const QString& rotulo, QWidget* controle);

    Sessao& sessao_;

private:
    ImpressaoTexto* impressao_;
    std::unique_ptr<PlataformaImpressaoQt> plataformaPropria_;
    std::unique_ptr<ImpressaoTexto> impressaoPropria_;
    QFormLayout* filtros_;
    bool textual_;
};

// Dates of the forms' defaults, "dd/mm/yyyy": today plus `dias`, and the first day of this month.
QString HojeMais(int dias);
QString PrimeiroDiaDoMes();
