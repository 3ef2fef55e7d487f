// The editor's page "Impressão": the list row's document, its items with an "Imprimir" mark each,
// printed as a text printout through the print-type dialog or shown as pages to print on any
// printer or save as PDF.

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "printing/escolha_impressao.h"
#include "printing/qt_fo_tipo_impr.h"
#include "printing/qt_plataforma_impressao.h"
#include "printing/qt_previa_impressao.h"
#include "quotes/impressao_documento_layouts.h"
#include "quotes/qt_fo_cad_orcamentos.h"

// The print rows as the grid shows them; the last column's check is the row's "Imprimir".
class ModeloLinhasImpressao : public QAbstractTableModel {
public:
    // Index of the "Imprimir" column. It must agree with columnCount's 7, with the seven titles
    // and with the widths in montaImpressao.
    static constexpr int kColunaImprimir = 6;

    // Holds a reference to the caller's vector without owning it. montaImpressao passes
    // documentoImpresso.linhas, so assigning a new documentoImpresso changes the rows under the
    // model, and recarrega must follow.
    ModeloLinhasImpressao(std::vector<LinhaImpressao>& linhas, QObject* pai)
        : QAbstractTableModel(pai), linhas_(linhas) {}

    // A reset with nothing in between makes attached views read every row and column again after
    // linhas_ was changed outside the model.
    void recarrega() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& pai) const override {
        // A flat table: valid parents have no children.
        return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
    }
    int columnCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : 7; }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        static const char* const titulos[] = {"Item", "Tipo", "Código", "Descrição", "Quantidade",
                                              "Preco Un Liquido", "Imprimir"};
        // Titles exist only for horizontal display. Any other orientation, role or a section
        // outside 0..6 gets an empty QVariant.
        if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao > 6) return {};
        return QString::fromUtf8(titulos[secao]);
    }

    QVariant data(const QModelIndex& indice, int papel) const override {
        if (!indice.isValid()) return {};
        const LinhaImpressao& l = linhas_[static_cast<size_t>(indice.row())];
        // Column 6 answers both the check state, which draws the box, and display text Sim or Não,
        // through the switch's default.
        if (papel == Qt::CheckStateRole && indice.column() == kColunaImprimir)
            return l.imprimir ? Qt::Checked : Qt::Unchecked;
        // Quantity and net unit price are right aligned.
        if (papel == Qt::TextAlignmentRole && (indice.column() == 4 || indice.column() == 5))
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        if (papel != Qt::DisplayRole) return {};
        switch (indice.column()) {
        case 0: return l.item;
        case 1: return QString::fromStdString(l.tipoItem);
        case 2: return QString::number(l.codReduz);
        case 3: return QString::fromStdString(l.descricao);
        case 4: return QString::fromStdString(impressao_documento::Numero(l.quantidade, 0));
        case 5: return QString::fromStdString(impressao_documento::Numero(l.precoUniLiq, 0));
        default: return l.imprimir ? QStringLiteral("Sim") : QStringLiteral("Não");
        }
    }

    Qt::ItemFlags flags(const QModelIndex& indice) const override {
        // Keeps the base class's flags and adds checkability only to column 6.
        Qt::ItemFlags f = QAbstractTableModel::flags(indice);
        if (indice.column() == kColunaImprimir) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override {
        if (!indice.isValid() || indice.column() != kColunaImprimir || papel != Qt::CheckStateRole) return false;
        // Only Qt::Checked marks the row for printing. Any other state stores false. dataChanged
        // repaints that one cell.
        linhas_[static_cast<size_t>(indice.row())].imprimir = valor.toInt() == Qt::Checked;
        emit dataChanged(indice, indice);
        return true;
    }

private:
    std::vector<LinhaImpressao>& linhas_;
};

QWidget* TfoCadOrcamentos::montaImpressao() {
    auto* pagina = new QWidget(this);
    DBGrid5 = new QTableView(pagina);
    DBGrid5->setObjectName(QStringLiteral("DBGrid5"));
    modeloImpressao_ = new ModeloLinhasImpressao(documentoImpresso.linhas, this);
    DBGrid5->setModel(modeloImpressao_);
    DBGrid5->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid5->verticalHeader()->hide();
    DBGrid5->horizontalHeader()->setStretchLastSection(false);
    // One width per column, in the order of the header titles.
    const int larguras[] = {40, 45, 70, 330, 90, 120, 80};
    for (int c = 0; c < 7; ++c) DBGrid5->setColumnWidth(c, larguras[c]);

    // Starts as "1 DIA" and reaches the printout as opcoes.validade.
    edValidadeOrc = new QLineEdit(QStringLiteral("1 DIA"), pagina);
    edValidadeOrc->setMaximumWidth(140);
    chkServSolic = new QCheckBox(QStringLiteral("Serv.Solic.Sintomas"), pagina);
    chkServExec = new QCheckBox(QStringLiteral("Serv.Executados"), pagina);
    Button19 = novoBotao(QStringLiteral("Imprimir"));
    Button20 = novoBotao(QStringLiteral("Visualizar Página"));
    Button21 = novoBotao(QStringLiteral("<< Voltar"));
    connect(Button19, &QPushButton::clicked, this, [this] { Button19Click(); });
    connect(Button20, &QPushButton::clicked, this, [this] { Button20Click(); });
    connect(Button21, &QPushButton::clicked, this, [this] { Button21Click(); });

    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Validade do Orçamento"), pagina));
    opcoes->addWidget(edValidadeOrc);
    opcoes->addSpacing(16);
    opcoes->addWidget(chkServSolic);
    opcoes->addWidget(chkServExec);
    opcoes->addStretch();
    opcoes->addWidget(Button19);
    opcoes->addWidget(Button20);
    opcoes->addWidget(Button21);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(DBGrid5, 1);
    layout->addLayout(opcoes);
    return pagina;
}

