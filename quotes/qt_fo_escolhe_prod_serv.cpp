/*
 * Lets the user pick one part or one service and copy it into the caller's item dataset. Each half
 * has search boxes over a query shown in a GradeDados grid. Entering a box clears it and, if that
 * box's sort order differs, reopens the query in it; typing then locates the text in the current
 * order. The parts grid shows each row's available balance from the Sldpr.DB table. Queries open
 * on first show and close in done, after which searches do nothing. Inserting copies the current
 * row and accepts, while "Fechar" rejects.
 */
#include "quotes/qt_fo_escolhe_prod_serv.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "products/qt_fo_pesquisa_obs_produto.h"
#include "quotes/documento.h"
#include "ui/qt_grade_dados.h"
#include "registers/formato_valor.h"
#include "registers/operacoes_cadastro.h"
#include "ui/qt_enter_proximo.h"

namespace {

// Null prices show as empty; others are formatted with FormataValor's default.
QString preco(const motor::Valor& v) {
    return v.ehNulo() ? QString() : QString::fromStdString(FormataValor(v.comoReal()));
}

// Keeps the first four characters and the two after the fifth. A date written year, separator,
// month, separator, day therefore gives year and month with nothing between them.
std::string anoMesAtual() {
    const auto hoje = MomentoAtual().data;
    return hoje.substr(0, 4) + hoje.substr(5, 2);
}

}  // namespace

// Only builds widgets and objects; no query or table is opened until the dialog is first shown.
TfoEscolheProdServ::TfoEscolheProdServ(Sessao& sessao, motor::ConjuntoDados& item, QWidget* pai)
    : QDialog(pai),
      qrPecas(sessao.motor, Sessao::kAlias),
      qrServicos(sessao.motor, Sessao::kAlias),
      TSaldo(sessao.motor, Sessao::kAlias, "Sldpr.DB"),
      sessao_(sessao),
      item_(item) {
    setObjectName(QStringLiteral("foEscolheProdServ"));
    setWindowTitle(QStringLiteral("Seleção de Peças e Serviços"));
    resize(760, 620);
    TSaldo.usaTravas(false);

    // Buttons are not autoDefault, so Enter never presses one by default; the event filter moves
    // focus on Enter instead.
    auto botao = [this](const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setAutoDefault(false);
        return b;
    };
    // Each search box is marked to keep Enter for itself and is watched by this dialog's event
    // filter.
    auto caixa = [this] {
        auto* e = new QLineEdit(this);
        e->setProperty("enterNormal", true);  // Enter goes to the half's insert button
        e->installEventFilter(this);
        return e;
    };
    edCodigoPec = caixa();
    edReferenciaPec = caixa();
    edDescricaoPec = caixa();
    btnPPec = botao(QStringLiteral("P"));
    DBGridPecas = new QTableView(this);
    DBGridPecas->setObjectName(QStringLiteral("DBGridPecas"));
    edSaldo = new QLineEdit(this);
    edSaldo->setReadOnly(true);
    edSaldo->setAlignment(Qt::AlignRight);
    btnInserirPeca = botao(QStringLiteral("Inserir Peça"));
    edCodigoSer = caixa();
    edDescricaoSer = caixa();
    btnPSer = botao(QStringLiteral("P"));
    DBGridServicos = new QTableView(this);
    DBGridServicos->setObjectName(QStringLiteral("DBGridServicos"));
    btnInserirServico = botao(QStringLiteral("Inserir Serviço"));
    btnFechar = botao(QStringLiteral("Fechar"));
    for (QPushButton* p : {btnPPec, btnPSer}) p->setToolTip(QStringLiteral("Pesquisa por observação do produto"));

    auto pesquisaPor = [this](std::initializer_list<std::pair<QString, QLineEdit*>> caixas, QPushButton* p) {
        auto* g = new QGroupBox(QStringLiteral("Pesquisar por..."), this);
        auto* linha = new QHBoxLayout(g);
        for (const auto& [texto, c] : caixas) {
            auto* r = new QLabel(texto, g);
            r->setBuddy(c);
            linha->addWidget(r);
            linha->addWidget(c, 1);
        }
        linha->addWidget(p);
        return g;
    };
    auto* pecas = new QGroupBox(QStringLiteral(" Inserir Peças : "), this);
    auto* corpoPecas = new QVBoxLayout(pecas);
    corpoPecas->addWidget(pesquisaPor({{QStringLiteral("Código"), edCodigoPec},
                                       {QStringLiteral("Referência"), edReferenciaPec},
                                       {QStringLiteral("Descrição"), edDescricaoPec}},
                                      btnPPec));
    corpoPecas->addWidget(DBGridPecas, 1);
    auto* rodapePecas = new QHBoxLayout;
    auto* rotuloSaldo = new QLabel(QStringLiteral("Saldo"), pecas);
    rotuloSaldo->setBuddy(edSaldo);
    rodapePecas->addWidget(rotuloSaldo);
    rodapePecas->addWidget(edSaldo);
    rodapePecas->addStretch();
    rodapePecas->addWidget(btnInserirPeca);
    corpoPecas->addLayout(rodapePecas);

    auto* servicos = new QGroupBox(QStringLiteral(" Inserir Serviços :"), this);
    auto* corpoServicos = new QVBoxLayout(servicos);
    corpoServicos->addWidget(pesquisaPor(
        {{QStringLiteral("Código"), edCodigoSer}, {QStringLiteral("Descrição"), edDescricaoSer}}, btnPSer));
    corpoServicos->addWidget(DBGridServicos, 1);
    auto* rodapeServicos = new QHBoxLayout;
    rodapeServicos->addStretch();
    rodapeServicos->addWidget(btnInserirServico);
    rodapeServicos->addWidget(btnFechar);
    corpoServicos->addLayout(rodapeServicos);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pecas, 1);
    layout->addWidget(servicos, 1);

    gradePecas_ = std::make_unique<GradeDados>(*DBGridPecas, sessao_.DirIni);
    // A change of parts row refreshes the balance box; the services half has no balance.
    gradePecas_->aoMudarLinha = [this] { mostraSaldo(); };
    gradeServicos_ = std::make_unique<GradeDados>(*DBGridServicos, sessao_.DirIni);
    // textEdited fires only on user typing, so clear and setText in code do not start a search;
    // pesquisaPorObservacao therefore calls pesquisa itself.
    for (QLineEdit* c : {edCodigoPec, edReferenciaPec, edDescricaoPec, edCodigoSer, edDescricaoSer})
        connect(c, &QLineEdit::textEdited, this, [this, c](const QString& texto) { pesquisa(c, texto); });
    connect(btnInserirPeca, &QPushButton::clicked, this, [this] { btnInserirPecaClick(); });
    connect(btnInserirServico, &QPushButton::clicked, this, [this] { btnInserirServicoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPPec, &QPushButton::clicked, this, [this] { pesquisaPorObservacao(edCodigoPec); });
    connect(btnPSer, &QPushButton::clicked, this, [this] { pesquisaPorObservacao(edCodigoSer); });
    FiltroEnterProximo::instala(this);
}

