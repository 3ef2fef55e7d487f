// The price pages of the product register: "Lista de Preço", the guarded "Lista 1" of
// "Principal" and the price fields of "Estatísticos".

#include "products/qt_precos_cad_produto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "products/precos_produto.h"
#include "products/qt_fo_cad_markup.h"
#include "products/qt_fo_cad_produto.h"
#include "products/tabela_precos.h"
#include "registers/formato_valor.h"
#include "session/acesso.h"
#include "ui/acao_protegida.h"

namespace {

// The access point used by the "Preços" button and by entering the guarded Lista 1.
constexpr int kPontoListaPreco = 196;
// Shown by antesDeGravar as a notice that does not stop the save.
constexpr const char* kMarkupZerado = "Mark Up zerado, verifique preço de venda!";

// Calls `acao` when the watched control loses the focus, before its binding writes it.
class AoSair : public QObject {
public:
    // Parented to the watched widget, the filter is deleted with it; tipo lets the same class
    // watch FocusIn, as montaPrincipal does.
    AoSair(QWidget* w, std::function<void()> acao, QEvent::Type tipo = QEvent::FocusOut)
        : QObject(w), acao_(std::move(acao)), tipo_(tipo) {
        w->installEventFilter(this);
    }

protected:
    // Always returns false, so the widget and its binding still receive the event.
    bool eventFilter(QObject*, QEvent* e) override {
        // Focus that goes to another window (a message, a menu) and comes back is no entry or exit.
        if (e->type() == tipo_) {
            // As used here, tipo_ is FocusOut or FocusIn, so the event is a QFocusEvent.
            const auto razao = static_cast<QFocusEvent*>(e)->reason();
            // A message box opened by the action takes focus with ActiveWindowFocusReason, so its
            // return does not fire the action a second time.
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) acao_();
        }
        return false;
    }

private:
    std::function<void()> acao_;
    QEvent::Type tipo_;
};

// Writes what is being typed in a bound edit into its field.
void gravaPendente(QWidget* w) {
    // Widgets without a binding are skipped.
    if (auto* l = PrecosCadProduto::ligacaoDe(w)) l->gravaPendente();
}

double real(const motor::ConjuntoDados& d, const std::string& campo) { return d.valor(campo).comoReal(); }

}  // namespace

// Parented to the window, the object is deleted with it. regras is chosen once from the session's
// ModeloFatNf.
PrecosCadProduto::PrecosCadProduto(Sessao& sessao, JanelaDosPrecos janela)
    : QObject(&janela.janela),
      regras(RegrasPrecoDaVariante(sessao.ModeloFatNf)),
      tbComissao(sessao.motor, Sessao::kAlias, "ComissaoProduto.DB"),
      tbPrecos(sessao.motor, Sessao::kAlias, "Precos.DB"),
      sessao_(sessao),
      j_(std::move(janela)) {
    abreCadMarkup = [this] { AbreCadMarkupModal(sessao_, &j_.janela); };
    // edLista1 must be set before montaPrincipal, which places the twin and the button beside it.
    edLista1 = &j_.edLista1;
    edRefFornec = &j_.edRefFornec;
    TabListaPreco = montaListaPreco();
    TabPrecos = montaPrecos();
    montaPrincipal();
    montaEstatisticos();
    // List 0 means no LISTA field is compared, so leaving CT or density only writes the text and
    // runs SaiPrecoKgOuFator.
    aoSair(&j_.edCT, [this] { saiCampo(&j_.edCT, 0, GatilhoPreco::SaiPrecoKgOuFator); });
    aoSair(&j_.edDensidade, [this] { saiCampo(&j_.edDensidade, 0, GatilhoPreco::SaiPrecoKgOuFator); });
    connect(&j_.paginas, &QTabWidget::currentChanged, this, [this](int i) { paginaMudou(i); });
}

PrecosCadProduto::~PrecosCadProduto() = default;

// Returns the first direct child that is a binding, or nullptr.
LigacaoCampo* PrecosCadProduto::ligacaoDe(QWidget* w) {
    // The bindings declare no meta-object of their own, so findChild would take any child.
    for (QObject* filho : w->children())
        if (auto* l = dynamic_cast<LigacaoCampo*>(filho)) return l;
    return nullptr;
}

