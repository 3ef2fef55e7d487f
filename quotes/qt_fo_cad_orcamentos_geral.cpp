// The "Geral" page of the editor: the header's fields, the client with its search and the
// vehicle with its register, and the pages "Serviços" and "Observações".

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "quotes/campos_cabecalho.h"
#include "quotes/cliente_veiculo.h"
#include "quotes/escolhas_documento.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "quotes/qt_ligacoes_documento.h"
#include "registers/qt_fo_cad_veiculos.h"
#include "registers/qt_ligacoes_cadastro.h"
#include "session/qt_fo_selecao_multipla.h"

namespace {

// Size given to LigacaoEditCurta for the NomeCondut field.
constexpr int kTamanhoRetiradoPor = 20;

// These legends are paired by index with documento::kCamposAcessorios in ligaCampos. The grid lays
// them out five per row in rows 0 and 1, because row 2 holds Responsável and the fuel level. The
// list must therefore keep to ten entries in that order.
const char* const kLegendasAcessorios[] = {"Aerofólio", "Antena",  "Break Light",  "Chave Rodas", "Estepe",
                                           "Macaco",    "Rádio T.Fitas", "Rádio CD", "Tapetes",     "Triângulo"};
// Passed to LigacaoCombo as its items, with an empty values list. Their order is the order shown
// in cbCombustivel.
const char* const kCombustivel[] = {"Vazio", "Reserva", "1/4", "1/2", "Cheio"};

// Radio buttons appear left to right in the order of opcoes, all children of the group. Both
// defineTipoCadastro and tipoCadastro find them through findChildren on the group.
QGroupBox* grupoOpcoes(QWidget* pai, const QString& titulo, const QStringList& opcoes) {
    auto* grupo = new QGroupBox(titulo, pai);
    auto* linha = new QHBoxLayout(grupo);
    for (const QString& o : opcoes) linha->addWidget(new QRadioButton(o, grupo));
    return grupo;
}

// The field shows a value but can't be typed into or reached by Tab.
QLineEdit* somenteLeitura(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// A label and its control, with more widgets after it on the same line.
void linha(QFormLayout* form, const QString& texto, QWidget* controle, std::initializer_list<QWidget*> depois = {}) {
    // The label is a child of the control's parent and is the control's buddy, so its mnemonic
    // moves focus to the control.
    auto* r = new QLabel(texto, controle->parentWidget());
    r->setBuddy(controle);
    // A single control goes straight into the row. Otherwise the control gets stretch 1 and the
    // widgets after it keep their own widths.
    if (depois.size() == 0) {
        form->addRow(r, controle);
        return;
    }
    auto* h = new QHBoxLayout;
    h->addWidget(controle, 1);
    for (QWidget* w : depois) h->addWidget(w);
    form->addRow(r, h);
}

// A buddy label for places where the caller positions it in its own layout, instead of a form row.
QLabel* legenda(QWidget* pai, const QString& texto, QWidget* controle) {
    auto* r = new QLabel(texto, pai);
    r->setBuddy(controle);
    return r;
}

}  // namespace

// Only creates and lays out the widgets. ligaCampos binds them to tbOrca's fields and needs them,
// mmServSolic and mmObservacoes already built, so it must run after this and after montaMemo.
QWidget* TfoCadOrcamentos::montaGeral() {
    auto* p = new QWidget(this);
    edNumero = somenteLeitura(new QLineEdit(p));
    // The client, plate and salesperson combos start empty here. recarregaClientes and
    // FiltraVeiculosCliente give them their choices on opening.
    cbBalconista = new ComboPesquisa(p);
    cbCliente = new ComboPesquisa(p);
    edCodCliente = somenteLeitura(new QLineEdit(p));
    edCodCliente->setMaximumWidth(80);
    JvXPButton2 = novoBotao(QStringLiteral("?"));
    // novoBotao creates the button without this page as its parent, so it is reparented to p
    // before going into the form.
    JvXPButton2->setParent(p);
    JvXPButton2->setToolTip(QStringLiteral("Aciona a pesquisa de Clientes"));
    JvXPButton2->setFocusPolicy(Qt::NoFocus);
    JvXPButton2->setFixedWidth(28);
    edFone = somenteLeitura(new QLineEdit(p));
    cbPlaca = new ComboPesquisa(p);
    JvXPButton1 = novoBotao(QStringLiteral("C"));
    JvXPButton1->setParent(p);
    JvXPButton1->setToolTip(QStringLiteral("Cadastro de Veículos"));
    JvXPButton1->setFocusPolicy(Qt::NoFocus);
    JvXPButton1->setFixedWidth(28);
    edDescricaoVeiculo = somenteLeitura(new QLineEdit(p));
    edAno = somenteLeitura(new QLineEdit(p));
    edAno->setMinimumWidth(60);
    edContrato = somenteLeitura(new QLineEdit(p));
    edVencto = somenteLeitura(new QLineEdit(p));
    edKmEntrada = new QLineEdit(p);
    edDataEntrada = new QLineEdit(p);
    edHoraEntrada = new QLineEdit(p);
    edPrazoEntrega = new QLineEdit(p);
    edDataPrevSai = new QLineEdit(p);
    edHoraPrevSai = new QLineEdit(p);
    edRetiradoPor = new QLineEdit(p);
    cbCondPgto = new ComboPesquisa(p);
    // Bound to TipoServ by LigacaoGrupoOpcoes in ligaCampos.
    rgTipo = grupoOpcoes(p, QStringLiteral(" Tipo "), {QStringLiteral("Funilaria"), QStringLiteral("Mecânica")});
    chkComplemento = new QCheckBox(QStringLiteral("Complemento"), p);
    chkGarantia = new QCheckBox(QStringLiteral("Garantia"), p);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), p);
    // The texts C1 and C2 are what defineTipoCadastro compares against the client's tipoCadastro,
    // and what tipoCadastro returns.
    rgTipoCadastro = grupoOpcoes(p, QStringLiteral(" Tipo de Cadastro "), {QStringLiteral("C1"), QStringLiteral("C2")});
    for (QRadioButton* r : rgTipoCadastro->findChildren<QRadioButton*>()) {
        // Shown from the client, never chosen.
        r->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->setFocusPolicy(Qt::NoFocus);
    }
    // ligaCampos binds these five options, in this order, to the codes CLI, FUN, CTT, GAR and COR.
    // A new option needs a code at the same position.
    rgClassificacao = grupoOpcoes(p, QStringLiteral(" Classificação "),
                                  {QStringLiteral("Cliente"), QStringLiteral("Funcionário"), QStringLiteral("Contrato"),
                                   QStringLiteral("Garantia"), QStringLiteral("Cortesia")});
    gbAcessorios = new QGroupBox(QStringLiteral(" Acessórios "), p);
    // Pushed in the order of kLegendasAcessorios, so chkAcessorios[i] is the box for field
    // kCamposAcessorios[i].
    for (const char* texto : kLegendasAcessorios)
        chkAcessorios.push_back(new QCheckBox(QString::fromUtf8(texto), gbAcessorios));
    cbResponsavel = new ComboPesquisa(gbAcessorios);
    cbCombustivel = new QComboBox(gbAcessorios);

    auto* esquerda = new QFormLayout;
    linha(esquerda, QStringLiteral("Número:"), edNumero);
    linha(esquerda, QStringLiteral("Cliente"), cbCliente, {edCodCliente, JvXPButton2});
    linha(esquerda, QStringLiteral("Placa Veículo"), cbPlaca, {JvXPButton1});
    linha(esquerda, QStringLiteral("Ano"), edAno, {legenda(p, QStringLiteral("Contrato"), edContrato), edContrato,
                                                   legenda(p, QStringLiteral("Vencto."), edVencto), edVencto});
    linha(esquerda, QStringLiteral("Km Entrada"), edKmEntrada);
    linha(esquerda, QStringLiteral("Data Entrada "), edDataEntrada,
          {legenda(p, QStringLiteral("Hora Entrada"), edHoraEntrada), edHoraEntrada});
    linha(esquerda, QStringLiteral("Veículo será Retirado por"), edRetiradoPor);
    auto* direita = new QFormLayout;
    linha(direita, QStringLiteral("Balconista"), cbBalconista);
    linha(direita, QStringLiteral("Fone"), edFone);
    linha(direita, QStringLiteral("Descrição"), edDescricaoVeiculo);
    linha(direita, QStringLiteral("Prazo Entrega"), edPrazoEntrega);
    linha(direita, QStringLiteral("Previsão Saída"), edDataPrevSai, {edHoraPrevSai});
    linha(direita, QStringLiteral("Condição de Pagamento"), cbCondPgto);
    auto* colunas = new QHBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);

    auto* marcas = new QVBoxLayout;
    for (QCheckBox* c : {chkComplemento, chkGarantia, chkAtivo}) marcas->addWidget(c);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(rgTipo);
    grupos->addLayout(marcas);
    grupos->addWidget(rgTipoCadastro);
    grupos->addWidget(rgClassificacao, 1);

    auto* acessorios = new QGridLayout(gbAcessorios);
    // Row is i / 5 and column is i % 5. For example, i = 7 goes to row 1, column 2.
    for (size_t i = 0; i < chkAcessorios.size(); ++i)
        acessorios->addWidget(chkAcessorios[i], static_cast<int>(i / 5), static_cast<int>(i % 5));
    // Row 2 holds the Responsável label in column 0, cbResponsavel across columns 1 and 2, the
    // fuel label in column 3 and cbCombustivel in column 4.
    acessorios->addWidget(legenda(gbAcessorios, QStringLiteral("Responsável"), cbResponsavel), 2, 0);
    acessorios->addWidget(cbResponsavel, 2, 1, 1, 2);
    acessorios->addWidget(legenda(gbAcessorios, QStringLiteral("Qtde.Combustível"), cbCombustivel), 2, 3);
    acessorios->addWidget(cbCombustivel, 2, 4);

    auto* corpo = new QVBoxLayout(p);
    corpo->addLayout(colunas);
    corpo->addLayout(grupos);
    corpo->addWidget(gbAcessorios);
    corpo->addStretch();

    // Each opening reloads the clients of FilialAtual. It then clears both Tipo de Cadastro
    // radios, since neither C1 nor C2 matches an empty type.
    cbCliente->aoAbrir = [this] {
        protegido([this] { recarregaClientes(); });
        defineTipoCadastro({});
    };
    cbCliente->aoApagar = [this] {
        // Clearing the combo zeroes Cod_Clifor only while the header is in edit. Otherwise nothing
        // is written.
        if (editandoCabecalho()) protegido([this] { tbOrca.defineValor("Cod_Clifor", 0); });
    };
    // The plate choices are rebuilt on every opening, so they follow the Cod_Clifor currently in
    // tbOrca.
    cbPlaca->aoAbrir = [this] { protegido([this] { FiltraVeiculosCliente(); }); };
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    return p;
}

