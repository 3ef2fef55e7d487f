#include "registers/qt_fo_cad_marcas.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "session/registro.h"

TfoCadMarcas::TfoCadMarcas(Sessao& sessao, QWidget* pai)
    : JanelaCadastro(sessao, "TfoCadMarcas", QStringLiteral("foCadMarcas"), QStringLiteral("Cadastro de Marcas"), pai),
      tbMarcas(sessao.motor, Sessao::kAlias, "MarcVeic.db"),
      qrMarcas(sessao.motor, Sessao::kAlias),
      edPesqCodigo(new QLineEdit(this)),
      edPesqDescricao(new QLineEdit(this)),
      edCodigo(new QLineEdit(this)),
      edDescricao(new QLineEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdMarcas"));
    auto* painelPesquisa = new QHBoxLayout;
    painelPesquisa->addWidget(rotulo(QStringLiteral("Codigo"), edPesqCodigo));
    painelPesquisa->addWidget(edPesqCodigo);
    painelPesquisa->addWidget(rotulo(QStringLiteral("Descrição"), edPesqDescricao));
    painelPesquisa->addWidget(edPesqDescricao, 1);

    auto* formulario = new QWidget(this);
    auto* campos = new QFormLayout(formulario);
    campos->addRow(rotulo(QStringLiteral("Código"), edCodigo), edCodigo);
    campos->addRow(rotulo(QStringLiteral("Descrição"), edDescricao), edDescricao);
    montaDuasPaginas(painelPesquisa, formulario, QStringLiteral("Cadastro"));
    montaBotoes();

    registra(new LigacaoEdit(*edCodigo, tbMarcas, "Codigo", sessao.interacao, opcoesLigacao(tbMarcas)));
    registra(new LigacaoEdit(*edDescricao, tbMarcas, "Descricao", sessao.interacao, opcoesLigacao(tbMarcas)));

    edPesqCodigo->installEventFilter(this);
    edPesqDescricao->installEventFilter(this);
    connect(edPesqCodigo, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa("Codigo", TipoPesquisa::Codigo, texto); });
    connect(edPesqDescricao, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa("Descricao", TipoPesquisa::Texto, texto); });
}

TfoCadMarcas::~TfoCadMarcas() = default;

bool TfoCadMarcas::eventFilter(QObject* alvo, QEvent* evento) {
    if (entrouNoControle(evento)) {
        if (alvo == edPesqCodigo) entraPesquisa(OrdemMarcas::Codigo);
        else if (alvo == edPesqDescricao) entraPesquisa(OrdemMarcas::Descricao);
    }
    return JanelaCadastro::eventFilter(alvo, evento);
}

void TfoCadMarcas::entraPesquisa(OrdemMarcas ordem) {
    edPesqCodigo->clear();
    edPesqDescricao->clear();
    if (ordem == ordem_ || !qrMarcas.ativo()) return;
    ordem_ = ordem;
    protegido([this] { rodaLista(); });
}

void TfoCadMarcas::rodaLista() {
    abreLista(qrMarcas, SqlListaMarcas(ordem_),
              {{"Codigo", QStringLiteral("Codigo")}, {"Descricao", QStringLiteral("Descricao")}});
}

void TfoCadMarcas::FormShow() {
    ordem_ = OrdemMarcas::Codigo;
    tbMarcas.abre();
    rodaLista();
}

void TfoCadMarcas::FormClose() {
    qrMarcas.fecha();
    tbMarcas.fecha();
}

void TfoCadMarcas::BtnIncluirClick() {
    protegido([this] {
        IncluiComCodigo(tbMarcas, "Codigo", ProximoCodigo(sessao_.motor, Sessao::kAlias, kSqlUltimaMarca));
        defineEditando(true, true);
        mostraCadastro(edDescricao);
    });
}

void TfoCadMarcas::BtnAlterarClick() {
    protegido([this] {
        if (!AlteraPelaChave(sessao_, tbMarcas, {valorDaLinha("Codigo")})) return;
        defineEditando(true);
        mostraCadastro(edDescricao);
    });
}

void TfoCadMarcas::BtnExcluirClick() {
    if (linhasGrade() == 0) return;
    protegido([this] {
        const motor::Valor codigo = valorDaLinha("Codigo");
        if (ExcluiPelaChave(sessao_, tbMarcas, {codigo}, kConfirmaExclusao)) rodaLista();
    });
}

void TfoCadMarcas::BtnGravarClick() {
    protegido([this] {
        if (!escrevePendentes() || !GravaRegistro(tbMarcas, sessao_.interacao)) return;
        voltaALista("Codigo", {tbMarcas.valor("Codigo")});
    });
}

void TfoCadMarcas::BtnCancelarClick() {
    protegido([this] { tbMarcas.cancela(); });
    defineEditando(false);
    mostraLista();
}
