/*
 * Lets the user choose how a report prints: the device, the pitch, text or graphic printing with
 * its lines per page, and the orientation of graphic pages. FormShow must run before the dialog is
 * shown. It fills the controls from the ImpressaoTexto, from its session and from the device list,
 * whose parallel list of targets is kept in alvos. The option handlers change only the controls
 * and the lines shown, except that the graphic choices open the desktop's print setup. btnOKClick
 * checks the lines and writes every choice back into ImpressaoTexto, and done keeps the device's
 * position for the next showing.
 */
#include "printing/qt_fo_tipo_impr.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "printing/configuracao_impressao.h"
#include "printing/escolha_impressao.h"
#include "session/arquivo_ini.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Radio buttons are exclusive only among siblings, so the buttons of each group box form a choice
// of their own.
QRadioButton* opcao(const char* nome, const QString& texto, QWidget* pai) {
    auto* b = new QRadioButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

// With CustomizeWindowHint only the listed title, minimize and maximize hints apply, so the window
// has no close button.
TfoTipoImpr::TfoTipoImpr(ImpressaoTexto& impressao, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint),
      impressao_(impressao) {
    setObjectName(QStringLiteral("foTipoImpr"));
    setWindowTitle(QStringLiteral("Tipo de Impressão"));

    cbImpressora = new QComboBox(this);
    cbImpressora->setObjectName(QStringLiteral("cbImpressora"));
    cbImpressora->setEditable(false);
    cbImpressora->setMinimumWidth(260);
    auto* rotuloImpressora = new QLabel(QStringLiteral("Impressora"), this);
    rotuloImpressora->setBuddy(cbImpressora);

    auto* gbPasso = new QGroupBox(this);
    rbCompactada = opcao("rbCompactada", QStringLiteral("Compactada"), gbPasso);
    rbNormal = opcao("rbNormal", QStringLiteral("Normal"), gbPasso);
    auto* passo = new QVBoxLayout(gbPasso);
    passo->addWidget(rbCompactada);
    passo->addWidget(rbNormal);

    auto* gbTipo = new QGroupBox(this);
    rbGrafico = opcao("rbGrafico", QStringLiteral("Grafico"), gbTipo);
    rbTexto = opcao("rbTexto", QStringLiteral("Texto"), gbTipo);
    edLinhas = new QLineEdit(gbTipo);
    edLinhas->setObjectName(QStringLiteral("edLinhas"));
    // A blank place shows as a space, so the text can hold spaces, which btnOKClick trims before
    // reading the number.
    edLinhas->setInputMask(QStringLiteral("009; "));  // up to three digits
    edLinhas->setMaximumWidth(48);
    auto* tipo = new QGridLayout(gbTipo);
    tipo->addWidget(rbGrafico, 0, 0);
    tipo->addWidget(rbTexto, 1, 0);
    tipo->addWidget(new QLabel(QStringLiteral("Linhas por pagina"), gbTipo), 0, 1);
    tipo->addWidget(edLinhas, 1, 1);

    gbOrientacao = new QGroupBox(this);
    gbOrientacao->setObjectName(QStringLiteral("gbOrientacao"));
    rbRetrato = opcao("rbRetrato", QStringLiteral("Retrato"), gbOrientacao);
    rbPaisagem = opcao("rbPaisagem", QStringLiteral("Paisagem"), gbOrientacao);
    auto* orientacao = new QVBoxLayout(gbOrientacao);
    orientacao->addWidget(rbRetrato);
    orientacao->addWidget(rbPaisagem);
    gbOrientacao->hide();

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);

    lbTerminal = new QLabel(this);
    lbTerminal->setObjectName(QStringLiteral("lbTerminal"));
    lbTerminal->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter turns a mouse release on it into
    // lbTerminalClick.
    lbTerminal->installEventFilter(this);
    lbDiretorio = new QLabel(this);
    lbDiretorio->setObjectName(QStringLiteral("lbDiretorio"));

    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(gbPasso);
    opcoes->addWidget(gbTipo);
    opcoes->addWidget(gbOrientacao);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotuloImpressora);
    layout->addWidget(cbImpressora);
    layout->addLayout(opcoes);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    layout->addWidget(lbTerminal);
    layout->addWidget(lbDiretorio);

    cbImpressora->installEventFilter(this);
    connect(rbGrafico, &QRadioButton::clicked, this, [this] { rbGraficoClick(); });
    connect(rbTexto, &QRadioButton::clicked, this, [this] { rbTextoClick(); });
    connect(rbRetrato, &QRadioButton::clicked, this, [this] { rbRetratoClick(); });
    connect(rbPaisagem, &QRadioButton::clicked, this, [this] { rbPaisagemClick(); });
    connect(rbCompactada, &QRadioButton::clicked, this, [this] { passoClick(); });
    connect(rbNormal, &QRadioButton::clicked, this, [this] { passoClick(); });
    // activated fires only when the user picks an item, so the index set in FormShow does not
    // switch to text mode.
    connect(cbImpressora, &QComboBox::activated, this, [this](int indice) { cbImpressoraChange(indice); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TfoTipoImpr::FormShow() {
    Sessao& sessao = impressao_.sessao();

    const std::string local = PastaImpressaoLocal(sessao);
    impressao_.DirImpressaoRemota = DirImpressaoRemotaConfigurada(sessao);
    lbTerminal->show();
    if (sessao.TerminalRemoto) {
        lbTerminal->setText(QStringLiteral("*** Impressão via TS Habilitada"));
        lbTerminal->setStyleSheet(QStringLiteral("color: red"));
        const std::string& remota = impressao_.DirImpressaoRemota;
        lbDiretorio->setText(remota.empty() ? QStringLiteral("Dir. de impressão:  \\\\tsclient\\c")
                                            : QStringLiteral("Dir. de impressão:  em \\\\tsclient\\") + qs(remota));
    } else {
        lbTerminal->setText(QStringLiteral("*** Impressão Local"));
        lbTerminal->setStyleSheet(QStringLiteral("color: blue"));
        lbDiretorio->setText(QStringLiteral("Dir. de impressão: ") + qs(local));
    }
    std::error_code erro;
    // Only the label's text and colour change here; TerminalRemoto and the folder line stay as set
    // above.
    if (std::filesystem::exists(ArquivoSemCaixa(sessao.pastaPrograma, "Servidor.txt"), erro)) {
        lbTerminal->setText(QStringLiteral("*** Impressão via TS Desabilitada"));
        lbTerminal->setStyleSheet(QStringLiteral("color: red"));
    }

    // The items and alvos keep the same order, so btnOKClick can use an index of the combo to
    // index alvos.
    const ListaDispositivos lista = CarregaDispositivos(sessao, impressao_.plataforma());
    cbImpressora->clear();
    for (const auto& d : lista.dispositivos) cbImpressora->addItem(qs(d));
    alvos = lista.alvos;

    // A code or a type that matches none of these leaves the radios as they were.
    if (impressao_.CodigoCompressao == kCompactada) rbCompactada->setChecked(true);
    else if (impressao_.CodigoCompressao == kPassoNormal) rbNormal->setChecked(true);
    if (impressao_.TipoImpressao == "T") {
        rbTexto->setChecked(true);
        gbOrientacao->hide();
    } else if (impressao_.TipoImpressao == "G") {
        rbGrafico->setChecked(true);
        gbOrientacao->show();
        marcaOrientacao();
    }

    // Text printing resets the lines per page in ImpressaoTexto itself at each showing, before any
    // OK.
    if (rbTexto->isChecked()) impressao_.LinhasPorPagina = kLinhasModoTexto;
    mostraLinhas(impressao_.LinhasPorPagina);

    // A position kept by done wins. Otherwise there is no selection for a remote terminal and the
    // last device for local printing, e.g. index 3 of 4. A kept position past the end of a shorter
    // list leaves no device selected.
    int posicao;
    if (impressao_.PosicaoDispositivo) posicao = *impressao_.PosicaoDispositivo;
    else posicao = sessao.TerminalRemoto ? -1 : cbImpressora->count() - 1;
    cbImpressora->setCurrentIndex(posicao < cbImpressora->count() ? posicao : -1);
}

void TfoTipoImpr::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
}

void TfoTipoImpr::keyPressEvent(QKeyEvent* evento) {
    // There is no way out but OK, as the dialog has no cancel button.
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}

// A release on the label is consumed after switching to local printing. Focus entering the device
// box in graphic mode opens the print setup, where graphic printing gets its printer; that event
// still goes on to the base class.
bool TfoTipoImpr::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == lbTerminal && evento->type() == QEvent::MouseButtonRelease) {
        lbTerminalClick();
        return true;
    }
    if (alvo == cbImpressora && evento->type() == QEvent::FocusIn && rbGrafico->isChecked())
        impressao_.plataforma().configuraImpressoraGrafica();
    return QDialog::eventFilter(alvo, evento);
}