void PrecosCadProduto::liga(QLineEdit* edit, motor::ConjuntoDados& conjunto, const char* campo, bool data) {
    // Starts from the window's options. For another dataset such as tbComissao, editing follows
    // that dataset's own state instead of the product's.
    OpcoesLigacao opcoes = j_.opcoes;
    if (&conjunto != &j_.produto) {
        opcoes.aoComecarEdicao = [&conjunto] {
            const auto e = conjunto.estado();
            return e == motor::EstadoConjunto::Edicao || e == motor::EstadoConjunto::Insercao;
        };
    }
    // A true data flag makes a date binding; otherwise a plain edit binding is made.
    LigacaoCampo* l = data ? static_cast<LigacaoCampo*>(new LigacaoData(*edit, conjunto, campo, sessao_.interacao, opcoes))
                           : new LigacaoEdit(*edit, conjunto, campo, sessao_.interacao, opcoes);
    j_.registra(l);
}

void PrecosCadProduto::aoSair(QLineEdit* edit, std::function<void()> acao) {
    // The filter belongs to the edit, and the action runs under ExecutaProtegido with the
    // session's interaction.
    new AoSair(edit, [this, acao = std::move(acao)] { ExecutaProtegido(sessao_.interacao, acao); });
}

bool PrecosCadProduto::editando() const {
    const char p = j_.processo();
    const auto e = j_.produto.estado();
    // Both must hold: register mode 'I' or 'A', and the product dataset in edit or insert.
    // processo() gives ' ' when the register is not editing.
    return (p == 'I' || p == 'A') && (e == motor::EstadoConjunto::Edicao || e == motor::EstadoConjunto::Insercao);
}

QWidget* PrecosCadProduto::montaListaPreco() {
    auto* pagina = new QWidget(&j_.janela);
    gbExternos = new QGroupBox(QStringLiteral(" Vendedores Externos "), pagina);
    gbInternos = new QGroupBox(QStringLiteral(" Vendedores Internos "), pagina);
    gbMargem = new QGroupBox(QStringLiteral(" Margem "), pagina);
    auto* precos = new QGridLayout;
    auto* externos = new QFormLayout(gbExternos);
    auto* internos = new QFormLayout(gbInternos);
    auto* margens = new QFormLayout(gbMargem);
    // k is the 1-based list number and i its array index; each pass builds one of the ten rows.
    for (int k = 1; k <= 10; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        lbLista[i] = new QLabel(QStringLiteral("Lista %1").arg(k), pagina);
        edLista[i] = new QLineEdit(pagina);
        edLista[i]->setObjectName(QStringLiteral("edLista%1").arg(k));
        lbLista[i]->setBuddy(edLista[i]);
        btnSimula[i] = new QPushButton(QStringLiteral("C"), pagina);
        btnSimula[i]->setFixedWidth(24);
        auto* data = new QLabel(QStringLiteral("Data %1").arg(k), pagina);
        edData[i] = new QLineEdit(pagina);
        // A date mask, with "_" as the blank character.
        edData[i]->setInputMask(QStringLiteral("99/99/0000;_"));
        data->setBuddy(edData[i]);
        precos->addWidget(lbLista[i], k, 0);
        precos->addWidget(edLista[i], k, 1);
        precos->addWidget(btnSimula[i], k, 2);
        precos->addWidget(data, k, 3);
        precos->addWidget(edData[i], k, 4);
        edComissao[i] = new QLineEdit(gbExternos);
        externos->addRow(QStringLiteral("Comissão %1").arg(k), edComissao[i]);
        edComissaoInt[i] = new QLineEdit(gbInternos);
        internos->addRow(QStringLiteral("Comissão %1").arg(k), edComissaoInt[i]);
        edMargem[i] = new QLineEdit(gbMargem);
        edMargem[i]->setReadOnly(true);
        margens->addRow(QStringLiteral("L %1").arg(k), edMargem[i]);

        // Field names come from k; for k = 3 they are LISTA3, DATA_L3, PER_COMIS3 and
        // Per_ComisInt3.
        liga(edLista[i], j_.produto, ("LISTA" + std::to_string(k)).c_str());
        liga(edData[i], j_.produto, ("DATA_L" + std::to_string(k)).c_str(), true);
        liga(edComissao[i], j_.produto, ("PER_COMIS" + std::to_string(k)).c_str());
        // Internal commissions are bound to tbComissao, so they accept edits only while that table
        // is in edit.
        liga(edComissaoInt[i], tbComissao, ("Per_ComisInt" + std::to_string(k)).c_str());
        connect(btnSimula[i], &QPushButton::clicked, this, [this, k] { simula(k); });
        // List 1 goes through saiLista1, which also derives the other lists; lists 2 to 10 only
        // write their own field, with no trigger.
        if (k == 1) aoSair(edLista[i], [this] { saiLista1(); });
        else aoSair(edLista[i], [this, i, k] { saiCampo(edLista[i], k, std::nullopt); });
    }
    edRefFornecLista = new QLineEdit(pagina);
    liga(edRefFornecLista, j_.produto, "RefFornec");
    ckListaPreco = new QCheckBox(QStringLiteral("Imprimir na Lista"), pagina);
    j_.registra(new LigacaoCheck(*ckListaPreco, j_.produto, "LISTAPRECO", sessao_.interacao, j_.opcoes, "S", "N"));
    // aoMostrar later decides whether the margin box is shown.
    gbMargem->setVisible(false);

    auto* lado = new QHBoxLayout;
    lado->addLayout(precos);
    lado->addWidget(gbExternos);
    lado->addWidget(gbInternos);
    lado->addWidget(gbMargem);
    auto* baixo = new QFormLayout;
    baixo->addRow(QStringLiteral("Ref.Fornec."), edRefFornecLista);
    baixo->addRow(ckListaPreco);
    auto* corpo = new QVBoxLayout(pagina);
    corpo->addLayout(lado);
    corpo->addLayout(baixo);
    corpo->addStretch();
    return pagina;
}