// The new editor is returned through memo, so the caller's member (such as mmServSolic) points to
// it. The editor takes all the spare height.
QWidget* TfoCadOrcamentos::montaMemo(const QString& titulo, QPlainTextEdit*& memo) {
    auto* p = new QWidget(this);
    memo = new QPlainTextEdit(p);
    auto* corpo = new QVBoxLayout(p);
    corpo->addWidget(legenda(p, titulo, memo));
    corpo->addWidget(memo, 1);
    return p;
}

void TfoCadOrcamentos::ligaCampos() {
    auto& interacao = sessao_.interacao;
    // One set of options makes editable bindings. The copy in leitura differs only in being
    // read-only. It is taken after aoComecarEdicao is set, so both carry the same hook.
    OpcoesLigacao opcoes;
    // The header is put into edit mode by the document's commands, never by typing.
    opcoes.aoComecarEdicao = [this] { return editandoCabecalho(); };
    auto leitura = opcoes;
    leitura.somenteLeitura = true;
    auto registra = [this](LigacaoCampo* l) { ligacoes_.emplace_back(l); };

    registra(new LigacaoEdit(*edNumero, tbOrca, "Codigo", interacao, leitura));
    // Kept in its own member instead of ligacoes_, because JvXPButton2Click calls mostra on it
    // after a client search.
    ligacaoCodCliente_ = new LigacaoEdit(*edCodCliente, tbOrca, "Cod_Clifor", interacao, leitura);
    registra(new LigacaoEdit(*edKmEntrada, tbOrca, "KmEntrada", interacao, opcoes));
    registra(new LigacaoData(*edDataEntrada, tbOrca, "DataEntrada", interacao, opcoes));
    registra(new LigacaoEdit(*edHoraEntrada, tbOrca, "HoraEntrada", interacao, opcoes));
    registra(new LigacaoEdit(*edPrazoEntrega, tbOrca, "PrazoEntrega", interacao, opcoes));
    registra(new LigacaoData(*edDataPrevSai, tbOrca, "DataPrevSai", interacao, opcoes));
    registra(new LigacaoEdit(*edHoraPrevSai, tbOrca, "HoraPrevSai", interacao, opcoes));
    registra(new LigacaoEditCurta(*edRetiradoPor, kTamanhoRetiradoPor, tbOrca, "NomeCondut", interacao, opcoes));
    registra(new LigacaoGrupoOpcoes(*rgTipo, tbOrca, "TipoServ", interacao, opcoes));
    registra(new LigacaoCheck(*chkComplemento, tbOrca, "Complemento", interacao, opcoes));
    registra(new LigacaoCheck(*chkGarantia, tbOrca, "Garantia", interacao, opcoes));
    registra(new LigacaoCheck(*chkAtivo, tbOrca, "Ativo", interacao, opcoes));
    // The codes are in the radio buttons' order, so the first button stores CLI and the last
    // stores COR.
    registra(new LigacaoGrupoCodigos(*rgClassificacao, tbOrca, "Origem", interacao,
                                     {"CLI", "FUN", "CTT", "GAR", "COR"}, opcoes));
    for (size_t i = 0; i < chkAcessorios.size(); ++i)
        registra(new LigacaoCheck(*chkAcessorios[i], tbOrca, documento::kCamposAcessorios[i], interacao, opcoes));
    std::vector<std::string> niveis(std::begin(kCombustivel), std::end(kCombustivel));
    registra(new LigacaoCombo(*cbCombustivel, tbOrca, "QtdComb", interacao, niveis, {}, opcoes));
    registra(new LigacaoMemo(*mmServSolic, tbOrca, "ServSolic", interacao, opcoes));
    registra(new LigacaoMemo(*mmObservacoes, tbOrca, "Observacoes", interacao, opcoes));
    // The ordem de serviço page's fields get the same editable options and edit hook.
    ligaCamposOrdem(opcoes);
}