// Any other Orientacao keeps landscape when it is already checked and otherwise checks portrait.
void TfoTipoImpr::marcaOrientacao() {
    // Orientacao starts as portrait and changes only with OK, so it is also what a dialog kept
    // from the last showing would have checked.
    if (impressao_.Orientacao == "P") rbPaisagem->setChecked(true);
    else if (impressao_.Orientacao == "R" || !rbPaisagem->isChecked()) rbRetrato->setChecked(true);
}

// The precision pads with zeros to three digits, so 66 gives "066" and fills the mask's three
// places.
void TfoTipoImpr::mostraLinhas(int linhas) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%3.3d", linhas);
    edLinhas->setText(QString::fromLatin1(texto));
}

// Empty when no device is selected.
std::string TfoTipoImpr::dispositivo() const { return cbImpressora->currentText().toStdString(); }

// The device box is disabled because graphic pages go to the printer picked in the setup dialog
// opened at the end.
void TfoTipoImpr::rbGraficoClick() {
    gbOrientacao->show();
    marcaOrientacao();
    mostraLinhas(LinhasModoGrafico(rbCompactada->isChecked(), rbPaisagem->isChecked()));
    cbImpressora->setEnabled(false);
    impressao_.plataforma().configuraImpressoraGrafica();
}

void TfoTipoImpr::rbTextoClick() {
    gbOrientacao->hide();
    cbImpressora->setEnabled(true);
    mostraLinhas(kLinhasModoTexto);
    edLinhas->setReadOnly(false);
}

