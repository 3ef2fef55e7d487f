// The "Itens" page of the editor: the document's parts and services, the panel of the item being
// included or changed, the picker, the price keys and the totals.

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "quotes/calculo_item.h"
#include "quotes/escolhas_documento.h"
#include "quotes/itens_documento.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "quotes/qt_fo_escolhe_prod_serv.h"
#include "ui/qt_grade_dados.h"
#include "quotes/qt_ligacoes_documento.h"
#include "quotes/tabelas_documento.h"
#include "registers/formato_valor.h"
#include "registers/operacoes_cadastro.h"
#include "registers/qt_fo_cad_setores.h"
#include "registers/qt_ligacoes_cadastro.h"
#include "session/acesso.h"
#include "session/registro.h"
#include "stock/empenho.h"

namespace {

// Access point 210 lets the cost price be typed. Access point 195 lets an item with a salesperson
// keep focus on the salesperson, code or sector fields.
constexpr int kPontoPrecoCusto = 210;
constexpr int kPontoVendedor = 195;
constexpr const char* kConfirmaExclusaoItem = "Confirma exclusão do registro ?";
constexpr const char* kGravarOuCancelar = "Escolha gravar ou cancelar antes de sair";

// Both insertion and edit count as editing. Item bindings use this as their edit hook, and
// modoItem's callers test it.
bool emEdicao(const motor::ConjuntoDados& c) {
    return c.estado() == motor::EstadoConjunto::Edicao || c.estado() == motor::EstadoConjunto::Insercao;
}

// A null value shows as empty text. Any other value is read as a real number and formatted as
// money.
QString valor(const motor::Valor& v) {
    return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal()));
}

// Like valor, but with three decimals, through FormataQuantidade.
QString quantidade(const motor::Valor& v) {
    return v.ehNulo() ? QString() : QString::fromStdString(FormataQuantidade(v.comoReal(), 3));
}

QLineEdit* somenteLeitura(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

}  // namespace

