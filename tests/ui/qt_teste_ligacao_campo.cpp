/*
 * Tests the field bindings that tie Qt controls to a table field. The controls show the current
 * row and follow navigation, and they are disabled when the table closes. A typed change reaches
 * the field on focus out, or before a post or a move if it was still pending. The tests also cover
 * edits refused by a callback, read-only use, invalid values reported through scripted messages,
 * values set by the program, typing into an empty table, and tables or controls destroyed first.
 * The fixture fills three rows, places every control in one form and opens the table. TearDown
 * then checks that every scripted message was used.
 */
#include "ui/qt_ligacao_campo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "ui/interacao_roteirizada.h"

namespace {

using motor::EstadoConjunto;
using motor::TipoCampo;
using motor::Valor;

// The same definition serves two file names; Nome is limited to 10 characters and Tipo to one.
motor::DefinicaoTabela clientes(const std::string& nome) {
    return {nome,
            {{"Codigo", TipoCampo::Inteiro, 0},
             {"Nome", TipoCampo::Texto, 10},
             {"Ativo", TipoCampo::Logico, 0},
             {"Tipo", TipoCampo::Texto, 1},
             {"Nascimento", TipoCampo::Data, 0},
             {"Obs", TipoCampo::Memo, 0},
             {"Valor", TipoCampo::Moeda, 0}},
            {{"", {"Codigo"}, true, true, false}}};
}

// The user leaves the control for the next one.
void sai(QWidget* w) {
    // sendEvent delivers the focus-out at once, without the control really holding focus.
    QFocusEvent evento(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &evento);
}

void digita(QLineEdit* edit, const QString& texto) {
    // Clears and retypes key by key, so the binding sees a user's edit rather than a setText.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, texto);
}

// Row 1 filled, row 2 blank but for its key and name, row 3 filled otherwise.
class LigacaoCampoTeste : public ::testing::Test {
protected:
    void SetUp() override {
        usaServidorDoTeste(m, pasta);
        m.defineAlias("Dados", pasta.path());
        m.banco("Dados").criaTabela(clientes("Clientes.DB"));
        m.banco("Dados").criaTabela(clientes("Vazia.DB"));
        motor::Tabela t(m, "Dados", "Clientes.DB");
        t.abre();
        // Valor arguments let a row pass {} for a blank field.
        auto linha = [&](int codigo, const char* nome, Valor ativo, Valor tipo, Valor nascimento, Valor obs) {
            t.insere();
            t.campo("Codigo") = codigo;
            t.campo("Nome") = nome;
            t.campo("Ativo") = ativo;
            t.campo("Tipo") = tipo;
            t.campo("Nascimento") = nascimento;
            t.campo("Obs") = obs;
            t.grava();
        };
        linha(1, "Ana", true, "F", "03/02/2001", "linha 1\nlinha 2");
        linha(2, "Bruno", {}, {}, {}, {});
        linha(3, "Carla", false, "J", "31/12/1999", "outra");

        // The layout reparents every control to the form, which then deletes them; the raw
        // pointers own nothing.
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{nome, valor, ativo, juridica, tipo, nascimento, obs})
            layout->addWidget(w);
        // Opened before the bindings are created, so each binding starts on row 1.
        tabela.abre();
    }

    // Every kind of control over the table, editing through the callback the form would give.
    void liga(OpcoesLigacao opcoes) {
        new LigacaoEdit(*nome, tabela, "Nome", roteiro, opcoes);
        new LigacaoEdit(*valor, tabela, "Valor", roteiro, opcoes);
        new LigacaoCheck(*ativo, tabela, "Ativo", roteiro, opcoes);
        // A check box on a text field: checked for "J", unchecked for "F".
        new LigacaoCheck(*juridica, tabela, "Tipo", roteiro, opcoes, "J", "F");
        // The combo shows the labels and stores the codes, so index 0 means "F" and index 1 means
        // "J".
        new LigacaoCombo(*tipo, tabela, "Tipo", roteiro, {"Física", "Jurídica"}, {"F", "J"}, opcoes);
        new LigacaoData(*nascimento, tabela, "Nascimento", roteiro, opcoes);
        new LigacaoMemo(*obs, tabela, "Obs", roteiro, opcoes);
    }
    OpcoesLigacao editaContando() {
        // Counts each request to edit and puts the table in edit; returning true lets the edit go
        // on.
        return {[this] {
            ++edicoes;
            tabela.edita();
            return true;
        }};
    }

