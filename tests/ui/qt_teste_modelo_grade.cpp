/*
 * Checks the grid model that shows an engine table or query in blocks of
 * ModeloGrade::kTamanhoBloco rows. The suite builds one temporary database of kLinhas rows whose
 * fields all derive from Codigo, so codigosOnde can recompute every expected column. Each test
 * opens a model over a table, an index, a filter, a range or an open query, usually wraps it in
 * QAbstractItemModelTester, reads every block with carregaTudo and compares the first column with
 * the expected codes. Other tests check the display text, the bookmarks that map rows to records,
 * and that the model leaves the caller's cursor where it was.
 */
#include "ui/qt_modelo_grade.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

namespace {

using motor::DefinicaoTabela;
using motor::TipoCampo;
using motor::Valor;

// Large enough that the first block is not the whole table, since the opening test expects
// canFetchMore to be true after construction.
constexpr int kLinhas = 3000;

// Nome runs against Codigo, so the "PorNome" order is Codigo descending.
std::string nomeDe(int codigo) {
    char s[32];
    // Codigo 1 gives "Item 3000" and Codigo 3000 gives "Item 0001"; the four-digit zero padding
    // keeps text order equal to numeric order.
    std::snprintf(s, sizeof s, "Item %04d", kLinhas + 1 - codigo);
    return s;
}

std::string emissaoDe(int codigo) {
    char s[32];
    // The month cycles 1..12 and the day 1..28, so every date is valid; Codigo 7 gives
    // "2024-08-08".
    std::snprintf(s, sizeof s, "2024-%02d-%02d", codigo % 12 + 1, codigo % 28 + 1);
    return s;
}

DefinicaoTabela itens(const std::string& nome) {
    // The unnamed index on Codigo gives the order a source without an index name follows, as the
    // range and filter cases show; PorNome orders by Nome.
    return {nome,
            {{"Codigo", TipoCampo::Inteiro, 0},
             {"Nome", TipoCampo::Texto, 30},
             {"Emissao", TipoCampo::Data, 0},
             {"Valor", TipoCampo::Moeda, 0},
             {"Grupo", TipoCampo::Inteiro, 0}},
            {{"", {"Codigo"}, true, true, false}, {"PorNome", {"Nome"}, false, false, false}}};
}

void insere(motor::Motor& m, const std::string& tabela, int de, int ate) {
    // Uses its own table cursor and commits every row in one transaction; an open model sees the
    // new rows only after recarrega.
    motor::Tabela t(m, "Dados", tabela);
    t.abre();
    motor::Transacao transacao(t.banco());
    for (int i = de; i <= ate; ++i) {
        t.insere();
        t.campo("Codigo") = i;
        t.campo("Nome") = nomeDe(i);
        t.campo("Emissao") = emissaoDe(i);
        // Valor is Codigo plus a quarter, shown as "7,25" for Codigo 7, and Grupo cycles 0, 1, 2.
        t.campo("Valor") = i + 0.25;
        t.campo("Grupo") = i % 3;
        t.grava();
    }
    transacao.confirma();
}

// Reads blocks until the model has every row; a model that never ends fails instead of hanging.
int carregaTudo(ModeloGrade& modelo) {
    int buscas = 0;
    while (modelo.canFetchMore({}) && buscas < 10000) {
        modelo.fetchMore({});
        ++buscas;
    }
    // The 10000 cap only ends the loop; this check then reports a model that still claims more
    // rows.
    EXPECT_FALSE(modelo.canFetchMore({}));
    return buscas;
}

std::vector<int> coluna(const ModeloGrade& modelo, int c) {
    std::vector<int> r;
    // Reads the displayed text and converts it to int, so it only suits integer columns such as
    // Codigo at column 0.
    for (int l = 0; l < modelo.rowCount(); ++l) r.push_back(modelo.index(l, c).data().toString().toInt());
    return r;
}

std::vector<int> codigosOnde(bool descendente, const std::function<bool(int)>& passa) {
    std::vector<int> r;
    for (int k = 1; k <= kLinhas; ++k) {
        // k runs 1..kLinhas; descending maps it to kLinhas + 1 - k, giving 3000, 2999, ..., which
        // is the PorNome order.
        const int i = descendente ? kLinhas + 1 - k : k;
        if (passa(i)) r.push_back(i);
    }
    return r;
}

class ModeloGradeTeste : public ::testing::Test {
protected:
    // Runs once for the whole suite: every test shares this database and its kLinhas rows, none of
    // them changes Itens.DB, and any table a test adds stays until the suite ends.
    static void SetUpTestSuite() {
        pasta = new PastaTemporaria;
        m = new motor::Motor;
        usaServidorDoTeste(*m, *pasta);
        m->defineAlias("Dados", pasta->path());
        m->banco("Dados").criaTabela(itens("Itens.DB"));
        insere(*m, "Itens.DB", 1, kLinhas);
    }
    static void TearDownTestSuite() {
        // The engine is deleted before the folder its alias points at.
        delete m;
        delete pasta;
    }