// The grid and the item commands sit on top, with the item panel and the totals below. modoItem
// switches between browsing the grid and editing in PainelItem.
QWidget* TfoCadOrcamentos::montaItens() {
    auto* p = new QWidget(this);
    DBGrid2 = new QTableView(p);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    lbUnidade = new QLabel(p);
    lbDescricaoItem = new QLabel(p);
    lbDescricaoItem->setWordWrap(true);
    btExcIt = novoBotao(QStringLiteral("Excluir"));
    btAltIt = novoBotao(QStringLiteral("Alterar"));
    btIncIt = novoBotao(QStringLiteral("Incluir"));
    btMecanicoIt = novoBotao(QStringLiteral("Mecânico"));
    btEncIt = novoBotao(QStringLiteral(" << Voltar"));
    auto* lado = new QVBoxLayout;
    lado->addWidget(lbUnidade);
    lado->addWidget(lbDescricaoItem);
    for (QPushButton* b : {btExcIt, btAltIt, btIncIt, btMecanicoIt, btEncIt}) {
        b->setParent(p);
        lado->addWidget(b);
    }
    lado->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addWidget(DBGrid2, 1);
    topo->addLayout(lado);

    // Enabling or disabling this panel turns all the item's fields on or off together, which
    // modoItem relies on.
    PainelItem = new QWidget(p);
    auto* q = PainelItem;
    edPrecoUniBru = new QLineEdit(q);
    edPrecoUniBru->setToolTip(QStringLiteral("F1 = Lista 1 / F2 = Lista 2"));
    edQuantidade = new QLineEdit(q);
    edValDesc = new QLineEdit(q);
    edPerDesc = new QLineEdit(q);
    edPrecoUniLiq = somenteLeitura(new QLineEdit(q));
    edTotalItem = somenteLeitura(new QLineEdit(q));
    edDescrProd = new QLineEdit(q);
    cbVendedor = new ComboPesquisa(q);
    edCodVend = new QLineEdit(q);
    edCodVend->setMaximumWidth(70);
    edCustoUnit = new QLineEdit(q);
    cbSetor = new ComboPesquisa(q);
    edValidade = new QLineEdit(q);
    cbTipoValidade = new QComboBox(q);
    btMecanicoPecasServicos = novoBotao(QStringLiteral("Peças / Serviços"));
    btGrvIt = novoBotao(QStringLiteral("Gravar"));
    btCanIt = novoBotao(QStringLiteral("Cancelar"));
    btAltPrecoCusto = novoBotao(QStringLiteral("Alterar"));
    for (QPushButton* b : {btMecanicoPecasServicos, btGrvIt, btCanIt, btAltPrecoCusto}) b->setParent(q);
    auto* totais = new QGroupBox(QStringLiteral(" Totais "), p);
    edValorPecas = somenteLeitura(new QLineEdit(totais));
    edValorMO = somenteLeitura(new QLineEdit(totais));
    edValorTotal = somenteLeitura(new QLineEdit(totais));
    edValorFranquia = somenteLeitura(new QLineEdit(totais));
    auto* formTotais = new QFormLayout(totais);
    formTotais->addRow(QStringLiteral("Peças"), edValorPecas);
    formTotais->addRow(QStringLiteral("Serviços"), edValorMO);
    formTotais->addRow(QStringLiteral("Geral"), edValorTotal);
    formTotais->addRow(QStringLiteral("Franquia"), edValorFranquia);

    auto* validade = new QGroupBox(QStringLiteral(" Validade "), q);
    auto* formValidade = new QHBoxLayout(validade);
    formValidade->addWidget(new QLabel(QStringLiteral("Quant."), validade));
    // edValidade and cbTipoValidade are created in the panel but moved into the Validade group, so
    // the group's layout places them.
    edValidade->setParent(validade);
    formValidade->addWidget(edValidade);
    formValidade->addWidget(new QLabel(QStringLiteral("Tipo"), validade));
    cbTipoValidade->setParent(validade);
    formValidade->addWidget(cbTipoValidade);

    auto* campos = new QGridLayout(q);
    auto rotulo = [q](const QString& texto, QWidget* controle) {
        auto* r = new QLabel(texto, q);
        r->setBuddy(controle);
        return r;
    };
    campos->addWidget(rotulo(QStringLiteral("Preço Un.Bruto"), edPrecoUniBru), 0, 0);
    campos->addWidget(edPrecoUniBru, 0, 1);
    campos->addWidget(rotulo(QStringLiteral("Quantidade"), edQuantidade), 0, 2);
    campos->addWidget(edQuantidade, 0, 3);
    campos->addWidget(rotulo(QStringLiteral("Desconto R$"), edValDesc), 1, 0);
    campos->addWidget(edValDesc, 1, 1);
    campos->addWidget(rotulo(QStringLiteral("Desconto %"), edPerDesc), 1, 2);
    campos->addWidget(edPerDesc, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Preço Un.Líquido"), edPrecoUniLiq), 2, 0);
    campos->addWidget(edPrecoUniLiq, 2, 1);
    campos->addWidget(rotulo(QStringLiteral("Total do Item"), edTotalItem), 2, 2);
    campos->addWidget(edTotalItem, 2, 3);
    campos->addWidget(rotulo(QStringLiteral("Descrição"), edDescrProd), 3, 0);
    campos->addWidget(edDescrProd, 3, 1, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Vend./Mecânico"), cbVendedor), 4, 0);
    campos->addWidget(cbVendedor, 4, 1, 1, 2);
    campos->addWidget(edCodVend, 4, 3);
    campos->addWidget(rotulo(QStringLiteral("Preço Custo"), edCustoUnit), 5, 0);
    campos->addWidget(edCustoUnit, 5, 1);
    campos->addWidget(btAltPrecoCusto, 5, 2);
    campos->addWidget(rotulo(QStringLiteral("Setor de Origem "), cbSetor), 6, 0);
    campos->addWidget(cbSetor, 6, 1, 1, 3);
    campos->addWidget(validade, 7, 0, 1, 4);
    auto* botoesItem = new QHBoxLayout;
    for (QPushButton* b : {btMecanicoPecasServicos, btGrvIt, btCanIt}) botoesItem->addWidget(b);
    botoesItem->addStretch();
    campos->addLayout(botoesItem, 8, 0, 1, 4);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(PainelItem, 1);
    baixo->addWidget(totais);
    auto* corpo = new QVBoxLayout(p);
    corpo->addLayout(topo, 1);
    corpo->addLayout(baixo);

    connect(btIncIt, &QPushButton::clicked, this, [this] { btIncItClick(); });
    connect(btAltIt, &QPushButton::clicked, this, [this] { btAltItClick(); });
    connect(btExcIt, &QPushButton::clicked, this, [this] { btExcItClick(); });
    connect(btMecanicoIt, &QPushButton::clicked, this, [this] { btMecanicoItClick(); });
    connect(btEncIt, &QPushButton::clicked, this, [this] { Paginas->setCurrentWidget(TabGeral); });
    connect(btMecanicoPecasServicos, &QPushButton::clicked, this, [this] { btMecanicoPecasServicosClick(); });
    connect(btGrvIt, &QPushButton::clicked, this, [this] { btGrvItClick(); });
    connect(btCanIt, &QPushButton::clicked, this, [this] { btCanItClick(); });
    connect(btAltPrecoCusto, &QPushButton::clicked, this, [this] { btAltPrecoCustoClick(); });
    // Leaving any of the four price and quantity fields recalculates the item, but only while an
    // item is in edit.
    for (QLineEdit* e : {edQuantidade, edPrecoUniBru, edValDesc, edPerDesc})
        connect(e, &QLineEdit::editingFinished, this, [this] { protegido([this] { calculaItemEditado(); }); });
    // The key and focus events of these fields are the ones filtraEventoItem checks.
    edPrecoUniBru->installEventFilter(this);
    edCustoUnit->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cbVendedor, edCodVend, cbSetor}) w->installEventFilter(this);
    // focusChanged is application-wide. focoMudou ignores changes outside this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) { focoMudou(antes, agora); });
    return p;
}

