/*
 * Builds the product balance window: a product grid on top, a month box, OK, three option boxes
 * and a balance grid below. Pressing OK reads the picked product's balances for that month with
 * LeSaldosPorProduto and writes them into the session's temporary table with
 * GravaSaldosPorProduto. It then opens a grid model over that table, with colour and store
 * columns, a size column and a "Con" column for each of kMaximoTamanhos sizes, and the store name
 * last. The boxes are restored from the form's ini file at construction and written back on close;
 * the two hide boxes only change which grid columns are visible.
 */
#include "stock/qt_campos_guardados.h"
#include "stock/qt_fo_cons_saldos_por_produto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "session/arquivo_ini.h"
#include "stock/empenho.h"
#include "stock/qt_grade_produtos.h"
#include "stock/qt_linhas_ficha.h"
#include "stock/saldos_por_produto.h"
#include "ui/qt_layout_grade.h"
#include "ui/qt_modelo_grade.h"

namespace {

// One name serves as the object name, the key of the saved window position and the name of the
// options ini file.
constexpr const char* kNomeForm = "foConsSaldosPorProduto";

// Two decimals for the price and balance cells; a null value gives an empty cell rather than zero.
QString quantidade(const motor::Valor& v) {
    return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(v.comoReal(), 2));
}

}  // namespace

