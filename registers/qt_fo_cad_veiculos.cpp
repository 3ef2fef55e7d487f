/*
 * Builds the vehicles register on the plain register window. The search page holds an order box
 * (plate, client, model, chassis) and a prefix search box. The form page holds the vehicle's
 * boxes, the client, insurer and model choice boxes, and buttons to pick a client and to open the
 * models register. Each show resets the order, rebinds the choice boxes for the session's current
 * branch and sets the list's Filial parameter. Rows are found by Filial and Placa, and Gravar
 * hands the typed expiry to GravaVeiculo, which may name a field to focus.
 */
#include "registers/qt_fo_cad_veiculos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include "registers/listas_escolha.h"
#include "registers/qt_fo_cad_modelos.h"
#include "registers/qt_ligacoes_cadastro.h"
#include "session/qt_fo_selecao_multipla.h"

namespace {


}  // namespace

TFoCadVeiculos::TFoCadVeiculos(Sessao& sessao, QWidget* pai)
    : JanelaCadastro(sessao, "TFoCadVeiculos", QStringLiteral("FoCadVeiculos"), QStringLiteral("Cadastro de Veículos"),
                     "Veiculos.db", pai, {720, 620}),
      cbOrdem(new QComboBox(this)),
      edPesquisar(new QLineEdit(this)),
      edPlaca(new QLineEdit(this)),
      cbCliente(new QComboBox(this)),
      edCodCliente(new QLineEdit(this)),
      btnPesqCliente(novoBotao(QStringLiteral("?"))),
      cbSeguradora(new QComboBox(this)),
      edCor(new QLineEdit(this)),
      edAnoFabric(new QLineEdit(this)),
      edAnoModelo(new QLineEdit(this)),
      cbModelo(new QComboBox(this)),
      btnModelos(novoBotao(QStringLiteral("C"))),
      edChassi(new QLineEdit(this)),
      edPortas(new QLineEdit(this)),
      rgCombustivel(new QGroupBox(QStringLiteral(" Combustível "), this)),
      chkArCond(new QCheckBox(QStringLiteral("Ar Condicionado"), this)),
      chkDirHidr(new QCheckBox(QStringLiteral("Direção Hidráulica"), this)),
      edMotor(new QLineEdit(this)),
      edRenavam(new QLineEdit(this)),
      edContrato(new QLineEdit(this)),
      edVencimento(new QLineEdit(this)),
      mmObservacoes(new QPlainTextEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdVeiculos"));
    cbOrdem->addItems({QStringLiteral("Placa"), QStringLiteral("Cliente"), QStringLiteral("Modelo"),
                       QStringLiteral("Chassi")});
    btnPesqCliente->setToolTip(QStringLiteral("Aciona a pesquisa de Clientes"));
    // The "?" and "C" buttons take no focus, so tabbing passes from box to box.
    btnPesqCliente->setFocusPolicy(Qt::NoFocus);
    btnModelos->setFocusPolicy(Qt::NoFocus);
    // The expiry box is not bound to a field: Alterar fills it from AnoMesVenc and Gravar passes
    // its text to GravaVeiculo.
    edVencimento->setInputMask(QStringLiteral("99/9999"));
    auto* combustiveis = new QGridLayout(rgCombustivel);
    int i = 0;
    for (const char* combustivel : kCombustiveis) {
        // Three radio buttons per row: the i-th goes to row i/3, column i%3, so i = 4 lands at row
        // 1, column 1.
        combustiveis->addWidget(new QRadioButton(QString::fromUtf8(combustivel), rgCombustivel), i / 3, i % 3);
        ++i;
    }
    montaDuasPaginas({{QStringLiteral("Ordem de Pesquisa"), cbOrdem}, {QStringLiteral("Pesquisar"), edPesquisar}},
                     {{QStringLiteral("Placa Veículo"), edPlaca},
                      {QStringLiteral("Cliente"), cbCliente, {edCodCliente, btnPesqCliente}},
                      {QStringLiteral("Seguradora"), cbSeguradora},
                      {QStringLiteral("Cor"), edCor},
                      {QStringLiteral("Ano Fabricação"), edAnoFabric},
                      {QStringLiteral("Ano Modelo"), edAnoModelo},
                      {QStringLiteral("Modelo"), cbModelo, {btnModelos}},
                      {QStringLiteral("Chassi"), edChassi},
                      {QStringLiteral("Portas"), edPortas},
                      {{}, rgCombustivel},
                      {{}, chkArCond},
                      {{}, chkDirHidr},
                      {QStringLiteral("Motor"), edMotor},
                      {QStringLiteral("Renavam"), edRenavam},
                      {QStringLiteral("Contrato Manut."), edContrato},
                      {QStringLiteral("Vencimento"), edVencimento},
                      {QStringLiteral("Observacoes"), mmObservacoes}},
                     QStringLiteral("Veículo"));

    auto& interacao = sessao.interacao;
    auto opcoes = opcoesLigacao(tbVeiculos);
    // The plate is the key the list finds the vehicle by: it is given once, by "  Incluir".
    auto somenteLeitura = opcoes;
    somenteLeitura.somenteLeitura = true;
    registra(new LigacaoEdit(*edPlaca, tbVeiculos, "Placa", interacao, somenteLeitura));
    // The code box is bound to Cod_Propr here; cbCliente is bound to the same field in aoMostrar.
    registra(new LigacaoEdit(*edCodCliente, tbVeiculos, "Cod_Propr", interacao, opcoes));
    registra(new LigacaoEdit(*edCor, tbVeiculos, "Cor", interacao, opcoes));
    registra(new LigacaoEdit(*edAnoFabric, tbVeiculos, "Ano_Fabric", interacao, opcoes));
    registra(new LigacaoEdit(*edAnoModelo, tbVeiculos, "Ano_Modelo", interacao, opcoes));
    registra(new LigacaoEdit(*edChassi, tbVeiculos, "Chassi", interacao, opcoes));
    registra(new LigacaoEdit(*edPortas, tbVeiculos, "Portas", interacao, opcoes));
    registra(new LigacaoGrupoOpcoes(*rgCombustivel, tbVeiculos, "Combustivel", interacao, opcoes));
    registra(new LigacaoCheck(*chkArCond, tbVeiculos, "ArCond", interacao, opcoes));
    registra(new LigacaoCheck(*chkDirHidr, tbVeiculos, "DirHidr", interacao, opcoes));
    registra(new LigacaoEdit(*edMotor, tbVeiculos, "CodMotor", interacao, opcoes));
    registra(new LigacaoEdit(*edRenavam, tbVeiculos, "CodFabric", interacao, opcoes));
    registra(new LigacaoEdit(*edContrato, tbVeiculos, "NumContrato", interacao, opcoes));
    registra(new LigacaoMemo(*mmObservacoes, tbVeiculos, "Observacoes", interacao, opcoes));

    connect(cbOrdem, &QComboBox::currentIndexChanged, this, [this] { cbOrdemChange(); });
    connect(edPesquisar, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa(CampoPesquisaVeiculos(ordem()), TipoPesquisa::Texto, texto); });
    connect(btnPesqCliente, &QPushButton::clicked, this, [this] { btnPesqClienteClick(); });
    connect(btnModelos, &QPushButton::clicked, this, [this] { btnModelosClick(); });
}

