#pragma once
// The group "FCI - Ficha de Conteudo Importado" of the page "Secundário" of the product register:
// the product's imported-content figures, and its FCI history ("estproma_FCI.DB") in a read-only
// grid with a navigator ("+" includes, "-" deletes, "✓" posts, "X" cancels) and the fields of the
// grid's row below it.

#include <QGroupBox>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/qt_ligacao_campo.h"

class GradeDados;
class QLineEdit;
class QPushButton;
class QTableView;

inline constexpr const char* kConfirmaExclusaoFci = "Confirma exclusao do registro?";
// The date is part of the row's key: a product has one FCI a day.
inline constexpr const char* kDataFciObrigatoria = "Campo data da FCI deve ser preenchido!";

class GrupoFciProduto : public QGroupBox {
public:
    // The product's own fields are bound through `registra`, like the register's others.
    GrupoFciProduto(Sessao& sessao, motor::Tabela& produto, const OpcoesLigacao& opcoesProduto,
                    const std::function<void(LigacaoCampo*)>& registra, QWidget* pai);
    ~GrupoFciProduto() override;

    QLineEdit* edPercConteudoImportado;
    QLineEdit* edVlrParcelaImpFCI;
    QLineEdit* edVlrMedVendaItImp;
    QTableView* grdFci;
    QLineEdit* edFciPercConteudo;
    QLineEdit* edFciPrecoUnit;
    QLineEdit* edFciData;
    QLineEdit* edFciNumeroProt;
    QLineEdit* edFciNumero;
    QPushButton* btnIncluir;
    QPushButton* btnExcluir;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

    // The history of the product the register opened, in its mode ("C" only shows it).
    void abreProduto(int64_t codigo, char processo);
    // Drops a row being edited and closes the history (the product leaves the pages).
    void fechaProduto();
    bool editando() const;

    void btnIncluirClick();
    void btnExcluirClick();
    void btnGravarClick();
    void btnCancelarClick();

private:
    void mostraLinhas();
    void habilitaNavegador();
    bool comecaEdicao();

    Sessao& sessao_;
    motor::Tabela tbFci;
    std::unique_ptr<GradeDados> grade_;  // dies before the table it shows
    std::vector<QPointer<LigacaoCampo>> ligacoes_;
    int64_t codigo_ = 0;
    char processo_ = 'C';
};
