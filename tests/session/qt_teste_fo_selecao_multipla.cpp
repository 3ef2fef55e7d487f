// The search and multi-selection dialog on the desktop, headless: typing a search, picking with
// the keyboard and the mouse, what confirming writes into the caller's edit, the messages, and
// the list's column layout.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/tabela.h"
#include "session/qt_fo_selecao_multipla.h"
#include "tests/session/instalacao_teste.h"

namespace {

// The query renames its fields Codigo and Descricao. The tests search the dialog under both of
// these names, while the key field and the ordering are passed separately to AbreSelecaoMultipla.
const char* const kSelClientes = " SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor ";

void processaEventos() { QApplication::processEvents(); }

// The model has no row count until a query runs. For that case this returns an empty list, so an
// expectation fails with a message instead of crashing on a null model.
QStringList coluna(const QTableView& grade, int c) {
    QStringList r;
    const auto* m = grade.model();
    if (!m) return r;
    for (int l = 0; l < m->rowCount(); ++l) r << m->data(m->index(l, c)).toString();
    return r;
}

QPoint centroDaLinha(const QTableView& grade, int linha) {
    // The point is the centre of the row's column-1 cell. Every mouse event aimed at a row in
    // these tests uses it.
    return grade.visualRect(grade.model()->index(linha, 1)).center();
}

// A view takes a double click on the row its first click pressed.
void duploClique(QTableView& grade, int linha) {
    // Both events target the same point, so the double click lands on the index the first click
    // made current.
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, centroDaLinha(grade, linha));
    QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, centroDaLinha(grade, linha));
}

class FoSelecaoMultiplaTeste : public testing::Test {
protected:
    InstalacaoTeste inst;
    QLineEdit edit;

    void SetUp() override {
        motor::Tabela t(inst.motor, Sessao::kAlias, "CLIFOR.DB");
        t.abre();
        // Six clients belong to branch 1 and one to branch 2. Client 30 also contains "Silva", so
        // every "silva" search proves that the `filial=1` filter holds. Client 14's name has an
        // apostrophe, and the "brien" search must still find it. NUMERO is just code times ten,
        // for example 14 gives 140.
        const std::tuple<int, int, const char*> clientes[] = {
            {1, 10, "José da Silva"}, {1, 11, "Silva Peças Ltda"}, {1, 12, "Maria Souza"},
            {1, 13, "Auto Elétrica Silva"}, {1, 14, "O'Brien Motores"}, {1, 15, "100% Peças"},
            {2, 30, "Silva da Filial Dois"},
        };
        for (const auto& [filial, codigo, nome] : clientes) {
            t.insere();
            t.campo("Filial") = filial;
            t.campo("Cod_Clifor") = codigo;
            t.campo("NOME") = nome;
            t.campo("NUMERO") = codigo * 10;
            t.grava();
        }
    }
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // Opens the dialog over the branch's clients, ordered by code; `usa` acts on it while it is
    // up and returns its result code.
    bool abre(int maximo, const std::function<int(TFoSelecaoMultipla&)>& usa, const std::string& separador = {}) {
        // The script runs this callback when the dialog opens modally. It shows the dialog, lets
        // pending events settle, and then hands it to `usa`. If `usa` left the dialog open, the
        // callback rejects it so the test cannot hang. The value returned becomes what
        // AbreSelecaoMultipla reports.
        inst.interacao.esperaDialogo("TFoSelecaoMultipla", [&](DialogoModal& d) {
            auto& fo = dynamic_cast<TFoSelecaoMultipla&>(d);
            fo.show();
            processaEventos();
            const int r = usa(fo);
            if (fo.isVisible()) fo.reject();
            return r;
        });
        // `edit` works in both directions. Its comma-separated codes seed the picked list when the
        // dialog opens, and on confirmation it receives the picked codes. Each code is wrapped in
        // `separador` and the codes are joined with commas, for example "'11','12'". On cancel the
        // edit is left alone.
        return AbreSelecaoMultipla(inst.sessao, Sessao::kAlias, kSelClientes, " Where filial=1", maximo, &edit, separador,
                                   "Codigo", "Nome", "Cod_Clifor", "Order by Codigo");
    }
    static void tecla(QWidget* alvo, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(alvo, k, m); }
    static void focoEm(QWidget* w) {
        w->setFocus();
        // Focus changes are applied through the event loop, so they are processed before any key
        // is sent to the widget.
        processaEventos();
    }
};

