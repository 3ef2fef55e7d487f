/*
 * Lets the user type, row by row, how much of each item goes into the sales order, writing each
 * quantity into the scratch table as it is entered. ModeloItensPedido copies every row into memory
 * with a bookmark per row and exposes only the quantity column as editable. Its setData hands the
 * text to digitaQuantidade, which moves the table onto that row's bookmark, edits it, sets qtdped,
 * runs ConfereQuantidadePedido and posts. The model then re-reads just that row. Column widths are
 * loaded at construction and saved once when the dialog closes.
 */
#include "quotes/qt_fo_escolhe_itens_para_pedido.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <iterator>
#include <vector>

#include "quotes/escolha_itens_pedido.h"
#include "registers/formato_valor.h"
#include "ui/qt_layout_grade.h"

// The rows of Tmp320.db, read whole (a document has a few dozen items at most) and kept in
// step row by row: a typed quantity changes its own row, and the edit box the user is moving to
// is never closed by the grid reading everything again.
class ModeloItensPedido : public QAbstractTableModel {
public:
    // Index of the "qtdped" entry in kColunas, the ninth; it must move if that entry does.
    static constexpr int kColunaQtdPed = 8;

    // Walks the table from first to eof, storing each row's bookmark and values in step, then
    // leaves the cursor on the first row.
    ModeloItensPedido(motor::Tabela& tabela, std::function<bool(int, const QString&)> digitado, QObject* pai)
        : QAbstractTableModel(pai), t_(tabela), digitado_(std::move(digitado)) {
        for (t_.primeiro(); !t_.eof(); t_.proximo()) {
            marcadores_.push_back(t_.marcador());
            linhas_.emplace_back();
            leLinhaAtual(linhas_.back());
        }
        t_.primeiro();
    }

    // Unchecked index; digitaQuantidade checks the range before calling.
    int64_t marcador(int linha) const { return marcadores_[static_cast<size_t>(linha)]; }
    // The row as the table's cursor, standing on it, now has it.
    void releLinha(int linha) {
        // Reads from the table's current record, so the caller must first have placed the cursor
        // on this row; digitaQuantidade does so through the bookmark.
        leLinhaAtual(linhas_[static_cast<size_t>(linha)]);
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    }

    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : static_cast<int>(linhas_.size()); }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : static_cast<int>(std::size(kColunas)); }
    QVariant data(const QModelIndex& indice, int papel) const override {
        // An invalid index, or one with a parent, yields an empty variant.
        if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
        const auto& coluna = kColunas[indice.column()];
        const auto& valor = linhas_[static_cast<size_t>(indice.row())][static_cast<size_t>(indice.column())];
        switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Null shows as empty. Negative casas shows the text as stored; otherwise the value is
            // shown as a real with that many decimals, so Saldo, Preço Un., Total Item and
            // Qtd.Pedido show 3.
            if (valor.ehNulo()) return QString();
            if (coluna.casas < 0) return QString::fromStdString(valor.comoTexto());
            return QString::fromStdString(FormataValor(valor.comoReal(), coluna.casas));
        case Qt::TextAlignmentRole:
            return coluna.numero ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
            return kColunas[secao].titulo;
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    }
    Qt::ItemFlags flags(const QModelIndex& indice) const override {
        const auto f = QAbstractTableModel::flags(indice);
        // Only Qtd.Pedido becomes editable; every other column keeps the base flags.
        return indice.column() == kColunaQtdPed ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override {
        // The callback's result tells the view whether the edit took; when it is false, the stored
        // row is not re-read.
        if (papel != Qt::EditRole || indice.column() != kColunaQtdPed) return false;
        return digitado_(indice.row(), valor.toString());
    }

private:
    struct Coluna {
        const char* campo;
        QString titulo;
        bool numero;
        int casas;  // decimals shown; -1 shows the value as it is
    };
    inline static const Coluna kColunas[] = {
        {"tipoitem", QStringLiteral("Tipo"), false, -1},    {"item", QStringLiteral("Item"), true, -1},
        {"cod_reduz", QStringLiteral("Código"), true, -1},  {"descr_prod", QStringLiteral("Descrição"), false, -1},
        {"saldo", QStringLiteral("Saldo"), true, 3},        {"unid_pad", QStringLiteral("Unid."), false, -1},
        {"precouniliq", QStringLiteral("Preço Un."), true, 3}, {"totalitem", QStringLiteral("Total Item"), true, 3},
        {"qtdped", QStringLiteral("Qtd.Pedido"), true, 3},
    };

    // Values are pushed in kColunas order, so a column index is also the index into the row.
    void leLinhaAtual(std::vector<motor::Valor>& linha) const {
        linha.clear();
        for (const auto& c : kColunas) linha.push_back(t_.valor(c.campo));
    }

    motor::Tabela& t_;
    std::function<bool(int, const QString&)> digitado_;
    // Parallel to linhas_: entry n is the bookmark of displayed row n.
    std::vector<int64_t> marcadores_;
    std::vector<std::vector<motor::Valor>> linhas_;
};

