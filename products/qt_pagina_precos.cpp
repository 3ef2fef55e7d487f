// Page "Preços" of the product register: the margins of every row, the price grid and the
// panel below it where the current row's purchase fields, retail and wholesale prices are typed.

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/consulta.h"
#include "products/precos_produto.h"
#include "products/qt_precos_cad_produto.h"
#include "products/tabela_precos.h"
#include "registers/formato_valor.h"
#include "session/registro.h"
#include "ui/acao_protegida.h"

namespace {

// Pairs a Precos.DB purchase field with the caption used in both the panel and the grid.
struct CampoCompra {
    const char* campo;
    const char* rotulo;
};
// This order sets the panel's columns 0 to 7 and the grid's columns right after Marca.
constexpr CampoCompra kCompra[] = {{"PrecoCompra", "$ Compra"}, {"DescPer", "% Desc."},    {"DescVlr", "$ Desc."},
                                   {"AcrePer", "%Acres1"},      {"AcrePer2", "%Acres2"},   {"AcrePer3", "%Acres3"},
                                   {"AcreVlr1", "$ Acres. 1"},  {"AcreVlr2", "$ Acres. 2"}};

// The grid index of Margem1 is 3 + 8 + 3 = 14, because that many columns come before it.
constexpr int kPrimeiraColunaMargem = 14;  // after code, description, brand, the 8 purchase fields and 3 prices

// F11 and F12 on a margin column of the price grid.
class TeclasMargem : public QObject {
public:
    TeclasMargem(QTableView* grade, std::function<void(int, bool)> copia) : QObject(grade), grade_(grade), copia_(std::move(copia)) {
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Gives the margin number from the current column. Column 14 gives k = 1, and column 15
        // gives k = 2.
        const int k = grade_->currentIndex().column() - kPrimeiraColunaMargem + 1;
        // Other keys, or columns outside the margins, pass through to the grid unchanged. F12
        // copies into the retail price and F11 into the wholesale price.
        if ((tecla != Qt::Key_F11 && tecla != Qt::Key_F12) || k < 1 || k > kMargensTabela) return false;
        copia_(k, tecla == Qt::Key_F12);
        return true;
    }

private:
    QTableView* grade_;
    std::function<void(int, bool)> copia_;
};

class AoEntrar : public QObject {
public:
    // The filter is parented to the watched widget, so it is destroyed with it.
    AoEntrar(QWidget* w, std::function<void()> acao) : QObject(w), acao_(std::move(acao)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning false lets the focus event go on to the widget as usual.
        if (e->type() == QEvent::FocusIn) acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

bool emEdicao(const motor::ConjuntoDados& d) {
    // A row counts as in edit when it is either being edited or being inserted.
    return d.estado() == motor::EstadoConjunto::Edicao || d.estado() == motor::EstadoConjunto::Insercao;
}

void gravaPendente(QWidget* w) {
    // Writes the widget's pending text into its field. A refusal is ignored, so callers go on with
    // whatever the field holds.
    if (auto* l = PrecosCadProduto::ligacaoDe(w)) l->gravaPendente();
}

}  // namespace

QWidget* PrecosCadProduto::montaPrecos() {
    auto* pagina = new QWidget(&j_.janela);
    gbMargens = new QGroupBox(QStringLiteral(" Margens "), pagina);
    auto* margens = new QHBoxLayout(gbMargens);
    for (int k = 1; k <= kMargensTabela; ++k) {
        // The reference fills the array slot, so edMargens[k-1] holds the new box.
        auto*& e = edMargens[static_cast<size_t>(k - 1)];
        e = new QLineEdit(gbMargens);
        margens->addWidget(new QLabel(k < 7 ? QStringLiteral("Marg.%1").arg(k) : QStringLiteral("Marg. 7"), gbMargens));
        margens->addWidget(e);
        // Leaving a margin box applies its value to the table through saiMargem.
        aoSair(e, [this, k] { saiMargem(k); });
    }
    grdPrecos = new QTableView(pagina);
    grdPrecos->setObjectName(QStringLiteral("grdPrecos"));
    grdPrecos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrecos->setSelectionBehavior(QAbstractItemView::SelectRows);

    pnInferior = new QWidget(pagina);
    edPesqCodigo = new QLineEdit(pnInferior);
    edPesqDescricao = new QLineEdit(pnInferior);
    edPesqMarca = new QLineEdit(pnInferior);
    cbIndices = new QComboBox(pnInferior);
    lbDescricao = new QLabel(pnInferior);
    lbMarca = new QLabel(pnInferior);
    lbRefFornec = new QLabel(pnInferior);
    btnGravarPrecos = new QPushButton(QStringLiteral("Gravar"), pnInferior);
    auto* caixasPesquisa = new QHBoxLayout;
    for (auto [rotulo, e] : {std::pair{QStringLiteral("Código"), edPesqCodigo},
                             {QStringLiteral("Descrição"), edPesqDescricao},
                             {QStringLiteral("Marca"), edPesqMarca}}) {
        caixasPesquisa->addWidget(new QLabel(rotulo, pnInferior));
        caixasPesquisa->addWidget(e);
    }
    caixasPesquisa->addWidget(new QLabel(QStringLiteral("Índices"), pnInferior));
    caixasPesquisa->addWidget(cbIndices);
    auto* linha = new QGridLayout;
    for (size_t i = 0; i < edCompra.size(); ++i) {
        edCompra[i] = new QLineEdit(pnInferior);
        linha->addWidget(new QLabel(QString::fromUtf8(kCompra[i].rotulo), pnInferior), 0, static_cast<int>(i));
        linha->addWidget(edCompra[i], 1, static_cast<int>(i));
    }
    edVarejo = new QLineEdit(pnInferior);
    edAtacado = new QLineEdit(pnInferior);
    linha->addWidget(new QLabel(QStringLiteral("$ Varejo"), pnInferior), 0, 8);
    linha->addWidget(edVarejo, 1, 8);
    linha->addWidget(new QLabel(QStringLiteral("$ Atacado"), pnInferior), 0, 9);
    linha->addWidget(edAtacado, 1, 9);
    auto* dados = new QHBoxLayout;
    for (QLabel* l : {lbDescricao, lbMarca, lbRefFornec}) dados->addWidget(l, 1);
    dados->addWidget(btnGravarPrecos);
    auto* inferior = new QVBoxLayout(pnInferior);
    inferior->addLayout(caixasPesquisa);
    inferior->addLayout(linha);
    inferior->addLayout(dados);

    auto* corpo = new QVBoxLayout(pagina);
    corpo->addWidget(gbMargens);
    corpo->addWidget(grdPrecos, 1);
    corpo->addWidget(pnInferior);

    OpcoesLigacao opcoes;
    // Typing in a price field puts the current Precos row in edit if it is not already in edit.
    opcoes.aoComecarEdicao = [this] { return emEdicao(tbPrecos) || EditaRegistro(tbPrecos, sessao_.interacao); };
    // ligaPreco captures opcoes by reference. It is only called inside this function, while opcoes
    // still lives.
    auto ligaPreco = [&](QLineEdit* e, const char* campo) {
        j_.registra(new LigacaoEdit(*e, tbPrecos, campo, sessao_.interacao, opcoes));
    };
    for (size_t i = 0; i < edCompra.size(); ++i) {
        ligaPreco(edCompra[i], kCompra[i].campo);
        // Leaving any purchase field flushes them all and recalculates the net purchase price.
        aoSair(edCompra[i], [this] { recalculaLinha(); });
    }
    ligaPreco(edVarejo, "PrecoVarejo");
    ligaPreco(edAtacado, "PrecoAtacado");
    aoSair(edVarejo, [this] { saiVarejo(); });
    aoSair(edAtacado, [this] { saiAtacado(); });
    for (int qual = 0; qual < 3; ++qual) {
        QLineEdit* e = qual == 0 ? edPesqCodigo : qual == 1 ? edPesqDescricao : edPesqMarca;
        // Entering a search box empties it, so each search starts from freshly typed text.
        new AoEntrar(e, [e] { e->clear(); });
        // textEdited fires only on user typing, so the code that setText writes in
        // mostraTabelaPrecosDoProduto does not start a search.
        connect(e, &QLineEdit::textEdited, this, [this, qual](const QString& t) { pesquisa(qual, t); });
    }
    connect(cbIndices, &QComboBox::activated, this, [this] { ExecutaProtegido(sessao_.interacao, [this] { saiIndice(); }); });
    new TeclasMargem(grdPrecos, [this](int k, bool varejo) {
        // The lambda captures k and varejo by reference. This holds because copiaMargem runs
        // before the outer lambda returns.
        ExecutaProtegido(sessao_.interacao, [&] { copiaMargem(k, varejo); });
    });
    connect(btnGravarPrecos, &QPushButton::clicked, this, [this] { ExecutaProtegido(sessao_.interacao, [this] { gravaPrecos(); }); });
    return pagina;
}

void PrecosCadProduto::mostraTabelaPrecosDoProduto() {
    if (!tbPrecos.ativo()) tbPrecos.abre();
    const int codigo = static_cast<int>(j_.produto.valor("Cod_Reduz").comoInteiro());
    PreparaLinhaPrecos(tbPrecos, sessao_.FilialAtual, codigo, j_.produto.valor("NOME1").comoTexto(),
                       j_.produto.valor("MARCA").comoTexto());
    const auto margens = LeMargens(sessao_.motor);
    // The table's margins are shown with two decimals, one box each, in margin order.
    for (size_t i = 0; i < margens.size(); ++i) edMargens[i]->setText(QString::fromStdString(FormataValor(margens[i].real(), 2)));
    cbIndices->clear();
    // The first item is empty and carries 0, meaning no index. mostraLinhaPrecos falls back to it
    // when a row's index is not listed.
    cbIndices->addItem(QString(), 0);
    motor::Consulta indices(sessao_.motor, Sessao::kAlias, "SELECT Codigo, Indice FROM Indices ORDER BY Codigo");
    indices.abre();
    for (indices.primeiro(); !indices.eof(); indices.proximo())
        cbIndices->addItem(QString::fromStdString(indices.valor(0).comoTexto() + " - " +
                                                  TextoNumero(ValorFixo::deValor(indices.valor(1)))),
                           static_cast<qlonglong>(indices.valor(0).comoInteiro()));
    // The grid and its columns are built once, on the first show. Later calls only reload it.
    if (!gradePrecos_) {
        gradePrecos_ = std::make_unique<GradeDados>(*grdPrecos, sessao_.DirIni);
        gradePrecos_->aoMudarLinha = [this] { mostraLinhaPrecos(); };
        std::vector<ColunaGrade> colunas{{"Cod_Reduz", QStringLiteral("Código")},
                                         {"Descricao", QStringLiteral("Descrição")},
                                         {"Marca", QStringLiteral("Marca")}};
        for (const auto& c : kCompra) colunas.push_back({c.campo, QString::fromUtf8(c.rotulo)});
        colunas.push_back({"PrecoCompraLiq", QStringLiteral("$ Base")});
        colunas.push_back({"PrecoVarejo", QStringLiteral("$ Varejo")});
        colunas.push_back({"PrecoAtacado", QStringLiteral("$ Atacado")});
        // The margin columns Margem1 onward come after the three prices, which is what
        // kPrimeiraColunaMargem counts on.
        for (int k = 1; k <= kMargensTabela; ++k)
            colunas.push_back({"Margem" + std::to_string(k), QStringLiteral("Margem%1").arg(k)});
        OrigemGrade origem;
        origem.nomeBanco = Sessao::kAlias;
        origem.nomeTabela = "Precos.DB";
        gradePrecos_->mostra(tbPrecos, std::make_unique<ModeloGrade>(sessao_.motor, origem, colunas));
    }
    // This positions the table on the product's own row. If the key is not found, the cursor stays
    // where it was.
    tbPrecos.buscaChave({sessao_.FilialAtual, codigo});
    gradePrecos_->recarrega();
    gradePrecos_->posicionaNoCursor();
    mostraLinhaPrecos();
    // The code and the focus are set only when the lower panel is usable.
    if (pnInferior->isEnabled()) {
        edPesqCodigo->setText(QString::number(codigo));
        grdPrecos->setFocus();
    }
}

void PrecosCadProduto::mostraLinhaPrecos() {
    if (!tbPrecos.ativo() || tbPrecos.vazio()) return;
    lbDescricao->setText(QString::fromStdString(tbPrecos.valor("Descricao").comoTexto()));
    lbMarca->setText(QString::fromStdString(tbPrecos.valor("Marca").comoTexto()));
    // The supplier reference is shown only when the row is the register's own product. Other rows
    // show an empty label.
    lbRefFornec->setText(QString::fromStdString(tbPrecos.valor("Cod_Reduz").comoInteiro() == j_.produto.valor("Cod_Reduz").comoInteiro()
                                                    ? j_.produto.valor("RefFornec").comoTexto()
                                                    : std::string()));
    const int i = cbIndices->findData(static_cast<qlonglong>(tbPrecos.valor("IndiceAtacado").comoInteiro()));
    // When the row's index is not in the combo, findData gives -1, and the empty item is chosen
    // instead.
    cbIndices->setCurrentIndex(std::max(i, 0));
}

// After a post of the row: the grid reads it again and stays on it.
static void relePrecos(GradeDados* grade) {
    if (!grade) return;
    grade->recarrega();
    grade->posicionaNoCursor();
}

void PrecosCadProduto::recalculaLinha() {
    // Flushes the purchase fields before reading the row, so the calculation uses what was typed.
    for (auto* e : edCompra) gravaPendente(e);
    if (!emEdicao(tbPrecos)) return;
    const ValorFixo liquido = CalculaPrecoCompraLiquido(tbPrecos, LeMargens(sessao_.motor), regras.margemTabela);
    // The net cost is copied into ULTIMOCUST of the product only when editando() holds and the row
    // is the register's own product.
    if (editando() && tbPrecos.valor("Cod_Reduz").comoInteiro() == j_.produto.valor("Cod_Reduz").comoInteiro())
        j_.produto.defineValor("ULTIMOCUST", liquido.valor());
}

void PrecosCadProduto::saiVarejo() {
    if (!emEdicao(tbPrecos)) return;
    gravaPendente(edVarejo);
    const int codigo = static_cast<int>(tbPrecos.valor("Cod_Reduz").comoInteiro());
    const int filial = static_cast<int>(tbPrecos.valor("Filial").comoInteiro());
    // Writes the retail price into list 1 of the row's branch and code, then re-derives the
    // wholesale price through saiIndice.
    GravaListaDaTabela(sessao_.motor, j_.produto, filial, codigo, 1, ValorFixo::deValor(tbPrecos.valor("PrecoVarejo")));
    saiIndice();
}

void PrecosCadProduto::saiAtacado() {
    if (!emEdicao(tbPrecos)) return;
    gravaPendente(edAtacado);
    // Writes the wholesale price into list 2 of the row's branch and code.
    GravaListaDaTabela(sessao_.motor, j_.produto, static_cast<int>(tbPrecos.valor("Filial").comoInteiro()),
                       static_cast<int>(tbPrecos.valor("Cod_Reduz").comoInteiro()), 2,
                       ValorFixo::deValor(tbPrecos.valor("PrecoAtacado")));
}

// The wholesale price of the row by its index (chosen in the combo, or the row's own).
void PrecosCadProduto::saiIndice() {
    if (!tbPrecos.ativo() || tbPrecos.vazio()) return;
    const qlonglong escolhido = cbIndices->currentData().toLongLong();
    // A combo choice different from the row's index replaces it. The empty item, 0, keeps the
    // row's own index.
    if (escolhido > 0 && escolhido != tbPrecos.valor("IndiceAtacado").comoInteiro()) {
        if (!emEdicao(tbPrecos) && !EditaRegistro(tbPrecos, sessao_.interacao)) return;
        tbPrecos.campo("IndiceAtacado") = static_cast<long long>(escolhido);
    }
    const int64_t indice = tbPrecos.valor("IndiceAtacado").comoInteiro();
    if (indice == 0) {
        // With no index, the wholesale price is left alone. A row in edit is just posted, and the
        // grid is reloaded.
        if (emEdicao(tbPrecos)) tbPrecos.grava(), relePrecos(gradePrecos_.get());
        return;
    }
    // The wholesale price is derived from the row's retail price through the index. No result
    // means the index is not registered.
    const auto atacado = PrecoAtacadoPeloIndice(sessao_.motor, indice, ValorFixo::deValor(tbPrecos.valor("PrecoVarejo")));
    if (!atacado) {
        sessao_.interacao.erro(kIndiceNaoCadastrado);
        return;
    }
    // The row is put in edit if needed, the derived wholesale price is stored, and it is written
    // to list 2 before the row is posted.
    if (!emEdicao(tbPrecos) && !EditaRegistro(tbPrecos, sessao_.interacao)) return;
    tbPrecos.campo("PrecoAtacado") = atacado->valor();
    saiAtacado();
    tbPrecos.grava();
    relePrecos(gradePrecos_.get());
}

void PrecosCadProduto::saiMargem(int k) {
    QLineEdit* e = edMargens[static_cast<size_t>(k - 1)];
    // An entry that cannot be read as a number becomes ValorFixo().
    const auto digitado = LeValor(e->text().toStdString());
    const ValorFixo atual = LeMargens(sessao_.motor)[static_cast<size_t>(k - 1)];
    const ValorFixo nova = digitado ? ValorFixo::deReal(*digitado) : ValorFixo();
    // When AtualizaMargemTabela refuses a changed margin, the box goes back to the stored value.
    if (nova != atual && !AtualizaMargemTabela(sessao_, k, nova, regras.margemTabela)) {
        e->setText(QString::fromStdString(FormataValor(atual.real(), 2)));
        return;
    }
    e->setText(QString::fromStdString(FormataValor(nova.real(), 2)));
    // The grid is reloaded only when no row is in edit, so a reload never disturbs typing.
    if (gradePrecos_ && !emEdicao(tbPrecos)) relePrecos(gradePrecos_.get());
}

void PrecosCadProduto::copiaMargem(int k, bool varejo) {
    // Works only with the panel enabled and the table's cursor on the grid's current row.
    if (!gradePrecos_ || !pnInferior->isEnabled() || !gradePrecos_->cursorNaLinhaAtual()) return;
    if (!emEdicao(tbPrecos) && !EditaRegistro(tbPrecos, sessao_.interacao)) return;
    // For example, F12 on the Margem3 column copies Margem3 into PrecoVarejo.
    tbPrecos.campo(varejo ? "PrecoVarejo" : "PrecoAtacado") = tbPrecos.valor("Margem" + std::to_string(k));
    // A retail copy goes through saiVarejo, which posts through saiIndice. A wholesale copy is
    // posted here.
    if (varejo) return saiVarejo();
    saiAtacado();
    tbPrecos.grava();
    relePrecos(gradePrecos_.get());
}

void PrecosCadProduto::gravaPrecos() {
    // Every price box is flushed before the row is posted, so no typed value is lost.
    for (auto* e : edCompra) gravaPendente(e);
    gravaPendente(edVarejo);
    gravaPendente(edAtacado);
    if (emEdicao(tbPrecos)) tbPrecos.grava();
    relePrecos(gradePrecos_.get());
    // After the post, the register goes back to its page named Principal.
    for (int i = 0; i < j_.paginas.count(); ++i)
        if (j_.paginas.tabText(i) == QStringLiteral("Principal")) j_.paginas.setCurrentIndex(i);
}

void PrecosCadProduto::pesquisa(int qual, const QString& texto) {
    ExecutaProtegido(sessao_.interacao, [&] {
        // No search runs on empty text, and none while a row is in edit, so the cursor never
        // leaves a row being edited.
        if (!tbPrecos.ativo() || emEdicao(tbPrecos) || texto.isEmpty()) return;
        motor::OpcoesLocalizar opcoes;
        opcoes.ignoraMaiusculas = true;
        opcoes.chaveParcial = true;
        bool achou = false;
        if (qual == 0) {
            bool ok = false;
            const long long codigo = texto.toLongLong(&ok);
            // The code box searches by exact key in the current branch. Text that is not a number
            // finds nothing.
            achou = ok && tbPrecos.buscaChave({sessao_.FilialAtual, codigo});
        } else {
            // Description and brand are matched by prefix, ignoring case.
            achou = tbPrecos.localiza(qual == 1 ? "Descricao" : "Marca", {texto.toStdString()}, opcoes);
        }
        if (achou && gradePrecos_) gradePrecos_->posicionaNoCursor();
    });
}
