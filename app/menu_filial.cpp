/*
 * Branch-selection window: it lists the company's branches in a combo, and on Acessar it finds the
 * chosen branch in the branch table, copies its fields into the session and swaps itself for the
 * main menu. It owns that menu and shows itself again from menuPrincipalFechado. executaModal can
 * run it in a local event loop, which closeEvent ends once the user confirms leaving. Every show
 * opens the branch tables again, but the list is filled only while it is empty and enabled.
 */
#include "app/menu_filial.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <cstdio>
#include <filesystem>

#include "app/aplicacao.h"
#include "app/escolha_empresa.h"
#include "app/fo_menu_orc_trevik.h"
#include "ui/qt_enter_proximo.h"

namespace {

// The prefix is three digits and a hyphen, four characters in all.
constexpr int kInicioDoNome = 4;    // "001-NOME": the name starts at the fifth character
constexpr int kTamanhoDoNome = 60;

std::string itemDaFilial(int64_t filial, const std::string& nome) {
    char numero[32];
    // A precision of 3 pads with zeros to at least three digits, so branch 7 with name "OFICINA"
    // gives "007-OFICINA".
    std::snprintf(numero, sizeof numero, "%3.3lld", static_cast<long long>(filial));
    return std::string(numero) + "-" + nome;
}

}  // namespace

