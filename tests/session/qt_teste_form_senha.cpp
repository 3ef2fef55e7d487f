// The desktop look of the access-password form, driven from the keyboard as the user would.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/tabela.h"
#include "session/acesso.h"
#include "session/form_senha.h"
#include "session/qt_form_senha.h"
#include "tests/session/instalacao_teste.h"
#include "tests/ui/qt_modal.h"
#include "ui/qt_interacao.h"

namespace {

void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

void digita(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }

QString nomeDoFoco() {
    QWidget* foco = QApplication::focusWidget();
    return foco ? foco->objectName() : QString();
}

// The password form that came up; any other dialog fails the test and is closed.
TFormSenhaQt* formulario(QWidget* modal) {
    auto* d = dynamic_cast<TFormSenhaQt*>(modal);
    if (!d) {
        ADD_FAILURE() << "o diálogo aberto não é o formulário de senha";
        modal->close();
    }
    return d;
}

// A dialog that the keys should have closed is closed by force, so a fault fails the test
// instead of hanging it.
void exigeFechado(QWidget* modal) {
    if (!modal->isVisible()) return;
    ADD_FAILURE() << "o formulário continuou aberto";
    modal->close();
}

// What the test saw of the dialog while it was up.
struct Visto {
    QString titulo;
    bool painel = false;
    QStringList botoes;
    QString mascaraSenha, mascaraSenhaUsu;
    int maximoUsuario = 0, maximoSenhaUsu = 0;
    QStringList focos;
};

class FormSenhaQtTeste : public ::testing::Test {
protected:
    InstalacaoTeste inst;
    TFormSenha form{inst.sessao};

    void SetUp() override { UsaFormSenhaQt(inst.sessao); }
};

TEST_F(FormSenhaQtTeste, EnterPercorreOPainelDoUsuarioEConfirmaNoBotaoOK) {
    form.Caption = "Entre com a senha 154";
    form.Panel1Visivel = true;
    Visto visto;
    quandoModalAbrir([&](QWidget* modal) {
        auto* d = formulario(modal);
        if (!d) return;
        QApplication::setActiveWindow(d);
        visto.titulo = d->windowTitle();
        visto.painel = d->Panel1->isVisible();
        visto.botoes = textosDosBotoes(d);
        visto.maximoUsuario = d->edUsuario->maxLength();
        visto.maximoSenhaUsu = d->edSenhaUsu->maxLength();
        visto.focos << nomeDoFoco();
        digita("chave");
        enter();
        visto.focos << nomeDoFoco();
        digita("superv1234");  // the edit keeps six characters
        enter();
        visto.focos << nomeDoFoco();
        digita("super");
        visto.mascaraSenha = d->EdSenha->displayText();
        visto.mascaraSenhaUsu = d->edSenhaUsu->displayText();
        enter();
        visto.focos << nomeDoFoco();
        enter();  // on the OK button
        exigeFechado(d);
    });
    EXPECT_EQ(form.executaModal(), TFormSenha::kResultadoOK);
    EXPECT_EQ(visto.titulo, "Entre com a senha 154");
    EXPECT_TRUE(visto.painel);
    EXPECT_EQ(visto.botoes, (QStringList{"OK", "Cancelar"}));
    EXPECT_EQ(visto.maximoUsuario, 6);
    EXPECT_EQ(visto.maximoSenhaUsu, 8);
    EXPECT_EQ(visto.focos, (QStringList{"EdSenha", "edUsuario", "edSenhaUsu", "BtnOK"}));
    EXPECT_EQ(visto.mascaraSenha, "*****");
    EXPECT_EQ(visto.mascaraSenhaUsu, "*****");
    EXPECT_EQ(form.EdSenha.texto(), "chave");
    EXPECT_EQ(form.edUsuario.texto(), "superv");
    EXPECT_EQ(form.edSenhaUsu.texto(), "super");
}

TEST_F(FormSenhaQtTeste, SemPainelEnterNaSenhaConfirmaECancelarNaoDevolveTextos) {
    form.Caption = "Entre com a senha 153";
    bool painel = true;
    quandoModalAbrir([&](QWidget* modal) {
        auto* d = formulario(modal);
        if (!d) return;
        QApplication::setActiveWindow(d);
        painel = d->Panel1->isVisible();
        digita("super");
        enter();
        exigeFechado(d);
    });
    EXPECT_EQ(form.executaModal(), TFormSenha::kResultadoOK);
    EXPECT_FALSE(painel);
    EXPECT_EQ(form.EdSenha.texto(), "super");

    form.EdSenha.limpa();
    quandoModalAbrir([&](QWidget* modal) {
        QApplication::setActiveWindow(modal);
        digita("outra");
        clica(modal, "Cancelar");
    });
    EXPECT_EQ(form.executaModal(), TFormSenha::kResultadoCancelar);
    EXPECT_EQ(form.EdSenha.texto(), "");
}

// The whole road on the desktop: the access check shows this look through the interaction port.
TEST_F(FormSenhaQtTeste, VerificaAcessoMostraOFormularioNaTela) {
    InteracaoQt interacao;
    Sessao sessao(inst.motor, interacao);
    sessao.DirBaseLogin = inst.sessao.DirBaseLogin;
    sessao.DirDados = inst.sessao.DirDados;
    UsaFormSenhaQt(sessao);
    quandoModalAbrir([&](QWidget* modal) {
        QApplication::setActiveWindow(modal);
        EXPECT_EQ(modal->windowTitle(), "Entre com a senha 153");
        digita("ADMIN");
        enter();
        exigeFechado(modal);
    });
    EXPECT_TRUE(VerificaAcesso(sessao, 153));
}

}  // namespace
