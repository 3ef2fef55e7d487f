#pragma once
// The prices of the product register: the page "Lista de Preço" (ten lists with their dates,
// commissions, margins and the substitution simulation "C"), the guarded "Lista 1" of
// "Principal" and its editable twin, the price fields of "Estatísticos" with the markup combo
// and its register, and the price table of page "Preços". The window calls it at its steps
// (showing, opening a product, saving, cancelling); the arithmetic is in precos_produto,
// tabela_precos and comissoes_produto.

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/tabela.h"
#include "products/comissoes_produto.h"
#include "products/regras_preco_produto.h"
#include "session/sessao.h"
#include "ui/qt_grade_dados.h"
#include "ui/qt_ligacao_campo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
struct PrecosProduto;

// What the register lends to its price pages.
struct JanelaDosPrecos {
    QWidget& janela;
    QTabWidget& paginas;
    motor::Tabela& produto;
    OpcoesLigacao opcoes;                            // the register's bindings' options
    std::function<void(LigacaoCampo*)> registra;     // keeps a binding among the register's
    std::function<char()> processo;                  // 'I', 'A', 'C' or ' ' (no product open)
    std::function<bool(const std::string&)> permissao;  // TemPermissao in external-call mode
    QWidget& tabEstatisticos;
    QLineEdit& edLista1;     // "Lista 1" of "Principal"
    QLineEdit& edRefFornec;  // "Ref.Fornec." of "Principal"
    QLineEdit& edCT;         // "Pr.KG"
    QLineEdit& edDensidade;  // "Fator preço"
};

class PrecosCadProduto : public QObject {
public:
    PrecosCadProduto(Sessao& sessao, JanelaDosPrecos janela);
    ~PrecosCadProduto() override;

    RegrasPrecoVariante regras;

    // --- "Lista de Preço" ---
    QWidget* TabListaPreco;
    std::array<QLabel*, 10> lbLista{};
    std::array<QLineEdit*, 10> edLista{};
    std::array<QPushButton*, 10> btnSimula{};  // "C"
    std::array<QLineEdit*, 10> edData{};
    std::array<QLineEdit*, 10> edComissao{};     // PER_COMISk
    std::array<QLineEdit*, 10> edComissaoInt{};  // Per_ComisIntk of ComissaoProduto
    std::array<QLineEdit*, 10> edMargem{};       // "L k", read-only
    QGroupBox* gbExternos;
    QGroupBox* gbInternos;
    QGroupBox* gbMargem;
    QLineEdit* edRefFornecLista;
    QCheckBox* ckListaPreco;  // "Imprimir na Lista"

    // --- "Principal" ---
    QLineEdit* edLista1;       // the guarded one
    QLineEdit* edLista1Livre;  // its editable twin, shown after access point 196
    QLineEdit* edRefFornec;
    QPushButton* btnPrecos;    // "Preços" (variant 193)

    // --- "Estatísticos" ---
    QLineEdit* edUltimoCusto;
    QLineEdit* edCustoInterm;
    QLineEdit* edPrecoVenda;
    QLineEdit* edMarkup;  // LISTA6
    QLineEdit* edCusto;   // Pr_cus_zun
    QComboBox* cbMarkup;  // Codigo_Markup
    QPushButton* btnMarkup;  // "$"
    QLabel* lbPercLista1;
    QWidget* pnMarkup2;
    QLineEdit* edMarkup2;      // LISTA7
    QLineEdit* edPrecoVenda2;  // LISTA2

    // --- "Preços" ---
    QWidget* TabPrecos;
    QGroupBox* gbMargens;
    std::array<QLineEdit*, 7> edMargens{};
    QTableView* grdPrecos;
    QWidget* pnInferior;
    QLineEdit* edPesqCodigo;
    QLineEdit* edPesqDescricao;
    QLineEdit* edPesqMarca;
    QComboBox* cbIndices;
    QLabel* lbDescricao;
    QLabel* lbMarca;
    QLabel* lbRefFornec;
    std::array<QLineEdit*, 8> edCompra{};  // PrecoCompra, DescPer, DescVlr, AcrePer, AcrePer2, AcrePer3, AcreVlr1, AcreVlr2
    QLineEdit* edVarejo;
    QLineEdit* edAtacado;
    QPushButton* btnGravarPrecos;

    motor::Tabela tbComissao;
    motor::Tabela tbPrecos;
    // How "$" runs the markup register (modally through the port unless replaced).
    std::function<void()> abreCadMarkup;

    // --- the register's steps ---
    // Showing the register: list names and commission defaults, the markups of the branch, the
    // margins row.
    void aoMostrar();
    // A product opened in `processo` ('I', 'A' or 'C'), its row in edit unless consulting.
    void aoAbrir(char processo);
    // Before the product is saved: the variant's rules of saving, the notice of a zero markup and
    // the commission row posted. False stops the save.
    bool antesDeGravar();
    // "Cancelar": the commission row abandoned (the inclusion itself is undone by DesfazInclusaoProduto).
    void aoCancelar();
    // Which of the product pages the variant shows.
    bool mostraTabelaPrecos() const { return regras.tabelaDePrecos; }

    // BloqListasPrecos: the price edits of lists 1-10, the margins of "Preços" and its grid's
    // panel disabled.
    void BloqListasPrecos();

    // The binding of a control; null when it has none.
    static LigacaoCampo* ligacaoDe(QWidget* w);

private:
    QWidget* montaListaPreco();
    void montaPrincipal();
    void montaEstatisticos();
    QWidget* montaPrecos();
    void liga(QLineEdit* edit, motor::ConjuntoDados& conjunto, const char* campo, bool data = false);
    void aoSair(QLineEdit* edit, std::function<void()> acao);
    // Leaving a bound price field: what was typed is written, a list that changed follows into
    // the client prices, then the rules of that moment run.
    void saiCampo(QLineEdit* edit, int lista, std::optional<GatilhoPreco> gatilho);
    bool editando() const;
    // Runs the rules of a moment on the open product and writes what changed.
    void aplica(GatilhoPreco gatilho);
    void escreve(const PrecosProduto& antes, const PrecosProduto& depois);
    void mostraMargens();
    void MostraPercentualLista1(const PrecosProduto& precos);
    void saiLista1();
    void simula(int k);
    void entraLista1Guardada();
    void paginaMudou(int indice);
    void carregaMarkups();
    // "Preços".
    void mostraTabelaPrecosDoProduto();
    void recalculaLinha();
    void saiVarejo();
    void saiAtacado();
    void saiIndice();
    void saiMargem(int k);
    // F11 (wholesale) or F12 (retail) on a margin column of the grid: that price takes the margin's.
    void copiaMargem(int k, bool varejo);
    void gravaPrecos();
    void pesquisa(int qual, const QString& texto);
    void mostraLinhaPrecos();

    Sessao& sessao_;
    JanelaDosPrecos j_;
    NomesListas nomes_;
    std::array<LigacaoCampo*, 10> ligacaoLista_{};
    std::vector<std::pair<QLineEdit*, LigacaoCampo*>> ligacoes_;
    std::unique_ptr<GradeDados> gradePrecos_;
    bool bloqueado_ = false;
    bool mostraComissoes_ = true;
};