    // The row as another cursor reads it from the database.
    Valor gravado(int codigo, const char* campo) {
        // A separate cursor reads only what was posted, not tabela's pending buffer.
        motor::Tabela t(m, "Dados", "Clientes.DB");
        t.abre();
        EXPECT_TRUE(t.buscaChave({codigo}));
        return t.valor(campo);
    }

    // Every message the test said to expect was shown.
    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }

    PastaTemporaria pasta;
    motor::Motor m;
    motor::Tabela tabela{m, "Dados", "Clientes.DB"};
    InteracaoRoteirizada roteiro;
    QWidget form;
    QLineEdit* nome = new QLineEdit;
    QLineEdit* valor = new QLineEdit;
    QCheckBox* ativo = new QCheckBox;
    QCheckBox* juridica = new QCheckBox;
    QComboBox* tipo = new QComboBox;
    QLineEdit* nascimento = new QLineEdit;
    QPlainTextEdit* obs = new QPlainTextEdit;
    int edicoes = 0;
};

TEST_F(LigacaoCampoTeste, MostraALinhaAtualESegueANavegacaoComCamposEmBranco) {
    liga({});
    struct Caso {
        QString nome, valor;
        bool ativo, juridica;
        int tipo;
        QString nascimento, obs;
    };
    const Caso linhas[] = {
        {"Ana", "", true, false, 0, "03/02/2001", "linha 1\nlinha 2"},
        {"Bruno", "", false, false, -1, "//", ""},  // blank fields: unchecked, no item, blank date
        {"Carla", "", false, true, 1, "31/12/1999", "outra"},
    };
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.nome.toStdString());
        EXPECT_EQ(nome->text(), l.nome);
        EXPECT_EQ(valor->text(), l.valor);
        EXPECT_EQ(ativo->isChecked(), l.ativo);
        EXPECT_EQ(juridica->isChecked(), l.juridica);
        EXPECT_EQ(tipo->currentIndex(), l.tipo);
        EXPECT_EQ(nascimento->text(), l.nascimento);
        EXPECT_EQ(obs->toPlainText(), l.obs);
        tabela.proximo();
    }
    // The edit's length limit comes from the field size of 10.
    EXPECT_EQ(nome->maxLength(), 10);

    tabela.anterior();
    tabela.fecha();
    // Closing the table disables every control in the form and blanks the edit.
    for (QWidget* w : form.findChildren<QWidget*>()) EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(nome->text(), "");
    tabela.abre();
    EXPECT_TRUE(nome->isEnabled() && obs->isEnabled());
    // Reopening shows the first row again.
    EXPECT_EQ(nome->text(), "Ana");
}

TEST_F(LigacaoCampoTeste, ODigitadoVaiAoCampoAoSairEOPostOMantem) {
    liga(editaContando());
    digita(nome, "Beatriz");
    // The first key asks the callback once, which puts the table in edit.
    EXPECT_EQ(tabela.estado(), EstadoConjunto::Edicao);
    EXPECT_EQ(edicoes, 1);
    EXPECT_EQ(tabela.valor("Nome"), Valor("Ana"));  // not yet: the user is still in the control
    sai(nome);
    EXPECT_EQ(tabela.valor("Nome"), Valor("Beatriz"));

    digita(valor, "12,5");
    sai(valor);
    ativo->click();
    juridica->click();  // the same field as the combo, which follows at once
    EXPECT_EQ(tipo->currentIndex(), 1);
    digita(nascimento, "05/01/2024");
    sai(nascimento);
    obs->moveCursor(QTextCursor::End);
    QTest::keyClicks(obs, " e 3");
    sai(obs);
    // Later changes in the same edit session do not ask again.
    EXPECT_EQ(edicoes, 1);

    tabela.grava();
    EXPECT_EQ(gravado(1, "Nome"), Valor("Beatriz"));
    // "12,5" with a comma decimal is stored as 12.5, and the typed date day/month/year is stored
    // as "2024-01-05".
    EXPECT_EQ(gravado(1, "Valor"), Valor(12.5));
    EXPECT_EQ(gravado(1, "Ativo"), Valor(false));
    EXPECT_EQ(gravado(1, "Tipo"), Valor("J"));
    EXPECT_EQ(gravado(1, "Nascimento"), Valor("2024-01-05"));
    EXPECT_EQ(gravado(1, "Obs"), Valor("linha 1\nlinha 2 e 3"));
    EXPECT_EQ(nome->text(), "Beatriz");

    tabela.proximo();
    QTest::keyClick(tipo, Qt::Key_Down);  // a choice is written at once
    EXPECT_EQ(tabela.valor("Tipo"), Valor("F"));
    EXPECT_TRUE(juridica->isEnabled() && !juridica->isChecked());
}

