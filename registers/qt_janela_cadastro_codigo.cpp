/*
 * Implements the register whose rows are keyed by a numbered code. The search boxes reach
 * entraPesquisa through the event filter, which rereads the list in that box's order through
 * sqlLista. The buttons call the shared register operations keyed by regras_.campoCodigo: insert
 * with the next code, edit or delete by the code of the grid's current line, and save when recusa
 * allows it.
 */
#include "registers/qt_janela_cadastro_codigo.h"

#include <QEvent>
#include <QLineEdit>

JanelaCadastroCodigo::JanelaCadastroCodigo(Sessao& sessao, std::string nomeClasse, const QString& nomeForm,
                                           const QString& titulo, Regras regras, QWidget* pai)
    : JanelaCadastro(sessao, std::move(nomeClasse), nomeForm, titulo, regras.nomeTabela, pai),
      regras_(std::move(regras)) {}

JanelaCadastroCodigo::~JanelaCadastroCodigo() = default;

std::vector<CampoRotulado> JanelaCadastroCodigo::caixasCodigoDescricao() {
    edPesqCodigo = new QLineEdit(this);
    edPesqDescricao = new QLineEdit(this);
    // Without the filter on both boxes, focus-in would never reach eventFilter.
    edPesqCodigo->installEventFilter(this);
    edPesqDescricao->installEventFilter(this);
    connect(edPesqCodigo, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa(regras_.campoCodigo, TipoPesquisa::Codigo, texto); });
    connect(edPesqDescricao, &QLineEdit::textEdited, this,
            [this](const QString& texto) { pesquisa(regras_.campoDescricao, TipoPesquisa::Texto, texto); });
    return {{QStringLiteral("Codigo"), edPesqCodigo}, {QStringLiteral("Descrição"), edPesqDescricao}};
}

bool JanelaCadastroCodigo::eventFilter(QObject* alvo, QEvent* evento) {
    // A register without the boxes leaves edPesqCodigo null and skips this; the event is always
    // passed on, never consumed.
    if (edPesqCodigo && entrouNoControle(evento)) {
        if (alvo == edPesqCodigo) entraPesquisa(OrdemPesquisa::Codigo);
        else if (alvo == edPesqDescricao) entraPesquisa(OrdemPesquisa::Descricao);
    }
    return JanelaCadastro::eventFilter(alvo, evento);
}

void JanelaCadastroCodigo::entraPesquisa(OrdemPesquisa ordem) {
    edPesqCodigo->clear();
    edPesqDescricao->clear();
    // Both boxes are cleared on every entry. The list reruns only when the order changes and the
    // list is already open, so not before the first showing.
    if (ordem == ordem_ || !lista.ativo()) return;
    ordem_ = ordem;
    protegido([this] { rodaLista(); });
}

void JanelaCadastroCodigo::rodaLista() { abreLista(sqlLista(), regras_.colunas); }

void JanelaCadastroCodigo::aoMostrar() { ordem_ = OrdemPesquisa::Codigo; }

void JanelaCadastroCodigo::mostraCadastroNaDescricao() {
    mostraCadastro(nullptr);
    focaCampo(regras_.campoDescricao);
}

void JanelaCadastroCodigo::BtnIncluirClick() {
    protegido([this] {
        // Editing is switched on inside protegido, so a failed insert leaves the window out of
        // editing.
        IncluiComCodigo(tabela, regras_.campoCodigo, ProximoCodigo(sessao_.motor, Sessao::kAlias, regras_.sqlUltimo));
        defineEditando(true, true);
        mostraCadastroNaDescricao();
    });
}

void JanelaCadastroCodigo::BtnAlterarClick() {
    protegido([this] {
        if (regras_.exigeTabelaComLinhas && tabela.vazio()) return;
        // With no current line the key is a blank Valor; a false return means the row was not
        // found and the form stays closed.
        if (!AlteraPelaChave(sessao_, tabela, {valorDaLinha(regras_.campoCodigo)}, regras_.faltaNaEdicao)) return;
        defineEditando(true);
        mostraCadastroNaDescricao();
    });
}

void JanelaCadastroCodigo::BtnExcluirClick() {
    protegido([this] {
        if (linhasGrade() == 0 || (regras_.exigeTabelaComLinhas && tabela.vazio())) return;
        const motor::Valor codigo = valorDaLinha(regras_.campoCodigo);
        if (ExcluiPelaChave(sessao_, tabela, {codigo}, kConfirmaExclusao)) rodaLista();
    });
}

void JanelaCadastroCodigo::BtnGravarClick() {
    protegido([this] {
        if (!escrevePendentes()) return;
        const auto resultado = GravaSeAceito(sessao_, tabela, recusa());
        // On refusal the field the result names is focused and editing continues.
        if (!resultado.gravado) return focaCampo(resultado.campoFoco);
        voltaALista(regras_.campoCodigo, {tabela.valor(regras_.campoCodigo)});
    });
}

void JanelaCadastroCodigo::BtnCancelarClick() {
    // Errors of cancel are shown, but editing still ends and the list is shown regardless.
    protegido([this] { tabela.cancela(); });
    defineEditando(false);
    mostraLista();
}