TFoCadVeiculos::~TFoCadVeiculos() = default;

// std::max turns the -1 of an empty box into 0; the index is cast straight to OrdemVeiculos, so
// the items' order must match that enum's.
OrdemVeiculos TFoCadVeiculos::ordem() const { return static_cast<OrdemVeiculos>(std::max(0, cbOrdem->currentIndex())); }

void TFoCadVeiculos::cbOrdemChange() {
    // The search box is cleared even with no open list; the list is rerun only when it is open.
    edPesquisar->clear();
    if (qrVeiculos.ativo()) protegido([this] { rodaLista(); });
}

void TFoCadVeiculos::rodaLista() {
    abreLista(SqlListaVeiculos(ordem()),
              {{"Placa", QStringLiteral("Placa")},
               {"Cod_Propr", QStringLiteral("Cód.Cliente")},
               {"NOME", QStringLiteral("Nome")},
               {"DESCRICAO", QStringLiteral("Descrição")},
               {"Chassi", QStringLiteral("Chassi")},
               {"Cor", QStringLiteral("Cor")},
               {"Ano_Fabric", QStringLiteral("Ano Fabric")},
               {"Ano_Modelo", QStringLiteral("Ano Modelo")}});
}

void TFoCadVeiculos::ligaModelos() {
    // The model choices are read again on each call, so models added through btnModelos appear.
    ligaEscolhas(ligacaoModelo_, *cbModelo, tbVeiculos, "Cod_Modelo", ModelosDeVeiculo(sessao_.motor, Sessao::kAlias));
}

