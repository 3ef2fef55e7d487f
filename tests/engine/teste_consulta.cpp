// Local SQL: results walked like a table, names as the program writes them, parameters
// always bound, ALTER TABLE through the engine, tables of another folder, in-memory tables.

#include "dois_bancos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/sql_local.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;
namespace fs = std::filesystem;

namespace {


// The unnamed first index covers Filial and Cod_Reduz, the pair that buscaChave({1, 1}) looks up
// in UpdateInformaLinhasAfetadas; the second index covers Descricao.
DefinicaoTabela produtos() {
    return {"Estproma.DB",
            {{"Filial", TipoCampo::SmallInt, 0},
             {"Cod_Reduz", TipoCampo::Inteiro, 0},
             {"Descricao", TipoCampo::Texto, 30},
             {"Grupo", TipoCampo::SmallInt, 0},
             {"Preco", TipoCampo::Moeda, 0},
             {"DataCad", TipoCampo::Data, 0}},
            {{"", {"Filial", "Cod_Reduz"}, true, true, false}, {"Descricao", {"Descricao"}, false, false, false}}};
}

class ConsultaTeste : public TesteNosDoisBancos {
protected:
    PastaTemporaria pasta;
    Motor motor;
    void SetUp() override {
        // When usaBanco returns false, SetUp stops before the table exists, so no row below is
        // written for that database.
        if (!usaBanco(motor, pasta.path(), "Tarsel")) return;
        motor.banco("Tarsel").criaTabela(produtos());
        Tabela t(motor, "Tarsel", "Estproma.DB");
        t.abre();
        // Sums the tests rely on: three rows are in group 3, Preco adds up to 205.5 over all four,
        // and the two Filial 1 rows dated 2024 add up to 120.5 + 45.0 = 165.5.
        struct {
            int filial, cod;
            const char* desc;
            int grupo;
            double preco;
            const char* data;
        } linhas[] = {{1, 1, "Pastilha de freio", 3, 120.5, "05/01/2024"},
                      {1, 2, "Óleo 5W30", 3, 45.0, "20/02/2024"},
                      {1, 3, "ação especial", 7, 10.0, "01/03/2023"},
                      {2, 1, "Filtro de ar", 3, 30.0, "15/02/2024"}};
        for (auto& l : linhas) {
            t.insere();
            t.campo("Filial") = l.filial;
            t.campo("Cod_Reduz") = l.cod;
            t.campo("Descricao") = l.desc;
            t.campo("Grupo") = l.grupo;
            t.campo("Preco") = l.preco;
            t.campo("DataCad") = l.data;
            t.grava();
        }
    }
};

// Filial 1 and year 2024 leave codes 1 and 2, as code 3 is from 2023 and the last row is Filial 2.
// Both are in group 3, so one group results, with Qtd 2 and Total 165.5.
TEST_P(ConsultaTeste, SelectComAgregadoDataEParametrosCaminhaComoTabela) {
    Consulta q(motor, "Tarsel",
               "SELECT Grupo, COUNT(*) AS Qtd, SUM(Preco) AS Total FROM \"Estproma.DB\" "
               "WHERE Filial = :Filial AND ANO(DataCad) = :Ano GROUP BY Grupo ORDER BY Grupo");
    q.defineParametro("Filial", 1);
    // The parameter name is accepted with or without its leading colon.
    q.defineParametro(":Ano", 2024);
    q.abre();
    ASSERT_EQ(q.quantidadeRegistros(), 1);
    EXPECT_EQ(q.campo("Grupo").comoInteiro(), 3);
    EXPECT_EQ(q.campo("Qtd").comoInteiro(), 2);
    EXPECT_DOUBLE_EQ(q.campo("Total").comoReal(), 165.5);
    // SUM over a Moeda field comes back typed Real, not Moeda.
    EXPECT_EQ(q.campo("Total").tipo(), TipoCampo::Real);
    q.proximo();
    EXPECT_TRUE(q.eof());
}

TEST_P(ConsultaTeste, NomesDeTabelaComoOProgramaEscreveEUpperComAcentos) {
    // The unquoted lowercase "Estproma.db" must resolve to the table, and UPPER must turn "ação
    // especial" into 'AÇÃO ESPECIAL', so only code 3 matches.
    Consulta q(motor, "Tarsel",
               "SELECT Cod_Reduz, DataCad FROM Estproma.db WHERE UPPER(Descricao) = 'AÇÃO ESPECIAL' AND Filial IN (1, 2)");
    q.abre();
    ASSERT_EQ(q.quantidadeRegistros(), 1);
    EXPECT_EQ(q.campo("Cod_Reduz").comoInteiro(), 3);
    EXPECT_EQ(q.campo("DataCad").tipo(), TipoCampo::Data);
    EXPECT_EQ(q.campo("DataCad").comoTexto(), "01/03/2023");
}

TEST_P(ConsultaTeste, ParametroHostilEhSoUmValor) {
    // Here the table is named without its extension.
    Consulta q(motor, "Tarsel", "SELECT * FROM Estproma WHERE Descricao = :D");
    // Quotes, semicolon and comment marker stay inside one bound value. No Descricao equals it,
    // and the table still exists afterwards.
    q.defineParametro("D", "x' OR '1'='1'; DROP TABLE Estproma; --");
    q.abre();
    EXPECT_EQ(q.quantidadeRegistros(), 0);
    EXPECT_TRUE(motor.banco("Tarsel").existeTabela("Estproma.DB"));
}

// Blanks come first going up and last going down, and LIKE ignores the case of letters, on both
// databases: lists in the program's own order look the same whichever database serves them.
TEST_P(ConsultaTeste, OrdemComBrancosELikeComoNoSqlite) {
    {
        // Adds code 4 with Descricao and Grupo never set. COALESCE(Grupo, 9) treating it as 9
        // shows that the blank Grupo is read as NULL.
        Tabela t(motor, "Tarsel", "Estproma.DB");
        t.abre();
        t.insere();
        t.campo("Filial") = 1;
        t.campo("Cod_Reduz") = 4;
        t.grava();
    }
    // Trace for Filial 1: ascending Descricao gives blank 4, "Pastilha" 1, "ação" 3, "Óleo" 2.
    // Grupo then Descricao DESC gives 4 with a NULL group, then group 3 as 2 before 1, and LIMIT 3
    // cuts 3 (group 7). COALESCE DESC gives 4 as 9, 3 as 7, then 1 and 2. The inner LIMIT 2 keeps
    // 4 and 1. NOT LIKE '%DE%' drops 1 ("de freio") and leaves out the blank row 4.
    const struct {
        const char* sql;
        std::vector<int64_t> codigos;
    } casos[] = {
        {"SELECT Cod_Reduz FROM Estproma WHERE Filial = 1 ORDER BY Descricao", {4, 1, 3, 2}},
        {"SELECT Cod_Reduz FROM Estproma WHERE Filial = 1 ORDER BY Descricao DESC", {2, 3, 1, 4}},
        {"SELECT Cod_Reduz FROM Estproma WHERE Filial = 1 ORDER BY Grupo, Descricao DESC LIMIT 3", {4, 2, 1}},
        {"SELECT Cod_Reduz FROM Estproma WHERE Filial = 1 ORDER BY COALESCE(Grupo, 9) DESC, Descricao", {4, 3, 1, 2}},
        {"SELECT x.Cod_Reduz FROM (SELECT Cod_Reduz, Descricao FROM Estproma WHERE Filial = 1 "
         "ORDER BY Descricao ASC LIMIT 2) x ORDER BY x.Cod_Reduz DESC",
         {4, 1}},
        {"SELECT Cod_Reduz FROM Estproma WHERE Filial = 1 AND (Descricao LIKE 'PASTILHA%' OR Descricao LIKE '%w30') "
         "ORDER BY Cod_Reduz",
         {1, 2}},
        {"SELECT Cod_Reduz FROM Estproma WHERE Filial = 1 AND Descricao NOT LIKE '%DE%' ORDER BY Cod_Reduz", {2, 3}},
    };
    for (const auto& c : casos) {
        // Each failure is labelled with the statement that produced it.
        SCOPED_TRACE(c.sql);
        Consulta q(motor, "Tarsel", c.sql);
        q.abre();
        std::vector<int64_t> codigos;
        for (; !q.eof(); q.proximo()) codigos.push_back(q.campo("Cod_Reduz").comoInteiro());
        EXPECT_EQ(codigos, c.codigos);
    }
}

TEST_P(ConsultaTeste, UpdateInformaLinhasAfetadas) {
    // Group 3 holds codes 1 and 2 of Filial 1 and code 1 of Filial 2, hence three rows affected.
    Consulta q(motor, "Tarsel", "UPDATE Estproma SET Preco = Preco * 2 WHERE Grupo = :G");
    q.defineParametro("G", 3);
    q.executaSql();
    EXPECT_EQ(q.linhasAfetadas(), 3);
    Tabela t(motor, "Tarsel", "Estproma.DB");
    t.abre();
    ASSERT_TRUE(t.buscaChave({1, 1}));
    // Row (1, 1) went from 120.5 to 120.5 * 2 = 241.0.
    EXPECT_DOUBLE_EQ(t.campo("Preco").comoReal(), 241.0);
}

TEST_P(ConsultaTeste, AlterTableAddCriaCamposComTiposDoPrograma) {
    // CHAR(10) must become Texto of size 10, BOOLEAN must become Logico, and BLOB(1,1) must become
    // Memo.
    Consulta q(motor, "Tarsel", "ALTER TABLE \"Estproma.DB\" ADD Obs CHAR(10), ADD Ativo BOOLEAN, ADD Nota BLOB(1,1)");
    q.executaSql();
    // The definition is looked up by the lowercase name without ".DB".
    const auto& def = motor.banco("Tarsel").definicao("estproma");
    ASSERT_NE(def.campo("Obs"), nullptr);
    EXPECT_EQ(def.campo("Obs")->tipo, TipoCampo::Texto);
    EXPECT_EQ(def.campo("Obs")->tamanho, 10);
    EXPECT_EQ(def.campo("Ativo")->tipo, TipoCampo::Logico);
    EXPECT_EQ(def.campo("Nota")->tipo, TipoCampo::Memo);
    Tabela t(motor, "Tarsel", "Estproma");
    t.abre();
    // edita runs right after abre, on the row the table opened on.
    t.edita();
    // The 18-character text is cut to the field's 10 characters when written.
    t.campo("Obs") = "texto longo demais";
    t.grava();
    EXPECT_EQ(t.campo("Obs").comoTexto(), "texto long");
    EXPECT_EQ(t.quantidadeRegistros(), 4);  // data kept
}

TEST_P(ConsultaTeste, AlterTableMalEscritoEhErro) {
    // An unknown type name in ADD raises ErroBanco rather than producing a field.
    Consulta q(motor, "Tarsel", "ALTER TABLE Estproma ADD Obs WHATEVER(3)");
    EXPECT_THROW(q.executaSql(), ErroBanco);
}

// The storage would run the first statement and drop the rest without a word.
TEST_P(ConsultaTeste, TextoComMaisDeUmComandoEhRecusadoSemExecutarNada) {
    const char* mensagem = "O texto SQL tem mais de um comando; execute um comando de cada vez";
    // Each text has a real second statement. The semicolon may come after a quoted ';', before a
    // comment line, or after ALTER or SELECT, and it must still be found.
    const char* varios[] = {
        "UPDATE Estproma SET Preco = 0; DELETE FROM Estproma",
        "UPDATE Estproma SET Preco = 0 WHERE Descricao = 'a;b'; DELETE FROM Estproma",
        "UPDATE Estproma SET Preco = 0;\n-- limpa\nDELETE FROM Estproma;",
        "ALTER TABLE Estproma ADD Obs CHAR(10); DELETE FROM Estproma",
        "SELECT * FROM Estproma; DELETE FROM Estproma",
    };
    for (const char* sql : varios) {
        Consulta q(motor, "Tarsel", sql);
        try {
            // Texts starting with SELECT are opened; the rest are executed, so both paths are
            // checked for the refusal.
            if (std::string(sql).rfind("SELECT", 0) == 0) q.abre();
            else q.executaSql();
            // Reached only when the text was not refused.
            ADD_FAILURE() << "aceito: " << sql;
        } catch (const ErroBanco& e) {
            EXPECT_EQ(std::string(e.what()), mensagem) << sql;
        }
    }
    // Proof that nothing ran: still four rows and Preco summing to 205.5, so neither UPDATE Preco
    // = 0 nor DELETE executed, and no Obs field was added.
    Consulta todos(motor, "Tarsel", "SELECT SUM(Preco) AS Total, COUNT(*) AS Qtd FROM Estproma");
    todos.abre();
    EXPECT_EQ(todos.campo("Qtd").comoInteiro(), 4);
    EXPECT_DOUBLE_EQ(todos.campo("Total").comoReal(), 205.5);
    EXPECT_EQ(motor.banco("Tarsel").definicao("estproma").campo("Obs"), nullptr);
}

TEST_P(ConsultaTeste, PontoEVirgulaFinalTextosEComentariosNaoSaoOutroComando) {
    // The semicolons inside a string, a block comment and a line comment do not count. Neither do
    // trailing ones with only blanks between them, so this is one statement.
    Consulta u(motor, "Tarsel", "UPDATE Estproma SET Descricao = 'a;b' /* ; */ WHERE Cod_Reduz = 3 -- ;\n;  \n; ");
    u.executaSql();
    EXPECT_EQ(u.linhasAfetadas(), 1);
    Consulta a(motor, "Tarsel", "ALTER TABLE Estproma ADD Obs CHAR(10);\n");
    a.executaSql();
    EXPECT_NE(motor.banco("Tarsel").definicao("estproma").campo("Obs"), nullptr);
    // A quoted alias holding ';' and a trailing "-- fim" after the final semicolon still make a
    // single statement.
    Consulta q(motor, "Tarsel", "SELECT \"Descricao\" AS \"a;b\" FROM Estproma WHERE Descricao = 'a;b'; -- fim");
    q.abre();
    EXPECT_EQ(q.quantidadeRegistros(), 1);
}

TEST_P(ConsultaTeste, TabelaDeOutraPastaPeloCaminhoCompleto) {
    PastaTemporaria registro;
    // A database is addressed by the folder path itself, not by a name.
    motor.banco(registro.path()).criaTabela({"Empresa.db",
                                            {{"Codigo", TipoCampo::SmallInt, 0}, {"Nome", TipoCampo::Texto, 30}},
                                            {{"", {"Codigo"}, true, true, false}}});
    // With an empty database name, the table is reached by its full path.
    Tabela e(motor, "", registro.path() + "/Empresa.db");
    e.abre();
    e.insere();
    e.campo("Codigo") = 1;
    e.campo("Nome") = "Oficina Central";
    e.grava();
    // The quoted full path names a table outside Tarsel inside a Tarsel query. Code 2 has Filial
    // 1, which joins to Codigo 1.
    Consulta q(motor, "Tarsel",
               "SELECT e.Nome, p.Descricao FROM \"" + registro.path() +
                   "/Empresa.db\" e JOIN Estproma p ON p.Filial = e.Codigo WHERE p.Cod_Reduz = 2");
    q.abre();
    ASSERT_EQ(q.quantidadeRegistros(), 1);
    EXPECT_EQ(q.campo("Nome").comoTexto(), "Oficina Central");
    EXPECT_EQ(q.campo("Descricao").comoTexto(), "Óleo 5W30");
}

TEST_P(ConsultaTeste, FiltroLocalizaEProcuraSobreOResultado) {
    Consulta q(motor, "Tarsel", "SELECT * FROM Estproma ORDER BY Filial, Cod_Reduz");
    q.abre();
    // The two flags are ignoraMaiusculas and chaveParcial, in that order. "óleo" finds "Óleo 5W30"
    // only with both: case ignored on an accented letter, and a partial key.
    EXPECT_TRUE(q.localiza("Descricao", {"óleo"}, {true, true}));
    EXPECT_EQ(q.campo("Cod_Reduz").comoInteiro(), 2);
    // Several fields are joined with ';' and matched position by position with the values.
    auto r = q.procura("Filial;Cod_Reduz", {2, 1}, "Descricao");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].comoTexto(), "Filtro de ar");
    EXPECT_EQ(q.campo("Cod_Reduz").comoInteiro(), 2);  // procura does not move
    // Rows 1 (120.5) and 2 (45.0) pass. The Filial 2 row of group 3 costs 30.0 and fails.
    q.defineFiltro("Grupo = 3 and Preco > 40");
    q.defineFiltrado(true);
    EXPECT_EQ(q.quantidadeRegistros(), 2);
    // The doubled quote makes the whole of "x' or 1=1 --" one literal, which matches no row.
    q.defineFiltro("Descricao = 'x'' or 1=1 --'");
    EXPECT_EQ(q.quantidadeRegistros(), 0);
    // An unknown field is rejected when the filter is set, not when it is first applied.
    EXPECT_THROW(q.defineFiltro("Inexistente = 1"), ErroBanco);
    // A query result cannot be edited.
    EXPECT_THROW(q.edita(), ErroBanco);
}