TEST_F(LigacaoCampoTeste, UmaMudancaQueNaoSaiuDoControleEGravadaAntesDoPostOuDaNavegacao) {
    liga({});
    digita(nome, "Zeca");
    // The change still pending in the control is written before the post.
    tabela.grava();
    EXPECT_EQ(gravado(1, "Nome"), Valor("Zeca"));

    digita(nascimento, "07/08/2020");
    // Moving to another row writes the pending date to row 1 first, then shows row 2.
    tabela.proximo();
    EXPECT_EQ(gravado(1, "Nascimento"), Valor("2020-08-07"));
    EXPECT_EQ(nascimento->text(), "//");  // row 2 shown, nothing left pending

    digita(nome, "Errado");
    // Cancelling drops the typed text and shows the row's value again.
    tabela.cancela();
    EXPECT_EQ(nome->text(), "Bruno");
    EXPECT_EQ(gravado(2, "Nome"), Valor("Bruno"));
}

TEST_F(LigacaoCampoTeste, EdicaoRecusadaRestauraOControleENaoTocaNaLinha) {
    liga({[this] {
        ++edicoes;
        return false;
    }});
    // Picking the item already shown changes nothing, so the callback is not asked.
    emit tipo->activated(0);  // the item already shown, picked again: nothing to edit
    EXPECT_EQ(edicoes, 0);

    digita(nome, "X");
    ativo->click();
    QTest::keyClick(tipo, Qt::Key_Down);
    digita(nascimento, "01/01/2000");
    QTest::keyClicks(obs, "y");
    sai(nome);

    // Each refused attempt asks the callback; only a lower bound is checked, not an exact count.
    EXPECT_GE(edicoes, 5);
    EXPECT_EQ(tabela.estado(), EstadoConjunto::Navegacao);
    EXPECT_EQ(nome->text(), "Ana");
    // Every control is restored to row 1's values, and the row stays in browse.
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(tipo->currentIndex(), 0);
    EXPECT_EQ(nascimento->text(), "03/02/2001");
    EXPECT_EQ(obs->toPlainText(), "linha 1\nlinha 2");
    EXPECT_EQ(gravado(1, "Nome"), Valor("Ana"));
}

TEST_F(LigacaoCampoTeste, SomenteLeituraNaoEdita) {
    // No callback, with the read-only flag set.
    liga({{}, true});
    EXPECT_TRUE(nome->isReadOnly() && nascimento->isReadOnly() && obs->isReadOnly());
    ativo->click();
    QTest::keyClick(tipo, Qt::Key_Down);
    // The click is undone: Ana's box stays checked, and the combo does not move.
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(tipo->currentIndex(), 0);
    EXPECT_EQ(tabela.estado(), EstadoConjunto::Navegacao);
}

