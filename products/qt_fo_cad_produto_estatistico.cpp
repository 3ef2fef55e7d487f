// The list's statistics panel "... Informações adicionais do item (Estatístico)": one read-only
// row for the current product, filled when the panel opens and on a double click while it is
// open.

#include <QAction>
#include <QPushButton>
#include <QTableView>

#include "products/estatistica_produto.h"
#include "products/inclusao_produto.h"
#include "products/qt_colunas_produto.h"
#include "products/qt_fo_cad_produto.h"
#include "registers/formato_valor.h"
#include "stock/qt_atualiza_saldo_mes.h"
#include "ui/qt_grade_dados.h"

namespace {

// Height caps in pixels: the header button is held to 18 and the statistics grid to 80. The grid
// is only shown or hidden afterwards and is never resized.
constexpr int kEstatisticoFechado = 18;
constexpr int kEstatisticoAberto = 80;

// Cell formatter shared by all six statistics columns. A null value gives an empty QString, so the
// cell shows blank rather than zero. Any other value is read as a real and passed through
// FormataValor.
QString valor(const motor::Valor& v) { return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal())); }

}  // namespace

// Sets up the statistics grid as read-only, with its own GradeDados over sessao_.DirIni and a
// one-entry context menu. It then wires the header button and the list's double click to the
// refresh.
void TFoCadProduto::ligaEstatistico() {
    grdEstatistico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEstatistico->setMaximumHeight(kEstatisticoAberto);
    btnInfoAdicional->setMaximumHeight(kEstatisticoFechado);
    gradeEstatistico_ = std::make_unique<GradeDados>(*grdEstatistico, sessao_.DirIni);
    RestaurarColunasEstatistico1 = new QAction(QStringLiteral(">> Colunas do Grid - Restaurar Padrão"), grdEstatistico);
    grdEstatistico->addAction(RestaurarColunasEstatistico1);
    grdEstatistico->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(RestaurarColunasEstatistico1, &QAction::triggered, this, [this] {
        // After the default columns are restored, the whole register window is closed.
        RestauraPadraoColunasGrade(*grdEstatistico, sessao_.DirIni, restaurarGrids, sessao_.interacao);
        close();
    });
    connect(btnInfoAdicional, &QPushButton::clicked, this, [this] { btnInfoAdicionalClick(); });
    connect(Grade, &QTableView::doubleClicked, this, [this] {
        // A double click on the main list refreshes the panel only while it is open. A hidden
        // panel never triggers the month balance update and read.
        if (grdEstatistico->isVisible()) MostraInfoAdicionalItem();
    });
}

void TFoCadProduto::btnInfoAdicionalClick() {
    grdEstatistico->setVisible(!grdEstatistico->isVisible());
    // The refresh runs only on opening, so closing the panel does no database work.
    if (grdEstatistico->isVisible()) MostraInfoAdicionalItem();
}

// Rebuilds the single statistics row for the list's current product. It updates the month balance,
// reads the statistics, and replaces the row of the in-memory table that the grid shows. Every
// early return leaves the grid as it was.
void TFoCadProduto::MostraInfoAdicionalItem() {
    protegido([this] {
        const auto codigo = codigoDaLinha();
        // With no product code on the current row there is nothing to show.
        if (!codigo) return;
        const int produto = static_cast<int>(*codigo);
        // Statistics are read for the current year-month, taken from today's date.
        const std::string anoMes = AnoMesDe(HojeIso());
        motor::Tabela sldpr(sessao_.motor, Sessao::kAlias, "Sldpr.DB");
        // The month balance is brought up to date before it is read. If that fails, nothing else
        // runs.
        if (!AtualizaSaldoMesComJanela(sessao_, dmas_, anoMes, produto, "", 1, sldpr, this)) return;
        sldpr.usaTravas(false);
        const auto e = LeEstatisticaProduto(sessao_, sldpr, produto, anoMes);
        if (!e) return;
        // The in-memory table is created on first use and kept for later calls. Its six Real
        // fields match, by name, the six grid columns below.
        if (!tbEstatistico_) {
            motor::DefinicaoTabela d;
            d.nome = "EstatisticoProduto";
            for (const char* campo : {"EstqFisico", "SaldoPedAberto", "UltCusto", "EstqMinimo", "EstqPtoEncomenda",
                                      "PrecoEntrada"})
                d.campos.push_back({campo, motor::TipoCampo::Real, 0});
            tbEstatistico_ = std::make_unique<motor::TabelaMemoria>(sessao_.motor, d);
            tbEstatistico_->abre();
        }
        // The grid is detached with solta before its table's row is deleted and rebuilt. It is
        // shown again at the end with a fresh model.
        gradeEstatistico_->solta(restaurarGrids);
        // The table holds at most one row. An existing row is deleted before the insert, so after
        // each call there is exactly one row, for the current product.
        if (!tbEstatistico_->vazio()) {
            tbEstatistico_->primeiro();
            tbEstatistico_->exclui();
        }
        tbEstatistico_->insere();
        tbEstatistico_->defineValor("EstqFisico", e->estqFisico);
        tbEstatistico_->defineValor("SaldoPedAberto", e->saldoPedAberto);
        tbEstatistico_->defineValor("UltCusto", e->ultCusto);
        tbEstatistico_->defineValor("EstqMinimo", e->estqMinimo);
        tbEstatistico_->defineValor("EstqPtoEncomenda", e->estqPtoEncomenda);
        tbEstatistico_->defineValor("PrecoEntrada", e->precoEntrada);
        tbEstatistico_->grava();
        OrigemGrade origem;
        origem.nomeBanco = motor::Motor::kBancoMemoria;
        origem.nomeTabela = tbEstatistico_->nomeTabela();
        gradeEstatistico_->mostra(*tbEstatistico_,
                                  std::make_unique<ModeloGrade>(
                                      sessao_.motor, std::move(origem),
                                      std::vector<ColunaGrade>{{"EstqFisico", QStringLiteral("Estoque Físico"), valor},
                                                               {"SaldoPedAberto", QStringLiteral("Saldo Ped. Aberto"), valor},
                                                               {"UltCusto", QStringLiteral("Último Custo"), valor},
                                                               {"EstqMinimo", QStringLiteral("Estoque Mínimo"), valor},
                                                               {"EstqPtoEncomenda", QStringLiteral("Ponto Encomenda"), valor},
                                                               {"PrecoEntrada", QStringLiteral("Preço Entrada"), valor}}));
        // The physical stock just read is also written back to the product.
        GravaFisicoProduto(sessao_, produto, e->estqFisico);
    });
}

void TFoCadProduto::done(int resultado) {
    // The grid is detached with solta before the base dialog finishes, while the table it shows
    // still exists.
    gradeEstatistico_->solta(restaurarGrids);
    JanelaCadastro::done(resultado);
}
