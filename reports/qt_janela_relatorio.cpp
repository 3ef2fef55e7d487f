/*
 * Base of the report forms. It lays out a form of filter rows above the Imprimir, Visualizar
 * Página and Fechar buttons, and gives subclasses helpers that append boxes, check boxes, combos
 * and free rows. Imprimir runs the subclass's imprime on the given print object, or on one built
 * on first use, and closes text reports once they are printed. Visualizar Página is shown only for
 * text reports. It runs imprime without dialogs on a preview print with fixed settings.
 */
#include "reports/qt_janela_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/qt_fo_tipo_impr.h"
#include "printing/qt_plataforma_impressao.h"
#include "printing/qt_previa_impressao.h"
#include "ui/acao_protegida.h"
#include "ui/qt_enter_proximo.h"

// textual_ decides both whether the preview button is shown and whether a successful print closes
// the form.
JanelaRelatorio::JanelaRelatorio(Sessao& sessao, ImpressaoTexto* impressao, const QString& titulo, bool textual,
                                 QWidget* pai)
    : QWidget(pai), sessao_(sessao), impressao_(impressao), textual_(textual) {
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    filtros_ = new QFormLayout;
    layout->addLayout(filtros_);
    auto* botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar Página"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setVisible(textual);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnFechar);
    layout->addStretch();
    layout->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { VisualizarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    FiltroEnterProximo::instala(this);
}

JanelaRelatorio::~JanelaRelatorio() = default;

// Uses the print object passed in when there is one. Otherwise it builds a Qt platform and a print
// over it once, then reuses them for every later click.
ImpressaoTexto& JanelaRelatorio::impressao() {
    if (impressao_) return *impressao_;
    if (!impressaoPropria_) {
        plataformaPropria_ = std::make_unique<PlataformaImpressaoQt>();
        impressaoPropria_ = std::make_unique<ImpressaoTexto>(sessao_, *plataformaPropria_);
    }
    return *impressaoPropria_;
}

void JanelaRelatorio::ImprimirClick() {
    bool impresso = false;
    ExecutaProtegido(sessao_.interacao, [&] { impresso = imprime(impressao(), true); });
    // The text reports are done once printed; the graphic ones stay for another preview.
    if (impresso && textual_) close();
}

void JanelaRelatorio::VisualizarClick() {
    ExecutaProtegido(sessao_.interacao, [&] {
        // A print of its own, so that the print-type dialog's choices stay as the user left them.
        ImpressaoTexto& imp = impressao();
        PlataformaPrevia previa(imp.plataforma(), sessao_.interacao);
        ImpressaoTexto pagina(sessao_, previa);
        // The preview shares the form's clock so that header times match. Its compression, text
        // type, destination and 66 lines per page are fixed whatever the user picked.
        pagina.relogio = imp.relogio;
        pagina.CodigoCompressao = kCompactada;
        pagina.TipoImpressao = "T";
        pagina.DestinoImpressao = "V";
        pagina.LinhasPorPagina = 66;
        imprime(pagina, false);
    });
}

// With confirmaPrimeiro, asks before the print-type dialog and does not ask again afterwards.
// Otherwise it asks only after EscolheTipoImpressao. Compression and text type are set on imp
// before that dialog opens.
bool JanelaRelatorio::escolheEConfirma(ImpressaoTexto& imp, bool confirmaPrimeiro) {
    if (confirmaPrimeiro && !sessao_.interacao.confirma("Confirma Emissao")) return false;
    imp.CodigoCompressao = kCompactada;
    imp.TipoImpressao = "T";
    EscolheTipoImpressao(imp);
    return confirmaPrimeiro || sessao_.interacao.confirma("Confirma Emissao");
}

// Each helper appends one row to filtros_, so the order of calls in a constructor is the order of
// the rows on screen.
QLineEdit* JanelaRelatorio::campo(const QString& rotulo, const QString& valor, const char* nome) {
    auto* e = new QLineEdit(valor, this);
    e->setObjectName(QString::fromLatin1(nome));
    filtros_->addRow(rotulo, e);
    return e;
}

QCheckBox* JanelaRelatorio::opcao(const QString& rotulo, const char* nome) {
    auto* c = new QCheckBox(rotulo, this);
    c->setObjectName(QString::fromLatin1(nome));
    filtros_->addRow(QString(), c);
    return c;
}

QComboBox* JanelaRelatorio::escolha(const QString& rotulo, const std::vector<QString>& itens, int padrao,
                                    const char* nome) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nome));
    for (const auto& i : itens) c->addItem(i);
    c->setCurrentIndex(padrao);
    filtros_->addRow(rotulo, c);
    return c;
}

void JanelaRelatorio::linha(const QString& rotulo, QWidget* controle) { filtros_->addRow(rotulo, controle); }

// Produces dd/MM/yyyy, the form filtro::Data accepts. HojeMais(-30) gives thirty days back, and
// HojeMais(0) gives today.
QString HojeMais(int dias) { return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); }

QString PrimeiroDiaDoMes() {
    const QDate hoje = QDate::currentDate();
    return QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
}
