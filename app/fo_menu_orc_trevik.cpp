/*
 * Builds the main menu of the orders and quotes subsystem. Each menu entry is tied to a class name
 * in the application's window registry and is enabled only when that name is registered. Entries
 * open through abre, which checks the access point, runs modal windows once, and keeps a single
 * instance of every other window. Tool-bar buttons mirror menu entries by copying their enabled
 * state and triggering them. Closing first closes every window opened from here, then either ends
 * the program (when started with arguments) or hands control back to the branch selection.
 */
#include "app/fo_menu_orc_trevik.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <filesystem>

#include "app/aplicacao.h"
#include "app/menu_filial.h"
#include "session/acesso.h"
#include "session/codigo_utilitario.h"
#include "ui/qt_layout_grade.h"

namespace {

const QString kTitulo = QStringLiteral("Controle de Orçamentos e Ordens de Serviço");
constexpr const char* kArquivoPosicao = "foMenuOrcTrevik";
constexpr int kLarguraPadrao = 800;
constexpr int kAlturaPadrao = 108;

}  // namespace

TfoMenuOrcTrevik::TfoMenuOrcTrevik(Aplicacao& aplicacao, TMenuFilial& menuFilial, QWidget* pai)
    : QMainWindow(pai), app_(aplicacao), menuFilial_(menuFilial) {
    setObjectName(QStringLiteral("foMenuOrcTrevik"));
    setWindowTitle(kTitulo);
    // Only minimize and close buttons are offered; there is no maximize.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QMenu* cadastros = menuBar()->addMenu(QStringLiteral("&Cadastros"));
    // The actions for Produtos, Veículos and Orçamentos are kept so the tool bar can mirror them.
    QAction* produtos = adicionaEntrada(cadastros, QStringLiteral("&Produtos"), "TFoCadProduto");
    QAction* veiculos = adicionaEntrada(cadastros, QStringLiteral("&Veículos"), "TFoCadVeiculos");
    adicionaEntrada(cadastros, QStringLiteral("Modelos"), "TfoCadModelos");
    adicionaEntrada(cadastros, QStringLiteral("Marcas"), "TfoCadMarcas");
    adicionaEntrada(cadastros, QStringLiteral("Equipe"), "TfoCadResptec");
    adicionaEntrada(cadastros, QStringLiteral("Serviços"), "TfoCadServicos");
    adicionaEntrada(cadastros, QStringLiteral("Setores"), "TFoCadSetores");
    cadastros->addSeparator();
    Sair1 = cadastros->addAction(QStringLiteral("&Sair"));
    connect(Sair1, &QAction::triggered, this, [this] { close(); });

    QMenu* movimento = menuBar()->addMenu(QStringLiteral("&Movimento"));
    QAction* orcamentos = adicionaEntrada(movimento, QStringLiteral("Orçamentos/O.S."), "TfoCadOrcamentos");

    QMenu* relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    const std::pair<const char*, const char*> listaRelatorios[] = {
        {"Clientes com Contrato Manut.", "TfoRelClientesComContrato"},
        {"Histórico por Cliente", "TfoRelHistoricoPorCliente"},
        {"Horas Trabalhadas e Cobradas por OS", "TfoRelHorasPorOS"},
        {"Monitoramento de Trocas", "TfoRelProximasTrocas"},
        {"Movimento por Nível 2 e 3", "TfoRelMovimentoOSPorNiveis"},
        {"Ordens de Serviço", "TfoRelOS"},
        {"Resultado Financeiro", "TfoRelResultadoFinanceiroOS"},
        {"Resultado Financeiro por Classificação", "TfoRelResultadoFinanceiroOSPorClassif"},
        {"Resultado Financeiro por Grupo de Produtos", "TfoRelResultadoFinanceiroOSPorGrupo"},
        {"Vendas por vendedor", "TfoRelVendasPorVendedor"},
    };
    // Report entries come from a table of label and class name; labels are decoded as UTF-8.
    for (const auto& [texto, formulario] : listaRelatorios)
        adicionaEntrada(relatorios, QString::fromUtf8(texto), formulario);

    QMenu* consultas = menuBar()->addMenu(QStringLiteral("Consultas"));
    adicionaEntrada(consultas, QStringLiteral("Peças empenhadas"), "TfoConsOrdServComEmpenho");
    adicionaEntrada(consultas, QStringLiteral("Ficha de Estoque"), "TFoFichadeEstoque");
    adicionaEntrada(consultas, QStringLiteral("Saldos por Produto"), "TfoConsSaldosPorProduto");
    adicionaEntrada(consultas, QStringLiteral("Movimentação de Produto"), "TfoConsultaMovProduto");
    adicionaEntrada(consultas, QStringLiteral("Entradas de Produtos"), "TfoConsultaEntradasProdutos");

    QMenu* utilitarios = menuBar()->addMenu(QStringLiteral("Utilitários"));
    CorrigeEmpenho = utilitarios->addAction(QStringLiteral("Corrige Empenho"));
    // Added by hand rather than through adicionaEntrada, because this entry asks for a code before
    // opening.
    CorrigeEmpenho->setEnabled(app_.janelas.count("TfoCorrigeEmpenho") > 0);
    connect(CorrigeEmpenho, &QAction::triggered, this, [this] { CorrigeEmpenhoClick(); });
    // Registered in entradas_ so that entrada() finds it like any other entry.
    entradas_["TfoCorrigeEmpenho"] = CorrigeEmpenho;
    Parametros = adicionaEntrada(utilitarios, QStringLiteral("Parâmetros"), "TfoCadParametros");

    BarraFerramentas = addToolBar(QStringLiteral("Ferramentas"));
    BarraFerramentas->setMovable(false);
    // A button that mirrors an action copies its enabled state once, at creation, and triggers it
    // when clicked. A button without one has only the connections made for it below.
    auto botao = [this](QStyle::StandardPixmap figura, const QString& dica, QAction* espelho) {
        QAction* b = BarraFerramentas->addAction(style()->standardIcon(figura), dica);
        b->setToolTip(dica);
        if (espelho) {
            b->setEnabled(espelho->isEnabled());
            connect(b, &QAction::triggered, espelho, &QAction::trigger);
        }
        return b;
    };
    BotaoSairSistema = botao(QStyle::SP_DialogCloseButton, QStringLiteral("Sair do Sistema Tarsel"), nullptr);
    // Ends the whole program, whatever windows are open, unlike Sair, which only closes this menu.
    connect(BotaoSairSistema, &QAction::triggered, this, [this] { app_.encerraPrograma(); });
    BotaoVeiculos = botao(QStyle::SP_DriveHDIcon, QStringLiteral("Cadastro de Veiculos"), veiculos);
    BotaoProdutos = botao(QStyle::SP_FileDialogDetailedView, QStringLiteral("Cadastro de Produtos"), produtos);
    BotaoAjuda = botao(QStyle::SP_DialogHelpButton, QStringLiteral("Central de Ajuda - Tarsel"), nullptr);
    // Disabled when the installation names no help address.
    BotaoAjuda->setEnabled(!app_.enderecoAjuda.empty());
    connect(BotaoAjuda, &QAction::triggered, this, [this] { AjudaClick(); });
    BotaoOrdemServico = botao(QStyle::SP_FileIcon, QStringLiteral("Ordem de Serviço - Orçamento"), orcamentos);
    restauraPosicao();
}