// Binds the item panel to tbOrcai in ligacoesItem_. btGrvItClick asks each one to write its
// pending value before saving. The totals bind to tbOrca instead and are kept in neither list.
void TfoCadOrcamentos::ligaCamposItens() {
    auto& interacao = sessao_.interacao;
    OpcoesLigacao opcoes;
    // An item is put into insert or edit mode by its own commands, never by typing.
    opcoes.aoComecarEdicao = [this] { return emEdicao(tbOrcai); };
    auto leitura = opcoes;
    leitura.somenteLeitura = true;
    for (LigacaoCampo* l : std::initializer_list<LigacaoCampo*>{
             new LigacaoValor(*edPrecoUniBru, tbOrcai, "PrecoUniBru", interacao, opcoes),
             new LigacaoEdit(*edQuantidade, tbOrcai, "Quantidade", interacao, opcoes),
             new LigacaoValor(*edValDesc, tbOrcai, "ValDesc", interacao, opcoes),
             new LigacaoEdit(*edPerDesc, tbOrcai, "PerDesc", interacao, opcoes),
             new LigacaoValor(*edPrecoUniLiq, tbOrcai, "PrecoUniLiq", interacao, leitura),
             new LigacaoValor(*edTotalItem, tbOrcai, "TotalItem", interacao, leitura),
             new LigacaoEdit(*edDescrProd, tbOrcai, "Descr_Prod", interacao, opcoes),
             new LigacaoEdit(*edCodVend, tbOrcai, "Cod_Vend", interacao, opcoes),
             new LigacaoValor(*edCustoUnit, tbOrcai, "CustoUnit", interacao, opcoes),
             new LigacaoEdit(*edValidade, tbOrcai, "Validade", interacao, opcoes),
             new LigacaoCombo(*cbTipoValidade, tbOrcai, "TipoValidade", interacao, {"Dias", "Meses", "Anos"},
                              {"D", "M", "A"}, opcoes)})
        ligacoesItem_.emplace_back(l);
    auto cabecalho = leitura;
    // The totals are read-only and have no edit hook.
    cabecalho.aoComecarEdicao = {};
    for (auto [edit, campo] : std::initializer_list<std::pair<QLineEdit*, const char*>>{
             {edValorPecas, "ValorPecas"}, {edValorMO, "ValorMO"}, {edValorTotal, "ValorTotal"},
             {edValorFranquia, "ValorFranquia"}})
        new LigacaoValor(*edit, tbOrca, campo, interacao, cabecalho);
}

