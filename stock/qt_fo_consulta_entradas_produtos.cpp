/*
 * Modal dialog listing the purchase entries of one product from a start date up to today. The
 * start date comes from the form's ini file through InicioEntradas, is shown as dd/MM/yyyy and is
 * saved back as an ISO date when the dialog ends. Typing or picking a code fills the "+
 * informações" labels from a single product query. "Consultar" calls LeEntradasProduto, copies its
 * rows into a fresh in-memory table and shows them through a grid model over that table. done()
 * saves the date, then drops the view's model, the model and the table, in that order, before
 * QDialog finishes.
 */
#include "stock/qt_campos_guardados.h"
#include "stock/qt_fo_consulta_entradas_produtos.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "session/arquivo_ini.h"
#include "session/qt_fo_selecao_multipla.h"
#include "stock/consulta_entradas.h"
#include "stock/empenho.h"
#include "ui/qt_enter_proximo.h"
#include "ui/qt_layout_grade.h"
#include "ui/qt_modelo_grade.h"

using motor::TipoCampo;
using motor::Valor;

namespace {

// The form name doubles as the key of the saved window position and of the ini file that keeps the
// start date.
constexpr const char* kNomeForm = "FoConsultaEntradasProdutos";

// Database dates arrive as ISO text ("yyyy-MM-dd") and show as "dd/MM/yy"; null, empty or
// unparsable text gives an empty cell.
QString dataCurta(const Valor& v) {
    const QDate d = QDate::fromString(QString::fromStdString(v.comoTexto()), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}
// Two decimals for the list price and the grid's quantity, cost and price; null shows as an empty
// cell.
QString valor(const Valor& v) { return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(v.comoReal(), 2)); }
// Reads a masked box as dd/MM/yyyy. An incomplete or impossible date gives an empty string, which
// BtnConsultarClick treats as no start and done() saves as an empty value.
std::string iso(const QLineEdit* e) {
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string();
}

}  // namespace