void TfoMenuOrcTrevik::restauraPosicao() {
    // The top left of the screen, unless the file keeps the place the user left it at.
    resize(kLarguraPadrao, kAlturaPadrao);
    if (const QScreen* tela = QApplication::primaryScreen()) move(tela->availableGeometry().topLeft());
    const auto& dirIni = app_.sessao.DirIni;
    const auto erro = RestauraPosicaoForm(kArquivoPosicao, *this, dirIni);
    // RestauraPosicaoForm returns an error text only when reading the file fails.
    if (!erro) return;
    // A damaged file is dropped; the menu opens at its default place and writes a fresh one.
    std::error_code ignorado;
    std::filesystem::remove(ArquivoPosicaoForm(kArquivoPosicao, dirIni), ignorado);
    RestauraPosicaoForm(kArquivoPosicao, *this, dirIni);
    app_.sessao.interacao.erro("Erro na leitura do arquivo foMenuOrcTrevik.ini\r" + *erro);
}

TfoMenuOrcTrevik::~TfoMenuOrcTrevik() = default;

QAction* TfoMenuOrcTrevik::adicionaEntrada(QMenu* menu, const QString& texto, const std::string& formulario) {
    QAction* a = menu->addAction(texto);
    // An entry whose class is not registered stays in the menu but disabled.
    a->setEnabled(app_.janelas.count(formulario) > 0);
    connect(a, &QAction::triggered, this, [this, formulario] { abre(formulario); });
    entradas_[formulario] = a;
    return a;
}