// Same as ligaEscolhas, but hooked to the item's edit state and collected in ligacoesItem_, with
// no callback on activation.
void TfoCadOrcamentos::ligaEscolhasItem(LigacaoCombo*& ligacao, QComboBox& combo, const std::string& campo,
                                        const std::vector<ItemEscolha>& escolhas) {
    delete ligacao;
    std::vector<std::string> itens, valores;
    for (const auto& e : escolhas) {
        itens.push_back(e.texto);
        valores.push_back(e.codigo.comoTexto());
    }
    OpcoesLigacao opcoes;
    opcoes.aoComecarEdicao = [this] { return emEdicao(tbOrcai); };
    ligacao = new LigacaoCombo(combo, tbOrcai, campo, sessao_.interacao, itens, valores, opcoes);
    ligacoesItem_.emplace_back(ligacao);
}

void TfoCadOrcamentos::recarregaSetores() {
    ligaEscolhasItem(ligacaoSetor_, *cbSetor, "Setor", SetoresParaEscolha(sessao_.motor, Sessao::kAlias));
}

void TfoCadOrcamentos::abreItens(const ChaveDocumento& chave) {
    // The same value is used as both the start and the end of the range, so tbOrcai shows only the
    // items of this one document.
    const std::vector<motor::Valor> faixa{chave.filial, chave.tipo, static_cast<long long>(chave.codigo)};
    // The table is closed before its range changes and reopened after. The grid's model gets the
    // same database, table and range, so both list the same items.
    tbOrcai.fecha();
    tbOrcai.defineFaixa(faixa, faixa);
    tbOrcai.abre();
    OrigemGrade origem;
    origem.nomeBanco = tbOrcai.nomeBanco();
    origem.nomeTabela = tbOrcai.nomeTabela();
    origem.faixa = std::make_pair(faixa, faixa);
    gradeItens_->mostra(tbOrcai, std::make_unique<ModeloGrade>(
                                     sessao_.motor, std::move(origem),
                                     std::vector<ColunaGrade>{{"TipoItem", QStringLiteral("Tipo")},
                                                              {"Item", QStringLiteral("Item")},
                                                              {"Cod_Reduz", QStringLiteral("Código")},
                                                              {"Descr_Prod", QStringLiteral("Descrição")},
                                                              {"Quantidade", QStringLiteral("Quantidade"), quantidade},
                                                              {"PrecoUniBru", QStringLiteral("Preço Un. Bruto"), valor},
                                                              {"PrecoUniLiq", QStringLiteral("Preco Un Liquido"), valor},
                                                              {"ValDesc", QStringLiteral("Vlr. Desconto"), valor},
                                                              {"PerDesc", QStringLiteral("% Desconto"), valor},
                                                              {"TotalItem", QStringLiteral("Total Item"), valor}}));
    // After opening, the cursor goes to the first item and the grid follows it.
    tbOrcai.primeiro();
    gradeItens_->posicionaNoCursor();
    mostraItemAtual();
}

bool TfoCadOrcamentos::itemEmEdicao() const { return emEdicao(tbOrcai); }

void TfoCadOrcamentos::mostraItemAtual() {
    // A closed or empty item table blanks the unit and description labels.
    const bool temItem = tbOrcai.ativo() && !tbOrcai.vazio();
    lbUnidade->setText(temItem ? QString::fromStdString(tbOrcai.valor("Unid_Pad").comoTexto()) : QString());
    lbDescricaoItem->setText(temItem ? QString::fromStdString(tbOrcai.valor("Descr_Prod").comoTexto()) : QString());
}

void TfoCadOrcamentos::modoItem(bool editando) {
    DBGrid2->setEnabled(!editando);
    gradeItens_->defineTravada(editando);
    // In browse mode the item commands are enabled only when lAlterar allows changes. Mecânico is
    // enabled only for an ordem de serviço, and the document's Gravar and Cancelar only while the
    // header is in edit.
    for (QPushButton* b : {btIncIt, btAltIt, btExcIt, btEncIt}) b->setEnabled(!editando && lAlterar);
    btMecanicoIt->setEnabled(!editando && tbOrca.valor("Tipo").comoTexto() == documento::kOrdemServico);
    for (QPushButton* b : {btGravar, btCancelar}) b->setEnabled(!editando && editandoCabecalho());
    PainelItem->setEnabled(editando);
    // The cost goes back to read-only in either mode. Only btAltPrecoCustoClick, with access point
    // 210, opens it.
    edCustoUnit->setReadOnly(true);
}