TEST_F(FoSelecaoMultiplaTeste, EscolhaUnicaDigitandoEDandoDuploCliqueEscreveOCodigo) {
    // With a maximum of one, a double click confirms at once. It replaces the earlier text "antes"
    // instead of adding to it.
    edit.setText("antes");
    const bool confirmou = abre(1, [&](TFoSelecaoMultipla& fo) {
        EXPECT_EQ(fo.windowTitle(), QStringLiteral("Filtro de Seleção Multipla :"));
        EXPECT_EQ(fo.GrupoFiltro->title(), QStringLiteral("Opções de Filtro"));
        EXPECT_EQ(fo.cbPesquisarEm->currentText(), QStringLiteral("Descricao"));
        EXPECT_EQ(fo.cbLogico->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(fo.BtnLocalizar->text(), QStringLiteral("  Localizar"));
        EXPECT_EQ(fo.GrupoSelecao->title(), QStringLiteral("Seleção"));
        QStringList dicas, rotulos;
        for (const QPushButton* b : {fo.BtnAdiciona, fo.BtnRemove, fo.BtnLimpa, fo.BtnConfirma, fo.BtnCancela,
                                     fo.BtnInserirTodos})
            dicas << b->toolTip();
        EXPECT_EQ(dicas, (QStringList{"Adiciona Item P/ Filtro", "Remove Item do Filtro", "Limpa Itens Selecionados",
                                      "F3 - Confirma Seleção", "Cancela Seleção", "Inserir Todos os Itens do Filtro"}));
        for (const QLabel* l : fo.GrupoFiltro->findChildren<QLabel*>()) rotulos << l->text();
        EXPECT_EQ(rotulos, (QStringList{"Pesquisar Em", "Valor", "Lógico"}));
        EXPECT_EQ(fo.cbLogico->count(), 2);
        EXPECT_EQ(fo.cbLogico->itemText(0), QStringLiteral("Iniciando"));
        EXPECT_EQ(fo.cbLogico->itemText(1), QStringLiteral("Contendo"));
        EXPECT_EQ(fo.DbgLista->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Endereço"));
        // Only branch-1 clients appear, in code order. Client 30 of branch 2 is left out.
        EXPECT_EQ(coluna(*fo.DbgLista, 0), (QStringList{"10", "11", "12", "13", "14", "15"}));
        // The text after "-reg" is the number of listed rows: 6 here, and 1 after the search
        // below.
        EXPECT_EQ(fo.StatusBar->currentMessage(),
                  QStringLiteral("Pressione F3 para fechar tela de seleção com o resultado atual ou ESC para sair sem "
                                 "alterar a seleção atual-reg 6"));
        EXPECT_EQ(QApplication::focusWidget(), fo.edValor);

        QTest::keyClicks(fo.edValor, QStringLiteral("brien"));
        EXPECT_EQ(fo.edValor->text(), QStringLiteral("BRIEN"));  // typed in upper case
        // The default mode is Contendo, so "BRIEN" is matched anywhere in the name without regard
        // to case. Only "O'Brien Motores" (code 14) contains it.
        tecla(fo.edValor, Qt::Key_Return);
        EXPECT_EQ(coluna(*fo.DbgLista, 0), QStringList{"14"});
        EXPECT_TRUE(fo.StatusBar->currentMessage().endsWith(QStringLiteral("-reg 1")));
        // Because the maximum is one, picking this row confirms the dialog and closes it.
        duploClique(*fo.DbgLista, 0);
        EXPECT_FALSE(fo.isVisible());
        return fo.result();
    });
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(edit.text(), QStringLiteral("14"));
}

TEST_F(FoSelecaoMultiplaTeste, PreSelecionadosTecladoEF3) {
    // The edit's codes 12 and 15 are loaded into the picked list in that order, together with
    // their names from the table.
    edit.setText("12,15");
    const bool confirmou = abre(999, [&](TFoSelecaoMultipla& fo) {
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), (QStringList{"12", "15"}));
        EXPECT_EQ(coluna(*fo.DbgSelecao, 1), (QStringList{"Maria Souza", "100% Peças"}));

        // Enter in the search field moves to the text; Enter there searches.
        focoEm(fo.cbPesquisarEm);
        // Return on the field chooser moves focus to the value field instead of confirming the
        // dialog.
        tecla(fo.cbPesquisarEm, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), fo.edValor);
        QTest::keyClicks(fo.edValor, QStringLiteral("silva"));
        // Iniciando needs the name to start with "SILVA", so only 11 "Silva Peças Ltda" is listed.
        // Contendo, used next, also finds 10 and 13, but never client 30 of branch 2.
        fo.cbLogico->setCurrentText(QStringLiteral("Iniciando"));
        tecla(fo.edValor, Qt::Key_Return);
        EXPECT_EQ(coluna(*fo.DbgLista, 0), QStringList{"11"});
        fo.cbLogico->setCurrentText(QStringLiteral("Contendo"));
        // The keypad Enter starts a search just as Return does.
        tecla(fo.edValor, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(coluna(*fo.DbgLista, 0), (QStringList{"10", "11", "13"}));

        // The arrows move the current row; the button picks it and moves on.
        focoEm(fo.DbgLista);
        // Focusing the list makes row 0 current, but it does not select it.
        EXPECT_EQ(fo.DbgLista->currentIndex().row(), 0);
        tecla(fo.DbgLista, Qt::Key_Down);
        tecla(fo.DbgLista, Qt::Key_Down);
        EXPECT_TRUE(fo.DbgLista->selectionModel()->selectedRows().isEmpty());  // moved, not marked
        // Two Down presses from row 0 reach row 2, which is code 13. The button appends it after
        // the pre-picked 12 and 15.
        fo.BtnAdiciona->click();
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), (QStringList{"12", "15", "13"}));
        // Adding 13 did not leave the current row above row 2, so two Up presses land on row 0
        // (code 10). That row is then added, and the current row moves on to row 1.
        tecla(fo.DbgLista, Qt::Key_Up);
        tecla(fo.DbgLista, Qt::Key_Up);
        fo.BtnAdiciona->click();
        EXPECT_EQ(fo.DbgLista->currentIndex().row(), 1);  // on to the next row

        // Removing the picked list's current row.
        fo.DbgSelecao->setCurrentIndex(fo.DbgSelecao->model()->index(1, 0));
        // Row 1 of the picked list is 15. Removing it leaves the other codes in the order they
        // were picked: 12, 13, 10.
        fo.BtnRemove->click();
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), (QStringList{"12", "13", "10"}));

        // F3 confirms from the list. The edit receives the picked codes in picked-list order,
        // joined by commas, with no wrapper because the separator is empty.
        tecla(fo.DbgLista, Qt::Key_F3);
        EXPECT_FALSE(fo.isVisible());
        return fo.result();
    });
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(edit.text(), QStringLiteral("12,13,10"));
}

