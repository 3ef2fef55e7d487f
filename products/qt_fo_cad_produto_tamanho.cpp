// The edit panel of page "Tamanho": the prices, EAN, booklet, group and weight of one size of the
// open product, bound to its row while "Incluir" or "Alterar" holds it in edit; "OK" posts it and
// catalogues the size, "Cancelar" drops what was typed.

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "products/qt_fo_cad_produto.h"
#include "products/tamanhos_produto.h"
#include "registers/operacoes_cadastro.h"
#include "session/registro.h"
#include "ui/qt_ligacao_campo.h"
#include "ui/qt_modelo_grade.h"

// Builds the size panel hidden, with six price boxes on the left bound to LISTA1 to LISTA6 and the
// other fields beside them. The boxes are bound to tbTamanho_, a table of their own on Tamanho.DB.
QWidget* TFoCadProduto::montaPainelTamanho(QWidget* pagina) {
    pnTamanho = new QWidget(pagina);
    auto* campos = new QFormLayout;
    // Adds a labelled box as a new row of the given form.
    auto edit = [this](const char* rotulo, QFormLayout* form) {
        auto* e = new QLineEdit(pnTamanho);
        form->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    auto* precos = new QFormLayout;
    for (int i = 0; i < 6; ++i) {
        edTamanhoLista[i] = new QLineEdit(pnTamanho);
        precos->addRow(QStringLiteral("Lista %1").arg(i + 1), edTamanhoLista[i]);
    }
    // The labels are near twins; the binding table below maps edParesTalao to ParesTalao and
    // edQuantPorTalao to QuantPorTalao.
    edParesTalao = edit("Quant. por Talão", campos);
    edGtinTamanho = edit("Codigo EAN", campos);
    edQuantPorTalao = edit("Quantidade por Talão", campos);
    edGrupoTamanho = edit("Grupo", campos);
    edPesoLiqTamanho = edit("Peso Líquido", campos);
    btnOkTamanho = novoBotao(QStringLiteral("OK"));
    btnCancTamanho = novoBotao(QStringLiteral("Cancelar"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnOkTamanho);
    botoes->addWidget(btnCancTamanho);
    botoes->addStretch();
    auto* lado = new QHBoxLayout(pnTamanho);
    lado->addLayout(precos, 1);
    lado->addLayout(campos, 1);
    lado->addLayout(botoes);
    pnTamanho->setVisible(false);

    tbTamanho_ = std::make_unique<motor::Tabela>(sessao_.motor, Sessao::kAlias, "Tamanho.DB");
    const std::pair<QLineEdit*, const char*> ligados[] = {
        {edTamanhoLista[0], "LISTA1"},    {edTamanhoLista[1], "LISTA2"},      {edTamanhoLista[2], "LISTA3"},
        {edTamanhoLista[3], "LISTA4"},    {edTamanhoLista[4], "LISTA5"},      {edTamanhoLista[5], "LISTA6"},
        {edParesTalao, "ParesTalao"},     {edGtinTamanho, "GTIN_CodEAN"},     {edQuantPorTalao, "QuantPorTalao"},
        {edGrupoTamanho, "Grupo"},        {edPesoLiqTamanho, "Peso_Liq"}};
    // The bindings are kept in ligacoesTamanho_ so that "OK" can write every pending text before
    // the post.
    for (const auto& [e, campo] : ligados)
        ligacoesTamanho_.emplace_back(new LigacaoEdit(*e, *tbTamanho_, campo, sessao_.interacao, opcoesLigacao(*tbTamanho_)));
    connect(btnOkTamanho, &QPushButton::clicked, this, [this] { btnOkTamanhoClick(); });
    connect(btnCancTamanho, &QPushButton::clicked, this, [this] { btnCancTamanhoClick(); });
    return pnTamanho;
}

// Finds the row keyed (FilialAtual, codigoAberto(), tamanho) and puts it in edit. A miss shows
// kErroLocalizarEdicao, and a miss, a thrown error or a refused edit returns false with the panel
// still closed. On success the panel replaces the size group, and the grid and size buttons are
// disabled so no other size can be picked while this row is in edit.
bool TFoCadProduto::editaTamanho(const std::string& tamanho) {
    bool editando = false;
    protegido([&] {
        // The table is opened on the first edit only.
        if (!tbTamanho_->ativo()) tbTamanho_->abre();
        if (!tbTamanho_->buscaChave({sessao_.FilialAtual, codigoAberto(), tamanho})) {
            sessao_.interacao.erro(kErroLocalizarEdicao);
            return;
        }
        editando = EditaRegistro(*tbTamanho_, sessao_.interacao);
    });
    if (!editando) return false;
    gbVariosTamanhos->setVisible(false);
    pnTamanho->setVisible(true);
    for (QWidget* w : {static_cast<QWidget*>(grdTamanho), static_cast<QWidget*>(btnIncTamanho),
                       static_cast<QWidget*>(btnAltTamanho), static_cast<QWidget*>(btnExcTamanho)})
        w->setEnabled(false);
    btnOkTamanho->setFocus();
    return true;
}

// Undoes what editaTamanho did to the panel, the group and the grid's controls.
void TFoCadProduto::fechaPainelTamanho() {
    pnTamanho->setVisible(false);
    gbVariosTamanhos->setVisible(true);
    for (QWidget* w : {static_cast<QWidget*>(grdTamanho), static_cast<QWidget*>(btnIncTamanho),
                       static_cast<QWidget*>(btnAltTamanho), static_cast<QWidget*>(btnExcTamanho)})
        w->setEnabled(true);
}

void TFoCadProduto::btnAltTamanhoClick() {
    // No model or no rows does nothing. With no current index the row is -1 and std::max picks row
    // 0; column 0 holds the size used as key.
    if (!modeloTamanhos_ || modeloTamanhos_->rowCount() == 0) return;
    editaTamanho(modeloTamanhos_->textoCelula(std::max(0, grdTamanho->currentIndex().row()), 0));
}

void TFoCadProduto::btnOkTamanhoClick() {
    // Any binding that refuses its pending text stops "OK" and keeps the panel open; null entries
    // are skipped.
    for (auto& l : ligacoesTamanho_)
        if (l && !l->gravaPendente()) return;
    bool gravado = false;
    protegido([&] {
        // TAMANHO is read while the row is still in edit.
        const std::string tamanho = tbTamanho_->valor("TAMANHO").comoTexto();
        tbTamanho_->grava();
        // gravado is set right after the post, so an error from ConfirmaTamanho still lets the
        // panel close on a row already saved.
        gravado = true;
        ConfirmaTamanho(sessao_, tamanho);
    });
    // If grava threw, the row stays in edit with the panel open.
    if (!gravado) return;
    fechaPainelTamanho();
    mostraDetalhes();
    btnIncTamanho->setFocus();
}

void TFoCadProduto::btnCancTamanhoClick() {
    // The panel closes even when cancela throws.
    protegido([this] { tbTamanho_->cancela(); });
    fechaPainelTamanho();
    mostraDetalhes();
}
