/*
 * Edits the six supplier notes of one product's row in ObsFornProd.DB. AbreObsFornecedoresProduto
 * finds the row by branch and product code, inserts it empty when it is missing, puts it in edit
 * and runs the dialog modally through the session's port. The dialog binds each box to a field of
 * that same table. Gravar flushes every box and posts, Cancelar cancels, and the caller cancels
 * the edit itself when the dialog closes any other way.
 */
#include "products/qt_fo_recebe_obs_forn_prod.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/erro_banco.h"
#include "session/registro.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_ligacao_campo.h"

TfoRecebeObsFornProd::TfoRecebeObsFornProd(Sessao& sessao, motor::Tabela& obs, QWidget* pai)
    : QDialog(pai),
      btnGravar(new QPushButton(QStringLiteral("Gravar"), this)),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      sessao_(sessao),
      obs_(obs) {
    setObjectName(QStringLiteral("TfoRecebeObsFornProd"));
    setWindowTitle(QStringLiteral("Observações dos Fornecedores do Produto"));
    auto* campos = new QFormLayout;
    OpcoesLigacao opcoes;
    // The bindings ask this before editing. It answers true only while the row is already in edit,
    // so the dialog never starts an edit of its own.
    opcoes.aoComecarEdicao = [this] { return obs_.estado() == motor::EstadoConjunto::Edicao; };
    for (int i = 0; i < 6; ++i) {
        edFornecedor[i] = new QLineEdit(this);
        campos->addRow(QStringLiteral("Fornecedor %1").arg(i + 1), edFornecedor[i]);
        // Box i is bound to field ObsForn(i+1), so box 0 is ObsForn1 and box 5 is ObsForn6. The
        // binding is created as a direct child of its box, which is how btnGravarClick finds it.
        new LigacaoEdit(*edFornecedor[i], obs_, "ObsForn" + std::to_string(i + 1), sessao_.interacao, opcoes);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnCancelar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(campos);
    corpo->addLayout(botoes);
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    FiltroEnterProximo::instala(this);
}

void TfoRecebeObsFornProd::btnGravarClick() {
    // Each binding first writes its pending text into the field. If any binding refuses, nothing
    // is posted and the dialog stays open.
    for (QLineEdit* e : edFornecedor)
        for (auto* l : e->findChildren<LigacaoCampo*>(QString(), Qt::FindDirectChildrenOnly))
            if (!l->gravaPendente()) return;
    try {
        // When the post fails, the error is shown and the dialog stays open with the row still in
        // edit.
        obs_.grava();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
        return;
    }
    accept();
}

void TfoRecebeObsFornProd::btnCancelarClick() {
    obs_.cancela();
    reject();
}

void AbreObsFornecedoresProduto(Sessao& sessao, int64_t codigo, QWidget* pai) {
    motor::Tabela obs(sessao.motor, Sessao::kAlias, "ObsFornProd.DB");
    obs.abre();
    // The key is the current branch followed by the product code.
    const std::vector<motor::Valor> chave{sessao.FilialAtual, static_cast<long long>(codigo)};
    if (!obs.buscaChave(chave)) {
        obs.insere();
        obs.campo("Filial") = sessao.FilialAtual;
        obs.campo("Cod_Reduz") = static_cast<long long>(codigo);
        try {
            obs.grava();
        } catch (const motor::ErroBanco&) {
            // Another desktop created it first: edit theirs.
            obs.cancela();
        }
        // The row is sought again after the insert posts, or after its insert was cancelled. If
        // the row is still absent, the dialog is not shown.
        if (!obs.buscaChave(chave)) return;
    }
    // If the row cannot be put in edit, the dialog is not opened.
    if (!EditaRegistro(obs, sessao.interacao)) return;
    TfoRecebeObsFornProd fo(sessao, obs, pai);
    sessao.interacao.executa(fo);
    // Closed any other way than its buttons: nothing typed is kept.
    if (obs.estado() == motor::EstadoConjunto::Edicao) obs.cancela();
}