QAction* TfoMenuOrcTrevik::entrada(const std::string& formulario) const {
    auto it = entradas_.find(formulario);
    // Returns nullptr for a class name that has no entry.
    return it == entradas_.end() ? nullptr : it->second;
}

void TfoMenuOrcTrevik::abre(const std::string& formulario) {
    auto it = app_.janelas.find(formulario);
    if (it == app_.janelas.end()) return;
    const auto& janela = it->second;
    // pontoDaSessao, when set, replaces pontoAcesso. A point of 0 skips the check, and a denied
    // check opens nothing.
    const int ponto = janela.pontoDaSessao ? janela.pontoDaSessao(app_.sessao) : janela.pontoAcesso;
    if (ponto != 0 && !VerificaAcesso(app_.sessao, ponto)) return;
    if (janela.modal) {
        // A modal window is made fresh, run only if it is a DialogoModal, and deleted when abre
        // returns. A window of any other type is created and deleted without being shown.
        std::unique_ptr<QWidget> w(janela.cria(app_, this));
        if (auto* d = dynamic_cast<DialogoModal*>(w.get())) app_.sessao.interacao.executa(*d);
        return;
    }
    // One instance per class name. QPointer clears itself when its window is deleted, so a
    // novaACadaVez window is made again on next use, while others are reused and only shown again.
    QPointer<QWidget>& aberto = abertos_[formulario];
    if (!aberto) {
        aberto = janela.cria(app_, this);
        if (!aberto) return;  // refused (a permission the user lacks, say), already said
        // The window is made top-level even though the menu is its parent.
        aberto->setWindowFlag(Qt::Window);
        if (janela.novaACadaVez) aberto->setAttribute(Qt::WA_DeleteOnClose);
    }
    aberto->show();
    aberto->raise();
    aberto->activateWindow();
}

void TfoMenuOrcTrevik::CorrigeEmpenhoClick() {
    auto it = app_.janelas.find("TfoCorrigeEmpenho");
    if (it == app_.janelas.end()) return;
    const auto codigo = app_.sessao.interacao.entrada("Informe Senha", "Senha", "", true);
    // A wrong code opens nothing and says nothing.
    if (!codigo || !ConfereCodigoUtilitario(LeCodigoUtilitario(app_.sessao.pastaInstalacao), *codigo)) return;
    abre("TfoCorrigeEmpenho");
}

void TfoMenuOrcTrevik::AjudaClick() {
    if (!app_.enderecoAjuda.empty() && app_.abreEndereco) app_.abreEndereco(app_.enderecoAjuda);
}

void TfoMenuOrcTrevik::showEvent(QShowEvent* evento) {
    // The title is refreshed on each show, since the branch name can change between shows.
    setWindowTitle(kTitulo + QStringLiteral(" - ") + QString::fromStdString(app_.sessao.NomeFilial));
    QMainWindow::showEvent(evento);
}

bool TfoMenuOrcTrevik::fechaJanelas() {
    for (auto& [formulario, janela] : abertos_)
        if (janela && janela->isVisible() && !janela->close()) return false;
    return true;
}

void TfoMenuOrcTrevik::closeEvent(QCloseEvent* evento) {
    // The windows opened from here go first, each by its own rules (a pending edit, its saved
    // layouts); one that stays open keeps the menu open too.
    if (!fechaJanelas()) {
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
    // With command-line arguments the program ends with this menu. Otherwise the branch selection
    // is told, and it takes over.
    if (!app_.sessao.argumentos.empty()) app_.encerraPrograma();
    else menuFilial_.menuPrincipalFechado();
}
