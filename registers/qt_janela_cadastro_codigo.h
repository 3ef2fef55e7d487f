#pragma once
// The two-page register of a whole-company table whose rows the program numbers (brands, models,
// services): the list is a query of the table; "  Incluir" proposes the highest code + 1;
// "Alterar" and "Excluir" find the row by the code of the list's current line; "Gravar" returns
// to the list on the row saved; the description is focused whenever the form page opens.

#include <optional>
#include <string>
#include <vector>

#include "registers/operacoes_cadastro.h"
#include "registers/qt_janela_cadastro.h"

class QLineEdit;

class JanelaCadastroCodigo : public JanelaCadastro {
public:
    ~JanelaCadastroCodigo() override;

    // The search boxes "Codigo" and "Descrição" of the registers that have them; null otherwise.
    QLineEdit* edPesqCodigo = nullptr;
    QLineEdit* edPesqDescricao = nullptr;

protected:
    // What tells one of these registers from another.
    struct Regras {
        std::string nomeTabela;      // "MarcVeic.db"
        std::string campoCodigo;     // "Codigo"
        std::string campoDescricao;  // the field focused on the form page, searched by "Descrição"
        std::string sqlUltimo;       // "SELECT MAX(CODIGO) ULTIMO FROM MARCVEIC"
        std::vector<ColunaGrade> colunas;
        // How "Erro ao localizar registro para edição..." is shown.
        TipoMensagem faltaNaEdicao = TipoMensagem::Erro;
        // "Alterar" and "Excluir" do nothing while the table is empty (otherwise "Excluir" only
        // asks for a line in the list).
        bool exigeTabelaComLinhas = false;
    };

    JanelaCadastroCodigo(Sessao& sessao, std::string nomeClasse, const QString& nomeForm, const QString& titulo,
                         Regras regras, QWidget* pai);

    // --- what each register supplies ---
    // The list query in the order chosen now.
    virtual std::string sqlLista() const = 0;
    // Why "Gravar" refuses the row, if it does.
    virtual std::optional<Recusa> recusa() const { return std::nullopt; }

    // The boxes "Codigo" (the exact code) and "Descrição" (a prefix of the description, in any
    // case), for montaDuasPaginas: entering either clears both and, when the order changes, runs
    // the list again in that box's order. The window opens in code order.
    std::vector<CampoRotulado> caixasCodigoDescricao();
    OrdemPesquisa ordemPesquisa() const { return ordem_; }

    // Back to code order; a register that adds to it calls it first.
    void aoMostrar() override;
    void BtnIncluirClick() override;
    void BtnAlterarClick() override;
    void BtnExcluirClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void rodaLista() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void entraPesquisa(OrdemPesquisa ordem);
    void mostraCadastroNaDescricao();

    Regras regras_;
    OrdemPesquisa ordem_ = OrdemPesquisa::Codigo;
};
