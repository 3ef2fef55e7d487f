#include "quotes/qt_fo_escolhe_itens_para_pedido.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <functional>

#include "quotes/escolha_itens_pedido.h"
#include "registers/formato_valor.h"
#include "ui/qt_grade_dados.h"

namespace {

constexpr const char* kCampoQtdPed = "qtdped";

std::function<QString(const motor::Valor&)> casas(int n) {
    return [n](const motor::Valor& v) {
        return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal(), n));
    };
}

// The rows of Tmp320.db; only "Qtd.Pedido" takes what the user types, which `digitado` stores.
class ModeloItensPedido : public ModeloGrade {
public:
    ModeloItensPedido(motor::Motor& motor, OrigemGrade origem, std::function<bool(int, const QString&)> digitado)
        : ModeloGrade(motor, std::move(origem),
                      {{"tipoitem", QStringLiteral("Tipo")},
                       {"item", QStringLiteral("Item")},
                       {"cod_reduz", QStringLiteral("Código")},
                       {"descr_prod", QStringLiteral("Descrição")},
                       {"saldo", QStringLiteral("Saldo"), casas(3)},
                       {"unid_pad", QStringLiteral("Unid.")},
                       {"precouniliq", QStringLiteral("Preço Un."), casas(3)},
                       {"totalitem", QStringLiteral("Total Item"), casas(3)},
                       {kCampoQtdPed, QStringLiteral("Qtd.Pedido"), casas(3)}}),
          digitado_(std::move(digitado)) {}

    static constexpr int kColunaQtdPed = 8;

    Qt::ItemFlags flags(const QModelIndex& indice) const override {
        const auto f = ModeloGrade::flags(indice);
        return indice.column() == kColunaQtdPed ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override {
        if (papel != Qt::EditRole || indice.column() != kColunaQtdPed) return false;
        return digitado_(indice.row(), valor.toString());
    }

private:
    std::function<bool(int, const QString&)> digitado_;
};

// The edit box starts with the quantity as shown, ready to be typed over.
class EditaComoMostrado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
        if (auto* caixa = qobject_cast<QLineEdit*>(editor)) {
            caixa->setText(indice.data(Qt::DisplayRole).toString());
            caixa->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, indice);
    }
};

}  // namespace

TfoEscolheItensParaPedido::TfoEscolheItensParaPedido(Sessao& sessao, motor::Tabela& tbTmp320, QWidget* pai)
    : QDialog(pai), sessao_(sessao), tbTmp320_(tbTmp320) {
    setObjectName(QStringLiteral("foEscolheItensParaPedido"));
    setWindowTitle(QStringLiteral("Escolhe itens para gerar pedido"));
    resize(820, 360);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGridItensPedido"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    grade_ = std::make_unique<GradeDados>(*DBGrid1, sessao_.DirIni);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setItemDelegate(new EditaComoMostrado(DBGrid1));
    OrigemGrade origem;
    origem.nomeBanco = tbTmp320_.nomeBanco();
    origem.nomeTabela = tbTmp320_.nomeTabela();
    grade_->mostra(tbTmp320_, std::make_unique<ModeloItensPedido>(
                                  sessao_.motor, std::move(origem),
                                  [this](int linha, const QString& texto) { return digitaQuantidade(linha, texto); }));
    DBGrid1->resizeColumnsToContents();
    if (grade_->linhas() > 0) DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, colunaQtdPed()));
    DBGrid1->setFocus();
}

TfoEscolheItensParaPedido::~TfoEscolheItensParaPedido() { grade_.reset(); }

int TfoEscolheItensParaPedido::colunaQtdPed() const { return ModeloItensPedido::kColunaQtdPed; }

void TfoEscolheItensParaPedido::done(int resultado) {
    if (grade_) grade_->solta();
    QDialog::done(resultado);
}

bool TfoEscolheItensParaPedido::digitaQuantidade(int linha, const QString& texto) {
    auto* modelo = static_cast<ModeloGrade*>(DBGrid1->model());
    if (!modelo || linha < 0 || linha >= modelo->rowCount()) return false;
    try {
        tbTmp320_.irParaMarcador(modelo->marcadorDaLinha(linha));
        tbTmp320_.edita();
        const auto quantidade = LeValor(texto.toStdString());
        // A text that is not a number reaches the field as typed, which refuses it by name.
        tbTmp320_.defineValor(kCampoQtdPed, quantidade ? motor::Valor(*quantidade) : motor::Valor(texto.toStdString()));
        tbTmp320qtdpedChange();
        tbTmp320_.grava();
    } catch (const std::exception& e) {
        tbTmp320_.cancela();
        sessao_.interacao.erro(e.what());
        return false;
    }
    // The grid reads its rows again once the edit box it came from is gone.
    QTimer::singleShot(0, this, [this] {
        if (grade_ && grade_->temModelo()) grade_->recarrega();
    });
    return true;
}

void TfoEscolheItensParaPedido::tbTmp320qtdpedChange() { ConfereQuantidadePedido(tbTmp320_, sessao_.interacao); }
