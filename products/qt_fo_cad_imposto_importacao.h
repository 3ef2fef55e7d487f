#pragma once
// "Tarsel - Imposto de Importação Por Origem (País) :": the import tax of one product per
// country of origin and kind of operation. A read-only grid of its rows; "Incluir" and
// "Alterar" open the group of the row's fields ("Pais", "Nome País", "% Imp Importação") with
// "Gravar" and "Cancelar"; "Excluir" asks first; "Sair" closes.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class LigacaoCampo;
class ModeloGrade;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TFoCadImpostoImportacaoPorOrigem : public QDialog, public DialogoModal {
public:
    TFoCadImpostoImportacaoPorOrigem(Sessao& sessao, int64_t codigo, const std::string& nome,
                                     const std::string& referencia, QWidget* pai = nullptr);
    ~TFoCadImpostoImportacaoPorOrigem() override;

    std::string nomeDialogo() const override { return "TFoCadImpostoImportacaoPorOrigem"; }
    int executaModal() override { return exec(); }
    void done(int resultado) override;

    QLabel* lbProduto;
    QTableView* grdImposto;
    QGroupBox* gbDados;
    QLineEdit* edPais;
    QComboBox* cbNomePais;
    QLineEdit* edPercImp;
    QPushButton* btnIncluir;
    QPushButton* btnAlterar;
    QPushButton* btnExcluir;
    QPushButton* btnSair;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

    motor::Tabela tbImposto;

    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnGravarClick();
    void btnCancelarClick();

private:
    bool editando() const;
    void mostraLinhas();
    bool posicionaNaLinha();
    void abreDados(bool aberto);

    Sessao& sessao_;
    int64_t codigo_;
    std::unique_ptr<ModeloGrade> modelo_;
    std::vector<LigacaoCampo*> ligacoes_;
};

// The window on the product (FilialAtual, codigo), modally through the session's port.
void AbreImpostoImportacao(Sessao& sessao, int64_t codigo, const std::string& nome, const std::string& referencia,
                           QWidget* pai);