// Builds a fresh binding for a combo whose choices change at run time. The old binding is deleted
// first, and deleting a null pointer does nothing, so the first call needs no check.
void TfoCadOrcamentos::ligaEscolhas(LigacaoCombo*& ligacao, QComboBox& combo, const std::string& campo,
                                    const std::vector<ItemEscolha>& escolhas, std::function<void()> escolheu) {
    delete ligacao;
    std::vector<std::string> itens, valores;
    for (const auto& e : escolhas) {
        itens.push_back(e.texto);
        // Codes are stored as text, parallel to the displayed texts. An entry with text "A" and
        // code 12 becomes item "A" with value "12".
        valores.push_back(e.codigo.comoTexto());
    }
    OpcoesLigacao opcoes;
    opcoes.aoComecarEdicao = [this] { return editandoCabecalho(); };
    ligacao = new LigacaoCombo(combo, tbOrca, campo, sessao_.interacao, itens, valores, opcoes);
    ligacoes_.emplace_back(ligacao);
    if (escolheu)
        connect(&combo, &QComboBox::activated, ligacao, [this, escolheu] { protegido([&] { escolheu(); }); });
}

void TfoCadOrcamentos::recarregaClientes() {
    ligaEscolhas(ligacaoCliente_, *cbCliente, "Cod_Clifor",
                 ClientesDaFilial(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual), [this] { clienteEscolhido(); });
}

