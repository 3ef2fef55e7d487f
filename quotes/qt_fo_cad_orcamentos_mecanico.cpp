// The "Serviços p/Mecânico" page of the editor: the order's service items and, for the one the
// grid stands on, who worked on it from when to when, with the hours summed into the item.

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "quotes/escolhas_documento.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "ui/qt_grade_dados.h"
#include "quotes/qt_ligacoes_documento.h"
#include "quotes/tabelas_documento.h"
#include "quotes/trabalho_mecanico.h"
#include "registers/formato_valor.h"
#include "registers/operacoes_cadastro.h"
#include "session/registro.h"

namespace {

// Both editing an existing record and inserting a new one count as being in edit.
bool emEdicao(const motor::ConjuntoDados& c) {
    return c.estado() == motor::EstadoConjunto::Edicao || c.estado() == motor::EstadoConjunto::Insercao;
}

// Formats in the same way as the list's money columns: null becomes empty text.
QString horas(const motor::Valor& v) {
    return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal()));
}

}  // namespace

QWidget* TfoCadOrcamentos::montaMecanico() {
    auto* p = new QWidget(this);
    DBGrid3 = new QTableView(p);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid4 = new QTableView(p);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    btIncServMec = novoBotao(QStringLiteral("Incluir"));
    btAltServMec = novoBotao(QStringLiteral("Alterar"));
    btExcServMec = novoBotao(QStringLiteral("Excluir"));
    btVoltarServMec = novoBotao(QStringLiteral(" << Voltar"));
    PainelMecanico = new QWidget(p);
    cbMecanico = new ComboPesquisa(PainelMecanico);
    edInicio = new QLineEdit(PainelMecanico);
    edFim = new QLineEdit(PainelMecanico);
    for (QLineEdit* e : {edInicio, edFim}) e->setPlaceholderText(QStringLiteral("dd/mm/aaaa hh:mm"));
    edObservacaoMec = new QLineEdit(PainelMecanico);
    edHorasTrab = new QLineEdit(PainelMecanico);
    // Worked hours are calculated from the start and end times, so the field is read-only and
    // skipped by tabbing.
    edHorasTrab->setReadOnly(true);
    edHorasTrab->setFocusPolicy(Qt::NoFocus);
    edHorasCobr = new QLineEdit(PainelMecanico);
    btGravaServMec = novoBotao(QStringLiteral("Gravar"));
    btCancelarServMec = novoBotao(QStringLiteral("Cancelar"));

    auto* servicos = new QGroupBox(QStringLiteral(" Serviços :"), p);
    (new QVBoxLayout(servicos))->addWidget(DBGrid3);
    DBGrid3->setParent(servicos);
    auto* operacoes = new QGroupBox(QStringLiteral(" Operações :"), p);
    auto* corpoOperacoes = new QHBoxLayout(operacoes);
    DBGrid4->setParent(operacoes);
    corpoOperacoes->addWidget(DBGrid4, 1);
    auto* botoes = new QVBoxLayout;
    // Reparenting the buttons into the operations group keeps them inside its frame next to
    // DBGrid4.
    for (QPushButton* b : {btIncServMec, btAltServMec, btExcServMec, btVoltarServMec}) {
        b->setParent(operacoes);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    corpoOperacoes->addLayout(botoes);

    // This panel holds the editing fields. modoMecanico enables it only while an operation is
    // being edited.
    auto* form = new QFormLayout(PainelMecanico);
    form->addRow(QStringLiteral("Mecânico"), cbMecanico);
    form->addRow(QStringLiteral("Início"), edInicio);
    form->addRow(QStringLiteral("Fim"), edFim);
    form->addRow(QStringLiteral("Observação"), edObservacaoMec);
    form->addRow(QStringLiteral("Horas Trabalhadas"), edHorasTrab);
    form->addRow(QStringLiteral("Horas Cobradas"), edHorasCobr);
    auto* botoesPainel = new QHBoxLayout;
    for (QPushButton* b : {btGravaServMec, btCancelarServMec}) {
        b->setParent(PainelMecanico);
        botoesPainel->addWidget(b);
    }
    botoesPainel->addStretch();
    form->addRow(botoesPainel);

    auto* corpo = new QVBoxLayout(p);
    corpo->addWidget(servicos, 1);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(operacoes, 1);
    baixo->addWidget(PainelMecanico);
    corpo->addLayout(baixo, 1);

    connect(btIncServMec, &QPushButton::clicked, this, [this] { btIncServMecClick(); });
    connect(btAltServMec, &QPushButton::clicked, this, [this] { btAltServMecClick(); });
    connect(btExcServMec, &QPushButton::clicked, this, [this] { btExcServMecClick(); });
    connect(btGravaServMec, &QPushButton::clicked, this, [this] { btGravaServMecClick(); });
    connect(btCancelarServMec, &QPushButton::clicked, this, [this] { btCancelarServMecClick(); });
    connect(btVoltarServMec, &QPushButton::clicked, this, [this] { btVoltarServMecClick(); });
    // Finishing either time field recalculates the worked hours, but only while tbOper is being
    // edited or inserted. Outside edit mode, the record is left untouched.
    for (QLineEdit* e : {edInicio, edFim})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (emEdicao(tbOper)) protegido([this] { CalculaHorasTrabalhadas(tbOper); });
        });
    return p;
}

