// Closing the main menu closes the windows opened from it, each by its own rules; one that stays
// open keeps the menu open.
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/fo_menu_orc_trevik.h"
#include "app/menu_filial.h"
#include "registers/qt_fo_cad_marcas.h"
#include "tests/app/shell_teste.h"

namespace {

// A window whose own rules keep it open while it says so.
class JanelaQueRecusa : public QWidget {
public:
    using QWidget::QWidget;
    bool recusa = true;

protected:
    void closeEvent(QCloseEvent* evento) override {
        if (recusa) evento->ignore();
        else QWidget::closeEvent(evento);
    }
};

// The branch selection of company 1 with the main menu opened from it.
TfoMenuOrcTrevik* acessa(ShellTeste& t, TMenuFilial& mf) {
    // Points the session alias at the first company's folder before the branch selection is shown,
    // then presses Acessar; callers check the returned menu against nullptr before using it.
    t.app->apontaAlias(t.pastaDaEmpresa(0));
    mf.show();
    mf.BtnAcessar->click();
    return mf.menuPrincipal();
}

// Closed windows can be queued for deferred deletion, and processing events alone does not run
// those deletions, so they are flushed here so that the QPointer checks see the deletion.
void liberaFechadas() {
    processaEventos();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FechaMenuPrincipal, RegistroEmEdicaoFechaComoFecharia) {
    ShellTeste t;
    TMenuFilial mf(*t.app);
    TfoMenuOrcTrevik* menu = acessa(t, mf);
    ASSERT_NE(menu, nullptr);
    // Triggering the entry returns nothing, so the register window is found afterwards among the
    // top-level widgets.
    menu->entrada("TfoCadMarcas")->trigger();
    QPointer<TfoCadMarcas> marcas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = dynamic_cast<TfoCadMarcas*>(w)) marcas = m;
    ASSERT_TRUE(marcas);
    marcas->BtnIncluir->click();
    ASSERT_TRUE(marcas->editando());
    marcas->edDescricao->setText(QStringLiteral("Marca em edição"));
    // The grid's layout file is named by the grid's object name inside DirIni; asserting it is
    // absent first means its presence after the close shows that the close saved it.
    const auto layoutGrade = t.app->sessao.DirIni + marcas->Grade->objectName().toStdString() + ".ini";
    ASSERT_FALSE(std::filesystem::exists(layoutGrade));

    // The register is still in insert mode with a typed description when the menu closes.
    menu->close();
    liberaFechadas();
    // Closing a register while editing is its "Cancelar": no row, and the grid's layout kept.
    EXPECT_TRUE(marcas.isNull());
    EXPECT_TRUE(std::filesystem::exists(layoutGrade));
    // An empty MarcVeic.db shows that the pending insert was discarded and not posted.
    motor::Tabela tabela(t.motor, Sessao::kAlias, "MarcVeic.db");
    tabela.abre();
    EXPECT_TRUE(tabela.vazio());
    EXPECT_TRUE(mf.isVisible());
    EXPECT_EQ(mf.menuPrincipal(), nullptr);
    EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
}

TEST(FechaMenuPrincipal, JanelaQueNaoFechaMantemOMenuAberto) {
    using Argumentos = std::vector<std::string>;
    // The case runs with and without command-line arguments, because with arguments the final
    // close ends the program instead of returning to the branch selection.
    for (const Argumentos& argumentos : {Argumentos{}, Argumentos{"qualquer"}}) {
        SCOPED_TRACE(argumentos.empty() ? "sem argumentos" : "com argumentos");
        ShellTeste t(1, argumentos);
        QPointer<JanelaQueRecusa> janela;
        // Replaces what this menu entry opens with a refusing window; the lambda fills the test's
        // QPointer so the window can be reached and checked after it is created.
        t.app->janelas["TfoConsOrdServComEmpenho"] = {[&](Aplicacao&, QWidget* pai) {
                                                          janela = new JanelaQueRecusa(pai);
                                                          return janela.data();
                                                      },
                                                      false, false, 0};
        TMenuFilial mf(*t.app);
        TfoMenuOrcTrevik* menu = acessa(t, mf);
        ASSERT_NE(menu, nullptr);
        menu->entrada("TfoConsOrdServComEmpenho")->trigger();
        ASSERT_TRUE(janela && janela->isVisible());

        // First close: the window refuses, so the menu keeps its window and stays registered, the
        // branch selection stays hidden and the program keeps running.
        menu->close();
        liberaFechadas();
        ASSERT_EQ(mf.menuPrincipal(), menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(janela && janela->isVisible());
        EXPECT_FALSE(mf.isVisible());
        EXPECT_FALSE(t.app->encerrado());

        // Once the window accepts closing, the same close goes through.
        janela->recusa = false;
        menu->close();
        liberaFechadas();
        // The window is accepted as either deleted or merely hidden.
        EXPECT_TRUE(janela.isNull() || !janela->isVisible());
        if (argumentos.empty()) {
            EXPECT_EQ(mf.menuPrincipal(), nullptr);
            EXPECT_TRUE(mf.isVisible());
        } else {
            EXPECT_TRUE(t.app->encerrado());
        }
        EXPECT_TRUE(t.interacao.concluido()) << t.interacao.resumo();
    }
}

}  // namespace
