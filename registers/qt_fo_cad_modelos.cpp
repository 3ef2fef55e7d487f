#include "registers/qt_fo_cad_modelos.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

#include "registers/listas_escolha.h"

TfoCadModelos::TfoCadModelos(Sessao& sessao, QWidget* pai)
    : JanelaCadastro(sessao, "TfoCadModelos", QStringLiteral("foCadModelos"), QStringLiteral("Cadastro de Modelos"),
                     pai),
      tbModelos(sessao.motor, Sessao::kAlias, "ModeVeic.db"),
      qrModelos(sessao.motor, Sessao::kAlias),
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
    cbOrdem->setCurrentIndex(1);
    auto* painelPesquisa = new QHBoxLayout;
    painelPesquisa->addWidget(rotulo(QStringLiteral("Ordem de Pesquisa"), cbOrdem));
    painelPesquisa->addWidget(cbOrdem);
    painelPesquisa->addWidget(rotulo(QStringLiteral("Pesquisar"), edPesquisar));
    painelPesquisa->addWidget(edPesquisar, 1);

    auto* formulario = new QWidget(this);
    auto* campos = new QFormLayout(formulario);
    campos->addRow(rotulo(QStringLiteral("Código"), edCodigo), edCodigo);
    campos->addRow(rotulo(QStringLiteral("Descrição"), edDescricao), edDescricao);
    campos->addRow(rotulo(QStringLiteral("Marca"), cbMarca), cbMarca);
    campos->addRow(rotulo(QStringLiteral("Ano Inicial"), edAnoIni), edAnoIni);
    campos->addRow(rotulo(QStringLiteral("Ano Final"), edAnoFim), edAnoFim);
    campos->addRow(rotulo(QStringLiteral("Observações"), edObservacao), edObservacao);
    montaDuasPaginas(painelPesquisa, formulario, QStringLiteral("Cadastro"));
    montaBotoes();

    const auto opcoes = opcoesLigacao(tbModelos);
    registra(new LigacaoEdit(*edCodigo, tbModelos, "Codigo", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edDescricao, tbModelos, "Descricao", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edAnoIni, tbModelos, "Ano_Ini", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edAnoFim, tbModelos, "Ano_Fim", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edObservacao, tbModelos, "Observacao", sessao.interacao, opcoes));

    edPesquisar->installEventFilter(this);
    connect(cbOrdem, &QComboBox::currentIndexChanged, this, [this] { cbOrdemChange(); });
    connect(edPesquisar, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa(CampoPesquisaModelos(ordem()), TipoPesquisa::Texto, texto); });
}

TfoCadModelos::~TfoCadModelos() = default;

OrdemModelos TfoCadModelos::ordem() const {
    return cbOrdem->currentIndex() == 0 ? OrdemModelos::Marca : OrdemModelos::Modelo;
}

bool TfoCadModelos::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == edPesquisar && entrouNoControle(evento)) edPesquisar->clear();
    return JanelaCadastro::eventFilter(alvo, evento);
}

void TfoCadModelos::cbOrdemChange() {
    if (!qrModelos.ativo()) return;
    protegido([this] { rodaLista(); });
    edPesquisar->clear();
    edPesquisar->setFocus();
}

void TfoCadModelos::rodaLista() {
    abreLista(qrModelos, SqlListaModelos(ordem()),
              {{"Codigo", QStringLiteral("Codigo")},
               {"Cod_Marca", QStringLiteral("Cod Marca")},
               {"MARCA", QStringLiteral("Marca")},
               {"Descricao", QStringLiteral("Descrição")},
               {"Ano_Ini", QStringLiteral("Ano Ini")},
               {"Ano_Fim", QStringLiteral("Ano Fim")},
               {"Observacao", QStringLiteral("Observação")}});
}

void TfoCadModelos::ligaMarcas() {
    delete ligacaoMarca_;
    std::vector<std::string> itens, valores;
    for (const auto& m : MarcasDeVeiculo(sessao_.motor, Sessao::kAlias)) {
        itens.push_back(m.texto);
        valores.push_back(m.codigo.comoTexto());
    }
    ligacaoMarca_ = registra(new LigacaoCombo(*cbMarca, tbModelos, "Cod_Marca", sessao_.interacao, itens, valores,
                                              opcoesLigacao(tbModelos)));
}

void TfoCadModelos::FormShow() {
    {
        const QSignalBlocker calado(cbOrdem);
        cbOrdem->setCurrentIndex(1);
    }
    tbModelos.abre();
    ligaMarcas();
    rodaLista();
}

void TfoCadModelos::FormClose() {
    qrModelos.fecha();
    tbModelos.fecha();
}

void TfoCadModelos::BtnIncluirClick() {
    protegido([this] {
        IncluiComCodigo(tbModelos, "Codigo", ProximoCodigo(sessao_.motor, Sessao::kAlias, kSqlUltimoModelo));
        defineEditando(true, true);
        mostraCadastro(edDescricao);
    });
}

void TfoCadModelos::BtnAlterarClick() {
    protegido([this] {
        if (!AlteraPelaChave(sessao_, tbModelos, {valorDaLinha("Codigo")})) return;
        defineEditando(true);
        mostraCadastro(edDescricao);
    });
}

void TfoCadModelos::BtnExcluirClick() {
    if (linhasGrade() == 0) return;
    protegido([this] {
        const motor::Valor codigo = valorDaLinha("Codigo");
        if (ExcluiPelaChave(sessao_, tbModelos, {codigo}, kConfirmaExclusao)) rodaLista();
    });
}

void TfoCadModelos::BtnGravarClick() {
    protegido([this] {
        if (!escrevePendentes()) return;
        const auto resultado = GravaSeAceito(sessao_, tbModelos, RecusaModelo(tbModelos));
        if (!resultado.gravado) return focaCampo(resultado.campoFoco);
        voltaALista("Codigo", {tbModelos.valor("Codigo")});
    });
}

void TfoCadModelos::BtnCancelarClick() {
    protegido([this] { tbModelos.cancela(); });
    defineEditando(false);
    mostraLista();
}

void AbreCadModelosModal(Sessao& sessao, QWidget* pai) {
    TfoCadModelos fo(sessao, pai);
    sessao.interacao.executa(fo);
}