void TfoCadOrcamentos::calculaItemEditado() {
    if (!itemEmEdicao()) return;
    CalculaItem(tbOrcai);
}

void TfoCadOrcamentos::btIncItClick() {
    protegido([this] {
        // Does nothing without lAlterar or while another item is in edit.
        if (!lAlterar || itemEmEdicao()) return;
        cOperItem = 'I';
        const ChaveDocumento chave = ChaveDoCabecalho(tbOrca);
        nProximo = ProximoNumeroItem(sessao_, chave);
        // An empty itemAnterior_ tells GravaItemDocumento that this is an inclusion. The new item
        // starts with nCodSetorItemOs as its sector.
        itemAnterior_.reset();
        IniciaInclusaoItem(sessao_, tbOrcai, chave, nCodSetorItemOs);
        modoItem(true);
        btMecanicoPecasServicos->setFocus();
    });
}

void TfoCadOrcamentos::btMecanicoPecasServicosClick() {
    protegido([this] {
        if (!itemEmEdicao()) return;
        TfoEscolheProdServ escolhe(sessao_, tbOrcai, this);
        sessao_.interacao.executa(escolhe);
        // Only a part picked during an inclusion takes the product's ULTIMOCUST as its cost. An
        // item being changed keeps its own cost.
        if (tbOrcai.valor("TipoItem").comoTexto() == documento::kPeca && cOperItem == "I") {
            motor::Tabela produtos(sessao_.motor, Sessao::kAlias, documento::kProdutos);
            produtos.usaTravas(false);
            produtos.abre();
            // The product is looked up by the item's Filial and Cod_Reduz. When it is not found,
            // CustoUnit is left as it was.
            if (produtos.buscaChave({tbOrcai.valor("Filial"), tbOrcai.valor("Cod_Reduz")}))
                tbOrcai.defineValor("CustoUnit", produtos.valor("ULTIMOCUST"));
        }
        mostraItemAtual();
        edQuantidade->setFocus();
    });
}

void TfoCadOrcamentos::btAltItClick() {
    protegido([this] {
        // Needs lAlterar, no item in edit and the grid's cursor on the current row.
        if (!lAlterar || itemEmEdicao() || !gradeItens_->cursorNaLinhaAtual()) return;
        cOperItem = 'A';
        // IniciaAlteracaoItem returns the item as it was before the change. An empty result means
        // the change did not start, so the panel stays off.
        itemAnterior_ = IniciaAlteracaoItem(tbOrcai, sessao_.interacao);
        if (!itemAnterior_) return;
        modoItem(true);
        edQuantidade->setFocus();
    });
}

void TfoCadOrcamentos::btGrvItClick() {
    protegido([this] {
        if (!itemEmEdicao()) return;
        // Any binding that fails to write its pending value stops the save, and the item stays in
        // edit.
        for (const auto& l : ligacoesItem_)
            if (l && !l->gravaPendente()) return;
        switch (GravaItemDocumento(sessao_, tbOrca, tbOrcai, itemAnterior_, MomentoAtual())) {
        case ResultadoGravacaoItem::SemSetoresCadastrados:
            // When no sectors exist, the sector register opens. The sector combo is then rebuilt
            // and the item stays in edit, so the save can be tried again.
            AbreCadSetoresModal(sessao_, nullptr, this);
            recarregaSetores();
            return;
        // Insufficient stock returns focus to the quantity, with the item still in edit.
        case ResultadoGravacaoItem::SaldoInsuficiente: edQuantidade->setFocus(); return;
        case ResultadoGravacaoItem::SetorNaoInformado:
        case ResultadoGravacaoItem::Falhou: return;
        case ResultadoGravacaoItem::Gravado: break;
        }
        // After an item change is written, Fbol_fecha false makes the document's Cancelar refuse,
        // leaving Gravar to finish.
        if (cOperItem == "A") Fbol_fecha = false;
        itemAnterior_.reset();
        depoisDoItem();
    });
}

void TfoCadOrcamentos::btCanItClick() {
    protegido([this] {
        // A change starts writing nothing, so abandoning it writes nothing either.
        tbOrcai.cancela();
        // Clearing itemAnterior_ makes the next command start without a previous item.
        itemAnterior_.reset();
        depoisDoItem();
    });
}

