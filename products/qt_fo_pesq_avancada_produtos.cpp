/*
 * Runs AbrePesquisaAvancadaProdutos on the given text and shows FILIAL, COD_REDUZ, NOME1 and
 * UNID_PAD in a read-only grid through GradeDados. A double click on the current line stores its
 * COD_REDUZ in codigoEscolhido and accepts, while "Fechar" rejects. done releases the grid on each
 * close, and PesquisaAvancadaProdutos turns the result into an optional code.
 */
#include "products/qt_fo_pesq_avancada_produtos.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "products/pesquisa_avancada_produtos.h"
#include "ui/qt_grade_dados.h"

TfoPesqAvancadaProdutos::TfoPesqAvancadaProdutos(Sessao& sessao, const std::string& texto, QWidget* pai)
    : QDialog(pai),
      grdProdutos(new QTableView(this)),
      btnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      qrPesquisa(sessao.motor, Sessao::kAlias) {
    setObjectName(QStringLiteral("TfoPesqAvancadaProdutos"));
    setWindowTitle(QStringLiteral("Pesquisa Avançada de Produtos"));
    resize(640, 420);
    grdProdutos->setObjectName(QStringLiteral("grdPesqAvancadaProdutos"));
    grdProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grdProdutos, 1);
    corpo->addLayout(rodape);

    // The query is opened before the grid is given it to show.
    AbrePesquisaAvancadaProdutos(qrPesquisa, texto);
    grade_ = std::make_unique<GradeDados>(*grdProdutos, sessao.DirIni);
    grade_->mostra(qrPesquisa, std::make_unique<ModeloGrade>(qrPesquisa, std::vector<ColunaGrade>{
                                                                             {"FILIAL", QStringLiteral("FILIAL")},
                                                                             {"COD_REDUZ", QStringLiteral("COD_REDUZ")},
                                                                             {"NOME1", QStringLiteral("NOME1")},
                                                                             {"UNID_PAD", QStringLiteral("UNID_PAD")}}));
    connect(grdProdutos, &QTableView::doubleClicked, this, [this] { grdProdutosDblClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The GradeDados is destroyed in the body, while grdProdutos and qrPesquisa still exist.
TfoPesqAvancadaProdutos::~TfoPesqAvancadaProdutos() { grade_.reset(); }

void TfoPesqAvancadaProdutos::grdProdutosDblClick() {
    // Nothing is picked when the grid has no rows or its cursor isn't on the current line.
    if (grade_->linhas() == 0 || !grade_->cursorNaLinhaAtual()) return;
    codigoEscolhido = qrPesquisa.valor("COD_REDUZ").comoInteiro();
    accept();
}

// accept, reject and "Fechar" all end in done, so grade_->solta runs before every close.
void TfoPesqAvancadaProdutos::done(int resultado) {
    grade_->solta();
    QDialog::done(resultado);
}

std::optional<int64_t> PesquisaAvancadaProdutos(Sessao& sessao, const std::string& texto, QWidget* pai) {
    TfoPesqAvancadaProdutos fo(sessao, texto, pai);
    // Accepted comes only from grdProdutosDblClick, which sets codigoEscolhido first; any other
    // result yields nullopt.
    if (sessao.interacao.executa(fo) != QDialog::Accepted) return std::nullopt;
    return fo.codigoEscolhido;
}