TEST_F(FoSelecaoMultiplaTeste, EnterConfirmaSoComAlgoSelecionadoEEscCancela) {
    // In the first round the pre-pick is cleared, so Enter has nothing to confirm and the dialog
    // stays up. Escape then cancels, even after a row has been added.
    edit.setText("11");
    EXPECT_FALSE(abre(999, [&](TFoSelecaoMultipla& fo) {
        fo.BtnLimpa->click();
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), QStringList{});
        focoEm(fo.DbgLista);
        tecla(fo.DbgLista, Qt::Key_Return);
        EXPECT_TRUE(fo.isVisible());
        fo.BtnAdiciona->click();
        tecla(fo.DbgLista, Qt::Key_Escape);
        EXPECT_FALSE(fo.isVisible());
        return fo.result();
    }));
    EXPECT_EQ(edit.text(), QStringLiteral("11"));  // cancelled: untouched

    // In this round the untouched "11" is pre-picked again. Two Down presses from row 0 reach code
    // 12, so Return confirms 11 and 12. The "'" separator wraps each code in quotes.
    EXPECT_TRUE(abre(999, [&](TFoSelecaoMultipla& fo) {
        focoEm(fo.DbgLista);
        tecla(fo.DbgLista, Qt::Key_Down);
        tecla(fo.DbgLista, Qt::Key_Down);
        fo.BtnAdiciona->click();
        tecla(fo.DbgLista, Qt::Key_Return);
        EXPECT_FALSE(fo.isVisible());
        return fo.result();
    }, "'"));
    EXPECT_EQ(edit.text(), QStringLiteral("'11','12'"));
}

