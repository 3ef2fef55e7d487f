// What the product register does around a product rather than on its fields: cloning, the
// image, the export and the print of the list, the grid's default columns, the description log,
// the stock consults and the copy into the group's other stores.

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "printing/qt_relatorio_grade.h"
#include "products/clonagem_produto.h"
#include "products/exportacao_produtos.h"
#include "products/imagem_produto.h"
#include "products/qt_colunas_produto.h"
#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_log_descricao_produto.h"
#include "products/qt_imagem_produto.h"
#include "products/replicacao_produto.h"
#include "stock/qt_abre_consultas_estoque.h"

namespace {

// Printed title handed to ImprimeRelatorioGrade together with the grid and kNomeRelatorio.
constexpr const char* kTituloRelatorio = "Relatório de produtos";
constexpr const char* kNomeRelatorio = "CadProduto";

}  // namespace

// Connects the menu actions and buttons of these services. Each handler that can throw runs inside
// protegido, so an error is reported and the window stays open.
void TFoCadProduto::ligaServicos() {
    connect(ClonarProduto1, &QAction::triggered, this, [this] { ClonarProduto1Click(); });
    connect(ExportarDados1, &QAction::triggered, this, [this] { ExportarDados1Click(); });
    connect(ConsultaLogDescricao1, &QAction::triggered, this, [this] {
        protegido([this] {
            // The log opens only when the list's line has a code; the name in the caption is NOME1
            // of qrProduto's current row.
            if (const auto codigo = codigoDaLinha())
                AbreLogDescricao(sessao_, *codigo, qrProduto.valor("NOME1").comoTexto(), this);
        });
    });
    // The window closes right after the default columns are restored.
    connect(RestaurarColunas1, &QAction::triggered, this, [this] {
        RestauraPadraoColunasGrade(*Grade, sessao_.DirIni, restaurarGrids, sessao_.interacao);
        close();
    });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(btnTrocaImagem, &QPushButton::clicked, this, [this] {
        protegido([this] {
            // Cancelling the file choice gives an empty optional and leaves the image untouched.
            const auto escolhido = EscolheImagemJpg(this);
            if (!escolhido) return;
            TrocaImagemProduto(sessao_, tbProduto, *escolhido);
            mostraImagem();
        });
    });
    connect(btnExcluirImagem, &QPushButton::clicked, this, [this] {
        protegido([this] {
            ExcluiImagemProduto(sessao_, tbProduto);
            mostraImagem();
        });
    });

    // Each consult stands on the product of the list's line.
    auto consulta = [this](QAction* acao, auto abre) {
        connect(acao, &QAction::triggered, this, [this, abre] {
            protegido([&] {
                if (const auto codigo = codigoDaLinha()) abre(*codigo);
            });
        });
    };
    consulta(ConsultaSaldoProduto1, [this](int64_t c) { AbreConsultaSaldosPorProduto(sessao_, c, this); });
    consulta(ConsultaFichaEstoque1, [this](int64_t c) { AbreFichaEstoque(sessao_, c, this); });
    consulta(ConsultaMovimentacao1,
             [this](int64_t c) { AbreConsultaMovProduto(sessao_, impressao, abreEndereco, c, this); });
    consulta(ConsultaEntradasCustos1, [this](int64_t c) { AbreConsultaEntradasProdutos(sessao_, c, this); });
}

// Clones the line's product, switches the list to order "Codigo" with no filter, and opens the
// clone in alteration. Nothing happens without a line code or a clone.
void TFoCadProduto::ClonarProduto1Click() {
    protegido([this] {
        const auto codigo = codigoDaLinha();
        if (!codigo) return;
        const auto clone = ClonaProduto(sessao_, *codigo);
        if (!clone) return;
        {
            // The blocker keeps the combo's index-change handler from running. Label, ordemLista_
            // and filtro_ are set by hand below, and signals flow again once the block ends.
            const QSignalBlocker calado(cbOrdem);
            cbOrdem->setCurrentIndex(static_cast<int>(OrdemProduto::Codigo));
        }
        lbPesquisa->setText(cbOrdem->currentText());
        ordemLista_ = OrdemProduto::Codigo;
        // Any earlier filter is cleared before the list is run on the clone's code.
        filtro_ = FiltroProdutos::semFiltro();
        rodaListaEm(*clone);
        BtnAlterarClick();
        // The clone is already stored: it is completed and saved, never dropped by "Cancelar".
        if (editando()) BtnCancelar->setEnabled(false);
    });
}

void TFoCadProduto::ExportarDados1Click() {
    protegido([this] {
        // A grid whose model isn't a ModeloGrade exports nothing, without a message.
        auto* modelo = dynamic_cast<ModeloGrade*>(Grade->model());
        if (!modelo) return;
        // The grid's columns as the user sees them: in their order, without the hidden ones.
        std::vector<ColunaExportacao> colunas;
        const QHeaderView& cabecalho = *Grade->horizontalHeader();
        for (int visual = 0; visual < cabecalho.count(); ++visual) {
            // This maps screen position to model column: if the user dragged logical column 3 to
            // the front, visual 0 yields logical 3.
            const int logica = cabecalho.logicalIndex(visual);
            if (cabecalho.isSectionHidden(logica)) continue;
            const ColunaGrade& c = modelo->colunas().at(static_cast<size_t>(logica));
            ColunaExportacao e{c.campo, c.titulo.toStdString()};
            // The grid's QString formatter is wrapped to return std::string; columns without one
            // leave e.formata unset.
            if (c.formata) e.formata = [f = c.formata](const motor::Valor& v) { return f(v).toStdString(); };
            colunas.push_back(std::move(e));
        }
        const std::string arquivo = ExportaDadosProdutos(sessao_, qrProduto, colunas);
        // An empty path ends here with no message.
        if (arquivo.empty()) return;
        sessao_.interacao.informa("Dados exportados para " + arquivo);
        // With no abreEndereco the file is only announced.
        if (abreEndereco) abreEndereco(arquivo);
    });
}

void TFoCadProduto::BtnImprimirClick() {
    if (!impressao) return;
    // The button stays disabled while ImprimeRelatorioGrade runs.
    BtnImprimir->setEnabled(false);
    ImprimeRelatorioGrade(*impressao, kTituloRelatorio, *Grade, kNomeRelatorio);
    BtnImprimir->setEnabled(true);
}

void TFoCadProduto::mostraImagem() {
    // While cProcesso is 'I' the image box is cleared instead of loaded from tbProduto.
    if (cProcesso == 'I') imgProduto->limpa();
    else MostraImagemProd(*imgProduto, sessao_, tbProduto);
}

void TFoCadProduto::replicaGravado(int64_t codigo) {
    // Replication runs only when ReplicaAoGravarProduto allows it. Each legend is shown as the
    // window title, and the saved title is put back afterwards.
    if (!ReplicaAoGravarProduto(sessao_)) return;
    const QString titulo = windowTitle();
    ReplicaProdutoLojas(sessao_, codigo, [this](const std::string& legenda) {
        setWindowTitle(QString::fromStdString(legenda));
    });
    setWindowTitle(titulo);
}