void PrecosCadProduto::montaPrincipal() {
    // The editable twin stands on the guarded edit's spot, hidden until point 196 is granted.
    edLista1Livre = new QLineEdit(edLista1->parentWidget());
    edLista1Livre->setObjectName(QStringLiteral("edLista1Livre"));
    liga(edLista1Livre, j_.produto, "LISTA1");
    edLista1Livre->hide();
    btnPrecos = new QPushButton(QStringLiteral("Preços"), edLista1->parentWidget());
    btnPrecos->setVisible(regras.botaoPrecosPrincipal);
    // Finds the form holding edLista1 and swaps in a row widget. replaceWidget returns the old
    // layout item, which is deleted, and edLista1 moves into the new row with the twin and the
    // button. If no form holds it, nothing is moved.
    if (auto* pai = edLista1->parentWidget()) {
        for (auto* form : pai->findChildren<QFormLayout*>()) {
            if (form->indexOf(edLista1) < 0) continue;
            auto* lugar = new QWidget(pai);
            auto* l = new QHBoxLayout(lugar);
            l->setContentsMargins(0, 0, 0, 0);
            delete form->replaceWidget(edLista1, lugar);
            l->addWidget(edLista1);
            l->addWidget(edLista1Livre);
            l->addWidget(btnPrecos);
            break;
        }
    }
    // Entering the guarded edit, not leaving it, triggers the access check.
    new AoSair(edLista1, [this] { ExecutaProtegido(sessao_.interacao, [this] { entraLista1Guardada(); }); },
               QEvent::FocusIn);
    // Leaving the twin writes its text, then swaps the guarded edit back.
    aoSair(edLista1Livre, [this] {
        gravaPendente(edLista1Livre);
        edLista1Livre->hide();
        edLista1->show();
    });
    connect(btnPrecos, &QPushButton::clicked, this, [this] {
        // Only in alter mode; the log table and record are set before the access check.
        if (j_.processo() != 'A') return;
        sessao_.LogTabela = "ESTPROMA";
        sessao_.LogRegistro = "Produto: " + j_.produto.valor("Cod_Reduz").comoTexto();
        if (!VerificaAcesso(sessao_, kPontoListaPreco)) return;
        // Shows the hidden tab and switches to it; paginaMudou hides it again when the user moves
        // away.
        j_.paginas.setTabVisible(j_.paginas.indexOf(TabListaPreco), true);
        j_.paginas.setCurrentWidget(TabListaPreco);
    });
}

