/*
 * Implements the dialog that lists and edits the import-tax rows of one product per country. The
 * table tbImposto is limited to the key range (FilialAtual, codigo), and the field bindings tie
 * the group's edits to its current row. The grid reads the same rows through a model of its own,
 * which mostraLinhas rebuilds after each save, deletion or cancel. The grid and the table have
 * separate cursors, so Alterar and Excluir first move the table onto the grid's selected row by
 * key. abreDados switches the form between browsing (grid enabled; Incluir, Alterar, Excluir,
 * Sair) and editing (group enabled; Gravar, Cancelar).
 */
#include "products/qt_fo_cad_imposto_importacao.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "products/imposto_importacao.h"
#include "session/registro.h"
#include "ui/acao_protegida.h"
#include "ui/qt_ligacao_campo.h"
#include "ui/qt_modelo_grade.h"

namespace {

// Operacao "I": the import itself, the only kind the register makes.
constexpr const char* kOperacaoImportacao = "I";

}  // namespace

TFoCadImpostoImportacaoPorOrigem::TFoCadImpostoImportacaoPorOrigem(Sessao& sessao, int64_t codigo,
                                                                   const std::string& nome,
                                                                   const std::string& referencia, QWidget* pai)
    : QDialog(pai), tbImposto(sessao.motor, Sessao::kAlias, "ALIQBASE_Importacao.DB"), sessao_(sessao), codigo_(codigo) {
    setObjectName(QStringLiteral("FoCadImpostoImportacaoPorOrigem"));
    setWindowTitle(QStringLiteral("Tarsel - Imposto de Importação Por Origem (País) :"));
    resize(640, 440);
    lbProduto = new QLabel(QString::fromStdString(std::to_string(codigo) + " - " + nome + "   Ref.: " + referencia), this);
    grdImposto = new QTableView(this);
    grdImposto->setObjectName(QStringLiteral("grdImposto"));
    // The grid is read-only; every change goes through the bound fields of gbDados.
    grdImposto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImposto->setSelectionBehavior(QAbstractItemView::SelectRows);
    gbDados = new QGroupBox(QStringLiteral("Dados do Imposto de Acordo com o País e Tipo de Operação:"), this);
    edPais = new QLineEdit(gbDados);
    cbNomePais = new QComboBox(gbDados);
    edPercImp = new QLineEdit(gbDados);
    // Buttons are not auto-default, so Enter pressed in an edit does not click a button. The
    // returnPressed connections below decide where the focus goes instead.
    auto novo = [this](const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setAutoDefault(false);
        return b;
    };
    btnIncluir = novo("Incluir");
    btnAlterar = novo("Alterar");
    btnExcluir = novo("Excluir");
    btnSair = novo("Sair");
    btnGravar = novo("Gravar");
    btnCancelar = novo("Cancelar");

    auto* dados = new QFormLayout(gbDados);
    dados->addRow(QStringLiteral("Pais"), edPais);
    dados->addRow(QStringLiteral("Nome País"), cbNomePais);
    dados->addRow(QStringLiteral("% Imp Importação"), edPercImp);
    auto* botoes = new QHBoxLayout;
    for (auto* b : {btnIncluir, btnAlterar, btnExcluir, btnGravar, btnCancelar}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(lbProduto);
    corpo->addWidget(grdImposto, 1);
    corpo->addWidget(gbDados);
    corpo->addLayout(botoes);

    // All engine work in the constructor runs inside ExecutaProtegido with the session's
    // interacao, as every table call in this dialog does.
    ExecutaProtegido(sessao_.interacao, [this] {
        const std::vector<motor::Valor> chave{sessao_.FilialAtual, static_cast<long long>(codigo_)};
        // The same key as both ends of the range limits the table to this product's rows in the
        // current branch.
        tbImposto.defineFaixa(chave, chave);
        tbImposto.abre();
        // Codes and names are filled in step from one query ordered by NOME, so index i of each
        // list refers to the same country when LigacaoCombo pairs them.
        std::vector<std::string> nomes, codigos;
        motor::Consulta paises(sessao_.motor, Sessao::kAlias, "SELECT CODIGO, NOME FROM PAISES ORDER BY NOME");
        paises.abre();
        for (paises.primeiro(); !paises.eof(); paises.proximo()) {
            codigos.push_back(paises.valor(0).comoTexto());
            nomes.push_back(paises.valor(1).comoTexto());
        }
        OpcoesLigacao opcoes;
        // Each binding is given editando(), which tells it whether the table is in the edit or the
        // insert state.
        opcoes.aoComecarEdicao = [this] { return editando(); };
        auto& i = sessao_.interacao;
        ligacoes_.push_back(new LigacaoEdit(*edPais, tbImposto, "CodPais", i, opcoes));
        // The code edit and the name combo are both bound to CodPais, so typing a code and picking
        // a name write the same field.
        ligacoes_.push_back(new LigacaoCombo(*cbNomePais, tbImposto, "CodPais", i, nomes, codigos, opcoes));
        ligacoes_.push_back(new LigacaoEdit(*edPercImp, tbImposto, "PercImpImportacao", i, opcoes));
    });
    // Enter in "Pais" goes to the country's name; in the rate, to "Gravar".
    connect(edPais, &QLineEdit::returnPressed, cbNomePais, [this] { cbNomePais->setFocus(); });
    connect(edPercImp, &QLineEdit::returnPressed, btnGravar, [this] { btnGravar->setFocus(); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // The dialog starts in browse mode, with the grid filled and its first row selected.
    mostraLinhas();
    abreDados(false);
}

// The model is detached first because modelo_ is destroyed before the base QDialog deletes its
// child grid, and the view must not keep a pointer to the destroyed model.
TFoCadImpostoImportacaoPorOrigem::~TFoCadImpostoImportacaoPorOrigem() { grdImposto->setModel(nullptr); }

// Every way of closing (Sair, Esc, the window's close) ends here. A pending insert or edit is
// cancelled and the table closed before the dialog finishes.
void TFoCadImpostoImportacaoPorOrigem::done(int resultado) {
    ExecutaProtegido(sessao_.interacao, [this] {
        if (editando()) tbImposto.cancela();
        if (tbImposto.ativo()) tbImposto.fecha();
    });
    QDialog::done(resultado);
}

bool TFoCadImpostoImportacaoPorOrigem::editando() const {
    // True in both the edit and the insert state; Gravar, done and Cancelar all rely on this test.
    return tbImposto.estado() == motor::EstadoConjunto::Edicao || tbImposto.estado() == motor::EstadoConjunto::Insercao;
}

void TFoCadImpostoImportacaoPorOrigem::mostraLinhas() {
    // The old model is detached and freed before a new one is built, so the grid never points at a
    // model that is being replaced.
    grdImposto->setModel(nullptr);
    modelo_.reset();
    ExecutaProtegido(sessao_.interacao, [this] {
        const std::vector<motor::Valor> chave{sessao_.FilialAtual, static_cast<long long>(codigo_)};
        OrigemGrade origem;
        origem.nomeBanco = Sessao::kAlias;
        origem.nomeTabela = "ALIQBASE_Importacao.DB";
        // The grid uses the same (FilialAtual, codigo) range as tbImposto, so it shows exactly the
        // rows the table can reach.
        origem.faixa = std::make_pair(chave, chave);
        modelo_ = std::make_unique<ModeloGrade>(
            sessao_.motor, origem,
            std::vector<ColunaGrade>{{"Filial", QStringLiteral("Filial")},
                                     {"Cod_Reduz", QStringLiteral("Codigo")},
                                     {"CodPais", QStringLiteral("Pais")},
                                     {"Operacao", QStringLiteral("Operacao")},
                                     {"PercImpImportacao", QStringLiteral("PercImpImportacao")}});
        grdImposto->setModel(modelo_.get());
        while (modelo_->canFetchMore({})) modelo_->fetchMore({});
        // The first row is selected so that Alterar or Excluir pressed without a click act on it.
        if (modelo_->rowCount() > 0) grdImposto->setCurrentIndex(modelo_->index(0, 0));
    });
}

bool TFoCadImpostoImportacaoPorOrigem::posicionaNaLinha() {
    // With no model or no rows there is nothing to position on, and the callers then do nothing.
    if (!modelo_ || modelo_->rowCount() == 0) return false;
    // currentIndex().row() is -1 when nothing is selected; max turns that into 0, the first row.
    const int linha = std::max(0, grdImposto->currentIndex().row());
    // Columns 2 and 3 of the model are CodPais and Operacao, by the column order in mostraLinhas.
    // The key is (Filial, Cod_Reduz, CodPais, Operacao), for example (1, 250, "105", "I").
    return tbImposto.buscaChave({sessao_.FilialAtual, static_cast<long long>(codigo_), modelo_->textoCelula(linha, 2),
                                 modelo_->textoCelula(linha, 3)});
}

void TFoCadImpostoImportacaoPorOrigem::abreDados(bool aberto) {
    gbDados->setEnabled(aberto);
    grdImposto->setEnabled(!aberto);
    // Sair is hidden while editing, so a pending row is left only through Gravar or Cancelar, or
    // through done, which cancels it.
    for (auto* b : {btnIncluir, btnAlterar, btnExcluir, btnSair}) b->setVisible(!aberto);
    for (auto* b : {btnGravar, btnCancelar}) b->setVisible(aberto);
    if (aberto) edPais->setFocus();
}

// Incluir fills the key fields the user does not type (branch, product, operation "I") and leaves
// the country and the rate to the bound fields.
void TFoCadImpostoImportacaoPorOrigem::btnIncluirClick() {
    ExecutaProtegido(sessao_.interacao, [this] {
        tbImposto.insere();
        tbImposto.defineValor("Filial", sessao_.FilialAtual);
        tbImposto.defineValor("Cod_Reduz", static_cast<long long>(codigo_));
        tbImposto.defineValor("Operacao", kOperacaoImportacao);
        abreDados(true);
    });
}

void TFoCadImpostoImportacaoPorOrigem::btnAlterarClick() {
    ExecutaProtegido(sessao_.interacao, [this] {
        if (!posicionaNaLinha() || !EditaRegistro(tbImposto, sessao_.interacao)) return;
        abreDados(true);
    });
}

void TFoCadImpostoImportacaoPorOrigem::btnGravarClick() {
    // Gravar does nothing outside the edit states. Each binding must first write its pending text
    // into the table, and the first one that fails stops the save.
    if (!editando()) return;
    for (auto* l : ligacoes_)
        if (!l->gravaPendente()) return;
    ExecutaProtegido(sessao_.interacao, [this] {
        const auto pais = tbImposto.valor("CodPais").comoTexto();
        // The refusal check gets the row and the country's name. A non-empty text is shown as the
        // error, focus goes back to Pais, and nothing is saved.
        const auto recusa = RecusaImpostoImportacao(tbImposto, NomePais(sessao_.motor, pais));
        if (!recusa.empty()) {
            sessao_.interacao.erro(recusa);
            edPais->setFocus();
            return;
        }
        // The action is read before saving, because the table leaves the insert state once the
        // save is done. 'I' means inserted and 'E' means edited for the log.
        const char acao = tbImposto.estado() == motor::EstadoConjunto::Insercao ? 'I' : 'E';
        if (!GravaRegistro(tbImposto, sessao_.interacao)) return;
        abreDados(false);
        // The log entry is written only after GravaRegistro succeeds; then the grid is rebuilt to
        // show the saved row.
        RegistraImpostoImportacao(sessao_, acao, pais);
        mostraLinhas();
    });
}

void TFoCadImpostoImportacaoPorOrigem::btnCancelarClick() {
    ExecutaProtegido(sessao_.interacao, [this] {
        // The form returns to browse mode and reloads even when the cancel raises an error,
        // because those steps run outside ExecutaProtegido.
        if (editando()) tbImposto.cancela();
    });
    abreDados(false);
    mostraLinhas();
}

void TFoCadImpostoImportacaoPorOrigem::btnExcluirClick() {
    ExecutaProtegido(sessao_.interacao, [this] {
        if (!posicionaNaLinha() || !sessao_.interacao.confirma(kConfirmaExclusaoImposto)) return;
        // The log entry is written before deleting, while the table still holds the row whose
        // CodPais it reads.
        RegistraImpostoImportacao(sessao_, 'X', tbImposto.valor("CodPais").comoTexto());
        tbImposto.exclui();
        mostraLinhas();
    });
}

void AbreImpostoImportacao(Sessao& sessao, int64_t codigo, const std::string& nome, const std::string& referencia,
                           QWidget* pai) {
    // The dialog lives on the stack for the length of the modal run through the session's
    // interacao.
    TFoCadImpostoImportacaoPorOrigem fo(sessao, codigo, nome, referencia, pai);
    sessao.interacao.executa(fo);
}