void TfoCadOrcamentos::FiltraVeiculosCliente() {
    // With tbOrca closed, client 0 is passed to VeiculosDoCliente.
    const int64_t cliente = tbOrca.ativo() ? tbOrca.valor("Cod_Clifor").comoInteiro() : 0;
    ligaEscolhas(ligacaoPlaca_, *cbPlaca, "Placa",
                 VeiculosDoCliente(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual, cliente),
                 [this] { placaEscolhida(); });
}

void TfoCadOrcamentos::PaginaMudou() {
    // Entering Itens with no item in edit puts the item buttons back in their browse state.
    if (Paginas->currentWidget() == TabItens && !itemEmEdicao()) modoItem(false);
    if (Paginas->currentWidget() != TabGeral || !editandoCabecalho()) return;
    FiltraVeiculosCliente();
    // Only a change (cOperacao "A") reads the stored client's tipo de cadastro here. A new
    // document gets it when a client is chosen.
    if (cOperacao == "A") defineTipoCadastro(LeCliente(sessao_, tbOrca.valor("Cod_Clifor").comoInteiro()).tipoCadastro);
}

void TfoCadOrcamentos::clienteEscolhido() {
    if (!editandoCabecalho()) return;
    // The plate is cleared before the plate list is rebuilt for the new client, so a plate
    // belonging to the previous client is not kept.
    tbOrca.defineValor("Placa", motor::Valor());
    FiltraVeiculosCliente();
    defineTipoCadastro(LeCliente(sessao_, tbOrca.valor("Cod_Clifor").comoInteiro()).tipoCadastro);
}