void TfoCadOrcamentos::btExcItClick() {
    protegido([this] {
        if (!lAlterar || itemEmEdicao() || !gradeItens_->cursorNaLinhaAtual()) return;
        if (!sessao_.interacao.confirma(kConfirmaExclusaoItem)) return;
        if (!ExcluiItemDocumento(sessao_, tbOrca, tbOrcai)) return;
        // When the last item command was a change, deleting an item also makes the document's
        // Cancelar refuse.
        if (cOperItem == "A") Fbol_fecha = false;
        // After deleting, the cursor goes back to the first item before the grid reloads.
        tbOrcai.primeiro();
        gradeItens_->recarrega();
        mostraItemAtual();
        DBGrid2->setFocus();
    });
}

void TfoCadOrcamentos::depoisDoItem() {
    // Returns to browsing. The grid reloads from the table and the labels show the current item.
    modoItem(false);
    gradeItens_->recarrega();
    mostraItemAtual();
    DBGrid2->setFocus();
}

void TfoCadOrcamentos::btAltPrecoCustoClick() {
    protegido([this] {
        if (!itemEmEdicao()) return;
        // Without access point 210 the field stays read-only, though it still receives focus. It
        // turns read-only again when focus leaves it and on every modoItem.
        if (VerificaAcesso(sessao_, kPontoPrecoCusto)) edCustoUnit->setReadOnly(false);
        edCustoUnit->setFocus();
    });
}

void TfoCadOrcamentos::precoDaLista(int lista) {
    if (!itemEmEdicao()) return;
    motor::Tabela produtos(sessao_.motor, Sessao::kAlias, documento::kProdutos);
    produtos.usaTravas(false);
    produtos.abre();
    if (!produtos.buscaChave({tbOrcai.valor("Filial"), tbOrcai.valor("Cod_Reduz")})) return;
    // List 1 reads LISTA1 and any other list reads LISTA2. A product that is not found leaves
    // PrecoUniBru unchanged.
    tbOrcai.defineValor("PrecoUniBru", produtos.valor(lista == 1 ? "LISTA1" : "LISTA2"));
}

bool TfoCadOrcamentos::filtraEventoItem(QObject* alvo, QEvent* evento) {
    if (alvo == edPrecoUniBru && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F1 || tecla == Qt::Key_F2) {
            protegido([&] { precoDaLista(tecla == Qt::Key_F1 ? 1 : 2); });
            // Returning true swallows F1 and F2 in the price field. Every other event, including
            // these keys in other fields, returns false and goes on.
            return true;
        }
    }
    if (alvo == edCustoUnit && evento->type() == QEvent::FocusOut) edCustoUnit->setReadOnly(true);
    // Only an item that already has a nonzero Cod_Vend is checked. An item with Cod_Vend 0 takes
    // its salesperson freely.
    if ((alvo == cbVendedor || alvo == edCodVend || alvo == cbSetor) && evento->type() == QEvent::FocusIn &&
        itemEmEdicao() && tbOrcai.valor("Cod_Vend").comoInteiro() != 0) {
        // Who sold or worked on an item, and its sector, change only with access point 195;
        // asked once the focus has settled, never from inside the focus change.
        QTimer::singleShot(0, this, [this] {
            // Edit is checked again because the item may have been saved or cancelled before the
            // timer ran. When access is denied, focus moves on to the description.
            if (itemEmEdicao() && !VerificaAcesso(sessao_, kPontoVendedor)) edDescrProd->setFocus();
        });
    }
    return false;
}

void TfoCadOrcamentos::focoMudou(QWidget* antes, QWidget* agora) {
    // avisandoItem_ is set while the warning and the setFocus below run, because they move focus
    // themselves and would otherwise call this again.
    if (!itemEmEdicao() || !antes || !agora || agora->window() != this || avisandoItem_) return;
    // Warns only when focus leaves the item panel for another widget of this window. Moving to
    // btCanIt is let through, so the user can still cancel.
    if (!PainelItem->isAncestorOf(antes) || PainelItem->isAncestorOf(agora) || agora == btCanIt) return;
    avisandoItem_ = true;
    sessao_.interacao.avisa(kGravarOuCancelar);
    btCanIt->setFocus();
    avisandoItem_ = false;
}
