#include "stock/qt_fo_corrige_empenho.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <limits>

#include "stock/corrige_empenho.h"
#include "ui/qt_janela_progresso.h"

namespace {

int limitado(int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max())); }

}  // namespace

TfoCorrigeEmpenho::TfoCorrigeEmpenho(Sessao& sessao, QWidget* pai)
    : QWidget(pai, Qt::Window),
      Label1(new QLabel(QStringLiteral("Clique em Iniciar para corrigir empenho dos produtos..."), this)),
      ProgressBar1(new QProgressBar(this)),
      BtnIniciar(new QPushButton(QStringLiteral("Iniciar"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      sessao_(sessao) {
    setObjectName(QStringLiteral("foCorrigeEmpenho"));
    setWindowTitle(QStringLiteral("Corrige Empenho dos Produtos"));
    setAttribute(Qt::WA_DeleteOnClose);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnIniciar);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(botoes);

    connect(BtnIniciar, &QPushButton::clicked, this, [this] { BtnIniciarClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
}

void TfoCorrigeEmpenho::BtnIniciarClick() {
    if (corrigindo_) return;
    corrigindo_ = true;
    BtnIniciar->setEnabled(false);
    BtnFechar->setEnabled(false);
    ultimosEventos_.start();
    bool concluido = false;
    try {
        const auto progresso = [this](const std::string&, int64_t feito, int64_t total) {
            mostraProgresso(feito, total);
        };
        CorrigeEmpenhoProdutos(sessao_.motor, Sessao::kAlias, sessao_.FilialAtual, progresso);
        concluido = true;
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
    }
    corrigindo_ = false;
    BtnIniciar->setEnabled(true);
    BtnFechar->setEnabled(true);
    if (concluido) close();
}

void TfoCorrigeEmpenho::mostraProgresso(int64_t feito, int64_t total) {
    ProgressBar1->setMaximum(limitado(total));
    ProgressBar1->setValue(limitado(feito));
    // The walk runs on this thread: let the window repaint now and then, without spending the
    // walk's time on it. The branch's products are rewritten in one transaction, so only this
    // window repaints meanwhile: no other window can post into the walk.
    if (ultimosEventos_.elapsed() >= JanelaProgresso::intervaloEventos) {
        ProcessaEventosDoTrabalho(this);
        ultimosEventos_.restart();
    }
}

void TfoCorrigeEmpenho::BtnFecharClick() { close(); }

void TfoCorrigeEmpenho::closeEvent(QCloseEvent* evento) {
    // Not while the products are being rewritten: the walk still needs this window.
    if (corrigindo_) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}
