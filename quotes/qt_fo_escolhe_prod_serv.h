#pragma once
// "Seleção de Peças e Serviços": the branch's active parts, with the quantity still available of
// the one the list stands on, and its services; each list is found by code, reference or
// description, and the part or service inserted is written into the editor's current item.

#include <QDialog>
#include <memory>
#include <string>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "quotes/escolha_prod_serv.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class GradeDados;
class QLineEdit;
class QPushButton;
class QTableView;

class TfoEscolheProdServ : public QDialog, public DialogoModal {
public:
    // item: the editor's item being included or changed, which "Inserir Peça" and "Inserir
    // Serviço" fill in.
    TfoEscolheProdServ(Sessao& sessao, motor::ConjuntoDados& item, QWidget* pai = nullptr);
    ~TfoEscolheProdServ() override;

    std::string nomeDialogo() const override { return "TfoEscolheProdServ"; }
    int executaModal() override { return exec(); }

    motor::Consulta qrPecas;
    motor::Consulta qrServicos;
    motor::Tabela TSaldo;  // "Sldpr.DB", open while the dialog is shown
    OrdemPecas nOrdemPec = OrdemPecas::Codigo;
    OrdemServicos nOrdemSer = OrdemServicos::Codigo;

    QLineEdit* edCodigoPec;
    QLineEdit* edReferenciaPec;
    QLineEdit* edDescricaoPec;
    QPushButton* btnPPec;
    QTableView* DBGridPecas;
    QLineEdit* edSaldo;
    QPushButton* btnInserirPeca;
    QLineEdit* edCodigoSer;
    QLineEdit* edDescricaoSer;
    QPushButton* btnPSer;
    QTableView* DBGridServicos;
    QPushButton* btnInserirServico;
    QPushButton* btnFechar;

    void btnInserirPecaClick();
    void btnInserirServicoClick();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void FormShow();
    void mostraSaldo();
    void entrouNaPesquisa(QLineEdit* caixa);
    void pesquisa(QLineEdit* caixa, const QString& texto);
    // "P": the observation search; a code picked goes into the half's code box and moves its grid.
    void pesquisaPorObservacao(QLineEdit* caixaCodigo);
    bool ehCaixaPecas(QLineEdit* caixa) const;

    Sessao& sessao_;
    motor::ConjuntoDados& item_;
    std::unique_ptr<GradeDados> gradePecas_;
    std::unique_ptr<GradeDados> gradeServicos_;
    bool aberto_ = false;
};
