// The tax buttons of the product register that act beyond the product's fields: the region page
// coming into view, the NCM search and consultation, the import tax by origin and the CEST
// applied to every product of the NCM.

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "products/cest_ncm.h"
#include "products/pesquisas_fiscais.h"
#include "products/qt_fo_cad_imposto_importacao.h"
#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_consulta_ncm.h"
#include "products/qt_pagina_regiao_fiscal.h"
#include "products/qt_tributacao_produto.h"
#include "session/acesso.h"
#include "session/registro.h"

namespace {

// Runs `entrou` when the user moves into the control (not when its window comes back to front).
class AoEntrar : public QObject {
public:
    AoEntrar(QWidget* controle, std::function<void()> entrou) : QObject(controle), entrou_(std::move(entrou)) {
        controle->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::FocusIn) {
            const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) entrou_();
        }
        return false;
    }

private:
    std::function<void()> entrou_;
};

}  // namespace

void TFoCadProduto::ligaFiscal() {
    connect(Paginas, &QTabWidget::currentChanged, this, [this] {
        if (Paginas->currentWidget() == TabRegiaoFiscal) pgRegiaoFiscal->aoMostrarPagina();
    });
    connect(tributacao->btnPesquisaNcm, &QPushButton::clicked, this,
            [this] { tributacao->pesquisa(kPesquisaNcm, edClasFisc); });
    connect(tributacao->btnConsultaNcm, &QPushButton::clicked, this,
            [this] { AbreConsultaNcm(sessao_, abreEndereco, this); });
    connect(tributacao->btnImpImportacao, &QPushButton::clicked, this, [this] {
        if (!editando()) return;
        AbreImpostoImportacao(sessao_, codigoAberto(), tbProduto.valor("NOME1").comoTexto(),
                              edReferencia->text().toStdString(), this);
    });
    AliquotasImportacao1->setEnabled(true);
    connect(AliquotasImportacao1, &QAction::triggered, this, [this] {
        protegido([this] {
            if (const auto codigo = codigoDaLinha())
                AbreImpostoImportacao(sessao_, *codigo, qrProduto.valor("NOME1").comoTexto(),
                                      qrProduto.valor("REFERENCIA").comoTexto(), this);
        });
    });
    connect(tributacao->btnAplicaCest, &QPushButton::clicked, this, [this] { btnAplicaCestClick(); });
    if (regras.pontoNcm)
        for (QWidget* controle : {static_cast<QWidget*>(edClasFisc), static_cast<QWidget*>(tributacao->edExTipi)})
            new AoEntrar(controle, [this] {
                if (editando() && cProcesso != 'C' && !VerificaAcesso(sessao_, regras.pontoNcm)) edConversao->setFocus();
            });
}

void TFoCadProduto::btnAplicaCestClick() {
    if (!editando() || cProcesso == 'C' || !escrevePendentes()) return;
    protegido([this] {
        const auto cest = tbProduto.valor("CEST").comoTexto();
        const auto ncm = tbProduto.valor("CLAS_FISC").comoTexto();
        bool gravado = false;
        // The update of the company's products would be refused while this one is held in edit:
        // the product is posted as it stands (its CEST with it) and taken back into edit after.
        AplicaCestAoNcm(sessao_, cest, ncm, [&] { return gravado = GravaRegistro(tbProduto, sessao_.interacao); });
        if (gravado) EditaRegistro(tbProduto, sessao_.interacao);
    });
}
