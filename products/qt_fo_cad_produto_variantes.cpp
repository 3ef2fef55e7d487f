// What the branch's variant rules change in the open product: the limits and locks of the
// fields, the pages a common user sees, the commitment recomputed on alteration, the extra checks
// of saving, the supplier notes and the Enter order of the fiscal fields.

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_recebe_obs_forn_prod.h"
#include "products/verificacoes_variante_produto.h"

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
}

void TFoCadProduto::aplicaRegrasDoProduto() {
    const bool usuarioComum = regras.restringeUsuarioComum && sessao_.NivelUsuario == "USU";
    if (usuarioComum)
        for (QWidget* p : {TabEstatisticos, TabListaPreco}) Paginas->setTabVisible(Paginas->indexOf(p), false);
    edLista1->setEnabled(!(cProcesso == 'A' && (regras.lista1FixaNaAlteracao || usuarioComum)));
    if (cProcesso == 'A' && !regras.situacoesForaDoEmpenho.empty())
        tbProduto.campo("QTD_EMP1") = EmpenhoPorOrdensAbertas(sessao_.motor, sessao_.FilialAtual, codigoAberto(),
                                                              regras.situacoesForaDoEmpenho);
}