TEST_F(FoSelecaoMultiplaTeste, ConfirmarSemSelecionarLevaALinhaClicada) {
    EXPECT_TRUE(abre(999, [&](TFoSelecaoMultipla& fo) {
        // When confirming with an empty picked list, the clicked row is used instead: row 3 is
        // code 13. In the second round that 13 is pre-picked and then cleared, and with no row
        // clicked the edit ends up empty.
        QTest::mouseClick(fo.DbgLista->viewport(), Qt::LeftButton, {}, centroDaLinha(*fo.DbgLista, 3));
        fo.BtnConfirma->click();
        return fo.result();
    }));
    EXPECT_EQ(edit.text(), QStringLiteral("13"));
    EXPECT_TRUE(abre(999, [&](TFoSelecaoMultipla& fo) {
        fo.BtnLimpa->click();
        fo.BtnConfirma->click();
        return fo.result();
    }));
    EXPECT_EQ(edit.text(), QString());
}

TEST_F(FoSelecaoMultiplaTeste, MensagensDoMaximoEDeInserirTodosSemNada) {
    edit.setText("10");
    abre(2, [&](TFoSelecaoMultipla& fo) {
        inst.interacao.esperaMensagem("Selecione um ou mais registros, ou faça alguma pesquisa para selecionar os "
                                      "registros!",
                                      TipoMensagem::Erro);
        fo.BtnInserirTodos->click();
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), QStringList{"10"});

        QTest::keyClicks(fo.edValor, QStringLiteral("silva"));
        inst.interacao.esperaMensagem("O numero máximo de registros possiveis de selecionar já foi ultrapassado!",
                                      TipoMensagem::Informacao);
        fo.BtnInserirTodos->click();
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), (QStringList{"10", "11"}));

        inst.interacao.esperaMensagem("O numero máximo de registros possiveis de selecionar já foi ultrapassado!",
                                      TipoMensagem::Informacao);
        // With the picked list already full, a double click on row 4 only shows the message. The
        // dialog stays open, is then rejected, and the edit keeps "10".
        duploClique(*fo.DbgLista, 4);
        EXPECT_TRUE(fo.isVisible());
        return fo.result();
    });
    EXPECT_EQ(edit.text(), QStringLiteral("10"));
}

TEST_F(FoSelecaoMultiplaTeste, CtrlECliqueMarcamLinhasParaInserirTodos) {
    EXPECT_TRUE(abre(999, [&](TFoSelecaoMultipla& fo) {
        auto* vista = fo.DbgLista->viewport();
        QTest::mouseClick(vista, Qt::LeftButton, {}, centroDaLinha(*fo.DbgLista, 4));
        EXPECT_TRUE(fo.DbgLista->selectionModel()->selectedRows().isEmpty());
        QTest::mouseClick(vista, Qt::LeftButton, Qt::ControlModifier, centroDaLinha(*fo.DbgLista, 4));
        QTest::mouseClick(vista, Qt::LeftButton, Qt::ControlModifier, centroDaLinha(*fo.DbgLista, 1));
        EXPECT_EQ(fo.DbgLista->selectionModel()->selectedRows().size(), 2);
        fo.BtnInserirTodos->click();
        EXPECT_EQ(coluna(*fo.DbgSelecao, 0), (QStringList{"11", "14"}));
        tecla(fo.DbgLista, Qt::Key_F3);
        return fo.result();
    }));
    EXPECT_EQ(edit.text(), QStringLiteral("11,14"));
}

TEST_F(FoSelecaoMultiplaTeste, PesquisaInteiraInvalidaMostraOErroEAListaFica) {
    abre(999, [&](TFoSelecaoMultipla& fo) {
        // Searching in Codigo reads the text as an integer. For "1X" the engine's message is
        // shown, and the list keeps the earlier result, 13.
        fo.cbPesquisarEm->setCurrentText(QStringLiteral("Codigo"));
        QTest::keyClicks(fo.edValor, QStringLiteral("13"));
        fo.BtnLocalizar->click();
        EXPECT_EQ(coluna(*fo.DbgLista, 0), QStringList{"13"});
        fo.edValor->setText(QStringLiteral("1X"));
        inst.interacao.esperaMensagem("'1X' não é um valor inteiro válido para o campo Codigo", TipoMensagem::Erro);
        fo.BtnLocalizar->click();
        EXPECT_EQ(coluna(*fo.DbgLista, 0), QStringList{"13"});
        return fo.result();
    });
}

