/*
 * Runs AtualizaSaldoMes with a progress callback. Every branch model except 135 gets a centred
 * "Andamento..." window. Model 135 gets a callback that only lets the event loop run at intervals.
 * The window lives until the update returns and is destroyed with this function's scope.
 */
#include "stock/qt_atualiza_saldo_mes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>

#include "stock/atualiza_saldo_mes.h"
#include "ui/qt_janela_progresso.h"

bool AtualizaSaldoMesComJanela(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int codReduz,
                               const std::string& tamanho, int deposito, motor::Tabela& sldpr, QWidget* pai) {
    std::unique_ptr<JanelaProgresso> janela;
    Progresso progresso;
    if (sessao.ModeloFatNf != 135) {
        janela = std::make_unique<JanelaProgresso>(QStringLiteral("Andamento..."), false, pai);
        janela->resize(300, 32);
        // Centres on the parent's screen, or on the primary screen when there is no parent. With
        // no screen at all, the window keeps the position it was given.
        if (const QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen())
            janela->move(tela->availableGeometry().center() - janela->rect().center());
        janela->show();
        progresso = janela->comoProgresso();
    } else {
        // Without a window the desktop still repaints while the items are walked.
        auto relogio = std::make_shared<QElapsedTimer>();
        relogio->start();
        progresso = [relogio](const std::string&, int64_t, int64_t) {
            // Events run at most once per JanelaProgresso::intervaloEventos milliseconds; calls in
            // between return at once.
            if (relogio->hasExpired(JanelaProgresso::intervaloEventos)) {
                relogio->restart();
                ProcessaEventosDoTrabalho();
            }
        };
    }
    return AtualizaSaldoMes(sessao, dmas, anoMes, codReduz, tamanho, deposito, sldpr, progresso);
}