// Each edit is bound to a tbOper field. Editing through a binding is allowed only while tbOper is
// already in edit or insert. HorasTrabalhadas gets a copy of the options marked read-only,
// matching its calculated nature. btGravaServMecClick walks every binding kept in
// ligacoesMecanico_.
void TfoCadOrcamentos::ligaCamposMecanico() {
    auto& interacao = sessao_.interacao;
    OpcoesLigacao opcoes;
    opcoes.aoComecarEdicao = [this] { return emEdicao(tbOper); };
    auto leitura = opcoes;
    leitura.somenteLeitura = true;
    for (LigacaoCampo* l : std::initializer_list<LigacaoCampo*>{
             new LigacaoEdit(*edInicio, tbOper, "Inicio", interacao, opcoes),
             new LigacaoEdit(*edFim, tbOper, "Fim", interacao, opcoes),
             new LigacaoEdit(*edObservacaoMec, tbOper, "Observacao", interacao, opcoes),
             new LigacaoEdit(*edHorasTrab, tbOper, "HorasTrabalhadas", interacao, leitura),
             new LigacaoEdit(*edHorasCobr, tbOper, "HorasCobradas", interacao, opcoes)})
        ligacoesMecanico_.emplace_back(l);
}

// itens and valores are built in parallel from equipe_, so the entry at position i shows itens[i]
// and stores valores[i] in CodMecanico. The previous combo binding is deleted before a new one
// replaces it. nomesEquipe_ is refreshed here for the name column of the operations grid.
void TfoCadOrcamentos::ligaMecanicos() {
    delete ligacaoMecanico_;
    std::vector<std::string> itens, valores;
    for (const auto& e : equipe_) {
        itens.push_back(e.texto);
        valores.push_back(e.codigo.comoTexto());
    }
    OpcoesLigacao opcoes;
    opcoes.aoComecarEdicao = [this] { return emEdicao(tbOper); };
    ligacaoMecanico_ = new LigacaoCombo(*cbMecanico, tbOper, "CodMecanico", sessao_.interacao, itens, valores, opcoes);
    ligacoesMecanico_.emplace_back(ligacaoMecanico_);
    nomesEquipe_ = NomesDaEquipe(sessao_.motor, Sessao::kAlias);
}

