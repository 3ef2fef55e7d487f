/*
 * Tests InteracaoQt by showing real modal dialogs and answering them from code. Each test calls
 * quandoModalAbrir before the blocking call, so a timer finds the dialog while its exec() runs.
 * The timer's callback records what the dialog shows into Visto or VistoEntrada, then clicks a
 * button by its text or sends a key. The cases cover message boxes (buttons, icons, default
 * titles, line breaks and plain text, Escape and the parent window), text entry (OK, cancel,
 * password, length limit) and running a custom modal.
 */
#include "ui/qt_interacao.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include "qt_modal.h"

namespace {

// A copy of what the live message box showed, taken before it closes. Its fields are compared
// after pergunta returns.
struct Visto {
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QString titulo, texto;
    Qt::TextFormat formato = Qt::AutoText;
    QStringList botoes;
    QWidget* pai = nullptr;
};

// Shows the question for real and answers it by clicking the button with the given text.
Resposta perguntaClicando(InteracaoQt& interacao, const std::string& texto, TipoMensagem tipo, Botoes botoes,
                          const QString& clicar, Visto& visto, const std::string& titulo = {}) {
    // The callback captures visto and clicar by reference. This holds because pergunta blocks
    // until the box closes, all within this function. A dialog of the wrong kind is closed, so
    // pergunta still returns instead of hanging.
    quandoModalAbrir([&](QWidget* modal) {
        auto* caixa = qobject_cast<QMessageBox*>(modal);
        if (!caixa) {
            ADD_FAILURE() << "o diálogo aberto não é uma caixa de mensagem";
            modal->close();
            return;
        }
        visto = {caixa->icon(), caixa->windowTitle(), caixa->text(), caixa->textFormat(),
                 textosDosBotoes(caixa), caixa->parentWidget()};
        // Sorted so the comparison does not depend on the order the box lays out its buttons.
        visto.botoes.sort();
        clica(caixa, clicar);
    });
    return interacao.pergunta(texto, tipo, botoes, titulo);
}

TEST(InteracaoQt, BotoesEmPortuguesIconeERespostaDoBotaoClicado) {
    struct Caso {
        TipoMensagem tipo;
        Botoes botoes;
        QString clicar;
        Resposta esperada;
        QStringList botoesVistos;  // sorted
        QMessageBox::Icon icone;
        QString tituloPadrao;
    };
    // No title is passed in these cases, so each expects the default title of its message type.
    const Caso casos[] = {
        {TipoMensagem::Informacao, Botoes::OK, "OK", Resposta::OK, {"OK"}, QMessageBox::Information, "Informação"},
        {TipoMensagem::Aviso, Botoes::OK, "OK", Resposta::OK, {"OK"}, QMessageBox::Warning, "Aviso"},
        {TipoMensagem::Erro, Botoes::OK, "OK", Resposta::OK, {"OK"}, QMessageBox::Critical, "Erro"},
        {TipoMensagem::Confirmacao, Botoes::SimNao, "Sim", Resposta::Sim, {"Não", "Sim"}, QMessageBox::Question,
         "Confirmação"},
        {TipoMensagem::Confirmacao, Botoes::SimNao, "Não", Resposta::Nao, {"Não", "Sim"}, QMessageBox::Question,
         "Confirmação"},
        {TipoMensagem::Aviso, Botoes::OKCancelar, "OK", Resposta::OK, {"Cancelar", "OK"}, QMessageBox::Warning,
         "Aviso"},
        {TipoMensagem::Aviso, Botoes::OKCancelar, "Cancelar", Resposta::Cancelar, {"Cancelar", "OK"},
         QMessageBox::Warning, "Aviso"},
        {TipoMensagem::Confirmacao, Botoes::SimNaoCancelar, "Não", Resposta::Nao, {"Cancelar", "Não", "Sim"},
         QMessageBox::Question, "Confirmação"},
        {TipoMensagem::Confirmacao, Botoes::SimNaoCancelar, "Cancelar", Resposta::Cancelar,
         {"Cancelar", "Não", "Sim"}, QMessageBox::Question, "Confirmação"},
    };
    InteracaoQt interacao;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clicar.toStdString() + " em " + c.botoesVistos.join('/').toStdString());
        Visto visto;
        EXPECT_EQ(perguntaClicando(interacao, "Gravar?", c.tipo, c.botoes, c.clicar, visto), c.esperada);
        EXPECT_EQ(visto.botoes, c.botoesVistos);
        EXPECT_EQ(visto.icone, c.icone);
        EXPECT_EQ(visto.titulo, c.tituloPadrao);
        EXPECT_EQ(visto.texto, "Gravar?");
    }
}

TEST(InteracaoQt, QuebrasDeLinhaDoProgramaViramLinhasNaTelaETextoNaoViraMarcacao) {
    InteracaoQt interacao;
    Visto visto;
    perguntaClicando(interacao, "Cliente <b>A&B</b>\r\nsem CPF\rContinuar?\n", TipoMensagem::Aviso, Botoes::OK, "OK",
                     visto, "Clientes");
    // "\r\n" and a lone "\r" each become "\n", and the final "\n" is kept. With PlainText format,
    // the tags and "&" show as typed.
    EXPECT_EQ(visto.texto, "Cliente <b>A&B</b>\nsem CPF\nContinuar?\n");
    EXPECT_EQ(visto.formato, Qt::PlainText);
    EXPECT_EQ(visto.titulo, "Clientes");
}

