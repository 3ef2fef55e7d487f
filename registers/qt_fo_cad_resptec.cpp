/*
 * Builds the workshop team register on the plain register window, with the grid and the form on
 * one page. Its buttons take their own route. Including, deleting and cancelling go through
 * IncluiMembroEquipe, ExcluiMembroEquipe and CancelaMembroEquipe, and changing goes through
 * EditaRegistro on the grid's current line. Saving writes the pending box values before
 * GravaRegistro posts.
 */
#include "registers/qt_fo_cad_resptec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "registers/cadastro_equipe.h"
#include "session/registro.h"

TfoCadResptec::TfoCadResptec(Sessao& sessao, QWidget* pai)
    : JanelaCadastro(sessao, "TfoCadResptec", QStringLiteral("foCadResptec"),
                     QStringLiteral("Cadastro de Responsável "), "Resptec.db", pai),
      edNome(new QLineEdit(this)),
      edCodigo(new QLineEdit(this)),
      cbQualificacao(new QComboBox(this)),
      edFone1(new QLineEdit(this)),
      edFone2(new QLineEdit(this)),
      edFone3(new QLineEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdResptec"));
    montaPaginaUnica({{"Codigo", QStringLiteral("Codigo")},
                      {"Nome", QStringLiteral("Nome")},
                      {"Qualificacao", QStringLiteral("Qualificacao")},
                      {"Fone1", QStringLiteral("Fone1")},
                      {"Fone2", QStringLiteral("Fone2")},
                      {"Fone3", QStringLiteral("Fone3")}},
                     {{QStringLiteral("Nome"), edNome},
                      {QStringLiteral("Codigo"), edCodigo},
                      {QStringLiteral("Qualificação"), cbQualificacao},
                      {QStringLiteral("Telefone 1"), edFone1},
                      {QStringLiteral("Telefone 2"), edFone2},
                      {QStringLiteral("Telefone3 "), edFone3}});

    auto& interacao = sessao.interacao;
    const auto opcoes = opcoesLigacao(tbResptec);
    // The qualification combo offers the fixed kQualificacoes list, copied into a vector for
    // LigacaoCombo.
    std::vector<std::string> qualificacoes(std::begin(kQualificacoes), std::end(kQualificacoes));
    registra(new LigacaoEdit(*edNome, tbResptec, "Nome", interacao, opcoes));
    registra(new LigacaoEdit(*edCodigo, tbResptec, "Codigo", interacao, opcoes));
    registra(new LigacaoCombo(*cbQualificacao, tbResptec, "Qualificacao", interacao, qualificacoes, {}, opcoes));
    registra(new LigacaoEdit(*edFone1, tbResptec, "Fone1", interacao, opcoes));
    registra(new LigacaoEdit(*edFone2, tbResptec, "Fone2", interacao, opcoes));
    registra(new LigacaoEdit(*edFone3, tbResptec, "Fone3", interacao, opcoes));
}

TfoCadResptec::~TfoCadResptec() = default;

void TfoCadResptec::BtnIncluirClick() {
    protegido([this] {
        if (!IncluiMembroEquipe(sessao_, tbResptec)) return;
        // Edit mode and the grid reload happen only after a successful inclusion, so a refused one
        // leaves the window as it was.
        defineEditando(true, true);
        recarregaGrade();
        edNome->setFocus();
    });
}

void TfoCadResptec::BtnAlterarClick() {
    protegido([this] {
        // The table cursor is brought to the grid's current line first, so the row checked and
        // edited is the one the user picked.
        cursorNaLinhaAtual();
        // An empty table or a failed EditaRegistro returns before edit mode is entered.
        if (tbResptec.vazio() || !EditaRegistro(tbResptec, sessao_.interacao)) return;
        defineEditando(true);
        edNome->setFocus();
    });
}

void TfoCadResptec::BtnExcluirClick() {
    protegido([this] {
        cursorNaLinhaAtual();
        if (ExcluiMembroEquipe(sessao_, tbResptec)) recarregaGrade();
    });
}

void TfoCadResptec::BtnGravarClick() {
    protegido([this] {
        // If writing the boxes or the post fails, the return skips voltaALista and the row stays
        // open for correction.
        if (!escrevePendentes() || !GravaRegistro(tbResptec, sessao_.interacao)) return;
        voltaALista();
    });
}

void TfoCadResptec::BtnCancelarClick() {
    // voltaALista is outside protegido, so the window goes back to the list even when cancelling
    // fails.
    protegido([this] { CancelaMembroEquipe(tbResptec, incluindo()); });
    voltaALista();
}