// The header key Filial/Tipo/Codigo is used as both the start and the end of the range, so only
// this document's service items are loaded. The grid's model is given the same database, table,
// filter and range as tbItServ.
void TfoCadOrcamentos::abreServicosMecanico() {
    const ChaveDocumento chave = ChaveDoCabecalho(tbOrca);
    // The key is cast to long long so it matches the type of the other motor::Valor range values.
    const std::vector<motor::Valor> faixa{chave.filial, chave.tipo, static_cast<long long>(chave.codigo)};
    // The table is closed before its range changes and reopened afterwards.
    tbItServ.fecha();
    tbItServ.defineFaixa(faixa, faixa);
    tbItServ.abre();
    OrigemGrade origem;
    origem.nomeBanco = tbItServ.nomeBanco();
    origem.nomeTabela = tbItServ.nomeTabela();
    origem.filtro = tbItServ.textoFiltro();
    origem.faixa = std::make_pair(faixa, faixa);
    gradeServicosMec_->mostra(
        tbItServ, std::make_unique<ModeloGrade>(sessao_.motor, std::move(origem),
                                                std::vector<ColunaGrade>{{"Item", QStringLiteral("Item")},
                                                                         {"Cod_Reduz", QStringLiteral("Código")},
                                                                         {"Quantidade", QStringLiteral("Quantidade")},
                                                                         {"Unid_Pad", QStringLiteral("Unidade")},
                                                                         {"Descr_Prod", QStringLiteral("Descrição")},
                                                                         {"Referencia", QStringLiteral("Referencia")},
                                                                         {"HorasTrabalhadas", QStringLiteral("Hr. Trab."), horas},
                                                                         {"HorasCobradas", QStringLiteral("Hr. Cobr."), horas}}));
    // Starting on the first item makes abreOperacoes load the operations of that item.
    tbItServ.primeiro();
    gradeServicosMec_->posicionaNoCursor();
    abreOperacoes();
}

// The range is the key Filial/NumOrca/TipoItem/Item of the item tbItServ currently stands on. It
// is used as both the start and the end of the range.
void TfoCadOrcamentos::abreOperacoes() {
    tbOper.fecha();
    // Without a service the grid shows no record of any item.
    faixaOperacoes_ = tbItServ.vazio() ? std::vector<motor::Valor>{-1}
                                       : std::vector<motor::Valor>{tbItServ.valor("Filial"), tbItServ.valor("NumOrca"),
                                                                   tbItServ.valor("TipoItem"), tbItServ.valor("Item")};
    tbOper.defineFaixa(faixaOperacoes_, faixaOperacoes_);
    tbOper.abre();
    OrigemGrade origem;
    origem.nomeBanco = tbOper.nomeBanco();
    origem.nomeTabela = tbOper.nomeTabela();
    origem.faixa = std::make_pair(faixaOperacoes_, faixaOperacoes_);
    // The lambda captures its own copy of the names map. Codes missing from it show an empty name.
    const auto nomes = nomesEquipe_;
    gradeOperacoes_->mostra(
        tbOper, std::make_unique<ModeloGrade>(
                    sessao_.motor, std::move(origem),
                    std::vector<ColunaGrade>{{"Seq", QStringLiteral("Seq")},
                                             {"Inicio", QStringLiteral("Inicio")},
                                             {"Fim", QStringLiteral("Fim")},
                                             {"CodMecanico", QStringLiteral("Nome Mec"),
                                              [nomes](const motor::Valor& v) {
                                                  const auto achado = nomes.find(v.comoInteiro());
                                                  return achado == nomes.end() ? QString()
                                                                               : QString::fromStdString(achado->second);
                                              }},
                                             {"HorasTrabalhadas", QStringLiteral("Hr. Trab."), horas},
                                             {"HorasCobradas", QStringLiteral("Hr. Cobr."), horas}}));
}

// While editing, both grids are locked, and the include, change and delete buttons are disabled.
// So are Back and the main form's Gravar and Cancelar, so the editor cannot be left mid-edit.
// Outside edit mode, the three action buttons still also need lAlterar.
void TfoCadOrcamentos::modoMecanico(bool editando) {
    DBGrid3->setEnabled(!editando);
    DBGrid4->setEnabled(!editando);
    gradeServicosMec_->defineTravada(editando);
    gradeOperacoes_->defineTravada(editando);
    for (QPushButton* b : {btIncServMec, btAltServMec, btExcServMec}) b->setEnabled(!editando && lAlterar);
    for (QPushButton* b : {btVoltarServMec, btGravar, btCancelar}) b->setEnabled(!editando);
    PainelMecanico->setEnabled(editando);
}