void PrecosCadProduto::entraLista1Guardada() {
    // The twin already being visible means access was granted, so focus coming back does not ask
    // again.
    if (j_.processo() != 'A' || !editando() || bloqueado_ || edLista1Livre->isVisible()) return;
    sessao_.LogTabela = "ESTPROMA";
    sessao_.LogRegistro = "Produto: " + j_.produto.valor("Cod_Reduz").comoTexto();
    if (VerificaAcesso(sessao_, kPontoListaPreco)) {
        edLista1->hide();
        edLista1Livre->show();
        edLista1Livre->setFocus();
    } else {
        // On denial, focus moves off the guarded edit.
        edRefFornec->setFocus();
    }
}

void PrecosCadProduto::montaEstatisticos() {
    QWidget& pagina = j_.tabEstatisticos;
    auto* caixa = new QGroupBox(QStringLiteral(" Preços "), &pagina);
    auto* form = new QFormLayout(caixa);
    auto novo = [&](const QString& rotulo, const char* campo) {
        auto* e = new QLineEdit(caixa);
        liga(e, j_.produto, campo);
        form->addRow(rotulo, e);
        return e;
    };
    edUltimoCusto = novo(QStringLiteral("Ultimo Custo"), "ULTIMOCUST");
    edCustoInterm = novo(QStringLiteral("Custo interm"), "CustoIntermediario");
    // Price and markup share LISTA1 and LISTA6 with the list page, so an edit on either page
    // changes the same fields.
    edPrecoVenda = novo(QStringLiteral("Preço venda"), "LISTA1");
    edMarkup = novo(QStringLiteral("Mark up"), "LISTA6");
    edCusto = novo(QStringLiteral("Custo"), "Pr_cus_zun");
    cbMarkup = new QComboBox(caixa);
    btnMarkup = new QPushButton(QStringLiteral("$"), caixa);
    btnMarkup->setFixedWidth(24);
    auto* markup = new QHBoxLayout;
    markup->addWidget(cbMarkup, 1);
    markup->addWidget(btnMarkup);
    form->addRow(QStringLiteral("Markup"), markup);
    lbPercLista1 = new QLabel(caixa);
    lbPercLista1->setObjectName(QStringLiteral("lbPercLista1"));
    form->addRow(lbPercLista1);
    pnMarkup2 = new QWidget(caixa);
    auto* form2 = new QFormLayout(pnMarkup2);
    edMarkup2 = new QLineEdit(pnMarkup2);
    edPrecoVenda2 = new QLineEdit(pnMarkup2);
    liga(edMarkup2, j_.produto, "LISTA7");
    liga(edPrecoVenda2, j_.produto, "LISTA2");
    form2->addRow(QStringLiteral("Mark Up 2"), edMarkup2);
    form2->addRow(QStringLiteral("Preço Venda 2"), edPrecoVenda2);
    form->addRow(pnMarkup2);
    pnMarkup2->setVisible(regras.painelEstatisticos2);
    // The box is added to the page's box layout when it has one; otherwise a vertical layout is
    // created.
    if (auto* lado = qobject_cast<QBoxLayout*>(pagina.layout())) lado->addWidget(caixa);
    else (new QVBoxLayout(&pagina))->addWidget(caixa);

    // The list argument is the LISTA number compared for client prices: 1, 6 or 2. A 0 means the
    // field is not a list price.
    aoSair(edPrecoVenda, [this] { saiCampo(edPrecoVenda, 1, GatilhoPreco::SaiPrecoVenda); });
    aoSair(edMarkup, [this] { saiCampo(edMarkup, 6, GatilhoPreco::SaiMarkupOuCusto); });
    aoSair(edCusto, [this] { saiCampo(edCusto, 0, GatilhoPreco::SaiMarkupOuCusto); });
    aoSair(edUltimoCusto, [this] { saiCampo(edUltimoCusto, 0, GatilhoPreco::SaiUltimoCusto); });
    aoSair(edMarkup2, [this] { saiCampo(edMarkup2, 0, GatilhoPreco::SaiMarkup2); });
    aoSair(edPrecoVenda2, [this] { saiCampo(edPrecoVenda2, 2, GatilhoPreco::SaiPrecoVenda2); });
    connect(btnMarkup, &QPushButton::clicked, this, [this] {
        // Under an external call the permission must be granted first.
        if (sessao_.ChamadaExterna && !j_.permissao("AcessoCadMarkup")) return;
        abreCadMarkup();
        // Reloads the markups after the modal register closes, so codes added there appear.
        ExecutaProtegido(sessao_.interacao, [this] { carregaMarkups(); });
    });
}