TEST(TraduzNomesTabelas, SoNomesDeTabelaForaDeTextos) {
    // This callback throws if called, proving that the conversion needed no table from another
    // folder.
    auto nenhum = [](const std::string&) -> std::string { throw std::logic_error("não deveria anexar"); };
    // "OrcaOfic.DB" becomes the quoted lowercase name without its extension, while 'X.db' inside a
    // string is left alone.
    EXPECT_EQ(traduzNomesTabelas("SELECT a.Nome FROM OrcaOfic.DB a WHERE a.Obs = 'X.db'", nenhum),
              "SELECT a.Nome FROM \"orcaofic\" a WHERE a.Obs = 'X.db'");
    EXPECT_EQ(traduzNomesTabelas("SELECT * FROM \"Filial.db\" WHERE t = 'it''s \"A.db\"'", nenhum),
              "SELECT * FROM \"filial\" WHERE t = 'it''s \"A.db\"'");
    // The folder of a full path goes to the callback, and its result is prefixed to the quoted
    // lowercase table name.
    EXPECT_EQ(traduzNomesTabelas("SELECT * FROM \"/x/y/Empresa.DB\"", [](const std::string& p) { return "[" + p + "]"; }),
              "SELECT * FROM [/x/y].\"empresa\"");
    // a quoted name beside a quote stays apart from it, never one name with a doubled quote
    EXPECT_EQ(traduzNomesTabelas("SELECT \"x\"Notai.DB\"y\" FROM t", nenhum), "SELECT \"x\" \"notai\" \"y\" FROM t");
    // "A.db""y" is one quoted name ending in y, not in .db, so it stays as written.
    EXPECT_EQ(traduzNomesTabelas("SELECT * FROM \"A.db\"\"y\"", nenhum), "SELECT * FROM \"A.db\"\"y\"");
    // names quoted with [] or `` are read as SQLite reads them: what they hold is no comment,
    // no statement end and no table
    EXPECT_EQ(traduzNomesTabelas("SELECT [a;b], `c.db` FROM t", nenhum), "SELECT [a;b], `c.db` FROM t");
    EXPECT_THROW(traduzNomesTabelas("SELECT `/*x` FROM t; DELETE FROM u", nenhum), ErroBanco);
    EXPECT_THROW(traduzNomesTabelas("SELECT [--x] FROM t; DELETE FROM u", nenhum), ErroBanco);
}

