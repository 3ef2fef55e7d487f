#pragma once
// The register window every register of the workshop is built on: a grid with its search boxes
// and the form of the row, the buttons "  Incluir", "Alterar", "Excluir", "Fechar", "Gravar" and
// "Cancelar" (the first four disabled and the last two enabled while a row is being included or
// changed, and the reverse afterwards), Enter moving on to the next control, the window's
// placement and the grid's column layout kept in the layouts folder.
//
// Two shapes: two pages ("Lista" with the search panel above a grid over a list query, and the
// form page), only one visible at a time; or one page with the grid over the table beside an
// edit panel that is enabled only while editing.
//
// The window opens its table as it is shown and closes it as it closes, so it can be shown again,
// and another window can run it modally through the interaction port. Closing it while a row is
// being edited is "Cancelar".

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/consulta.h"
#include "engine/tabela.h"
#include "registers/listas_escolha.h"
#include "registers/operacoes_cadastro.h"
#include "session/sessao.h"
#include "ui/acao_protegida.h"
#include "ui/interacao.h"
#include "ui/qt_grade_dados.h"
#include "ui/qt_ligacao_campo.h"
#include "ui/qt_modelo_grade.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

// A control of a form with its label before it. Other widgets may follow it on its line (a code
// box, a button); without a label it stands alone on its line (a group, a check box).
struct CampoRotulado {
    QString rotulo;
    QWidget* controle;
    std::vector<QWidget*> aoLado = {};
};

class JanelaCadastro : public QDialog, public DialogoModal {
public:
    ~JanelaCadastro() override;

    std::string nomeDialogo() const override { return nomeClasse_; }
    int executaModal() override { return exec(); }

    // The register's table; in the two-page shape the list is a query over it.
    motor::Tabela tabela;
    motor::Consulta lista;

    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnFechar;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;
    QTableView* Grade;
    // The pages of the two-page shape; null in the one-page shape.
    QTabWidget* Paginas = nullptr;
    QWidget* PaginaLista = nullptr;
    QWidget* PaginaCadastro = nullptr;
    // The edit panel of the one-page shape; null in the two-page shape.
    QWidget* PainelEdicao = nullptr;

    bool editando() const { return editando_; }
    // Editing a row that "  Incluir" made.
    bool incluindo() const { return incluindo_; }

    // Every way of closing (Fechar, Esc, the title bar, the end of a modal run) ends here.
    void done(int resultado) override;

protected:
    // nomeClasse: the window's class ("TfoCadMarcas"), its name for the interaction port.
    // nomeForm: its object name ("foCadMarcas"), which names its placement file. nomeTabela: the
    // register's table ("MarcVeic.db"). tamanho: the size before any placement was saved.
    JanelaCadastro(Sessao& sessao, std::string nomeClasse, const QString& nomeForm, const QString& titulo,
                   const std::string& nomeTabela, QWidget* pai, QSize tamanho = {640, 440});

    // --- what each register supplies ---
    // As the window is shown, with the table open and before the grid is filled (the lists of
    // choices read from other tables are made again here).
    virtual void aoMostrar() {}
    virtual void BtnIncluirClick() = 0;
    virtual void BtnAlterarClick() = 0;
    virtual void BtnExcluirClick() = 0;
    virtual void BtnGravarClick() = 0;
    virtual void BtnCancelarClick() = 0;
    // Runs the list again in its current order (abreLista); the one-page shape reads the table's
    // rows again.
    virtual void rodaLista() { recarregaGrade(); }

    // --- building ---
    // The two-page shape: the search boxes in a row over the grid on "Lista" (the last box takes
    // the spare width), the form's fields one a line on the page nomeFormulario, and the six
    // buttons.
    void montaDuasPaginas(const std::vector<CampoRotulado>& pesquisa, const std::vector<CampoRotulado>& campos,
                          const QString& nomeFormulario);
    // The one-page shape: the grid over the table with these columns beside the edit panel with
    // the fields one a line, and the buttons in this order (the six by default).
    void montaPaginaUnica(std::vector<ColunaGrade> colunas, const std::vector<CampoRotulado>& campos,
                          const std::vector<QPushButton*>& botoes = {});
    QPushButton* novoBotao(const QString& texto);

