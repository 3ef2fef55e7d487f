/*
 * Tests FiltroEnterProximo after it is installed on a form. Enter moves focus to the next control
 * in the tab chain, skipping disabled and hidden controls. Enter stays where it is in a multi-line
 * editor, in a control with the "enterNormal" property and on a push button. The filter also
 * covers controls added after installation. Keys reach the focused control as a press and release
 * pair through sendEvent, so each Enter has finished before the next check. Formulario stacks its
 * children so the tab chain follows creation order. mostra must come after the form is filled,
 * because it shows the window and sets the first focus.
 */
#include "ui/qt_enter_proximo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Presses a key where the user would: in the control that has focus.
void pressiona(Qt::Key tecla, const QString& texto = {}) {
    // If nothing has focus, ASSERT_NE stops this helper only; the calling test continues and fails
    // on its own checks.
    QWidget* alvo = QApplication::focusWidget();
    ASSERT_NE(alvo, nullptr) << "nenhum controle com foco";
    QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &press);
    QApplication::sendEvent(alvo, &solta);
}

// The "\r" text matches what a real Return key press carries.
void enter() { pressiona(Qt::Key_Return, QStringLiteral("\r")); }

// A shown, active form laid out top to bottom, so the tab chain is the creation order.
class Formulario : public QWidget {
public:
    Formulario() : layout(new QVBoxLayout(this)) {}
    template <class W>
    W* adiciona(W* w) {
        layout->addWidget(w);
        return w;
    }
    void mostra(QWidget* primeiro) {
        show();
        // The window is made active before setFocus, because QApplication::focusWidget reports
        // focus only inside the active window.
        QApplication::setActiveWindow(this);
        primeiro->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), primeiro);
    }
    QVBoxLayout* layout;
};

TEST(FiltroEnterProximo, EnterPassaAoProximoControleMasNoMemoQuebraALinha) {
    Formulario form;
    auto* a = form.adiciona(new QLineEdit);
    auto* b = form.adiciona(new QLineEdit);
    auto* c = form.adiciona(new QLineEdit);
    auto* memo = form.adiciona(new QPlainTextEdit);
    FiltroEnterProximo::instala(&form);
    form.mostra(a);

    enter();
    EXPECT_EQ(QApplication::focusWidget(), b);
    enter();
    EXPECT_EQ(QApplication::focusWidget(), c);
    enter();
    EXPECT_EQ(QApplication::focusWidget(), memo);

    // In the editor, "x", Enter and "y" must give two lines, with focus still there.
    pressiona(Qt::Key_X, "x");
    enter();
    pressiona(Qt::Key_Y, "y");
    EXPECT_EQ(memo->toPlainText(), "x\ny");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST(FiltroEnterProximo, PulaControlesDesabilitadosOuEscondidosEEntraEmCaixasNumericas) {
    Formulario form;
    auto* a = form.adiciona(new QLineEdit);
    form.adiciona(new QLineEdit)->setEnabled(false);
    form.adiciona(new QLineEdit)->hide();
    auto* numero = form.adiciona(new QSpinBox);
    auto* d = form.adiciona(new QLineEdit);
    FiltroEnterProximo::instala(&form);
    form.mostra(a);

    enter();
    // Checked with hasFocus on the box itself rather than by comparing pointers with the focus
    // widget.
    EXPECT_TRUE(numero->hasFocus());
    enter();
    EXPECT_EQ(QApplication::focusWidget(), d);
}

TEST(FiltroEnterProximo, ControleMarcadoEnterNormalEBotaoFicamComOEnter) {
    Formulario form;
    auto* normal = form.adiciona(new QLineEdit);
    normal->setProperty("enterNormal", true);
    auto* botao = form.adiciona(new QPushButton("Gravar"));
    form.adiciona(new QLineEdit);
    int retornos = 0, cliques = 0;
    QObject::connect(normal, &QLineEdit::returnPressed, [&] { ++retornos; });
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    FiltroEnterProximo::instala(&form);
    form.mostra(normal);

    // The marked edit keeps focus and gets its own returnPressed once.
    enter();
    EXPECT_EQ(QApplication::focusWidget(), normal);
    EXPECT_EQ(retornos, 1);

    // On a button, Enter clicks it once and focus does not move on.
    botao->setFocus();
    enter();
    EXPECT_EQ(QApplication::focusWidget(), botao);
    EXPECT_EQ(cliques, 1);
}

TEST(FiltroEnterProximo, ValeTambemParaControlesCriadosDepois) {
    Formulario form;
    auto* a = form.adiciona(new QLineEdit);
    FiltroEnterProximo::instala(&form);

    // This edit and the panel, with children created before it was placed, are added only after
    // instala. The form is shown last.
    auto* b = form.adiciona(new QLineEdit);
    // A panel built apart, with its own controls, then placed on the form.
    auto* painel = new QWidget;
    auto* layoutPainel = new QVBoxLayout(painel);
    auto* c = new QLineEdit;
    auto* memo = new QPlainTextEdit;
    layoutPainel->addWidget(c);
    layoutPainel->addWidget(memo);
    form.adiciona(painel);
    form.mostra(a);

    enter();
    EXPECT_EQ(QApplication::focusWidget(), b);
    enter();
    EXPECT_EQ(QApplication::focusWidget(), c);
    enter();
    EXPECT_EQ(QApplication::focusWidget(), memo);
    enter();
    // The editor inside the late panel still breaks the line, so its text becomes a single
    // newline.
    EXPECT_EQ(memo->toPlainText(), "\n");
}

}  // namespace