TMenuFilial::TMenuFilial(Aplicacao& aplicacao, QWidget* pai) : QWidget(pai, Qt::Window), app_(aplicacao) {
    setObjectName(QStringLiteral("MenuFilial"));
    setWindowTitle(QStringLiteral("Menu Empresa"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    Label1 = new QLabel(QStringLiteral("Filial"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumWidth(360);
    BtnAcessar = new QPushButton(QStringLiteral("   Acessar Sistema"), this);
    BtnAcessar->setDefault(true);
    BtnSair = new QPushButton(QStringLiteral("   Sair"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(ComboBox1, 1, 0, 1, 2);
    layout->addWidget(BtnAcessar, 2, 0);
    layout->addWidget(BtnSair, 2, 1);
    connect(BtnAcessar, &QPushButton::clicked, this, [this] { BtnAcessarClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
    FiltroEnterProximo::instala(this);
}

TMenuFilial::~TMenuFilial() = default;

// When the window has already closed, no loop is started, so the call returns at once; the result
// is always 0.
int TMenuFilial::executaModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    if (!fechado_) {
        QEventLoop laco;
        laco_ = &laco;
        laco.exec();
    }
    return 0;
}

void TMenuFilial::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // This also runs on the show at the end of menuPrincipalFechado, when the user comes back from
    // the main menu.
    FormShow();
}

void TMenuFilial::FormShow() {
    try {
        app_.DMFilial.abreTabelasFilial();
    } catch (const std::exception& e) {
        // A company folder without its branch table: said once, and the list stays empty.
        app_.sessao.interacao.erro(e.what());
        return;
    }
    // After access the combo is disabled and already filled, so a later show never fills it twice.
    if (ComboBox1->count() == 0 && ComboBox1->isEnabled()) preencheLista();
    (ComboBox1->isEnabled() ? static_cast<QWidget*>(ComboBox1) : BtnAcessar)->setFocus();
    activateWindow();
}

void TMenuFilial::preencheLista() {
    const auto& s = app_.sessao;
    auto& filial = app_.DMFilial.TFilial;
    // The table's position is saved so the scan leaves it where it was; it is restored only when
    // the table has records.
    const auto volta = filial.marcador();
    // On an external call the combo is locked and holds only the branch whose number equals
    // argument 3.
    if (s.ChamadaExterna) ComboBox1->setEnabled(false);
    for (filial.primeiro(); !filial.eof(); filial.proximo()) {
        const auto numero = filial.campo("Filial").comoInteiro();
        if (s.ChamadaExterna && InteiroDoTexto(s.argumento(3)) != numero) continue;
        ComboBox1->addItem(QString::fromStdString(itemDaFilial(numero, filial.campo("NOME").comoTexto())));
    }
    if (!filial.vazio()) filial.irParaMarcador(volta);
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TMenuFilial::BtnAcessarClick() {
    if (ComboBox1->currentIndex() < 0) return;
    const auto item = ComboBox1->currentText().toStdString();
    // The name is taken from the item text, at most 60 characters: "007-OFICINA" gives "OFICINA";
    // a text of four characters or fewer gives an empty name.
    const auto nome = item.size() > kInicioDoNome ? item.substr(kInicioDoNome, kTamanhoDoNome) : std::string();
    auto& filial = app_.DMFilial.TFilial;
    // The combo holds only text, so the branch record is found again by its name; when nothing
    // matches, the click does nothing.
    if (!filial.localiza("NOME", {motor::Valor(nome)})) return;
    app_.DMFilial.posicionaFilial(static_cast<int>(filial.campo("Filial").comoInteiro()));

    // Locking the combo keeps the branch fixed for the rest of the run, including on later shows.
    ComboBox1->setEnabled(false);
    defineSessaoDaFilial();
    // The main menu is made only once and reused on later accesses until menuPrincipalFechado
    // gives it up.
    if (!menuPrincipal_) menuPrincipal_ = std::make_unique<TfoMenuOrcTrevik>(app_, *this);
    hide();
    menuPrincipal_->show();
}

void TMenuFilial::defineSessaoDaFilial() {
    auto& s = app_.sessao;
    auto& filial = app_.DMFilial.TFilial;
    s.FilialAtual = static_cast<int>(filial.campo("Filial").comoInteiro());
    s.FilialAtualTexto = std::to_string(s.FilialAtual);
    s.NomeFilial = filial.campo("NOME").comoTexto();
    s.ModeloFatNf = static_cast<int>(filial.campo("FATMODNF").comoInteiro());
    s.TerminalRemoto = filial.campo("TermServ").comoBool();
    // A "Servidor.txt" in the program folder turns TerminalRemoto off, whatever the branch record
    // says.
    if (std::filesystem::exists(s.pastaPrograma + "Servidor.txt")) s.TerminalRemoto = false;
    s.SistemaAtual = "0";
    s.TituloSistema = "ORDEM DE SERVICO";
    s.CodigoPassoNormal = "\022";
}

void TMenuFilial::menuPrincipalFechado() {
    // release hands the menu to deleteLater, so it is deleted on a later pass of the event loop
    // rather than inside this call.
    if (menuPrincipal_) menuPrincipal_.release()->deleteLater();
    show();
}

void TMenuFilial::BtnSairClick() {
    // Any other start closes the window, which goes through the confirmation in closeEvent.
    if (app_.sessao.argumento(1) == "Os_Exec") app_.encerraPrograma();
    else close();
}

void TMenuFilial::closeEvent(QCloseEvent* evento) {
    // Started by the back-office system, leaving the branch selection leaves the program, as
    // "Sair" does: the company form would only choose the same company and branch again.
    if (!app_.encerrado() && app_.sessao.argumento(1) == "Os_Exec") app_.encerraPrograma();
    // Once the program has ended, the window closes without asking.
    if (app_.encerrado()) {
        QWidget::closeEvent(evento);
        return;
    }
    // A refusal keeps the window and the whole run open.
    if (!app_.sessao.interacao.confirma("Deseja encerrar do programa?")) {
        evento->ignore();
        return;
    }
    // Every form of the run but the company form and this one goes, with the branch tables.
    menuPrincipal_.reset();
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela != this && janela->isVisible() && janela->objectName() != QLatin1String("foMenuEmpresa"))
            janela->close();
    app_.DMFilial.fechaTabelasFilial();
    fechado_ = true;
    QWidget::closeEvent(evento);
    // This ends the local loop when executaModal started one.
    if (laco_) laco_->quit();
}
