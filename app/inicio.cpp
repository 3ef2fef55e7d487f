/*
 * Runs the program from start to message loop. It sets up the Qt application and ends at once when
 * another instance answers, shows the splash for a fixed wait, and makes sure an installation
 * exists, building a demo one when the folder has none and names no server. Then it builds the
 * Aplicacao, registers every window the menus open and shows the company menu. The helpers in the
 * anonymous namespace serve only executaPrograma; trazParaFrente is handed to the single-instance
 * guard so that a later start raises this one's window.
 */
#include "app/inicio.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "app/aplicacao.h"
#include "app/fo_menu_empresa.h"
#include "app/fo_splash.h"
#include "app/instancia_unica.h"
#include "app/janelas_cadastros.h"
#include "app/janelas_documentos.h"
#include "app/janelas_relatorios.h"
#include "app/janelas_estoque.h"
#include "app/janelas_produtos.h"
#include "app/janelas_sessao.h"
#include "engine/armazenamento.h"
#include "engine/motor.h"
#include "session/qt_form_senha.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/instalacao_demonstracao.h"
#include "store/servidor_instalacao.h"
#include "ui/qt_interacao.h"
#include "ui/qt_janela_progresso.h"

namespace {

constexpr int kEsperaSplashMs = 1400;

// A local event loop rather than a sleep, so the splash keeps painting and events are still served
// during the wait.
void espera(int ms) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// The installation's server, when it names one, before anything is opened; a first start on a
// machine without an installation gets the demo one.
bool preparaInstalacao(motor::Motor& motor, const OpcoesPrograma& opcoes, Interacao& interacao) {
    try {
        const bool noServidor = instalacao::usaServidorDaInstalacao(motor, opcoes.pastaInstalacao);
        // An existing installation ends the check with success. A missing one on a named server is
        // an error, so only a missing local installation falls through to the demo build.
        if (instalacao::existeInstalacao(opcoes.pastaInstalacao)) return true;
        if (noServidor) {
            interacao.erro("A instalação em " + opcoes.pastaInstalacao + " usa o servidor " +
                           motor::conexaoSemSenha(instalacao::servidorDaInstalacao(opcoes.pastaInstalacao)) +
                           ", que não tem o cadastro de empresas.\rCrie-a com \"orcamentos-admin cria-instalacao\".");
            return false;
        }
    } catch (const std::exception& e) {
        // A failure in either check is shown with the exception's text; the false return makes
        // executaPrograma end with 1.
        interacao.erro("Não foi possível abrir a instalação em " + opcoes.pastaInstalacao + "\r" + e.what());
        return false;
    }
    // The progress window is made only after the checks, so it appears only when something is
    // really built.
    JanelaProgresso progresso(QStringLiteral("Criando a instalação de demonstração"));
    progresso.show();
    try {
        const auto o = instalacao::opcoesPadrao(opcoes.pastaInstalacao);
        instalacao::criaInstalacao(motor, o, progresso.comoProgresso());
        // The demo data is generated with the same options as the installation just created, and
        // both steps report to the same progress window.
        instalacao::geraDemonstracaoInstalacao(motor, o, demonstracao::pequena(), 1, progresso.comoProgresso());
        return true;
    } catch (const std::exception& e) {
        interacao.erro("Não foi possível criar a instalação em " + opcoes.pastaInstalacao + "\r" + e.what());
        return false;
    }
}

// The window the user is working in, for a second start that asks for it.
void trazParaFrente() {
    // A modal dialog wins because it is the one taking input; otherwise the loop keeps overwriting
    // alvo, so the last visible, unminimized top-level window other than the splash is chosen.
    QWidget* alvo = QApplication::activeModalWidget();
    if (!alvo)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::SplashScreen) alvo = w;
    // With nothing visible the request is ignored.
    if (!alvo) return;
    // showNormal restores a minimized or maximized window before it is raised and activated.
    alvo->showNormal();
    alvo->raise();
    alvo->activateWindow();
}

}  // namespace

int executaPrograma(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orcamentos"));
    // Lets the desktop match our windows to the menu entry (and its icon) the package installs.
    QGuiApplication::setDesktopFileName(QStringLiteral("orcamentos"));
    // The run ends when the company form closes or a window ends it, not when the last window
    // happens to be hidden behind another.
    QApplication::setQuitOnLastWindowClosed(false);

    // argv[0], the program's own path, is left out of the options.
    std::vector<std::string> argumentos(argv + 1, argv + argc);
    const auto opcoes = leOpcoesPrograma(argumentos);

    InstanciaUnica instancia;
    // A second start ends with 0 before the splash, after asking the running one to come to the
    // front.
    if (instancia.outraEmExecucao()) return 0;
    instancia.aoPedirFrente = trazParaFrente;
    std::filesystem::create_directories(opcoes.pastaPrograma + "ini/");

    auto splash = std::make_unique<TFormSplash>();
    splash->show();
    // repaint paints at once, because the event loop has not run yet and a queued paint would
    // wait.
    splash->repaint();
    espera(kEsperaSplashMs);

    motor::Motor motor;
    InteracaoQt interacao;
    // Without an installation the run ends with 1 before the Aplicacao is built.
    if (!preparaInstalacao(motor, opcoes, interacao)) return 1;
    Aplicacao app(motor, interacao, opcoes);
    app.aoEncerrar = [] { QCoreApplication::exit(0); };
    app.abreEndereco = [](const std::string& endereco) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(endereco)));
    };
    UsaFormSenhaQt(app.sessao);
    registraJanelasSessao(app);
    registraJanelasCadastros(app);
    registraJanelasEstoque(app);
    registraJanelasProdutos(app);
    registraJanelasDocumentos(app);
    registraJanelasRelatorios(app);
    TfoMenuEmpresa menuEmpresa(app);
    // The splash goes just before the company menu appears.
    splash.reset();
    menuEmpresa.show();
    // An end requested while menuEmpresa.show() ran would have called QCoreApplication::exit with
    // no loop running, which does nothing, so that case is checked here before exec.
    if (app.encerrado()) return 0;
    return QApplication::exec();
}