TfoConsSaldosPorProduto::TfoConsSaldosPorProduto(Sessao& sessao, QWidget* pai)
    : QWidget(pai, Qt::Window),
      produtos(new GradeProdutos(sessao,
                                 {{"Cod_Reduz", QStringLiteral("Código")},
                                  {"NOME1", QStringLiteral("Descrição")},
                                  {"REFERENCIA", QStringLiteral("Referência")},
                                  {"LISTA1", QStringLiteral("Preço"), quantidade}},
                                 this)),
      edtMesAno(new QLineEdit(this)),
      BtnOK(new QPushButton(QStringLiteral("OK"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      chkTodasLojas(new QCheckBox(QStringLiteral("Todas as Lojas"), this)),
      chkOcultarCor(new QCheckBox(QStringLiteral("Ocultar Coluna Cor"), this)),
      chkOcultarTamanhos(new QCheckBox(QStringLiteral("Ocultar tamanhos"), this)),
      barra(new QProgressBar(this)),
      grdSaldos(new QTableView(this)),
      tbTmp019(sessao.motor, sessao.DirTmpDb, kTabelaSaldosProduto),
      sessao_(sessao) {
    setObjectName(QString::fromLatin1(kNomeForm));
    setWindowTitle(QStringLiteral("Consulta de Saldos por Produto"));
    grdSaldos->setObjectName(QStringLiteral("grdSaldos"));
    grdSaldos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSaldos->verticalHeader()->hide();
    edtMesAno->setInputMask(QStringLiteral("99/9999"));
    edtMesAno->setText(MesAtual());

    auto* grupoProdutos = new QVBoxLayout;
    grupoProdutos->addWidget(new QLabel(QStringLiteral("Produtos :"), this));
    grupoProdutos->addWidget(produtos, 1);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this));
    opcoes->addWidget(edtMesAno);
    opcoes->addWidget(BtnOK);
    opcoes->addWidget(BtnFechar);
    opcoes->addWidget(chkTodasLojas);
    opcoes->addWidget(chkOcultarCor);
    opcoes->addWidget(chkOcultarTamanhos);
    opcoes->addWidget(barra, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grupoProdutos, 1);
    layout->addLayout(opcoes);
    layout->addWidget(new QLabel(QStringLiteral("Saldo de Estoque:"), this));
    layout->addWidget(grdSaldos, 1);
    resize(900, 600);

    // Enter in a search box goes to "OK".
    for (auto* e : {produtos->edtCodigo, produtos->edtNome, produtos->edtReferencia})
        connect(e, &QLineEdit::returnPressed, this, [this] { BtnOK->setFocus(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(chkOcultarCor, &QCheckBox::toggled, this, [this] { mostraColunas(); });
    connect(chkOcultarTamanhos, &QCheckBox::toggled, this, [this] { mostraColunas(); });

    chkTodasLojas->setChecked(false);
    RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni);
    const std::string ini = ArquivoCamposForm(kNomeForm, sessao_.DirIni);
    // Only the exact text "S" checks a box, so a missing key, an empty file or any other text
    // leaves it unchecked.
    chkTodasLojas->setChecked(LeIni(ini, "Opcoes", "TodasLojas") == "S");
    chkOcultarCor->setChecked(LeIni(ini, "Opcoes", "OcultarCor") == "S");
    chkOcultarTamanhos->setChecked(LeIni(ini, "Opcoes", "OcultarTamanhos") == "S");
    // When the session says not to offer all stores, the box is hidden, and BtnOKClick then
    // ignores it even if "S" was restored.
    chkTodasLojas->setVisible(MostraTodasAsLojas(sessao_));
    // A failure opening the product grid is reported, but the window still finishes building and
    // the code box still gets focus.
    try {
        produtos->abre();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
    produtos->edtCodigo->setFocus();
}

// The model is detached here because modelo_ is destroyed before the QWidget base deletes
// grdSaldos, and the view would otherwise keep a pointer to a freed model.
TfoConsSaldosPorProduto::~TfoConsSaldosPorProduto() { grdSaldos->setModel(nullptr); }

// Only positions the product grid and, when mesAno is not empty, replaces the month; the balances
// still need OK.
void TfoConsSaldosPorProduto::abreNoProduto(int64_t codigo, const std::string& mesAno) {
    produtos->posicionaCodigo(codigo);
    if (!mesAno.empty()) edtMesAno->setText(QString::fromStdString(mesAno));
}

void TfoConsSaldosPorProduto::BtnOKClick() {
    // A current product of 0 is taken as none picked, and the previous grid stays as it is.
    const int64_t produto = produtos->produtoAtual();
    if (produto == 0) return;
    // The old model is dropped before GravaSaldosPorProduto rewrites the temporary table it was
    // built over.
    grdSaldos->setModel(nullptr);
    modelo_.reset();
    try {
        OpcoesSaldosProduto o;
        o.mesAno = edtMesAno->text().toStdString();
        o.produto = static_cast<int>(produto);
        // A hidden box counts as unchecked, whatever state it was restored with.
        o.todasAsLojas = chkTodasLojas->isChecked() && !chkTodasLojas->isHidden();
        // A range of 0 to 0 turns the bar into a busy indicator while the balances are read; 1 of
        // 1 shows it full afterwards.
        barra->setRange(0, 0);
        const SaldosPorProduto saldos = LeSaldosPorProduto(sessao_, o);
        barra->setRange(0, 1);
        barra->setValue(1);
        GravaSaldosPorProduto(sessao_, saldos, tbTmp019);
        // The column order is fixed, and mostraColunas relies on it: 0 colour, 1 store, then
        // tamanhoK and tKcondic for K from 1 to kMaximoTamanhos, then nomeloja last. A size title
        // comes from saldos.titulos[K-1], so with only two titles the header of tamanho3 onward is
        // empty.
        std::vector<ColunaGrade> colunas{{"cor", QStringLiteral("Cor")}, {"loja", QStringLiteral("Lj.")}};
        for (int k = 1; k <= kMaximoTamanhos; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            colunas.push_back({"tamanho" + std::to_string(k),
                               i < saldos.titulos.size() ? QString::fromStdString(saldos.titulos[i]) : QString(),
                               quantidade});
            colunas.push_back({"t" + std::to_string(k) + "condic", QStringLiteral("Con"), quantidade});
        }
        colunas.push_back({"nomeloja", QStringLiteral("Nome Loja")});
        OrigemGrade origem;
        origem.nomeBanco = sessao_.DirTmpDb;
        origem.nomeTabela = kTabelaSaldosProduto;
        modelo_ = std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem), std::move(colunas));
        grdSaldos->setModel(modelo_.get());
        mostraColunas();
    } catch (const std::invalid_argument&) {
        barra->setRange(0, 1);  // an incomplete month box: nothing to show
    } catch (const std::exception& e) {
        barra->setRange(0, 1);
        sessao_.interacao.erro(e.what());
    }
}

// Runs after each model load and on each hide box toggle; before the first OK there is no model,
// so it returns. Column 0 follows only "Ocultar Coluna Cor". With "Ocultar tamanhos", every other
// column except 1, 2 and the last is hidden, so even column 3, the first size's "Con", goes.
void TfoConsSaldosPorProduto::mostraColunas() {
    if (!modelo_) return;
    const int colunas = modelo_->columnCount();
    const bool ocultaCor = chkOcultarCor->isChecked(), ocultaTamanhos = chkOcultarTamanhos->isChecked();
    for (int c = 0; c < colunas; ++c) {
        const bool sempre = c == 1 || c == 2 || c == colunas - 1;  // Lj., the first size, Nome Loja
        bool oculta = ocultaTamanhos && !sempre && c != 0;
        if (c == 0) oculta = ocultaCor;
        grdSaldos->setColumnHidden(c, oculta);
    }
}

void TfoConsSaldosPorProduto::gravaOpcoes() {
    // Each box is written as "S" or "N" into section Opcoes under the same keys the constructor
    // reads.
    const auto marca = [](const QCheckBox* c) { return std::string(c->isChecked() ? "S" : "N"); };
    try {
        GravaIni(ArquivoCamposForm(kNomeForm, sessao_.DirIni), "Opcoes",
                 {{"TodasLojas", marca(chkTodasLojas)},
                  {"OcultarCor", marca(chkOcultarCor)},
                  {"OcultarTamanhos", marca(chkOcultarTamanhos)}});
    } catch (const std::exception&) {
        // The boxes start unchecked next time.
    }
}

// This is the only place the options are saved. The view is detached and the model freed before
// the temporary table and the product grid are closed, because the model was built over that
// table.
void TfoConsSaldosPorProduto::closeEvent(QCloseEvent* evento) {
    gravaOpcoes();
    grdSaldos->setModel(nullptr);
    modelo_.reset();
    tbTmp019.fecha();
    produtos->fecha();
    QWidget::closeEvent(evento);
}
