// The tax buttons of the product register that act beyond the product's fields: the region page
// coming into view, the NCM search and consultation, the import tax by origin and the CEST
// applied to every product of the NCM.

#include <QAction>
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
#include "session/registro.h"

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