    // Fatal mode aborts the test on any broken model contract. Declared after the model, the
    // returned tester is destroyed first, while the model it watches still exists.
    static std::unique_ptr<QAbstractItemModelTester> verifica(ModeloGrade& modelo) {
        return std::make_unique<QAbstractItemModelTester>(&modelo,
                                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    static inline PastaTemporaria* pasta = nullptr;
    static inline motor::Motor* m = nullptr;
};

TEST_F(ModeloGradeTeste, LeUmBlocoAoAbrirEOsDemaisAoRolarNaOrdemDaTabela) {
    // Index PorNome with no order, filter or range, so rows come in Nome order, which is Codigo
    // descending.
    ModeloGrade modelo(*m, {"Dados", "Itens.DB", "PorNome", {}, {}, {}});
    // Construction already reads the first block.
    EXPECT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoBloco);
    EXPECT_TRUE(modelo.canFetchMore({}));
    auto tester = verifica(modelo);  // it fetches a block of its own
    ASSERT_EQ(modelo.columnCount(), 5);
    EXPECT_EQ(modelo.headerData(3, Qt::Horizontal).toString(), "Valor");

    // A view scrolled to its end asks for the next block.
    QTableView vista;
    vista.setModel(&modelo);
    vista.resize(400, 300);
    vista.show();
    // Taken after the tester's own fetch, so only the block the scroll asks for is counted.
    const int antes = modelo.rowCount();
    // Qt views call fetchMore when scrolled to the bottom, so moving the bar to its maximum must
    // add exactly one block.
    vista.verticalScrollBar()->setValue(vista.verticalScrollBar()->maximum());
    EXPECT_EQ(modelo.rowCount(), antes + ModeloGrade::kTamanhoBloco);

    carregaTudo(modelo);
    EXPECT_EQ(modelo.rowCount(), kLinhas);
    EXPECT_EQ(coluna(modelo, 0), codigosOnde(true, [](int) { return true; }));
    // The last PorNome row is Codigo 1, whose name is "Item 3000".
    EXPECT_EQ(modelo.index(kLinhas - 1, 1).data().toString(), "Item 3000");
}

TEST_F(ModeloGradeTeste, MostraDatasEDecimaisComoNaTelaENumerosAlinhadosADireita) {
    // Only the listed fields become columns, in the list's order and with the given headers.
    ModeloGrade modelo(*m, {"Dados", "Itens.DB", {}, {}, {}, {}},
                       {{"Emissao", "Emissão"}, {"Valor", "Valor R$"}, {"Nome", "Descrição"}});
    auto tester = verifica(modelo);
    ASSERT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Emissão");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Valor R$");
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), "Descrição");
    // Row 6 is Codigo 7: month 8, day 8.
    EXPECT_EQ(modelo.index(6, 0).data().toString(), "08/08/2024");
    EXPECT_EQ(modelo.index(6, 1).data().toString(), "7,25");
    EXPECT_EQ(modelo.index(6, 2).data().toString(), "Item 2994");
    // Only the currency column is right aligned; the date and text columns give no alignment value
    // at all.
    EXPECT_EQ(modelo.index(6, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(modelo.index(6, 0).data(Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(modelo.index(6, 2).data(Qt::TextAlignmentRole).isValid());

    // A column naming a field the table lacks makes the constructor throw.
    EXPECT_THROW(ModeloGrade(*m, {"Dados", "Itens.DB", {}, {}, {}, {}}, {{"Inexistente", "X"}}), motor::ErroBanco);
}

TEST_F(ModeloGradeTeste, TextoDaCelulaEOQueAGradeMostraEmUtf8) {
    const auto numero = [](const Valor& v) { return QString("Nº %1").arg(v.comoInteiro(), 4, 10, QChar('0')); };
    // The filter Codigo <= 300 leaves 300 rows in Codigo order, so row 6 is Codigo 7.
    ModeloGrade modelo(*m, {"Dados", "Itens.DB", {}, {}, "Codigo <= 300", {}},
                       {{"Codigo", "Cód.", numero}, {"Emissao", "Emissão"}, {"Valor", "Valor"}, {"Nome", "Nome"}});
    carregaTudo(modelo);
    ASSERT_EQ(modelo.rowCount(), 300);
    // textoCelula must give the same text as the display role, as UTF-8.
    for (int l = 0; l < modelo.rowCount(); ++l)
        for (int c = 0; c < modelo.columnCount(); ++c)
            ASSERT_EQ(modelo.textoCelula(l, c), modelo.index(l, c).data().toString().toStdString()) << l << ", " << c;
    EXPECT_EQ(modelo.textoCelula(6, 0), "Nº 0007");
    EXPECT_EQ(modelo.textoCelula(6, 1), "08/08/2024");
    // A row or column outside the model gives an empty string instead of failing.
    EXPECT_EQ(modelo.textoCelula(300, 0), "") << "a row not read";
    EXPECT_EQ(modelo.textoCelula(0, 4), "") << "a column it does not have";
}

TEST_F(ModeloGradeTeste, RespeitaFiltroEFaixa) {
    struct Caso {
        const char* nome;
        OrigemGrade origem;
        std::vector<int> esperados;
    };
    // Range on PorNome: names "Item 0100".."Item 0199" are Codigo 2901 down to 2802, and Grupo = 0
    // keeps the multiples of 3. Order "Grupo;Nome": Grupo 0 holds 3, 6, 9, which Nome sorts as 9,
    // 6, 3; then Grupo 1 gives 10, 7, 4, 1 and Grupo 2 gives 8, 5, 2.
    const Caso casos[] = {
        {"filtro", {"Dados", "Itens.DB", {}, {}, "Grupo = 1", {}}, codigosOnde(false, [](int i) { return i % 3 == 1; })},
        {"faixa na chave",
         {"Dados", "Itens.DB", {}, {}, {}, std::make_pair(std::vector<Valor>{100}, std::vector<Valor>{399})},
         codigosOnde(false, [](int i) { return i >= 100 && i <= 399; })},
        {"faixa num índice e filtro",
         {"Dados", "Itens.DB", "PorNome", {}, "Grupo = 0",
          std::make_pair(std::vector<Valor>{"Item 0100"}, std::vector<Valor>{"Item 0199"})},
         codigosOnde(true, [](int i) { return i >= 2802 && i <= 2901 && i % 3 == 0; })},
        {"ordem por campos", {"Dados", "Itens.DB", {}, "Grupo;Nome", "Codigo <= 10", {}}, {9, 6, 3, 10, 7, 4, 1, 8, 5, 2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ModeloGrade modelo(*m, caso.origem);
        auto tester = verifica(modelo);
        carregaTudo(modelo);
        EXPECT_EQ(coluna(modelo, 0), caso.esperados);
    }
}

TEST_F(ModeloGradeTeste, RolarNaoMoveOCursorDoFormularioEOMarcadorOPosicionaNaLinhaEscolhida) {
    // A form cursor on PorNome moved five times sits on the sixth row, which is Codigo 2995.
    motor::Tabela formulario(*m, "Dados", "Itens.DB");
    formulario.defineIndice("PorNome");
    formulario.abre();
    for (int i = 0; i < 5; ++i) formulario.proximo();
    const int64_t antes = formulario.marcador();
    ASSERT_EQ(formulario.valor("Codigo").comoInteiro(), kLinhas - 5);

    // The model reads through its own cursor, so loading every row must leave the form's bookmark
    // and record unchanged.
    ModeloGrade modelo(*m, {"Dados", "Itens.DB", "PorNome", {}, {}, {}});
    auto tester = verifica(modelo);
    carregaTudo(modelo);
    EXPECT_EQ(formulario.marcador(), antes);
    EXPECT_EQ(formulario.valor("Codigo").comoInteiro(), kLinhas - 5);
    // The form's sixth row is row 5 of the model.
    EXPECT_EQ(modelo.linhaDoMarcador(antes), 5);

    const int escolhida = 2500;
    // A row's bookmark moves the form to that row's record, and the form's new bookmark maps back
    // to the same row.
    formulario.irParaMarcador(modelo.marcadorDaLinha(escolhida));
    EXPECT_EQ(formulario.valor("Codigo").comoInteiro(), coluna(modelo, 0)[escolhida]);
    EXPECT_EQ(modelo.linhaDoMarcador(formulario.marcador()), escolhida);
    // An unknown bookmark gives -1.
    EXPECT_EQ(modelo.linhaDoMarcador(-7), -1);
}

TEST_F(ModeloGradeTeste, SobreUmaConsultaDeixaAConsultaOndeEstava) {
    // The query is open and has been walked nine times, so it sits on Codigo 10 before the model
    // exists.
    motor::Consulta q(*m, "Dados", "SELECT Codigo, Valor FROM Itens WHERE Codigo <= 600 ORDER BY Codigo");
    q.abre();
    for (int i = 0; i < 9; ++i) q.proximo();
    ASSERT_EQ(q.valor("Codigo").comoInteiro(), 10);

    // Built over the open query instead of a table; reading rows must not move the query.
    ModeloGrade modelo(q, {{"Codigo", "Cód."}, {"Valor", "Valor"}});
    EXPECT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoBloco);
    EXPECT_EQ(q.valor("Codigo").comoInteiro(), 10);
    auto tester = verifica(modelo);
    carregaTudo(modelo);
    EXPECT_EQ(coluna(modelo, 0), codigosOnde(false, [](int i) { return i <= 600; }));
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Cód.");
    EXPECT_EQ(q.valor("Codigo").comoInteiro(), 10);
    EXPECT_FALSE(q.eof());

    // Row 99 of the Codigo-ordered rows is Codigo 100.
    q.irParaMarcador(modelo.marcadorDaLinha(99));
    EXPECT_EQ(q.valor("Codigo").comoInteiro(), 100);

    // A caller that walked to the end stays at the end.
    q.ultimo();
    q.proximo();
    ASSERT_TRUE(q.eof());
    // Reloading after the caller reached end-of-file still reads all 600 rows and leaves the query
    // at eof on its last record.
    modelo.recarrega();
    carregaTudo(modelo);
    EXPECT_EQ(modelo.rowCount(), 600);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.valor("Codigo").comoInteiro(), 600);
}

TEST_F(ModeloGradeTeste, TabelaVaziaNaoTemLinhasEAposRecarregarMostraAsNovas) {
    // Vazia.DB is created in the shared database and stays there for the rest of the suite.
    m->banco("Dados").criaTabela(itens("Vazia.DB"));
    ModeloGrade modelo(*m, {"Dados", "Vazia.DB", {}, {}, {}, {}});
    auto tester = verifica(modelo);
    EXPECT_EQ(modelo.rowCount(), 0);
    // An empty table has nothing more to fetch, yet its columns and headers still come from the
    // table's fields.
    EXPECT_FALSE(modelo.canFetchMore({}));
    ASSERT_EQ(modelo.columnCount(), 5);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Codigo");

    // Exactly one block: the model still knows there is nothing after it.
    insere(*m, "Vazia.DB", 1, ModeloGrade::kTamanhoBloco);
    // Rows added after opening are not seen until recarrega.
    EXPECT_EQ(modelo.rowCount(), 0);
    modelo.recarrega();
    EXPECT_EQ(modelo.rowCount(), ModeloGrade::kTamanhoBloco);
    EXPECT_FALSE(modelo.canFetchMore({}));
}

}  // namespace
