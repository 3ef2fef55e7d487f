#pragma once
// A small modeless window showing how far long work has gone, optionally with "Cancelar".
// The work runs on the GUI thread and calls atualiza(); that lets the window repaint and take
// the Cancel click, without spending the work's time on event processing.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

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
