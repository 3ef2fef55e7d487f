// The "Parâmetros" form, headless: the configuration row it creates, edits and saves.

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/tabela.h"
#include "session/qt_fo_cad_parametros.h"
#include "tests/session/instalacao_teste.h"

using namespace motor;

namespace {

// The shared `tabela` only sets up data: it empties the table or writes a stored value before a
// form opens. Every check opens its own fresh Tabela, so it reads what was actually saved and
// never relies on this cursor's position.
class FoCadParametros : public testing::Test {
protected:
    InstalacaoTeste inst;
    // Members are built in declaration order, so `inst` and its motor exist before this table is
    // built from them.
    Tabela tabela{inst.motor, Sessao::kAlias, "QuovantaCfg.db"};

    void SetUp() override { tabela.abre(); }
    // Every scripted question or message must have been used by the end of each test, and the
    // summary shows what was left over.
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // The one row's Filial and value (nullopt when blank); fails when there is not exactly one row.
    std::pair<int, std::optional<bool>> linha() {
        // A new instance reads the row as stored, not as the form's open table holds it in memory.
        Tabela t(inst.motor, Sessao::kAlias, "QuovantaCfg.db");
        t.abre();
        EXPECT_EQ(t.quantidadeRegistros(), 1);
        const auto v = t.campo("NaoGeraMovEstoque");
        return {static_cast<int>(t.campo("Filial").comoInteiro()),
                v.ehNulo() ? std::nullopt : std::optional<bool>(v.comoBool())};
    }
    void defineValor(bool valor) {
        // The form works on the first row, so the value is written there. This gives each pass a
        // known stored value before the form opens.
        tabela.primeiro();
        tabela.edita();
        tabela.campo("NaoGeraMovEstoque") = valor;
        tabela.grava();
    }
    // Whether another desktop could edit the row now.
    bool linhaLivre() {
        // A second instance tries to take the row for editing. If that succeeds, nobody else holds
        // the row. The cancel releases it at once, so this probe never leaves the row locked for
        // the form.
        Tabela outra(inst.motor, Sessao::kAlias, "QuovantaCfg.db");
        outra.abre();
        try {
            outra.edita();
            outra.cancela();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // A form that deletes itself later is only destroyed when the posted DeferredDelete events are
    // sent. The `fo.isNull()` checks after closing depend on this call.
    static void processaExclusoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(FoCadParametros, TabelaVaziaGanhaUmaLinhaDaFilialEGravarGuardaTrue) {
    while (!tabela.vazio()) tabela.exclui();
    // The table is now empty, so the form has to create the row itself. Branch 2 differs from the
    // installation's branch 1, which shows that the new row takes the session's current branch.
    inst.sessao.FilialAtual = 2;

    QPointer<TfoCadParametros> fo = new TfoCadParametros(inst.sessao);
    fo->show();
    EXPECT_EQ(fo->windowTitle(), "Parâmetros");
    EXPECT_EQ(fo->chkNaoGeraMovEstoque->text(), "Não Gerar Movimentação de Estoque ao Encerrar OS");
    EXPECT_EQ(fo->btnGravar->text(), "Gravar");
    EXPECT_EQ(fo->btnCancelar->text(), "Cancelar");
    // While the form is open it keeps the row in edit state. This is why `linhaLivre()` is false
    // until the form saves or leaves.
    EXPECT_EQ(fo->tbQuovantaCfg.estado(), EstadoConjunto::Edicao);
    EXPECT_FALSE(linhaLivre());
    EXPECT_FALSE(fo->chkNaoGeraMovEstoque->isChecked());  // blank shows unchecked
    // The row is written as soon as the form opens, before Gravar, and its value stays blank.
    EXPECT_EQ(linha(), (std::pair<int, std::optional<bool>>{2, std::nullopt}));

    fo->chkNaoGeraMovEstoque->setChecked(true);
    fo->btnGravar->click();
    processaExclusoes();
    EXPECT_TRUE(fo.isNull());
    EXPECT_EQ(linha(), (std::pair<int, std::optional<bool>>{2, true}));
    EXPECT_TRUE(linhaLivre());
}

TEST_F(FoCadParametros, MostraOValorGuardadoEGravarTrocaOValor) {
    // Running both stored values checks the toggle in each direction: false to true, and true to
    // false.
    for (bool guardado : {false, true}) {
        SCOPED_TRACE(guardado);
        defineValor(guardado);
        QPointer<TfoCadParametros> fo = new TfoCadParametros(inst.sessao);
        fo->show();
        EXPECT_EQ(fo->chkNaoGeraMovEstoque->isChecked(), guardado);
        fo->chkNaoGeraMovEstoque->setChecked(!guardado);
        fo->btnGravar->click();
        processaExclusoes();
        EXPECT_TRUE(fo.isNull());
        EXPECT_EQ(linha(), (std::pair<int, std::optional<bool>>{1, !guardado}));
    }
}

TEST_F(FoCadParametros, CancelarOuFecharDeixaOValor) {
    // These are the two ways to leave without saving. Both must discard the unchecked box and also
    // release the row.
    const std::pair<const char*, std::function<void(TfoCadParametros&)>> modos[] = {
        {"Cancelar", [](TfoCadParametros& fo) { fo.btnCancelar->click(); }},
        {"fechar a janela", [](TfoCadParametros& fo) { fo.close(); }},
    };
    defineValor(true);
    for (const auto& [nome, fecha] : modos) {
        SCOPED_TRACE(nome);
        QPointer<TfoCadParametros> fo = new TfoCadParametros(inst.sessao);
        fo->show();
        fo->chkNaoGeraMovEstoque->setChecked(false);
        fecha(*fo);
        processaExclusoes();
        EXPECT_TRUE(fo.isNull());
        EXPECT_EQ(linha(), (std::pair<int, std::optional<bool>>{1, true}));
        EXPECT_TRUE(linhaLivre());
    }
}

TEST_F(FoCadParametros, LinhaPresaPorOutroDesktopPerguntaEGravarTentaDeNovo) {
    // Before the form opens, another instance takes the row for editing. The form then asks the
    // scripted question, gets Cancelar, and opens in navigation state. Once the other instance
    // lets go, Gravar still saves, so saving takes the row again by itself.
    Tabela outra(inst.motor, Sessao::kAlias, "QuovantaCfg.db");
    outra.abre();
    outra.edita();
    const ConferePergunta bloqueado{.botoes = Botoes::OKCancelar, .titulo = "Registro bloqueado"};
    inst.interacao.esperaPergunta("Existe outro usuário alterando este registro", Resposta::Cancelar, bloqueado);
    QPointer<TfoCadParametros> fo = new TfoCadParametros(inst.sessao);
    fo->show();
    EXPECT_EQ(fo->tbQuovantaCfg.estado(), EstadoConjunto::Navegacao);

    outra.cancela();
    fo->chkNaoGeraMovEstoque->setChecked(true);
    fo->btnGravar->click();
    processaExclusoes();
    EXPECT_TRUE(fo.isNull());
    EXPECT_EQ(linha(), (std::pair<int, std::optional<bool>>{1, true}));
}

}  // namespace
