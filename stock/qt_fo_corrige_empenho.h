#pragma once
// "Corrige Empenho dos Produtos": counts the commitment of every product of the branch again
// from its open service orders. It frees itself when closed.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <string>

#include "session/sessao.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfoCorrigeEmpenho : public QWidget {
public:
    explicit TfoCorrigeEmpenho(Sessao& sessao, QWidget* pai = nullptr);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QPushButton* BtnIniciar;
    QPushButton* BtnFechar;

    void BtnIniciarClick();
    void BtnFecharClick();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void mostraProgresso(int64_t feito, int64_t total);

    Sessao& sessao_;
    bool corrigindo_ = false;
    QElapsedTimer ultimosEventos_;
};
