#pragma once
// The main menu of a branch: the registers, the quote and service-order editor, the reports,
// the consults and the utilities. An entry whose window is not installed stays disabled.
// It opens where the user last left it (at the top left of the screen the first time), and
// closing it closes the windows opened from it, each by its own rules.

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <map>
#include <string>

class Aplicacao;
class TMenuFilial;

class TfoMenuOrcTrevik : public QMainWindow {
public:
    TfoMenuOrcTrevik(Aplicacao& aplicacao, TMenuFilial& menuFilial, QWidget* pai = nullptr);
    ~TfoMenuOrcTrevik() override;

    // The entry of a window, by the window's class name ("TfoCadMarcas"); nullptr when unknown.
    QAction* entrada(const std::string& formulario) const;

    void CorrigeEmpenhoClick();
    void AjudaClick();

    QToolBar* BarraFerramentas;
    QAction* Sair1;
    QAction* BotaoSairSistema;
    QAction* BotaoVeiculos;
    QAction* BotaoProdutos;
    QAction* BotaoAjuda;
    QAction* BotaoOrdemServico;
    QAction* CorrigeEmpenho;
    QAction* Parametros;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QAction* adicionaEntrada(QMenu* menu, const QString& texto, const std::string& formulario);
    void abre(const std::string& formulario);
    void restauraPosicao();
    // Closes every window opened from the menu as its user would; false when one stays open.
    bool fechaJanelas();

    Aplicacao& app_;
    TMenuFilial& menuFilial_;
    std::map<std::string, QAction*> entradas_;
    // Windows opened from the menu, kept for the run and shown again on the next click.
    std::map<std::string, QPointer<QWidget>> abertos_;
};