// The grids are released in the body, so they go before any member, including the queries and
// table they show.
TfoEscolheProdServ::~TfoEscolheProdServ() {
    gradePecas_.reset();
    gradeServicos_.reset();
}

// FormShow runs on the first show only. Its errors are shown to the user instead of leaving the
// event handler.
void TfoEscolheProdServ::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (aberto_) return;
    aberto_ = true;
    try {
        FormShow();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
}

// Both lists start in code order, matching the code box that receives focus below.
void TfoEscolheProdServ::FormShow() {
    nOrdemPec = OrdemPecas::Codigo;
    nOrdemSer = OrdemServicos::Codigo;
    AbrePecas(qrPecas, sessao_.FilialAtual, nOrdemPec);
    AbreServicos(qrServicos, sessao_.FilialAtual, nOrdemSer);
    TSaldo.abre();
    gradePecas_->mostra(qrPecas, std::make_unique<ModeloGrade>(
                                     qrPecas, std::vector<ColunaGrade>{{"COD_REDUZ", QStringLiteral("Código")},
                                                                       {"REFERENCIA", QStringLiteral("Referência")},
                                                                       {"NOME1", QStringLiteral("Descrição")},
                                                                       {"UNID_PAD", QStringLiteral("Unid.")},
                                                                       {"LISTA1", QStringLiteral("Preço Unit."), preco}}));
    gradeServicos_->mostra(qrServicos,
                           std::make_unique<ModeloGrade>(
                               qrServicos, std::vector<ColunaGrade>{{"COD_REDUZ", QStringLiteral("Código")},
                                                                    {"NOME1", QStringLiteral("Descrição")},
                                                                    {"UNID_PAD", QStringLiteral("Unid.")},
                                                                    {"LISTA1", QStringLiteral("Preço Unit."), preco}}));
    mostraSaldo();
    // Focusing the code box goes through the event filter: the box is cleared, and because parts
    // are already in code order, nothing is reopened.
    edCodigoPec->setFocus();
}

void TfoEscolheProdServ::done(int resultado) {
    // aberto_ makes the release happen once. The grids let go of their queries before those are
    // closed.
    if (aberto_) {
        aberto_ = false;
        gradePecas_->solta();
        gradeServicos_->solta();
        qrPecas.fecha();
        qrServicos.fecha();
        TSaldo.fecha();
    }
    QDialog::done(resultado);
}

