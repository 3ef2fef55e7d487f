#pragma once
// The page "Região Fiscal" of the product register: the ICMS data of the open product per fiscal
// region in a read-only grid with the stamp texts of the current region beside it, the buttons
// that include (through the region chooser), alter and delete a region, and the edit panel,
// shown only while a region is being included or altered, with "OK" and "Cancelar".

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tabela.h"
#include "products/regiao_fiscal.h"
#include "session/sessao.h"

class LigacaoCampo;
class ModeloGrade;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class PaginaRegiaoFiscal : public QWidget {
public:
    PaginaRegiaoFiscal(Sessao& sessao, QWidget* pai);
    ~PaginaRegiaoFiscal() override;

    QTableView* grdRegiao;
    QLineEdit* edCarimbo[3];  // the stamp's three texts, read-only
    QPushButton* btnIncRegiao;
    QPushButton* btnAltRegiao;
    QPushButton* btnExcRegiao;
    // The edit panel.
    QWidget* pnRegiao;
    QLineEdit* edAliquota;
    QLineEdit* edBaseIcms;
    QLineEdit* edAliqCupom;
    QLineEdit* edCodCarimbo;
    QLineEdit* edMva;
    QComboBox* cbModBc;
    QComboBox* cbModBcST;
    QComboBox* cbCstIcms;
    QComboBox* cbBaseIsentaOutras;
    QCheckBox* ckDiferimentoParcial;
    QComboBox* cbCstIcmsNfce;
    QCheckBox* ckAliqPobrezaIncST;
    QLineEdit* edAliqPobreza;
    QComboBox* cbCsosn;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    QPushButton* btnLimpaCarimbo;
    QPushButton* btnLimpaCst;
    QPushButton* btnLimpaCstNfce;
    QPushButton* btnLimpaCsosn;

    char cProcessoRegFisc = ' ';
    // The region's values before an alteration, for its audit entries.
    ValoresRegiaoFiscal regFisc_;
    // The region buttons were released by the access point (once while the register is shown).
    bool lSenhaAliqBase = false;

    // The product the register opened, in its mode ("C" leaves the region buttons disabled).
    void abreProduto(int64_t codigo, char processo);
    // The page comes into view: asks the access point that releases the buttons, once.
    void aoMostrarPagina();
    // Drops a region edit in course and closes the regions (the product leaves the pages).
    void fechaProduto();
    bool editando() const;

    void btnIncRegiaoClick();
    void btnAltRegiaoClick();
    void btnExcRegiaoClick();
    void btnOkClick();
    void btnCancelarClick();

private:
    void mostraRegioes();
    void mostraCarimbo();
    // The cursor on the grid's current region; false when the product has none.
    bool posicionaNaLinha();
    void abrePainel(bool aberto);
    void habilitaBotoes(bool sim);
    template <typename F>
    bool protegido(F&& acao);

    Sessao& sessao_;
    motor::Tabela tbAliqBase;
    std::unique_ptr<ModeloGrade> modelo_;
    std::vector<LigacaoCampo*> ligacoes_;
    int64_t codigo_ = 0;
    char processo_ = 'C';
};