TfoEscolheItensParaPedido::TfoEscolheItensParaPedido(Sessao& sessao, motor::Tabela& tbTmp320, QWidget* pai)
    : QDialog(pai), sessao_(sessao), tbTmp320_(tbTmp320) {
    setObjectName(QStringLiteral("foEscolheItensParaPedido"));
    setWindowTitle(QStringLiteral("Escolhe itens para gerar pedido"));
    resize(820, 360);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGridItensPedido"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    // Not autoDefault, so focus resting on "Fechar" does not make it the button that Enter
    // presses.
    btnFechar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    // Closing only accepts: each quantity was already posted when it was typed.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    modelo_ = new ModeloItensPedido(
        tbTmp320_, [this](int linha, const QString& texto) { return digitaQuantidade(linha, texto); }, this);
    DBGrid1->setModel(modelo_);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets a typed digit start editing the cell directly.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->setWordWrap(false);
    DBGrid1->resizeColumnsToContents();
    // Saved widths load after the content-based sizing, so saved widths win.
    CarregaColunasGrade(*DBGrid1, sessao_.DirIni);
    // Starts on the first row's quantity cell, so typing at once edits it; an empty table leaves
    // no current cell.
    if (modelo_->rowCount() > 0) DBGrid1->setCurrentIndex(modelo_->index(0, colunaQtdPed()));
    DBGrid1->setFocus();
}

TfoEscolheItensParaPedido::~TfoEscolheItensParaPedido() = default;

int TfoEscolheItensParaPedido::colunaQtdPed() const { return ModeloItensPedido::kColunaQtdPed; }

void TfoEscolheItensParaPedido::done(int resultado) {
    // aberto_ makes the column save happen once, even if done runs again.
    if (aberto_) {
        aberto_ = false;
        SalvaColunasGrade(true, *DBGrid1, sessao_.DirIni);
    }
    QDialog::done(resultado);
}

// Rejects rows outside the model. Any exception from moving, editing, converting or checking
// cancels the row's edit, shows the message and returns false.
bool TfoEscolheItensParaPedido::digitaQuantidade(int linha, const QString& texto) {
    if (linha < 0 || linha >= modelo_->rowCount()) return false;
    try {
        tbTmp320_.irParaMarcador(modelo_->marcador(linha));
        tbTmp320_.edita();
        // An empty result from LeValor means the text did not parse as a number.
        const auto quantidade = LeValor(texto.toStdString());
        // A text that is not a number reaches the field as typed, which refuses it by name.
        tbTmp320_.defineValor("qtdped", quantidade ? motor::Valor(*quantidade) : motor::Valor(texto.toStdString()));
        // Runs the quantity check on the edited record before it is posted; if it throws, the
        // catch cancels the edit.
        tbTmp320qtdpedChange();
        tbTmp320_.grava();
    } catch (const std::exception& e) {
        tbTmp320_.cancela();
        sessao_.interacao.erro(e.what());
        return false;
    }
    // Re-reads only this row after posting, so an editor the user is moving into elsewhere stays
    // open.
    modelo_->releLinha(linha);
    return true;
}

void TfoEscolheItensParaPedido::tbTmp320qtdpedChange() { ConfereQuantidadePedido(tbTmp320_, sessao_.interacao); }