void TFoCadVeiculos::aoMostrar() {
    {
        // The blocker keeps currentIndexChanged from reaching cbOrdemChange while the order is
        // reset to "Placa".
        const QSignalBlocker calado(cbOrdem);
        cbOrdem->setCurrentIndex(0);
    }
    edPesquisar->clear();
    ligaEscolhas(ligacaoCliente_, *cbCliente, tbVeiculos, "Cod_Propr",
                 ClientesDaFilial(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual));
    ligaEscolhas(ligacaoSeguradora_, *cbSeguradora, tbVeiculos, "Cod_Segur",
                 SeguradorasDaFilial(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual));
    ligaModelos();
    // The list's Filial parameter comes from the same FilialAtual used for the client and insurer
    // choices.
    qrVeiculos.defineParametro("Filial", sessao_.FilialAtual);
}

void TFoCadVeiculos::BtnIncluirClick() {
    protegido([this] {
        // On success the row is open as an inclusion; the unbound expiry box is cleared by hand
        // before the form shows.
        if (!IncluiVeiculo(sessao_, tbVeiculos)) return;
        defineEditando(true, true);
        edVencimento->clear();
        mostraCadastro(cbCliente);
    });
}

void TFoCadVeiculos::BtnAlterarClick() {
    protegido([this] {
        // The key comes from the list's current line, Filial then Placa, the order AlteraPelaChave
        // matches on the primary key.
        const motor::Valor filial = valorDaLinha("Filial"), placa = valorDaLinha("Placa");
        if (!AlteraPelaChave(sessao_, tbVeiculos, {filial, placa})) return;
        defineEditando(true);
        // The unbound expiry box is filled by hand from AnoMesVenc through VencimentoDoAnoMes.
        edVencimento->setText(QString::fromStdString(VencimentoDoAnoMes(tbVeiculos.valor("AnoMesVenc").comoTexto())));
        mostraCadastro(cbCliente);
    });
}

void TFoCadVeiculos::BtnExcluirClick() {
    // With an empty grid there is no line to delete, so nothing is asked.
    if (linhasGrade() == 0) return;
    protegido([this] {
        const motor::Valor filial = valorDaLinha("Filial"), placa = valorDaLinha("Placa");
        // After a delete the whole list query is rerun.
        if (ExcluiVeiculo(sessao_, tbVeiculos, filial, placa)) rodaLista();
    });
}

void TFoCadVeiculos::BtnGravarClick() {
    protegido([this] {
        if (!escrevePendentes()) return;
        // The expiry goes as the box's text; incluindo() tells whether the row is new.
        const auto resultado = GravaVeiculo(sessao_, tbVeiculos, edVencimento->text().toStdString(), incluindo());
        if (!resultado.gravado) {
            // Only these three field names move the focus; any other refusal leaves it where it
            // is.
            if (resultado.campoFoco == "Cod_Propr") cbCliente->setFocus();
            else if (resultado.campoFoco == "Cod_Modelo") cbModelo->setFocus();
            else if (resultado.campoFoco == "AnoMesVenc") edVencimento->setFocus();
            return;
        }
        // The list is reopened with the saved row's Filial and Placa as the key.
        voltaALista("Filial;Placa", {tbVeiculos.valor("Filial"), tbVeiculos.valor("Placa")});
    });
}

void TFoCadVeiculos::BtnCancelarClick() {
    // Edit mode ends and the list shows outside protegido, even if cancelling fails.
    protegido([this] { CancelaVeiculo(tbVeiculos, incluindo()); });
    defineEditando(false);
    mostraLista();
}

void TFoCadVeiculos::btnPesqClienteClick() {
    protegido([this] {
        // A chosen code is stored in Cod_Propr only while the window is editing.
        const auto codigo = EscolheClienteDaFilial(sessao_, edCodCliente);
        if (codigo && editando())
            tbVeiculos.campo("Cod_Propr") = *codigo;
        else  // nothing changes in the vehicle: the box shows its field again
            edCodCliente->setText(QString::fromStdString(tbVeiculos.valor("Cod_Propr").comoTexto()));
    });
}

void TFoCadVeiculos::btnModelosClick() {
    protegido([this] {
        // The models register runs modally over this window; afterwards the model choices are
        // rebound, so new or changed models appear.
        AbreCadModelosModal(sessao_, this);
        ligaModelos();
    });
}

void AbreCadVeiculosModal(Sessao& sessao, QWidget* pai) {
    // The window lives on the stack for the modal run only; each call builds a new one.
    TFoCadVeiculos fo(sessao, pai);
    sessao.interacao.executa(fo);
}