TfoConsultaEntradasProdutos::TfoConsultaEntradasProdutos(Sessao& sessao, QWidget* pai)
    : QDialog(pai),
      edtAPartirDe(new QLineEdit(this)),
      edtCodigo(new QLineEdit(this)),
      lblDescricao(new QLabel(this)),
      BtnProduto(new QPushButton(QStringLiteral("..."), this)),
      BtnConsultar(new QPushButton(QStringLiteral("Consultar"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      grdEntradas(new QTableView(this)),
      lblDataLista10(new QLabel(this)),
      lblLista10(new QLabel(this)),
      lblFornecedor(new QLabel(this)),
      sessao_(sessao) {
    setObjectName(QString::fromLatin1(kNomeForm));
    setWindowTitle(QStringLiteral("Tarsel - Consulta Entradas de Produtos:"));
    edtAPartirDe->setInputMask(QStringLiteral("99/99/9999"));
    // The validator accepts only 0 to 999999999, so later toLongLong calls fail only on empty
    // text.
    edtCodigo->setValidator(new QIntValidator(0, 999999999, edtCodigo));
    // The widths fit the masked text plus one spare character and a small margin.
    edtAPartirDe->setMinimumWidth(edtAPartirDe->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    edtCodigo->setMinimumWidth(edtCodigo->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    grdEntradas->setObjectName(QStringLiteral("grdEntradas"));
    grdEntradas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEntradas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEntradas->verticalHeader()->hide();

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("A partir de..."), this));
    topo->addWidget(edtAPartirDe);
    topo->addWidget(edtCodigo);
    topo->addWidget(BtnProduto);
    topo->addWidget(new QLabel(QStringLiteral("Descrição do Produto"), this));
    topo->addWidget(lblDescricao, 1);
    topo->addWidget(BtnConsultar);
    topo->addWidget(BtnFechar);
    auto* info = new QGroupBox(QStringLiteral("+ informações"), this);
    auto* li = new QGridLayout(info);
    li->addWidget(new QLabel(QStringLiteral("Data Lista 10"), info), 0, 0);
    li->addWidget(lblDataLista10, 0, 1);
    li->addWidget(new QLabel(QStringLiteral("Lista 10"), info), 1, 0);
    li->addWidget(lblLista10, 1, 1);
    li->addWidget(new QLabel(QStringLiteral("Código \\ Nome Fornecedor 1"), info), 2, 0);
    li->addWidget(lblFornecedor, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grdEntradas, 1);
    layout->addWidget(info);
    resize(820, 520);

    connect(BtnConsultar, &QPushButton::clicked, this, [this] { BtnConsultarClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { close(); });
    // editingFinished fires on Enter and on leaving the box, so the labels follow the code without
    // a click.
    connect(edtCodigo, &QLineEdit::editingFinished, this, [this] { mostraProduto(); });
    connect(BtnProduto, &QPushButton::clicked, this, [this] {
        // Picks from products with SITUACAO '1', passing edtCodigo as the box to fill. On a true
        // return the labels are refreshed from whatever the box now holds.
        if (AbreSelecaoMultipla(sessao_, Sessao::kAlias,
                                " SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"ESTPROMA.DB\" Estproma ",
                                "where SITUACAO = '1'", 1, edtCodigo, ",", "Codigo", "Descricao", "Codigo"))
            mostraProduto();
    });
    FiltroEnterProximo::instala(this);

    RestauraPosicaoForm(kNomeForm, *this, sessao_.DirIni);
    const std::string hoje = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // The date saved by the last done(), empty on first use or after a failed write.
    const std::string salvo = LeIni(ArquivoCamposForm(kNomeForm, sessao_.DirIni), "Campos", "APartirDe");
    // InicioEntradas gets the saved date, the invoice model and today's date. If its result does
    // not parse as ISO, the box is left showing only its mask.
    const QDate inicio = QDate::fromString(
        QString::fromStdString(InicioEntradas(salvo.empty() ? std::string() : salvo, sessao_.ModeloFatNf, hoje)),
        Qt::ISODate);
    edtAPartirDe->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
}

// Detaches the model before modelo_ is destroyed and while grdEntradas, a child widget, still
// exists.
TfoConsultaEntradasProdutos::~TfoConsultaEntradasProdutos() { grdEntradas->setModel(nullptr); }

// Fills the code and the labels only; the entry grid still needs "Consultar".
void TfoConsultaEntradasProdutos::abreNoProduto(int64_t codigo) {
    edtCodigo->setText(QString::number(codigo));
    mostraProduto();
}

// All four labels are cleared first, so a bad code or an unknown product leaves them blank rather
// than showing the previous product; text that is not a number stops here.
void TfoConsultaEntradasProdutos::mostraProduto() {
    lblDescricao->clear();
    lblDataLista10->clear();
    lblLista10->clear();
    lblFornecedor->clear();
    bool numero = false;
    const qlonglong codigo = edtCodigo->text().toLongLong(&numero);
    if (!numero) return;
    try {
        // The LEFT JOIN keeps the product when its supplier has no Clifor row on the same branch,
        // and the supplier name then comes back null.
        motor::Consulta q(sessao_.motor, Sessao::kAlias,
                          "SELECT p.NOME1, p.DATA_L10, p.LISTA10, p.Cod_For1, c.NOME FROM Estproma AS p"
                          " LEFT JOIN Clifor AS c ON c.Filial = p.Filial AND c.Cod_Clifor = p.Cod_For1"
                          " WHERE p.Filial = :Filial AND p.Cod_Reduz = :Produto");
        q.defineParametro("Filial", sessao_.FilialAtual);
        q.defineParametro("Produto", codigo);
        q.abre();
        // When no product matches, the labels stay empty and no message is shown.
        if (q.eof()) return;
        lblDescricao->setText(QString::fromStdString(q.valor(0).comoTexto()));
        lblDataLista10->setText(dataCurta(q.valor(1)));
        lblLista10->setText(valor(q.valor(2)));
        if (!q.valor(3).ehNulo())
            lblFornecedor->setText(QString::number(q.valor(3).comoInteiro()) + QStringLiteral(" \\ ") +
                                   QString::fromStdString(q.valor(4).comoTexto()));
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

// Needs both a valid start date and a numeric code; otherwise the click does nothing and the old
// grid stays.
void TfoConsultaEntradasProdutos::BtnConsultarClick() {
    const std::string inicio = iso(edtAPartirDe);
    bool numero = false;
    const qlonglong codigo = edtCodigo->text().toLongLong(&numero);
    if (inicio.empty() || !numero) return;
    try {
        // The view and model are dropped before tbEntradas is replaced, because the model finds
        // the table by its name.
        grdEntradas->setModel(nullptr);
        modelo_.reset();
        // The range ends on today's ISO date, and the code is narrowed to int for
        // LeEntradasProduto.
        const auto entradas =
            LeEntradasProduto(sessao_, static_cast<int>(codigo), inicio,
                              QDate::currentDate().toString(Qt::ISODate).toStdString());
        // The in-memory layout the grid reads; only Nome has a size, 40, and the other fields pass
        // 0.
        motor::DefinicaoTabela d;
        d.nome = "EntradasProduto";
        d.campos = {{"Cod_Clifor", TipoCampo::Inteiro, 0}, {"Nome", TipoCampo::Texto, 40},
                    {"Num_Nota", TipoCampo::Inteiro, 0},   {"Dt_Entrada", TipoCampo::Data, 0},
                    {"Quantidade", TipoCampo::Real, 0},    {"Custo", TipoCampo::Real, 0},
                    {"Preco", TipoCampo::Real, 0}};
        // A new table replaces the previous query's table on each click, and its rows follow the
        // order LeEntradasProduto returns.
        tbEntradas = std::make_unique<motor::TabelaMemoria>(sessao_.motor, d);
        tbEntradas->abre();
        for (const auto& e : entradas) {
            // Each entry is a full insert, set and save cycle, so an exception midway leaves the
            // earlier rows saved and no model attached.
            tbEntradas->insere();
            tbEntradas->defineValor("Cod_Clifor", e.clifor);
            tbEntradas->defineValor("Nome", e.nome);
            tbEntradas->defineValor("Num_Nota", e.nota);
            tbEntradas->defineValor("Dt_Entrada", e.dataEntrada);
            tbEntradas->defineValor("Quantidade", e.quantidade);
            tbEntradas->defineValor("Custo", e.custo);
            tbEntradas->defineValor("Preco", e.preco);
            tbEntradas->grava();
        }
        OrigemGrade origem;
        // The model reads the engine's memory bank by the table's own name, so it must not outlive
        // tbEntradas.
        origem.nomeBanco = motor::Motor::kBancoMemoria;
        origem.nomeTabela = tbEntradas->nomeTabela();
        modelo_ = std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem),
                                                std::vector<ColunaGrade>{{"Cod_Clifor", QStringLiteral("Código")},
                                                                         {"Nome", QStringLiteral("Nome")},
                                                                         {"Num_Nota", QStringLiteral("Numero Nota")},
                                                                         {"Dt_Entrada", QStringLiteral("Data"), dataCurta},
                                                                         {"Quantidade", QStringLiteral("Quantidade"), valor},
                                                                         {"Custo", QStringLiteral("Custo"), valor},
                                                                         {"Preco", QStringLiteral("Preço"), valor}});
        grdEntradas->setModel(modelo_.get());
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

// Every way out of the modal dialog passes through done(). The start date is saved even when the
// box holds no valid date, and then it is stored as empty.
void TfoConsultaEntradasProdutos::done(int resultado) {
    const std::string inicio = iso(edtAPartirDe);
    try {
        GravaIni(ArquivoCamposForm(kNomeForm, sessao_.DirIni), "Campos", {{"APartirDe", inicio}});
    } catch (const std::exception&) {
        // The next opening starts 180 days back.
    }
    // The view lets go of the model before the model goes, and the model goes before the table it
    // reads.
    grdEntradas->setModel(nullptr);
    modelo_.reset();
    tbEntradas.reset();
    QDialog::done(resultado);
}
