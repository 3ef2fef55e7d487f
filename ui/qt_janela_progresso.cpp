/*
 * JanelaProgresso is a non-modal dialog with a caption, a bar and, optionally, a Cancelar button
 * that only sets cancelado_. Work reports to it through atualiza, either directly or through the
 * callback returned by comoProgresso. Events are handled at most once per intervaloEventos,
 * through ProcessaEventosDoTrabalho.
 */
#include "ui/qt_janela_progresso.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "engine/banco_dados.h"

void ProcessaEventosDoTrabalho(QWidget* propria) {
    // The event loop runs only when no database transaction is open. Otherwise no user event is
    // handled, and the window is only repainted.
    if (motor::BancoDados::transacoesAbertas() == 0) {
        QCoreApplication::processEvents();
    } else if (propria && propria->isVisible()) {
        propria->repaint();  // painted at once, without the event loop
    }
}

JanelaProgresso::JanelaProgresso(const QString& titulo, bool cancelavel, QWidget* pai)
    : QWidget(pai, Qt::Dialog), legenda_(new QLabel(this)), barra_(new QProgressBar(this)) {
    setWindowTitle(titulo);
    setWindowModality(Qt::NonModal);
    legenda_->setTextFormat(Qt::PlainText);
    legenda_->setMinimumWidth(320);
    barra_->setRange(0, 100);
    barra_->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(legenda_);
    layout->addWidget(barra_);
    if (cancelavel) {
        cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
        layout->addWidget(cancelar_, 0, Qt::AlignRight);
        QObject::connect(cancelar_, &QPushButton::clicked, this, [this] {
            cancelado_ = true;
            // Clicking Cancelar only sets the flag and disables the button; nothing here stops the
            // work.
            cancelar_->setEnabled(false);
        });
    }
}

void JanelaProgresso::atualiza(const std::string& etapa, int64_t feito, int64_t total) {
    legenda_->setText(QString::fromStdString(etapa));
    if (total <= 0) {
        barra_->setRange(0, 0);  // unknown length: a busy bar
    } else {
        // QProgressBar counts in int; very long work is shown in proportion.
        int64_t escala = 1;
        while (total / escala > std::numeric_limits<int>::max()) escala *= 1024;
        // feito is clamped to 0..total so the bar never goes past either end.
        const int64_t limitado = feito < 0 ? 0 : (feito > total ? total : feito);
        barra_->setRange(0, static_cast<int>(total / escala));
        barra_->setValue(static_cast<int>(limitado / escala));
    }
    // The timer is invalid on the first call, so events are handled at once; after that, at most
    // once per intervaloEventos.
    if (!ultimosEventos_.isValid() || ultimosEventos_.hasExpired(intervaloEventos)) {
        ultimosEventos_.start();
        ProcessaEventosDoTrabalho(this);
    }
}

std::function<void(const std::string&, int64_t, int64_t)> JanelaProgresso::comoProgresso() {
    // The QPointer turns calls made after the window is destroyed into no-ops.
    return [janela = QPointer<JanelaProgresso>(this)](const std::string& etapa, int64_t feito, int64_t total) {
        if (janela) janela->atualiza(etapa, feito, total);
    };
}

QString JanelaProgresso::legenda() const {
    return legenda_->text();
}