TEST_F(FoSelecaoMultiplaTeste, TextoDePesquisaLongoDemaisERecusadoEAListaFica) {
    abre(999, [&](TFoSelecaoMultipla& fo) {
        QTest::keyClicks(fo.edValor, QStringLiteral("silva"));
        fo.BtnLocalizar->click();
        const QStringList antes = coluna(*fo.DbgLista, 0);
        EXPECT_EQ(antes, (QStringList{"10", "11", "13"}));
        // More than 255 characters is refused with a message before any search runs, so the listed
        // rows stay as they were.
        fo.edValor->setText(QString(60000, QLatin1Char('A')));  // pasted
        inst.interacao.esperaMensagem("O texto da pesquisa pode ter no máximo 255 caracteres.", TipoMensagem::Erro);
        fo.BtnLocalizar->click();
        EXPECT_EQ(coluna(*fo.DbgLista, 0), antes);
        return fo.result();
    });
}

TEST_F(FoSelecaoMultiplaTeste, TituloClicadoOrdenaEFicaAzul) {
    abre(999, [&](TFoSelecaoMultipla& fo) {
        // The tester checks the model's signals and data while the header clicks re-sort it, and
        // fails at once on any inconsistency.
        QAbstractItemModelTester verificador(fo.DbgLista->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Clicking section 1 sorts by name: 15 "100% Peças", 13 "Auto…", 10 "José…", 12 "Maria…",
        // 14 "O'Brien…", 11 "Silva…". Only the sorted section's header gets a blue foreground, and
        // the other section returns no value.
        fo.DbgLista->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(coluna(*fo.DbgLista, 0), (QStringList{"15", "13", "10", "12", "14", "11"}));
        const auto cor = [&](int c) { return fo.DbgLista->model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole); };
        EXPECT_EQ(cor(1).value<QBrush>().color(), QColor(Qt::blue));
        EXPECT_FALSE(cor(0).isValid());
        fo.DbgLista->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(coluna(*fo.DbgLista, 0), (QStringList{"10", "11", "12", "13", "14", "15"}));
        EXPECT_EQ(cor(0).value<QBrush>().color(), QColor(Qt::blue));
        EXPECT_FALSE(cor(1).isValid());
        return fo.result();
    });
}

TEST_F(FoSelecaoMultiplaTeste, DuploCliqueNoPainelDeBotoesEscondeEMostraASelecao) {
    abre(999, [&](TFoSelecaoMultipla& fo) {
        EXPECT_TRUE(fo.GrupoSelecao->isVisible());
        // A double click on the button panel hides the selection group, and a second double click
        // shows it again.
        QTest::mouseDClick(fo.PanelBotoes, Qt::LeftButton);
        EXPECT_FALSE(fo.GrupoSelecao->isVisible());
        QTest::mouseDClick(fo.PanelBotoes, Qt::LeftButton);
        EXPECT_TRUE(fo.GrupoSelecao->isVisible());
        return fo.result();
    });
}

TEST_F(FoSelecaoMultiplaTeste, ColunasDaTabelaGuardadasERemovidasPeloMenu) {
    // The widths file is named after the table in the query (Clifor) and sits in the session's ini
    // folder.
    const auto arquivo = std::filesystem::path(inst.sessao.DirIni) / "Arq_ini_colunas_sw_Clifor.ini";
    abre(999, [&](TFoSelecaoMultipla& fo) {
        EXPECT_EQ(fo.selecao.sArqColunas, arquivo.string());
        // These are the default widths when no file exists. The section resized to 222 is saved by
        // the time the dialog closes and is read back on the next open.
        EXPECT_EQ(fo.DbgLista->horizontalHeader()->sectionSize(0), 43);
        EXPECT_EQ(fo.DbgLista->horizontalHeader()->sectionSize(1), 407);
        EXPECT_EQ(fo.DbgLista->horizontalHeader()->sectionSize(2), 100);
        fo.DbgLista->horizontalHeader()->resizeSection(2, 222);
        return fo.result();
    });
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    abre(999, [&](TFoSelecaoMultipla& fo) {
        EXPECT_EQ(fo.DbgLista->horizontalHeader()->sectionSize(2), 222);
        EXPECT_EQ(fo.RemoverArquivoColunas->text(), QStringLiteral("Remover Arquivo de Configurações de Colunas"));
        // The menu action deletes the widths file and puts the defaults back at once. The separate
        // FoSelecaoMultipla.ini is left in place.
        fo.RemoverArquivoColunas->trigger();
        EXPECT_FALSE(std::filesystem::exists(arquivo));
        EXPECT_EQ(fo.DbgLista->horizontalHeader()->sectionSize(2), 100);
        return fo.result();
    });
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(inst.sessao.DirIni) / "FoSelecaoMultipla.ini"));
}

}  // namespace
