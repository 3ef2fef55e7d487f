/*
 * Builds the vehicle models register on the code-numbered register window, with its own search
 * panel: an order box (brand or model) and a text box that moves the list to the first prefix
 * match as the user types. Both the list's SQL and the field searched follow the order box, so a
 * change of order reruns the list. Gravar asks RecusaModelo whether to refuse the row. The brand
 * choice box is bound afresh from the brands table each time the window is shown.
 * AbreCadModelosModal runs a new instance through the session's interaction port.
 */
#include "registers/qt_fo_cad_modelos.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

#include "registers/listas_escolha.h"

TfoCadModelos::TfoCadModelos(Sessao& sessao, QWidget* pai)
    : JanelaCadastroCodigo(sessao, "TfoCadModelos", QStringLiteral("foCadModelos"),
                           QStringLiteral("Cadastro de Modelos"),
                           {.nomeTabela = "ModeVeic.db",
                            .campoCodigo = "Codigo",
                            .campoDescricao = "Descricao",
                            .sqlUltimo = kSqlUltimoModelo,
                            .colunas = {{"Codigo", QStringLiteral("Codigo")},
                                        {"Cod_Marca", QStringLiteral("Cod Marca")},
                                        {"MARCA", QStringLiteral("Marca")},
                                        {"Descricao", QStringLiteral("Descrição")},
                                        {"Ano_Ini", QStringLiteral("Ano Ini")},
                                        {"Ano_Fim", QStringLiteral("Ano Fim")},
                                        {"Observacao", QStringLiteral("Observação")}}},
                           pai),
      cbOrdem(new QComboBox(this)),
      edPesquisar(new QLineEdit(this)),
      edCodigo(new QLineEdit(this)),
      edDescricao(new QLineEdit(this)),
      cbMarca(new QComboBox(this)),
      edAnoIni(new QLineEdit(this)),
      edAnoFim(new QLineEdit(this)),
      edObservacao(new QLineEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdModelos"));
    cbOrdem->addItems({QStringLiteral("Marca"), QStringLiteral("Modelo")});
    // Index 1 is "Modelo", so the list starts in model order; aoMostrar sets it again with signals
    // blocked.
    cbOrdem->setCurrentIndex(1);
    montaDuasPaginas({{QStringLiteral("Ordem de Pesquisa"), cbOrdem}, {QStringLiteral("Pesquisar"), edPesquisar}},
                     {{QStringLiteral("Código"), edCodigo},
                      {QStringLiteral("Descrição"), edDescricao},
                      {QStringLiteral("Marca"), cbMarca},
                      {QStringLiteral("Ano Inicial"), edAnoIni},
                      {QStringLiteral("Ano Final"), edAnoFim},
                      {QStringLiteral("Observações"), edObservacao}},
                     QStringLiteral("Cadastro"));

    // The brand combo is not bound here: aoMostrar binds it through ligaEscolhas, so its brands
    // are read again on each show.
    const auto opcoes = opcoesLigacao(tbModelos);
    registra(new LigacaoEdit(*edCodigo, tbModelos, "Codigo", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edDescricao, tbModelos, "Descricao", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edAnoIni, tbModelos, "Ano_Ini", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edAnoFim, tbModelos, "Ano_Fim", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edObservacao, tbModelos, "Observacao", sessao.interacao, opcoes));

    // Lets eventFilter clear the search box on the events entrouNoControle accepts.
    edPesquisar->installEventFilter(this);
    connect(cbOrdem, &QComboBox::currentIndexChanged, this, [this] { cbOrdemChange(); });
    // textEdited fires only for the user's typing, not for clear() or setText(), so emptying the
    // box in code starts no search.
    connect(edPesquisar, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa(CampoPesquisaModelos(ordem()), TipoPesquisa::Texto, texto); });
}

TfoCadModelos::~TfoCadModelos() = default;

OrdemModelos TfoCadModelos::ordem() const {
    // Index 0 is "Marca"; any other index, including -1 of an empty box, gives model order.
    return cbOrdem->currentIndex() == 0 ? OrdemModelos::Marca : OrdemModelos::Modelo;
}

bool TfoCadModelos::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == edPesquisar && entrouNoControle(evento)) edPesquisar->clear();
    return JanelaCadastroCodigo::eventFilter(alvo, evento);
}

void TfoCadModelos::cbOrdemChange() {
    // With no open list there is nothing to rerun, and the search box keeps its text.
    if (!qrModelos.ativo()) return;
    protegido([this] { rodaLista(); });
    edPesquisar->clear();
    edPesquisar->setFocus();
}

std::string TfoCadModelos::sqlLista() const { return SqlListaModelos(ordem()); }

std::optional<Recusa> TfoCadModelos::recusa() const { return RecusaModelo(tbModelos); }

void TfoCadModelos::aoMostrar() {
    JanelaCadastroCodigo::aoMostrar();
    {
        // The blocker keeps currentIndexChanged from reaching cbOrdemChange, so resetting the
        // order on show does not rerun the list here.
        const QSignalBlocker calado(cbOrdem);
        cbOrdem->setCurrentIndex(1);
    }
    ligaEscolhas(ligacaoMarca_, *cbMarca, tbModelos, "Cod_Marca", MarcasDeVeiculo(sessao_.motor, Sessao::kAlias));
}

void AbreCadModelosModal(Sessao& sessao, QWidget* pai) {
    // The window lives on the stack for the modal run only; each call builds a new one.
    TfoCadModelos fo(sessao, pai);
    sessao.interacao.executa(fo);
}
