#pragma once
// The tax fields of the page "Principal" of the product register: the groups "Tributação -
// Geral", "Tributação Issqn:" and "Tributação Pis e Cofins:", the buttons beside the NCM, the
// code searches and the descriptions of the codes. The register binds them through `registra`
// and handles the buttons that act beyond the product's fields ("!" of the CEST, "w" of the NCM,
// "Imp Importação").

#include <QObject>
#include <functional>
#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/qt_ligacao_campo.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QComboBox;
class LigacaoCombo;
class GrupoFciProduto;
class QPushButton;
class QWidget;
struct PesquisaFiscal;

class TributacaoProduto : public QObject {
public:
    TributacaoProduto(Sessao& sessao, motor::Tabela& produto, QWidget* pai, const OpcoesLigacao& opcoes,
                      const std::function<void(LigacaoCampo*)>& registra);

    // The three groups, side by side, for the page.
    QWidget* grupos;
    // The codes of "Secundário": "GIA - B" and "Conta Contabil", each with its search, and the
    // "Código ANP" combo, and the FCI group.
    QWidget* grupoSecundario;
    QComboBox* cbCodAnp;
    GrupoFciProduto* fci;
    QLineEdit* edGiaB;
    QPushButton* btnPesquisaGiaB;
    QLineEdit* edContaContabil;
    QPushButton* btnPesquisaConta;
    // Beside the NCM: "!" (search) and "w" (the public NCM consultation).
    QWidget* botoesNcm;
    QLineEdit* edExTipi;
    QPushButton* btnPesquisaNcm;
    QPushButton* btnConsultaNcm;
    QPushButton* btnImpImportacao;

    QLineEdit* edAliquotaIpi;
    QLineEdit* edCest;
    QPushButton* btnPesquisaCest;
    QPushButton* btnAplicaCest;  // "!": the CEST to every product of the NCM
    QLineEdit* edEnquadIpiImune;
    QLineEdit* edEnquadIpiSusp;
    QLineEdit* edEnquadIpiIsento;
    QPushButton* btnPesquisaImune;
    QPushButton* btnPesquisaSusp;
    QPushButton* btnPesquisaIsento;
    QLabel* lbEnquadIpiImune;
    QLabel* lbEnquadIpiSusp;
    QLabel* lbEnquadIpiIsento;
    QLineEdit* edAproxImposto;
    QLineEdit* edRetIssqn;
    QLineEdit* edListaServicos;
    QLabel* lbListaServicos;
    QCheckBox* ckIssqnRetido;
    QLineEdit* edPercPis;
    QCheckBox* ckPisAliqQtd;
    QLineEdit* edPercCofins;
    QCheckBox* ckCofinsAliqQtd;
    QLineEdit* edCstPisCofins;
    QLineEdit* edTabelaPisCofins;
    QLabel* lbTabelaPisCofins;
    QPushButton* btnPesquisaPisCofins;
    QLineEdit* edBasePis;
    QLineEdit* edBaseCofins;

    // The fuel-agency codes the combo offers, read again (the register is being shown).
    void listaCodigosAnp();
    // The descriptions of the open product's codes, read again.
    void mostraDescricoes();
    // A search button: the search dialog on that catalogue, the code chosen written into the
    // product's field (only while the product is being edited).
    void pesquisa(const PesquisaFiscal& p, QLineEdit* edit);
    void btnPesquisaPisCofinsClick();

private:
    bool editando() const;

    Sessao& sessao_;
    motor::Tabela& produto_;
    OpcoesLigacao opcoes_;
    std::function<void(LigacaoCampo*)> registra_;
    LigacaoCombo* ligacaoAnp_ = nullptr;
};
