// What the branch's variant rules change in the open product: the limits and locks of the
// fields, the pages a common user sees, the commitment recomputed on alteration, the extra checks
// of saving, the supplier notes, the Enter order of the fiscal fields and the window left open
// read-only.

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_recebe_obs_forn_prod.h"
#include "products/qt_pagina_regiao_fiscal.h"
#include "products/verificacoes_variante_produto.h"
#include "session/acesso.h"

namespace {

// Calls `acao` on a double click of the widget it watches.
class DuploClique : public QObject {
public:
    DuploClique(QWidget& alvo, std::function<void()> acao) : QObject(&alvo), acao_(std::move(acao)) {
        alvo.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::MouseButtonDblClick) acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

}  // namespace

void TFoCadProduto::ligaVariantes() {
    // A validator: the binding sizes the box by the field each time it shows a row.
    if (regras.tamanhoNome)
        edNome->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral(".{0,%1}").arg(regras.tamanhoNome)), edNome));
    if (regras.focoFiscalAposUnidade) {
        setTabOrder(edUnidade, edClasFisc);
        setTabOrder(edConversao, cbOrigem);
        setTabOrder(cbTipoProduto, cbSubstTrib);
    }
    if (regras.obsFornecedores)
        for (QLineEdit* e : edFornecedor)
            new DuploClique(*e, [this] {
                if (!editando() || cProcesso == 'I') return;
                protegido([this] { AbreObsFornecedoresProduto(sessao_, codigoAberto(), this); });
            });
    if (regras.pontoEmpenho1) edEmpenho1->installEventFilter(this);
}

bool TFoCadProduto::eventFilter(QObject* alvo, QEvent* evento) {
    // Asked at each entering: a refusal now does not keep a later grant from freeing it.
    if (alvo == edEmpenho1 && regras.pontoEmpenho1 && entrouNoControle(evento) && editando() && cProcesso == 'A')
        edEmpenho1->setReadOnly(!VerificaAcesso(sessao_, regras.pontoEmpenho1));
    return JanelaCadastro::eventFilter(alvo, evento);
}

void TFoCadProduto::verificaAcessoSoLeitura() {
    if (!regras.pontoSoLeitura || VerificaAcesso(sessao_, regras.pontoSoLeitura)) return;
    lPodeAlterar = false;
    // The region page asks its own point no more: its buttons stay as this leaves them.
    pgRegiaoFiscal->lSenhaAliqBase = true;
    travaSeSoLeitura();
}

void TFoCadProduto::travaSeSoLeitura() {
    if (lPodeAlterar) return;
    for (QWidget* w : {static_cast<QWidget*>(BtnIncluir), static_cast<QWidget*>(BtnAlterar),
                       static_cast<QWidget*>(BtnExcluir), static_cast<QWidget*>(btnIncTamanho),
                       static_cast<QWidget*>(btnAltTamanho), static_cast<QWidget*>(btnExcTamanho),
                       static_cast<QWidget*>(gbVariosTamanhos), static_cast<QWidget*>(pgRegiaoFiscal->btnIncRegiao),
                       static_cast<QWidget*>(pgRegiaoFiscal->btnAltRegiao),
                       static_cast<QWidget*>(pgRegiaoFiscal->btnExcRegiao)})
        w->setEnabled(false);
}

void TFoCadProduto::aplicaRegrasDoProduto() {
    const bool usuarioComum = regras.restringeUsuarioComum && sessao_.NivelUsuario == "USU";
    if (usuarioComum)
        for (QWidget* p : {TabEstatisticos, TabListaPreco}) Paginas->setTabVisible(Paginas->indexOf(p), false);
    if (cProcesso == 'A' && regras.listaPrecoOcultaNaAlteracao)
        Paginas->setTabVisible(Paginas->indexOf(TabListaPreco), false);
    edLista1->setEnabled(!(cProcesso == 'A' && (regras.lista1FixaNaAlteracao || usuarioComum)));
    edEmpenho1->setReadOnly(false);
    if (cProcesso == 'A' && !regras.situacoesForaDoEmpenho.empty())
        tbProduto.campo("QTD_EMP1") = EmpenhoPorOrdensAbertas(sessao_.motor, sessao_.FilialAtual, codigoAberto(),
                                                              regras.situacoesForaDoEmpenho);
}