void PrecosCadProduto::carregaMarkups() {

    // The leading empty entry lets the combo show no markup and store an empty code.
    std::vector<std::string> itens{""}, valores{""};
    motor::Consulta q(sessao_.motor, Sessao::kAlias,
                      "SELECT Codigo_Markup, Descricao FROM Markup WHERE Filial = :Filial ORDER BY Codigo_Markup");
    q.defineParametro("Filial", sessao_.FilialAtual);
    q.abre();
    for (q.primeiro(); !q.eof(); q.proximo()) {
        // Code 3 with description "Base" shows "3 - Base" and stores "3".
        itens.push_back(q.valor(0).comoTexto() + " - " + q.valor(1).comoTexto());
        valores.push_back(q.valor(0).comoTexto());
    }
    // The old combo binding is deleted before the new one, so only one binding drives the combo
    // after each reload.
    delete ligacaoDe(cbMarkup);
    j_.registra(new LigacaoCombo(*cbMarkup, j_.produto, "Codigo_Markup", sessao_.interacao, itens, valores, j_.opcoes));
}

void PrecosCadProduto::aoMostrar() {
    nomes_ = LeNomesListas(sessao_.motor, sessao_.FilialAtual);
    for (int k = 1; k <= 10; ++k) lbLista[static_cast<size_t>(k - 1)]->setText(QString::fromStdString(RotuloLista(nomes_, k)));
    mostraComissoes_ = MostraComissoes(regras, sessao_.NomeFilial);
    gbExternos->setVisible(mostraComissoes_);
    gbInternos->setVisible(mostraComissoes_);
    // Margins need both the variant rule and user level "SUP".
    gbMargem->setVisible(regras.margensDasListas && sessao_.NivelUsuario == "SUP");
    pnMarkup2->setVisible(regras.painelEstatisticos2);
    carregaMarkups();
    if (regras.tabelaDePrecos) GaranteLinhaMargens(sessao_.motor);
}

void PrecosCadProduto::aoAbrir(char processo) {
    const int codigo = static_cast<int>(j_.produto.valor("Cod_Reduz").comoInteiro());
    edLista1Livre->hide();
    edLista1->show();
    // The guarded Lista 1 is typed directly only on inclusion and while prices are not blocked.
    edLista1->setReadOnly(processo != 'I' || bloqueado_);
    lbPercLista1->clear();
    // The internal commission boxes show the product's own row, or nothing when it has none.
    if (tbComissao.ativo()) tbComissao.cancela();
    else tbComissao.abre();
    // Both ends use the same key, so only the product's own commission row is reached.
    tbComissao.defineFaixa({sessao_.FilialAtual, codigo}, {sessao_.FilialAtual, codigo});
    if (processo != 'C' && regras.criaComissaoInterna && mostraComissoes_) {
        // An inclusion first receives the default external commissions.
        if (processo == 'I') AplicaComissoesExternasPadrao(j_.produto, nomes_);
        AbreComissaoInterna(tbComissao, sessao_.FilialAtual, codigo, nomes_);
    }
    // On alteration the price rules run once at open.
    if (processo == 'A') aplica(GatilhoPreco::AlteraOuGrava);
    if (bloqueado_) BloqListasPrecos();
    for (auto* w : {gbExternos, gbInternos})
        w->setEnabled(!(processo == 'A' && j_.permissao("Bloqueia(o)AltPercComissCadProd")));
    if (regras.botaoPrecosPrincipal && processo == 'A')
        j_.paginas.setTabVisible(j_.paginas.indexOf(TabListaPreco), false);
    if (regras.margensDasListas) mostraMargens();
}