void TfoCadOrcamentos::btMecanicoItClick() {
    protegido([this] {
        // Only service orders have mechanics' work. The page is also refused while an item is
        // being edited.
        if (tbOrca.valor("Tipo").comoTexto() != documento::kOrdemServico || itemEmEdicao()) return;
        mostraPaginas({TabMecanico}, TabMecanico);
        abreServicosMecanico();
        modoMecanico(false);
    });
}

void TfoCadOrcamentos::btVoltarServMecClick() {
    protegido([this] {
        tbOper.fecha();
        tbItServ.fecha();
        gradeItens_->recarrega();
        // The item grid is reloaded on return, and the usual pages are shown with the items page
        // selected.
        mostraPaginas({TabGeral, TabItens, TabServicos, TabObservacoes, TabOrdemServico}, TabItens);
    });
}

void TfoCadOrcamentos::btIncServMecClick() {
    protegido([this] {
        // A new operation needs permission, a service item to attach to, and no operation already
        // in edit.
        if (!lAlterar || tbItServ.vazio() || emEdicao(tbOper)) return;
        // The 'I' mark tells btCancelarServMecClick to remove the record that
        // IniciaTrabalhoMecanico creates.
        cOpOper = 'I';
        IniciaTrabalhoMecanico(tbOper, tbItServ, MomentoAtual());
        gradeOperacoes_->recarrega();
        // If the record cannot enter edit, the panel stays disabled.
        if (!EditaRegistro(tbOper, sessao_.interacao)) return;
        modoMecanico(true);
        cbMecanico->setFocus();
    });
}

void TfoCadOrcamentos::btAltServMecClick() {
    protegido([this] {
        // Changing needs the operations grid's cursor on an actual row.
        if (!lAlterar || emEdicao(tbOper) || !gradeOperacoes_->cursorNaLinhaAtual()) return;
        cOpOper = 'A';
        if (!EditaRegistro(tbOper, sessao_.interacao)) return;
        modoMecanico(true);
        cbMecanico->setFocus();
    });
}

void TfoCadOrcamentos::btGravaServMecClick() {
    protegido([this] {
        if (!emEdicao(tbOper)) return;
        for (const auto& l : ligacoesMecanico_)
            if (l && !l->gravaPendente()) return;
        switch (GravaTrabalhoMecanico(sessao_, tbOper, tbItServ)) {
        // When the end time is before the start time, focus goes to the end field and editing
        // continues.
        case ResultadoTrabalho::FimAntesDoInicio: edFim->setFocus(); return;
        case ResultadoTrabalho::MecanicoOcupado:
        // A busy mechanic or a failed write also keeps the panel in edit so the user can correct
        // it.
        case ResultadoTrabalho::Falhou: return;
        case ResultadoTrabalho::Gravado: break;
        }
        depoisDoTrabalho();
    });
}

void TfoCadOrcamentos::btCancelarServMecClick() {
    protegido([this] {
        // Cancelling comes first so the record leaves edit before a started insert is deleted.
        tbOper.cancela();
        // A new record was stored as soon as it was started: abandoning it removes it.
        if (cOpOper == "I" && !tbOper.vazio()) tbOper.exclui();
        depoisDoTrabalho();
    });
}

void TfoCadOrcamentos::btExcServMecClick() {
    protegido([this] {
        if (!lAlterar || emEdicao(tbOper) || !gradeOperacoes_->cursorNaLinhaAtual()) return;
        // The closing refresh runs even when the deletion is declined.
        if (sessao_.interacao.confirma(kConfirmaExclusao)) ExcluiTrabalhoMecanico(sessao_, tbOper, tbItServ);
        depoisDoTrabalho();
    });
}

// Leaves edit mode and reloads both grids so they show the records as they now stand. Focus goes
// back to the operations grid.
void TfoCadOrcamentos::depoisDoTrabalho() {
    modoMecanico(false);
    gradeServicosMec_->recarrega();
    gradeOperacoes_->recarrega();
    DBGrid4->setFocus();
}