    // --- editing state ---
    void defineEditando(bool editando, bool incluindo = false);
    // Back to "Lista" with the grid focused (the grid alone in the one-page shape).
    void mostraLista();
    // The form page with that control focused.
    void mostraCadastro(QWidget* foco);
    // Bindings that never start an edit themselves: rows are edited through the buttons.
    OpcoesLigacao opcoesLigacao(const motor::ConjuntoDados& conjunto) const;
    // A drop-down list of these choices bound to a code field, in place of the binding it had
    // (lists of other tables are read again each time the window is shown).
    void ligaEscolhas(LigacaoCombo*& ligacao, QComboBox& combo, motor::ConjuntoDados& conjunto,
                      const std::string& campo, const std::vector<ItemEscolha>& escolhas);
    // Keeps the binding among the form's, for escrevePendentes and focaCampo; returns it.
    template <typename L>
    L* registra(L* ligacao) {
        ligacoes_.emplace_back(ligacao);
        return ligacao;
    }
    // Writes what is being typed into the fields; false when a control holds a value its field
    // refuses (the binding has shown why).
    bool escrevePendentes();
    // After "Gravar": out of editing, the list run again and put on the row saved (when campos
    // names its key fields, "A;B"), back on "Lista".
    void voltaALista(const std::string& campos = {}, const std::vector<motor::Valor>& chave = {});
    // Focuses the control bound to the field (after a refusal of "Gravar").
    void focaCampo(const std::string& campo);

    // --- the grid ---
    // Runs the list query with this text and shows it; the first time (at each showing) the grid
    // gets its model with these columns and its saved layout, later the rows are read again and
    // the layout kept.
    void abreLista(const std::string& sql, const std::vector<ColunaGrade>& colunas);
    // The same for a list the register has already set up and opened itself.
    void mostraListaAberta(const std::vector<ColunaGrade>& colunas);
    // Reads the grid's rows again, keeping its layout, and puts it on the cursor's row.
    void recarregaGrade();
    void posicionaGradeNoCursor();
    // The cursor on the grid's current line; false when the grid has none.
    bool cursorNaLinhaAtual();
    // A field of the grid's current line; blank when the grid has none.
    motor::Valor valorDaLinha(const std::string& campo);
    int linhasGrade() const;
    // Whether the event is the user entering a control (switching back from another window or
    // closing a menu is not).
    static bool entrouNoControle(const QEvent* evento);
    // A search box: positions the list on the first match of what was typed.
    void pesquisa(const std::string& campo, TipoPesquisa tipo, const QString& texto);

    // Runs an action; an error of the engine is shown to the user. False when it failed.
    template <typename F>
    bool protegido(F&& acao) {
        return ExecutaProtegido(sessao_.interacao, std::forward<F>(acao));
    }
    void mostraErro(const std::string& texto) noexcept { MostraErroSemFalhar(sessao_.interacao, texto); }

    void showEvent(QShowEvent* evento) override;

    Sessao& sessao_;
    // False once the grid's saved layout was dropped for its default: closing must not write it back.
    bool restaurarGrids = true;

private:
    void FormShow();   // opens the table and fills the grid
    void FormClose();  // closes the list and the table
    void abreGradeTabela();
    void ligaBotoes();
    QLabel* rotulo(const QString& texto, QWidget* controle);
    QWidget* formulario(const std::vector<CampoRotulado>& campos);
    void montaBotoes(const std::vector<QPushButton*>& botoes);

    std::string nomeClasse_;
    std::vector<ColunaGrade> colunasTabela_;
    std::vector<QPointer<LigacaoCampo>> ligacoes_;
    GradeDados grade_;  // after the data sets it shows, so that it goes first
    bool aberto_ = false;
    bool fechando_ = false;
    bool editando_ = false;
    bool incluindo_ = false;
};
