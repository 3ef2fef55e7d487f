#pragma once
// A small modeless window showing how far long work has gone, optionally with "Cancelar", and
// the one event pump of long work on the GUI thread.
//
// The work runs on the GUI thread and calls atualiza(); that lets the window repaint and take
// the Cancel click, without spending the work's time on event processing. While a transaction is
// open the window only repaints (see ProcessaEventosDoTrabalho): "Cancelar" is taken between
// transactions.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

// Lets the desktop repaint and take clicks during long work on the GUI thread: every wait of such
// work for events goes through here. With no transaction open in this process it processes the
// pending events. While one is open it processes none (a save made by another window would join
// that transaction and be undone with it, after its user was told it was saved; other windows'
// timers and queued calls would run inside it too): only `propria`, the work's own window, is
// repainted.
void ProcessaEventosDoTrabalho(QWidget* propria = nullptr);

class JanelaProgresso : public QWidget {
public:
    explicit JanelaProgresso(const QString& titulo, bool cancelavel = false, QWidget* pai = nullptr);

    // etapa: what is being done; feito/total: how far (total 0 when unknown). Events are
    // processed at most once every intervaloEventos.
    void atualiza(const std::string& etapa, int64_t feito, int64_t total);
    bool cancelado() const { return cancelado_; }

    // The same signature as the store's progress callback; does nothing once the window is gone.
    std::function<void(const std::string&, int64_t, int64_t)> comoProgresso();

    QString legenda() const;
    const QProgressBar* barra() const { return barra_; }

    static constexpr int intervaloEventos = 50;  // milliseconds

private:
    QLabel* legenda_;
    QProgressBar* barra_;
    QPushButton* cancelar_ = nullptr;
    QElapsedTimer ultimosEventos_;
    bool cancelado_ = false;
};