void TfoEscolheProdServ::mostraSaldo() {
    // The box is empty when the table or query is not open, or when there are no parts rows. A
    // read error also clears it and is shown.
    if (!TSaldo.ativo() || !qrPecas.ativo() || qrPecas.vazio()) {
        edSaldo->clear();
        return;
    }
    try {
        edSaldo->setText(QString::fromStdString(SaldoDisponivelPeca(sessao_, TSaldo, qrPecas, anoMesAtual())));
    } catch (const std::exception& e) {
        edSaldo->clear();
        sessao_.interacao.erro(e.what());
    }
}

bool TfoEscolheProdServ::ehCaixaPecas(QLineEdit* caixa) const {
    return caixa == edCodigoPec || caixa == edReferenciaPec || caixa == edDescricaoPec;
}

// Always clears the box, even after close. The query is reopened only when the box's order
// differs; for example, moving from "Código" to "Descrição" in parts reopens by description,
// reloads the grid and refreshes the balance, while returning to the same box reloads nothing.
void TfoEscolheProdServ::entrouNaPesquisa(QLineEdit* caixa) {
    caixa->clear();
    if (!aberto_) return;
    if (ehCaixaPecas(caixa)) {
        const auto ordem = caixa == edCodigoPec     ? OrdemPecas::Codigo
                           : caixa == edReferenciaPec ? OrdemPecas::Referencia
                                                      : OrdemPecas::Descricao;
        if (ordem == nOrdemPec) return;
        nOrdemPec = ordem;
        AbrePecas(qrPecas, sessao_.FilialAtual, nOrdemPec);
        gradePecas_->recarrega();
        mostraSaldo();
    } else {
        const auto ordem = caixa == edCodigoSer ? OrdemServicos::Codigo : OrdemServicos::Descricao;
        if (ordem == nOrdemSer) return;
        nOrdemSer = ordem;
        AbreServicos(qrServicos, sessao_.FilialAtual, nOrdemSer);
        gradeServicos_->recarrega();
    }
}

void TfoEscolheProdServ::pesquisa(QLineEdit* caixa, const QString& texto) {
    // Empty text does nothing. The code boxes search as codes, the others as text, on the field of
    // the half's current order. If nothing is found, the grid stays where it was.
    if (texto.isEmpty() || !aberto_) return;
    const bool pecas = ehCaixaPecas(caixa);
    motor::Consulta& lista = pecas ? qrPecas : qrServicos;
    const bool codigo = caixa == edCodigoPec || caixa == edCodigoSer;
    const char* campo = pecas ? CampoPesquisaPecas(nOrdemPec) : CampoPesquisaServicos(nOrdemSer);
    try {
        if (!LocalizaNaLista(lista, campo, codigo ? TipoPesquisa::Codigo : TipoPesquisa::Texto, texto.toStdString()))
            return;
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
        return;
    }
    (pecas ? gradePecas_ : gradeServicos_)->posicionaNoCursor();
}

bool TfoEscolheProdServ::eventFilter(QObject* alvo, QEvent* evento) {
    auto* caixa = qobject_cast<QLineEdit*>(alvo);
    if (caixa && caixa != edSaldo) {
        if (evento->type() == QEvent::FocusIn) {
            const auto razao = static_cast<QFocusEvent*>(evento)->reason();
            // Focus regained by activating the window or closing a popup does not count as
            // entering, so the typed text and order survive it.
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
                try {
                    entrouNaPesquisa(caixa);
                } catch (const std::exception& e) {
                    sessao_.interacao.erro(e.what());
                }
            }
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Enter is consumed and only moves focus to the half's insert button; pressing it is
            // still up to the user.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                (ehCaixaPecas(caixa) ? btnInserirPeca : btnInserirServico)->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

void TfoEscolheProdServ::btnInserirPecaClick() {
    // Needs the grid's current row to match the query cursor. The product is inserted as a part,
    // then the dialog is accepted, which closes the queries.
    if (!gradePecas_->cursorNaLinhaAtual()) return;
    InsereProdutoNoItem(item_, qrPecas, documento::kPeca);
    accept();
}

void TfoEscolheProdServ::btnInserirServicoClick() {
    if (!gradeServicos_->cursorNaLinhaAtual()) return;
    InsereProdutoNoItem(item_, qrServicos, documento::kServico);
    accept();
}

void TfoEscolheProdServ::pesquisaPorObservacao(QLineEdit* caixaCodigo) {
    // Zero or less means nothing was chosen, and the boxes stay as they were.
    int64_t codigo = 0;
    try {
        codigo = PesquisaProdutoPorObservacao(sessao_, this);
        if (codigo <= 0) return;
        // Entering the code box switches the parts list to code order and clears the box before
        // the code is set.
        entrouNaPesquisa(caixaCodigo);
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
        return;
    }
    // setText does not emit textEdited, so the search is started explicitly.
    caixaCodigo->setText(QString::number(codigo));
    pesquisa(caixaCodigo, caixaCodigo->text());
}
