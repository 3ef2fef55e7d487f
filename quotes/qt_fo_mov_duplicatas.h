#pragma once
// "Desdobramento das Duplicatas": the total of a closed service order split into receivables,
// one instalment per "Gravar", until nothing remains or the user cancels (the instalments
// already stored stay). The controls are bound to the pending instalment, a row in memory.

#include <QDialog>
#include <vector>

#include "quotes/duplicatas_ordem.h"
#include "registers/listas_escolha.h"
#include "ui/interacao.h"

class LigacaoCampo;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFoMovDuplicatas : public QDialog, public DialogoModal {
public:
    TFoMovDuplicatas(Sessao& sessao, DesdobramentoDuplicatas& desdobramento, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TFoMovDuplicatas"; }
    int executaModal() override { return exec(); }

    QLineEdit* edSaldo;  // "Saldo", read-only
    QLineEdit* edDuplicata;
    QLineEdit* edValor;
    QLineEdit* edVencimento;
    QLineEdit* edObs1;
    QLineEdit* edObs2;
    QComboBox* cbTipoDocumento;
    QComboBox* cbBanco;
    QComboBox* cbHistorico;
    QComboBox* cbFluxoCaixa;
    QComboBox* cbCentroCusto;
    QPushButton* btGravar;
    QPushButton* btCancelar;

    void FormShow();
    // Leaving "Valor": a value above the remaining one is refused and the cursor stays there.
    void edValorExit();
    // Stores the instalment; the dialog closes when nothing remains.
    void btGravarClick();
    void btCancelarClick();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QComboBox* escolhas(const char* campo, const std::vector<ItemEscolha>& itens);
    // What was typed written into the pending instalment; false after a refused value was told.
    bool escrevePendentes();

    Sessao& sessao_;
    DesdobramentoDuplicatas& desdobramento_;
    std::vector<LigacaoCampo*> ligacoes_;
    LigacaoCampo* ligacaoValor_ = nullptr;
};