TEST(InteracaoQt, EscapeRespondeComOBotaoMaisCauteloso) {
    // Escape must answer with the most cautious button. OK alone gives OK, Sim/Não gives Não, and
    // any set with Cancelar gives Cancelar.
    const std::pair<Botoes, Resposta> casos[] = {
        {Botoes::OK, Resposta::OK},
        {Botoes::SimNao, Resposta::Nao},
        {Botoes::OKCancelar, Resposta::Cancelar},
        {Botoes::SimNaoCancelar, Resposta::Cancelar},
    };
    InteracaoQt interacao;
    for (const auto& [botoes, esperada] : casos) {
        quandoModalAbrir([](QWidget* modal) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &esc);
        });
        EXPECT_EQ(interacao.pergunta("Sair?", TipoMensagem::Confirmacao, botoes), esperada);
    }
}

TEST(InteracaoQt, CaixaFicaSobreAJanelaDada) {
    QWidget janela;
    janela.show();
    // The window passed to the constructor must become the message box's parent widget.
    InteracaoQt interacao(&janela);
    Visto visto;
    perguntaClicando(interacao, "Pronto.", TipoMensagem::Informacao, Botoes::OK, "OK", visto);
    EXPECT_EQ(visto.pai, &janela);
}

struct VistoEntrada {
    QString titulo, rotulo, valorInicial;
    QLineEdit::EchoMode eco = QLineEdit::Normal;
    QStringList botoes;
};

std::optional<std::string> entradaRespondendo(InteracaoQt& interacao, bool senha, const QString& digitar,
                                              const QString& clicar, VistoEntrada& visto) {
    // The text typed in is set in the dialog's line edit, replacing the initial "abc", before the
    // button is clicked.
    quandoModalAbrir([&](QWidget* modal) {
        auto* caixa = qobject_cast<QInputDialog*>(modal);
        auto* edit = caixa ? caixa->findChild<QLineEdit*>() : nullptr;
        if (!edit) {
            ADD_FAILURE() << "o diálogo aberto não é uma caixa de entrada de texto";
            modal->close();
            return;
        }
        visto = {caixa->windowTitle(), caixa->labelText(), edit->text(), edit->echoMode(), textosDosBotoes(caixa)};
        visto.botoes.sort();
        edit->setText(digitar);
        clica(caixa, clicar);
    });
    // Title, label and initial value are fixed, so only the password flag and the answer vary
    // between calls. The label's "\r\n" is expected back as "\n".
    return interacao.entrada("Acesso", "Senha do\r\nsupervisor:", "abc", senha);
}

TEST(InteracaoQt, EntradaDevolveOTextoDigitadoOuNadaAoCancelar) {
    InteracaoQt interacao;
    VistoEntrada visto;
    EXPECT_EQ(entradaRespondendo(interacao, false, "Ação 1", "OK", visto), std::optional<std::string>("Ação 1"));
    EXPECT_EQ(visto.titulo, "Acesso");
    EXPECT_EQ(visto.rotulo, "Senha do\nsupervisor:");
    EXPECT_EQ(visto.valorInicial, "abc");
    EXPECT_EQ(visto.eco, QLineEdit::Normal);
    EXPECT_EQ(visto.botoes, (QStringList{"Cancelar", "OK"}));

    // Cancelling gives nullopt even though "xyz" was typed.
    EXPECT_EQ(entradaRespondendo(interacao, false, "xyz", "Cancelar", visto), std::nullopt);
}

TEST(InteracaoQt, EntradaDeSenhaEscondeOQueSeDigita) {
    InteracaoQt interacao;
    VistoEntrada visto;
    EXPECT_EQ(entradaRespondendo(interacao, true, "s3nh@", "OK", visto), std::optional<std::string>("s3nh@"));
    EXPECT_EQ(visto.eco, QLineEdit::Password);
}

class DialogoContado : public DialogoModal {
public:
    std::string nomeDialogo() const override { return "TFormTeste"; }
    // Counts its calls and returns 7, so the test can tell that executa ran it exactly once and
    // passed its result through.
    int executaModal() override {
        ++vezes;
        return 7;
    }
    int vezes = 0;
};

TEST(InteracaoQt, ExecutaMostraODialogoEDevolveSeuResultado) {
    InteracaoQt interacao;
    DialogoContado dialogo;
    EXPECT_EQ(interacao.executa(dialogo), 7);
    EXPECT_EQ(dialogo.vezes, 1);
}

}  // namespace

TEST(InteracaoQt, EntradaLimitadaNaoAceitaMaisQueOTamanho) {
    InteracaoQt interacao;
    // Starts at -1 so the check fails if the dialog never appeared.
    int limite = -1;
    quandoModalAbrir([&](QWidget* modal) {
        auto* caixa = qobject_cast<QInputDialog*>(modal);
        auto* edit = caixa ? caixa->findChild<QLineEdit*>() : nullptr;
        if (!edit) {
            ADD_FAILURE() << "o diálogo aberto não é uma caixa de entrada de texto";
            modal->close();
            return;
        }
        limite = edit->maxLength();
        // Nine characters are typed with a limit of 8, so the last "6" is refused and the answer
        // is "ABC12345".
        QTest::keyClicks(edit, "ABC123456");
        clica(caixa, "OK");
    });
    EXPECT_EQ(interacao.entradaLimitada("Incluir Novo", "Placa do Veiculo", 8), std::optional<std::string>("ABC12345"));
    EXPECT_EQ(limite, 8);
}