TEST(TabelaMemoria, GuardaAOrdemDeInclusaoEUsaOMesmoCursor) {
    Motor motor;
    // With no index, rows keep the order in which they were added.
    TabelaMemoria t(motor, {"", {{"Codigo", TipoCampo::Texto, 10}}, {}});
    t.abre();
    for (const char* c : {"C", "A", "B"}) {
        t.insere();
        t.campo("Codigo") = c;
        t.grava();
    }
    std::string ordem;
    for (t.primeiro(); !t.eof(); t.proximo()) ordem += t.campo("Codigo").comoTexto();
    EXPECT_EQ(ordem, "CAB");
    EXPECT_TRUE(t.localiza("Codigo", {"A"}));
    t.edita();  // no lock file for memory tables
    t.campo("Codigo") = "Z";
    t.grava();
    // The edit replaced the found row, so the count stays at 3.
    EXPECT_EQ(t.quantidadeRegistros(), 3);

    // definicaoDe passes on the fields and their sizes but not the rows.
    TabelaMemoria outra(motor, TabelaMemoria::definicaoDe(t));
    outra.abre();
    EXPECT_EQ(outra.quantidadeRegistros(), 0);
    EXPECT_EQ(outra.definicaoCampo(0).tamanho, 10);
}

// Each TEST_P above runs once per database in kDoisBancos, named by nomeDoBanco.
INSTANTIATE_TEST_SUITE_P(Bancos, ConsultaTeste, kDoisBancos, nomeDoBanco);

}  // namespace