bool PrecosCadProduto::antesDeGravar() {
    // Prices are recalculated before saving; a failure here returns false.
    if (!ExecutaProtegido(sessao_.interacao, [this] { aplica(GatilhoPreco::AlteraOuGrava); })) return false;
    // Compares the whole fixed value with the default ValorFixo, so a markup of exactly zero gives
    // the notice.
    if (regras.avisaMarkupZerado && ValorFixo::deValor(j_.produto.valor("LISTA6")) == ValorFixo())
        sessao_.interacao.informa(kMarkupZerado);
    const auto e = tbComissao.estado();
    if (e == motor::EstadoConjunto::Edicao || e == motor::EstadoConjunto::Insercao)
        return ExecutaProtegido(sessao_.interacao, [this] { tbComissao.grava(); });
    return true;
}

void PrecosCadProduto::aoCancelar() {
    // Drops pending commission edits, then restores the guarded edit.
    ExecutaProtegido(sessao_.interacao, [&] {
        if (tbComissao.ativo()) tbComissao.cancela();
    });
    edLista1Livre->hide();
    edLista1->show();
}

void PrecosCadProduto::BloqListasPrecos() {
    // bloqueado_ is also read by entraLista1Guardada and aoAbrir, which keep Lista 1 read-only
    // from then on.
    bloqueado_ = true;
    for (auto* e : edLista) e->setReadOnly(true);
    edLista1->setReadOnly(true);
    edLista1Livre->setReadOnly(true);
    gbMargens->setEnabled(false);
    pnInferior->setEnabled(false);
}

void PrecosCadProduto::escreve(const PrecosProduto& antes, const PrecosProduto& depois) {
    // Receives the numbers of the lists that changed. Only lists 1 to 6 reach client prices; a
    // change in lists 1 and 7 updates list 1 only.
    const auto mudaram = EscrevePrecosProduto(j_.produto, antes, depois);
    if (regras.precosDeClientes)
        for (int k : mudaram)
            if (k <= 6)
                AtualizaPrecoCliente(sessao_.motor, sessao_.FilialAtual,
                                     static_cast<int>(j_.produto.valor("Cod_Reduz").comoInteiro()), k,
                                     depois.lista[static_cast<size_t>(k - 1)]);
    MostraPercentualLista1(depois);
    if (regras.margensDasListas) mostraMargens();
}

void PrecosCadProduto::aplica(GatilhoPreco gatilho) {
    // Does nothing outside an edit. The rules work on a copy, and escreve writes back only the
    // differences.
    if (!editando()) return;
    const PrecosProduto antes = LePrecosProduto(j_.produto);
    PrecosProduto depois = antes;
    AplicaRegrasPreco(gatilho, sessao_.ModeloFatNf, depois);
    escreve(antes, depois);
}

void PrecosCadProduto::MostraPercentualLista1(const PrecosProduto& precos) {
    // An empty percentage leaves the label's text as it was.
    if (precos.percentualLista1) lbPercLista1->setText(QString::fromStdString(TextoPercentualLista1(*precos.percentualLista1)));
}

void PrecosCadProduto::mostraMargens() {
    // Skipped when the box is hidden and the user may not see margins.
    if (!gbMargem->isVisible() && !(regras.margensDasListas && sessao_.NivelUsuario == "SUP")) return;
    const auto margens = CalculaMargensListas(LePrecosProduto(j_.produto));
    for (size_t i = 0; i < 10; ++i) edMargem[i]->setText(QString::fromStdString(FormataValor(margens[i].real(), 2)));
}

