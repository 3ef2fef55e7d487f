#pragma once
// "Baixa peças das OS encerradas": the stock withdrawal of the service orders closed in a period
// of one month (BaixaEstoqueOrdens), with the order being withdrawn and two progress bars, the
// second following the parts of the order. Modal; the editor keeps it for the run.

#include <QDialog>
#include <string>

#include "session/sessao.h"
#include "ui/interacao.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfoBaixaEstoqueOSOficina : public QDialog, public DialogoModal {
public:
    explicit TfoBaixaEstoqueOSOficina(Sessao& sessao, QWidget* pai = nullptr);

    std::string nomeDialogo() const override { return "TfoBaixaEstoqueOSOficina"; }
    int executaModal() override { return exec(); }

    // Before each showing: the history code and its name, both dates `hojeIso`, the bars empty.
    void prepara(const std::string& historico, const std::string& hojeIso);

    QLineEdit* edHistorico;
    QLabel* lbDescrHistorico;
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    QLabel* lbOS;
    QProgressBar* pbOrdens;
    QProgressBar* pbItens;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

    // Leaving "Historico": its name beside it, or "Historico nao cadastrado".
    void edHistoricoExit();
    // "Ok": checks the fields, then withdraws the orders; closes once every order is withdrawn.
    void btnOkClick();
    // "Cancelar": closes; while the withdrawal runs, stops it before the next order.
    void btnCancelarClick();

private:
    void limpaAndamento();

    Sessao& sessao_;
    std::string hoje_;
    bool baixando_ = false;
    bool cancelado_ = false;
};