void TfoTipoImpr::rbRetratoClick() { mostraLinhas(LinhasModoGrafico(rbCompactada->isChecked(), false)); }

void TfoTipoImpr::rbPaisagemClick() { mostraLinhas(LinhasModoGrafico(rbCompactada->isChecked(), true)); }

// In text mode the typed lines stay as they are, whatever the pitch.
void TfoTipoImpr::passoClick() {
    if (rbGrafico->isChecked()) mostraLinhas(LinhasModoGrafico(rbCompactada->isChecked(), rbPaisagem->isChecked()));
}

// setChecked does not emit clicked, so rbTextoClick is called directly to do what a click would.
void TfoTipoImpr::cbImpressoraChange(int indice) {
    if (indice < 0 || !DispositivoSoTexto(dispositivo())) return;
    rbTexto->setChecked(true);
    rbTextoClick();
}

// Clears TerminalRemoto on the session itself, so the rest of the session and the destination
// chosen on OK treat printing as local; the folder line keeps its remote text.
void TfoTipoImpr::lbTerminalClick() {
    impressao_.sessao().TerminalRemoto = false;
    lbTerminal->hide();
}

void TfoTipoImpr::btnOKClick() {
    // A refused OK leaves the print state as it was and the dialog open.
    bool ok = false;
    const QString texto = edLinhas->text();
    // E.g. a masked text " 66" trims to "66" and reads as 66; an empty field fails, and its raw
    // text is quoted in the error.
    int linhas = texto.trimmed().toInt(&ok);
    if (!ok) {
        std::string mensagem("'");
        mensagem += texto.toStdString();
        mensagem += "' não é um número inteiro válido";
        impressao_.sessao().interacao.erro(mensagem);
        return;
    }
    const std::string escolhido = dispositivo();
    // These devices get a fixed count before the check, whatever was typed.
    if (escolhido == "BROWSER" || escolhido == "EXCEL") linhas = kLinhasBrowserExcel;
    if (const auto recusa = RecusaLinhasPorPagina(linhas)) {
        impressao_.sessao().interacao.erro(*recusa);
        edLinhas->setFocus();
        return;
    }

    impressao_.CodigoCompressao = std::string(rbNormal->isChecked() ? kPassoNormal : kCompactada);
    impressao_.TipoImpressao = std::string(rbGrafico->isChecked() ? "G" : "T");
    impressao_.Orientacao = std::string(rbPaisagem->isChecked() ? "P" : "R");
    impressao_.LinhasPorPagina = linhas;

    const int indice = cbImpressora->currentIndex();
    impressao_.DispositivoImpressao = escolhido;
    // With no selection, or an index past the end of alvos, the file name is empty.
    impressao_.ArquivoImpressao =
        indice >= 0 && indice < static_cast<int>(alvos.size()) ? alvos[static_cast<size_t>(indice)] : std::string();
    impressao_.DestinoImpressao =
        DestinoDoDispositivo(escolhido, impressao_.TipoImpressao == "T", impressao_.sessao().TerminalRemoto);
    accept();
}

// Runs on every close, accept from OK included, so the next FormShow starts at this device.
void TfoTipoImpr::done(int resultado) {
    impressao_.PosicaoDispositivo = cbImpressora->currentIndex();
    QDialog::done(resultado);
}

// The dialog is filled from the print state before it runs; the session's interaction object runs
// it and returns its result.
int EscolheTipoImpressao(ImpressaoTexto& impressao) {
    TfoTipoImpr fo(impressao);
    fo.FormShow();
    return impressao.sessao().interacao.executa(fo);
}