void PrecosCadProduto::saiCampo(QLineEdit* edit, int lista, std::optional<GatilhoPreco> gatilho) {
    if (!editando()) return;
    // List 0 skips both reads, so antes and agora stay 0 and no client price is updated.
    const std::string campo = "LISTA" + std::to_string(lista);
    // The value is read before and after writing the pending text to detect a change. For example,
    // LISTA3 going from 10.00 to 12.50 updates the client price of list 3.
    const double antes = lista ? real(j_.produto, campo) : 0;
    gravaPendente(edit);
    const double agora = lista ? real(j_.produto, campo) : 0;
    if (agora != antes && lista <= 6 && regras.precosDeClientes)
        AtualizaPrecoCliente(sessao_.motor, sessao_.FilialAtual, static_cast<int>(j_.produto.valor("Cod_Reduz").comoInteiro()),
                             lista, ValorFixo::deReal(agora));
    // With a trigger the rules run; otherwise only the margins refresh.
    if (gatilho) aplica(*gatilho);
    else if (regras.margensDasListas) mostraMargens();
}

void PrecosCadProduto::saiLista1() {
    if (!editando()) return;
    // LISTA1 is written first. The other lists are then derived from the branch percentages and
    // the price rules run, all in one escreve.
    saiCampo(edLista[0], 1, std::nullopt);
    const PrecosProduto antes = LePrecosProduto(j_.produto);
    PrecosProduto depois = antes;
    DerivaListas(depois, PercentuaisDaFilial(sessao_.motor, sessao_.FilialAtual), regras.truncaListasDerivadas);
    AplicaRegrasPreco(GatilhoPreco::SaiPrecoVenda, sessao_.ModeloFatNf, depois);
    escreve(antes, depois);
}

void PrecosCadProduto::simula(int k) {
    ExecutaProtegido(sessao_.interacao, [&] {
        const auto mensagem =
            RelListaPreco(sessao_.motor, sessao_.FilialAtual, static_cast<int>(j_.produto.valor("Cod_Reduz").comoInteiro()),
                                 edLista[static_cast<size_t>(k - 1)]->text().toStdString());
        if (mensagem) sessao_.interacao.informa(*mensagem);
    });
}

void PrecosCadProduto::paginaMudou(int indice) {
    QWidget* pagina = j_.paginas.widget(indice);
    // Nothing is done when the register is not editing.
    if (j_.processo() == ' ') return;
    if (pagina == TabListaPreco) {
        if (regras.margensDasListas) mostraMargens();
        if (edLista[0]->isVisible() && edLista[0]->isEnabled()) edLista[0]->setFocus();
    } else if (pagina == &j_.tabEstatisticos) {
        ExecutaProtegido(sessao_.interacao, [this] {
            // Alter mode writes the recalculation. The display rules then run on a copy that is
            // never written back.
            if (j_.processo() == 'A') aplica(GatilhoPreco::EntraEstatisticos);
            PrecosProduto p = LePrecosProduto(j_.produto);
            AplicaRegrasPreco(GatilhoPreco::MostraEstatisticos, sessao_.ModeloFatNf, p);
            MostraPercentualLista1(p);
        });
    } else if (pagina == TabPrecos) {
        ExecutaProtegido(sessao_.interacao, [this] { mostraTabelaPrecosDoProduto(); });
    }
    // Variant 193 shows "Lista de Preço" only while the user is on it.
    if (regras.botaoPrecosPrincipal && pagina != TabListaPreco && j_.processo() == 'A')
        j_.paginas.setTabVisible(j_.paginas.indexOf(TabListaPreco), false);
}

void TFoCadProduto::montaPrecos() {
    precos = new PrecosCadProduto(
        sessao_, JanelaDosPrecos{*this, *Paginas, tbProduto, opcoesLigacao(tbProduto),
                                 [this](LigacaoCampo* l) { registra(l); },
                                 [this] { return editando() ? cProcesso : ' '; },
                                 [this](const std::string& nome) { return sessao_.ChamadaExterna && pedePermissao(nome); },
                                 *TabEstatisticos, *edLista1, *edRefFornec, *edCT, *edDensidade});
    TabListaPreco = precos->TabListaPreco;
    TabPrecos = precos->TabPrecos;
    // Under an external call with that permission, the list prices are blocked from the start.
    if (sessao_.ChamadaExterna && pedePermissao("Bloqueia(o)AltListaPrCadProd")) precos->BloqListasPrecos();
}