ImpressaoTexto& TfoCadOrcamentos::impressaoDaJanela() {
    // A print object set in impressao is used as is. Otherwise a platform and a print are made on
    // first use and reused afterwards. The platform is created first because the ImpressaoTexto is
    // built on it.
    if (impressao) return *impressao;
    if (!impressaoPropria_) {
        plataformaPropria_ = std::make_unique<PlataformaImpressaoQt>();
        impressaoPropria_ = std::make_unique<ImpressaoTexto>(sessao_, *plataformaPropria_);
    }
    return *impressaoPropria_;
}

OpcoesImpressaoDocumento TfoCadOrcamentos::opcoesImpressao() const {
    OpcoesImpressaoDocumento opcoes;
    opcoes.modeloFatNf = sessao_.ModeloFatNf;
    opcoes.validade = edValidadeOrc->text().toStdString();
    opcoes.servSolic = chkServSolic->isChecked();
    opcoes.servExec = chkServExec->isChecked();
    // Only ModeloFatNf 160 fetches LinhasOficina160, for the branch of the printed document.
    if (opcoes.modeloFatNf == 160) opcoes.linhasOficina160 = LinhasOficina160(sessao_, documentoImpresso.filial);
    return opcoes;
}

void TfoCadOrcamentos::btnImpOrcaClick() {
    protegido([this] {
        if (!listaNaLinha()) return;
        Fbol_fecha = true;
        // The document is read from the list row and the grid is reset, so the model shows its
        // lines.
        documentoImpresso = LeDocumentoImpresso(sessao_, chaveDaLinha());
        modeloImpressao_->recarrega();
        // The two boxes are visible only for ModeloFatNf 363. They are checked in every case, so
        // hidden boxes still send true in opcoesImpressao.
        const bool variante363 = sessao_.ModeloFatNf == 363;
        chkServSolic->setVisible(variante363);
        chkServExec->setVisible(variante363);
        chkServSolic->setChecked(true);
        chkServExec->setChecked(true);
        mostraPaginas({TabImpressao}, TabImpressao);
        // PainelBotoes stays hidden until Button21Click shows it again.
        PainelBotoes->hide();
        DBGrid5->setFocus();
        // The first row is selected only when the document has lines, since index(0, 0) would be
        // invalid otherwise.
        if (!documentoImpresso.linhas.empty()) DBGrid5->setCurrentIndex(modeloImpressao_->index(0, 0));
    });
}

void TfoCadOrcamentos::Button19Click() {
    protegido([this] {
        // Unmarked lines are removed from documentoImpresso.linhas before the confirmation is
        // asked. They stay removed even if the user declines, until btnImpOrcaClick reads the
        // document again.
        RemoveNaoImpressas(documentoImpresso.linhas);
        modeloImpressao_->recarrega();
        ImpressaoTexto& imp = impressaoDaJanela();
        imp.CodigoCompressao = kPassoNormal;
        imp.TipoImpressao = "T";
        // The print-type dialog can change imp's settings after the compression and type set just
        // above.
        EscolheTipoImpressao(imp);
        if (!sessao_.interacao.confirma("Confirma Emissao")) return;
        ImprimeDocumento(imp, documentoImpresso, opcoesImpressao());
    });
}

void TfoCadOrcamentos::Button20Click() {
    protegido([this] {
        // A print of its own, so that the print-type dialog's choices stay as the user left them.
        ImpressaoTexto& imp = impressaoDaJanela();
        // The preview platform wraps imp's platform. Only the clock is copied from imp, so
        // compression, type, destination "V" and lines per page are set on pagina alone.
        PlataformaPrevia previa(imp.plataforma(), sessao_.interacao);
        ImpressaoTexto pagina(sessao_, previa);
        pagina.relogio = imp.relogio;
        pagina.CodigoCompressao = kPassoNormal;
        pagina.TipoImpressao = "T";
        pagina.DestinoImpressao = "V";
        pagina.LinhasPorPagina = kLinhasModoTexto;
        ImprimeDocumento(pagina, documentoImpresso, opcoesImpressao());
    });
}

void TfoCadOrcamentos::Button21Click() {
    // Returns to the list and shows the bottom bar hidden while printing.
    mostraPaginas({TabLista}, TabLista);
    PainelBotoes->show();
    DBGrid1->setFocus();
}
