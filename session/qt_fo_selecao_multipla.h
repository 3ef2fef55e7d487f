#pragma once
// The desktop look of the search and multi-selection dialog: the filter group, the result list
// over the list query, the picking buttons, the picked list and the status line. Its state and
// steps are a SelecaoMultipla; this class shows them and forwards the user's actions.
//
// Keyboard: F3 confirms, Esc cancels, Enter in "Valor" searches, Enter in "Pesquisar Em" moves
// to "Valor", Enter anywhere else confirms when something is picked. In the result list a plain
// click or arrow only moves the current row; Ctrl and Shift mark rows for "Inserir Todos".

#include <QDialog>
#include <optional>
#include <string>

#include "session/selecao_multipla.h"
#include "ui/interacao.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;
class ModeloGrade;
class ModeloListaSelecao;

class TFoSelecaoMultipla : public QDialog, public DialogoModal {
public:
    // Builds the dialog for the caller's arguments and restores its size and position; the list
    // is read by Abre().
    TFoSelecaoMultipla(Sessao& sessao, const ArgumentosSelecao& argumentos, QWidget* pai = nullptr);
    ~TFoSelecaoMultipla() override;

    std::string nomeDialogo() const override { return "TFoSelecaoMultipla"; }
    int executaModal() override { return exec(); }

    // Opening steps: the list with its first search and the rows the receiving edit already holds.
    void Abre();

    SelecaoMultipla selecao;

    QGroupBox* GrupoFiltro;
    QComboBox* cbPesquisarEm;
    QLineEdit* edValor;
    QComboBox* cbLogico;
    QPushButton* BtnLocalizar;
    QTableView* DbgLista;
    QWidget* PanelBotoes;
    QPushButton* BtnAdiciona;
    QPushButton* BtnRemove;
    QPushButton* BtnLimpa;
    QPushButton* BtnConfirma;
    QPushButton* BtnCancela;
    QPushButton* BtnInserirTodos;
    QGroupBox* GrupoSelecao;
    QTableView* DbgSelecao;
    QStatusBar* StatusBar;
    QAction* RemoverArquivoColunas;

    void BtnLocalizarClick();
    void BtnAdicionaClick();
    void BtnRemoveClick();
    void BtnLimpaClick();
    void BtnConfirmaClick();
    void BtnInserirTodosClick();
    void DbgListaDblClick();
    void RemoverArquivoColunasClick();

    // Every way of closing ends here: the list columns are saved.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    // Runs an action of the state and shows what it changed; errors go to the user.
    template <typename F>
    void age(F&& acao);
    void ligaLista();
    void aplicaDesenhoColunas();
    void mostraAtual();
    void posicionaLista(int linha);
    void mostraSelecao();
    void lerFiltro();

    Sessao& sessao_;
    ModeloListaSelecao* modeloLista_ = nullptr;
    ModeloGrade* modeloSelecao_ = nullptr;
    bool sincronizando_ = false;
    bool salvarColunas_ = true;
    bool colunasCarregadas_ = false;
};

// Shows the dialog modally through the session's interaction port. On confirmation the edit box
// (when given) receives the picked codes and the answer is true; cancelling leaves it alone.
bool AbreSelecaoMultipla(Sessao& sessao, const std::string& nomeBanco, const std::string& sqlSel,
                         const std::string& sqlWhere, int numMaxRegistros, QLineEdit* editRecebe,
                         const std::string& separador, const std::string& nomeFieldChave,
                         const std::string& nomeFieldDescricao, const std::string& nomeFieldCodigo,
                         const std::string& sqlOrder = {});

// The "?" of a client code box: the branch's clients in the search dialog, the chosen code put
// into the box. The code when one was chosen and the box holds a whole number; nothing otherwise.
std::optional<long long> EscolheClienteDaFilial(Sessao& sessao, QLineEdit* editCodigo);
