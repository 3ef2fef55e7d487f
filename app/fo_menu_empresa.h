#pragma once
// The program's main form: the company registry, from which the user picks the company whose
// folder every later table is read from. With one company (or a company given on the command
// line) the list never shows: the choice is made at once and the branch selection follows.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "ui/qt_modelo_grade.h"

class Aplicacao;
class TMenuFilial;

class TfoMenuEmpresa : public QWidget {
public:
    static constexpr int kEsquerdaNaTela = 162;
    static constexpr int kEsquerdaForaDaTela = -1000;

    explicit TfoMenuEmpresa(Aplicacao& aplicacao, QWidget* pai = nullptr);
    ~TfoMenuEmpresa() override;

    // Handlers, public so that tests drive them as the user and the timer would.
    void FormShow();
    void Timer1Timer();
    void BtnOkClick();
    void LocalizaEmpresaClick();

    // Whether the list is on screen (it waits off screen until the timer decides).
    bool naTela() const { return x() > kEsquerdaForaDaTela / 2; }
    bool registroDisponivel() const { return tbEmpresa.ativo(); }
    TMenuFilial* menuFilial() const { return menuFilial_.get(); }

    QTableView* grade;
    QPushButton* BtnOk;
    QPushButton* BtnSair;
    QMenu* PopupMenu1;
    QAction* LocalizaEmpresa;
    QTimer Timer1;
    motor::Tabela tbEmpresa;
    motor::Consulta qrAux;

    int16_t nQtdEmpresas = 0;
    std::string cGrupo;
    int64_t bRegAnt = 0;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void atualizaRegistro();
    void apagaArquivosVelhos();
    void abreRegistro();
    void pedeGrupo();
    void escolheEmpresa();
    void preencheSessaoDaEmpresa();
    void chamadaExterna();
    void posicionaNoUltimoLogin();
    // The grid follows the registry's current row, and the other way round.
    void mostraLinhaAtual();
    void linhaDaGradeEscolhida(const QModelIndex& indice);
    void recarregaGrade();

    Aplicacao& app_;
    std::unique_ptr<ModeloGrade> modelo_;
    std::unique_ptr<TMenuFilial> menuFilial_;
    bool fecharNaProximaVez_ = false;  // the form's tag
    bool emEscolha_ = false;
};
