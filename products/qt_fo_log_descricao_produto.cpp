/*
 * Shows a product's description log in a read-only grid with row selection, captioned by
 * TituloLogDescricaoProduto. Columns and widths come from ColunasLogDescricaoProduto.
 * AbreLogDescricao checks PodeConsultarLogDescricao first and does nothing when it refuses.
 */
#include "products/qt_fo_log_descricao_produto.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "products/log_descricao_produto.h"

TFoLogDescricaoProduto::TFoLogDescricaoProduto(Sessao& sessao, int64_t codigo, const std::string& nome, QWidget* pai)
    : QDialog(pai), grdLog(new QTableView(this)), log_(AbreLogDescricaoProduto(sessao, codigo)) {
    setObjectName(QStringLiteral("FoLogDescricaoProduto"));
    setWindowTitle(QString::fromStdString(TituloLogDescricaoProduto(codigo, nome)));
    resize(545, 400);
    auto* titulo = new QLabel(QStringLiteral("Log de Alteração da Descrição do Produto :"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);

    std::vector<ColunaGrade> colunas;
    for (const auto& c : ColunasLogDescricaoProduto()) colunas.push_back({c.campo, QString::fromUtf8(c.titulo)});
    modelo_ = std::make_unique<ModeloGrade>(*log_, colunas);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->setModel(modelo_.get());
    grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int i = 0;
    // Widths are applied by position, in the same order the columns were built.
    for (const auto& c : ColunasLogDescricaoProduto()) grdLog->setColumnWidth(i++, c.largura);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(titulo);
    corpo->addWidget(grdLog, 1);
}

// The view is detached before modelo_ is destroyed; the view itself, a child, is deleted only
// later by QDialog and would otherwise keep a pointer to a freed model.
TFoLogDescricaoProduto::~TFoLogDescricaoProduto() { grdLog->setModel(nullptr); }

void AbreLogDescricao(Sessao& sessao, int64_t codigo, const std::string& nome, QWidget* pai) {
    if (!PodeConsultarLogDescricao(sessao)) return;
    TFoLogDescricaoProduto fo(sessao, codigo, nome, pai);
    sessao.interacao.executa(fo);
}