TEST_F(LigacaoCampoTeste, ValorRecusadoMostraAMensagemENadaEEscrito) {
    liga({});
    struct Caso {
        QLineEdit* edit;
        const char* campo;
        QString digitado;
        std::string mensagem;
    };
    const Caso casos[] = {
        {nascimento, "Nascimento", "31/02/2024", "'31/02/2024' não é uma data válida"},
        {nascimento, "Nascimento", "12/0", "'12/0/' não é uma data válida"},
        {valor, "Valor", "abc", "'abc' não é um número válido para o campo Valor"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        const Valor antes = tabela.valor(c.campo);
        // The message must be scripted before the focus-out that triggers it.
        roteiro.esperaMensagem(c.mensagem, TipoMensagem::Erro);
        digita(c.edit, c.digitado);
        sai(c.edit);
        // The rejected text leaves the field's value unchanged.
        EXPECT_EQ(tabela.valor(c.campo), antes);
        // A post cannot take it either: the caller gets the same message and the row stays in edit.
        try {
            tabela.grava();
            ADD_FAILURE() << "o post aceitou o valor";
        } catch (const motor::ErroBanco& e) {
            EXPECT_EQ(e.what(), c.mensagem);
        }
        // A failed post leaves the row in edit, so it must be cancelled before the next case.
        EXPECT_EQ(tabela.estado(), EstadoConjunto::Edicao);
        tabela.cancela();
        EXPECT_EQ(tabela.valor(c.campo), antes);
    }
    EXPECT_EQ(gravado(1, "Nascimento"), Valor("2001-02-03"));
    EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();

    // Blank is a blank field, not an error.
    digita(nascimento, "");
    sai(nascimento);
    tabela.grava();
    // An emptied date control is stored as a null field.
    EXPECT_TRUE(gravado(1, "Nascimento").ehNulo());
}

TEST_F(LigacaoCampoTeste, ValoresPostosPeloProgramaAparecemSemApagarODigitado) {
    liga({});
    tabela.edita();
    tabela.campo("Obs") = "pelo programa";
    // A value set by the program while in edit shows in its control right away.
    EXPECT_EQ(obs->toPlainText(), "pelo programa");

    digita(nome, "Digitado");
    tabela.campo("Valor") = 7.25;
    EXPECT_EQ(valor->text(), "7,25");
    // Setting another field refreshes only that field's control; the typed name stays and is
    // posted.
    EXPECT_EQ(nome->text(), "Digitado");
    tabela.grava();
    EXPECT_EQ(gravado(1, "Nome"), Valor("Digitado"));

    tabela.aoNovoRegistro = [](motor::ConjuntoDados& c) { c.campo("Tipo") = "J"; };
    tabela.insere();
    EXPECT_EQ(nome->text(), "");
    // A new row shows blank controls except the default the hook set, so the combo shows Jurídica.
    EXPECT_EQ(tipo->currentIndex(), 1);
}

TEST_F(LigacaoCampoTeste, DigitarNumaTabelaVaziaIncluiComODigitado) {
    motor::Tabela vazia(m, "Dados", "Vazia.DB");
    vazia.abre();
    // With no options, typing into an empty table starts an insert instead of asking to edit.
    new LigacaoEdit(*nome, vazia, "Nome", roteiro);
    digita(nome, "Novo");
    EXPECT_EQ(vazia.estado(), EstadoConjunto::Insercao);
    EXPECT_EQ(nome->text(), "Novo");
    // The key must be set before the post.
    vazia.campo("Codigo") = 9;
    vazia.grava();
    EXPECT_EQ(vazia.quantidadeRegistros(), 1);
    EXPECT_EQ(vazia.valor("Nome"), Valor("Novo"));
}

TEST_F(LigacaoCampoTeste, ConjuntoOuControleQueMorreAntesNaoDeixaNadaPendurado) {
    {
        QLineEdit edit;
        QPlainTextEdit memo;
        auto curta = std::make_unique<motor::Tabela>(m, "Dados", "Clientes.DB");
        curta->abre();
        new LigacaoEdit(edit, *curta, "Nome", roteiro);
        new LigacaoMemo(memo, *curta, "Obs", roteiro);
        // The table is destroyed while its controls and bindings still exist.
        curta.reset();
        // Losing the table disables the bound controls.
        EXPECT_FALSE(edit.isEnabled());
        // The form may enable its controls as it likes: the user's typing reaches nothing.
        edit.setEnabled(true);
        memo.setEnabled(true);
        digita(&edit, "depois");
        sai(&edit);
        QTest::keyClicks(&memo, "z");
        EXPECT_EQ(edit.text(), "");
    }

    // A focused control with a change pending is destroyed: it loses focus while half gone.
    liga({});
    form.show();
    QApplication::setActiveWindow(&form);
    nome->setFocus();
    // Real focus is needed so that deleting the control makes it lose focus while it is being
    // destroyed.
    ASSERT_EQ(QApplication::focusWidget(), nome);
    digita(nome, "Pendente");
    // Deleted while focused with a change pending.
    delete nome;
    EXPECT_EQ(tabela.valor("Nome"), Valor("Ana"));  // nothing read from a control half gone
    // A deleted check box must not be touched by the navigation and updates that follow.
    delete ativo;
    tabela.proximo();
    tabela.edita();
    tabela.campo("Obs") = "segue";
    tabela.grava();
    // The remaining bindings still show values the program posts.
    EXPECT_EQ(obs->toPlainText(), "segue");
}

}  // namespace