void TfoCadOrcamentos::placaEscolhida() {
    if (editandoCabecalho()) AplicaVeiculoEscolhido(sessao_, tbOrca);
}

// clienteMostrado_ and placaMostrada_ remember what the read-only fields show, so the client and
// vehicle are read again only when Cod_Clifor or Placa changes. A closed or empty table counts as
// client 0 and an empty plate.
void TfoCadOrcamentos::mostraClienteEVeiculo() {
    const bool ativo = tbOrca.ativo() && !tbOrca.vazio();
    const int64_t cliente = ativo ? tbOrca.valor("Cod_Clifor").comoInteiro() : 0;
    const std::string placa = ativo ? tbOrca.valor("Placa").comoTexto() : std::string();
    protegido([&] {
        if (cliente != clienteMostrado_) {
            clienteMostrado_ = cliente;
            edFone->setText(QString::fromStdString(LeCliente(sessao_, cliente).telefone));
        }
        if (placa != placaMostrada_) {
            placaMostrada_ = placa;
            const auto v = LeVeiculo(sessao_, placa);
            edDescricaoVeiculo->setText(QString::fromStdString(v.descricao));
            edAno->setText(QString::fromStdString(v.ano));
            edContrato->setText(QString::fromStdString(v.contrato));
            edVencto->setText(QString::fromStdString(v.vencimento));
        }
    });
}

void TfoCadOrcamentos::defineTipoCadastro(const std::string& tipo) {
    for (QRadioButton* r : rgTipoCadastro->findChildren<QRadioButton*>()) {
        // setAutoExclusive(false) lets setChecked(false) uncheck a radio that is the checked one
        // of an exclusive set, so every radio can end unchecked when no text matches.
        r->setAutoExclusive(false);
        r->setChecked(r->text().toStdString() == tipo);
        r->setAutoExclusive(true);
    }
}

// Returns the text of the checked radio, or an empty string when none is checked.
std::string TfoCadOrcamentos::tipoCadastro() const {
    for (QRadioButton* r : rgTipoCadastro->findChildren<QRadioButton*>())
        if (r->isChecked()) return r->text().toStdString();
    return {};
}

void TfoCadOrcamentos::JvXPButton2Click() {
    protegido([this] {
        const auto codigo = EscolheClienteDaFilial(sessao_, edCodCliente);
        // The code chosen in the search is written only while the header is in edit. It then goes
        // through clienteEscolhido, just like a choice made in the combo.
        if (codigo && editandoCabecalho()) {
            tbOrca.defineValor("Cod_Clifor", *codigo);
            clienteEscolhido();
        }
        // Called whether or not a client was taken, so edCodCliente shows Cod_Clifor again
        // whatever the search left in it.
        ligacaoCodCliente_->mostra();
    });
}

void TfoCadOrcamentos::JvXPButton1Click() {
    protegido([this] {
        AbreCadVeiculosModal(sessao_, this);
        // After the vehicle register closes, the plate list is rebuilt. Clearing placaMostrada_
        // forces the vehicle's description, year and contract to be read again even when the plate
        // is unchanged.
        FiltraVeiculosCliente();
        placaMostrada_.clear();
        mostraClienteEVeiculo();
    });
}
