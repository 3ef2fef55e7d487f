#include "registers/qt_fo_cad_servicos.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "registers/formato_valor.h"
#include "registers/qt_ligacoes_cadastro.h"
#include "session/registro.h"

TfoCadServicos::TfoCadServicos(Sessao& sessao, QWidget* pai)
    : JanelaCadastro(sessao, "TfoCadServicos", QStringLiteral("foCadServicos"),
                     QStringLiteral("Cadastro de Serviços"), pai),
      tbServicos(sessao.motor, Sessao::kAlias, "SERVICO.DB"),
      qrServicos(sessao.motor, Sessao::kAlias),
      edPesqCodigo(new QLineEdit(this)),
      edPesqDescricao(new QLineEdit(this)),
      edCodigo(new QLineEdit(this)),
      edDescricao(new QLineEdit(this)),
      edUnidade(new QLineEdit(this)),
      edPreco(new QLineEdit(this)),
      edComissao(new QLineEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdServicos"));
    auto* painelPesquisa = new QHBoxLayout;
    painelPesquisa->addWidget(rotulo(QStringLiteral("Codigo"), edPesqCodigo));
    painelPesquisa->addWidget(edPesqCodigo);
    painelPesquisa->addWidget(rotulo(QStringLiteral("Descrição"), edPesqDescricao));
    painelPesquisa->addWidget(edPesqDescricao, 1);

    auto* formulario = new QWidget(this);
    auto* campos = new QFormLayout(formulario);
    campos->addRow(rotulo(QStringLiteral("Código"), edCodigo), edCodigo);
    campos->addRow(rotulo(QStringLiteral("Descrição"), edDescricao), edDescricao);
    campos->addRow(rotulo(QStringLiteral("Unidade"), edUnidade), edUnidade);
    campos->addRow(rotulo(QStringLiteral("Preço"), edPreco), edPreco);
    campos->addRow(rotulo(QStringLiteral("Comissão"), edComissao), edComissao);
    montaDuasPaginas(painelPesquisa, formulario, QStringLiteral("Cadastro"));
    montaBotoes();

    const auto opcoes = opcoesLigacao(tbServicos);
    registra(new LigacaoEdit(*edCodigo, tbServicos, "Cod_Serv", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edDescricao, tbServicos, "DESC_SERV", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edUnidade, tbServicos, "Unid_Serv", sessao.interacao, opcoes));
    registra(new LigacaoValor(*edPreco, tbServicos, "VLR_SERV", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edComissao, tbServicos, "AntecipaPosterga", sessao.interacao, opcoes));

    edPesqCodigo->installEventFilter(this);
    edPesqDescricao->installEventFilter(this);
    connect(edPesqCodigo, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa("Cod_Serv", TipoPesquisa::Codigo, texto); });
    connect(edPesqDescricao, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa("DESC_SERV", TipoPesquisa::Texto, texto); });
}

TfoCadServicos::~TfoCadServicos() = default;

bool TfoCadServicos::eventFilter(QObject* alvo, QEvent* evento) {
    if (entrouNoControle(evento)) {
        if (alvo == edPesqCodigo) entraPesquisa(OrdemServicos::Codigo);
        else if (alvo == edPesqDescricao) entraPesquisa(OrdemServicos::Descricao);
    }
    return JanelaCadastro::eventFilter(alvo, evento);
}

void TfoCadServicos::entraPesquisa(OrdemServicos ordem) {
    edPesqCodigo->clear();
    edPesqDescricao->clear();
    if (ordem == ordem_ || !qrServicos.ativo()) return;
    ordem_ = ordem;
    protegido([this] { rodaLista(); });
}

void TfoCadServicos::rodaLista() {
    abreLista(qrServicos, SqlListaServicos(ordem_),
              {{"Cod_Serv", QStringLiteral("Codigo")},
               {"DESC_SERV", QStringLiteral("Descrição")},
               {"Unid_Serv", QStringLiteral("Unid.")},
               {"VLR_SERV", QStringLiteral("Valor"), [](const motor::Valor& v) {
                    return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal()));
                }}});
}

void TfoCadServicos::FormShow() {
    ordem_ = OrdemServicos::Codigo;
    tbServicos.abre();
    rodaLista();
}

void TfoCadServicos::FormClose() {
    qrServicos.fecha();
    tbServicos.fecha();
}

void TfoCadServicos::BtnIncluirClick() {
    protegido([this] {
        IncluiComCodigo(tbServicos, "Cod_Serv", ProximoCodigo(sessao_.motor, Sessao::kAlias, kSqlUltimoServico));
        defineEditando(true, true);
        mostraCadastro(edDescricao);
    });
}

void TfoCadServicos::BtnAlterarClick() {
    protegido([this] {
        if (tbServicos.vazio()) return;
        if (!AlteraPelaChave(sessao_, tbServicos, {valorDaLinha("Cod_Serv")}, TipoMensagem::Confirmacao)) return;
        defineEditando(true);
        mostraCadastro(edDescricao);
    });
}

void TfoCadServicos::BtnExcluirClick() {
    protegido([this] {
        if (tbServicos.vazio() || linhasGrade() == 0) return;
        const motor::Valor codigo = valorDaLinha("Cod_Serv");
        if (ExcluiPelaChave(sessao_, tbServicos, {codigo}, kConfirmaExclusao)) rodaLista();
    });
}

void TfoCadServicos::BtnGravarClick() {
    protegido([this] {
        if (!escrevePendentes() || !GravaRegistro(tbServicos, sessao_.interacao)) return;
        voltaALista("Cod_Serv", {tbServicos.valor("Cod_Serv")});
    });
}

void TfoCadServicos::BtnCancelarClick() {
    protegido([this] { tbServicos.cancela(); });
    defineEditando(false);
    mostraLista();
}
