// Dates in local SQL compare as dates: a literal written as DataSql writes it ('01.12.2023'), and
// a parameter given as the program writes dates ("01/12/2023") for a date field, both select by
// date across months and years; a text field keeps its texts, even those that look like dates.

#include "dois_bancos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;

namespace {

// Fixture run once per database in kDoisBancos; SetUp creates Notai.DB in database "Tarsel" with
// Item as key and fills seven rows.
class SqlDatasTeste : public TesteNosDoisBancos {
protected:
    PastaTemporaria pasta;
    Motor motor;

    void SetUp() override {
        // When usaBanco returns false, SetUp stops before creating anything.
        if (!usaBanco(motor, pasta.path(), "Tarsel")) return;
        motor.banco("Tarsel").criaTabela({"Notai.DB",
                                          {{"Item", TipoCampo::Inteiro, 0},
                                           {"DT_ENTRADA", TipoCampo::Data, 0},
                                           {"Registro", TipoCampo::DataHora, 0},
                                           {"Entrada", TipoCampo::Hora, 0},
                                           {"Obs", TipoCampo::Texto, 20}},
                                          {{"", {"Item"}, true, true, false}}});
        Tabela t(motor, "Tarsel", "Notai.DB");
        t.abre();
        // Deliberately across a year boundary: sorted as dd/mm/yyyy text, "01/02/2024" would come
        // before "10/12/2022", so the expected date orders only hold when the field is stored and
        // compared as a date.
        const char* datas[] = {"10/12/2022", "30/11/2023", "01/12/2023", "15/12/2023",
                               "31/12/2023", "05/01/2024", "01/02/2024"};
        int item = 0;
        for (const char* d : datas) {
            t.insere();
            t.campo("Item") = ++item;
            t.campo("DT_ENTRADA") = d;
            // Registro gets the same day at 10:30, and the text field Obs gets the date string
            // exactly as typed.
            t.campo("Registro") = std::string(d) + " 10:30";
            // Only item 1, dated 10/12/2022, enters at 9:05, so the time case selects that date
            // alone.
            t.campo("Entrada") = item == 1 ? "9:05" : "10:30";
            t.campo("Obs") = d;
            t.grava();
        }
    }

    // The entry dates the query selects, in date order, as dd/mm/yyyy.
    std::vector<std::string> datas(Consulta& q) {
        // Opened and closed on every call, so each call runs the query with the parameters defined
        // so far.
        q.abre();
        std::vector<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo()) r.push_back(q.campo("DT_ENTRADA").comoTexto());
        q.fecha();
        return r;
    }
};

const std::string kSelect = "SELECT DT_ENTRADA FROM Notai.DB WHERE ";
const std::string kOrdem = " ORDER BY DT_ENTRADA";

// One WHERE condition, its named parameters given as text, and the dates expected in date order.
struct CasoData {
    std::string condicao;
    std::vector<std::pair<std::string, std::string>> parametros;
    std::vector<std::string> esperadas;
};

TEST_P(SqlDatasTeste, LiteraisEParametrosComparamComoDatas) {
    const std::vector<std::string> dezembro{"01/12/2023", "15/12/2023", "31/12/2023"};
    // Worked cases: '5/1/2024' with one-digit day and month reads as 05/01/2024; an empty
    // parameter in the <> case still leaves both rows before December selected; the text field Obs
    // matches '05/01/2024' as text and '31/02/2024' simply finds nothing, where a date field
    // refuses it.
    const std::vector<CasoData> casos{
        {"DT_ENTRADA BETWEEN '01.12.2023' AND '31.12.2023'", {}, dezembro},
        {"DT_ENTRADA >= '01.12.2023' AND DT_ENTRADA <= '31.12.2023'", {}, dezembro},
        {"DT_ENTRADA BETWEEN '30/11/2023' AND '5/1/2024'", {}, {"30/11/2023", "01/12/2023", "15/12/2023",
                                                                 "31/12/2023", "05/01/2024"}},
        {"DT_ENTRADA >= '31.12.2023'", {}, {"31/12/2023", "05/01/2024", "01/02/2024"}},
        {"DT_ENTRADA > '31.12.2023'", {}, {"05/01/2024", "01/02/2024"}},
        {"DT_ENTRADA <= '30.11.2023'", {}, {"10/12/2022", "30/11/2023"}},
        {"DT_ENTRADA < '01.12.2023'", {}, {"10/12/2022", "30/11/2023"}},
        {"DT_ENTRADA = '05.01.2024'", {}, {"05/01/2024"}},
        {"DT_ENTRADA <> '05.01.2024' AND DT_ENTRADA > '01.12.2023'", {},
         {"15/12/2023", "31/12/2023", "01/02/2024"}},
        {"DT_ENTRADA BETWEEN :Inicio AND :Fim", {{"Inicio", "01/12/2023"}, {"Fim", "31/12/2023"}}, dezembro},
        {"DT_ENTRADA >= :Data", {{"Data", "01/01/2024"}}, {"05/01/2024", "01/02/2024"}},
        {"DT_ENTRADA <= :Data", {{"Data", "01/01/2024"}}, {"10/12/2022", "30/11/2023", "01/12/2023",
                                                           "15/12/2023", "31/12/2023"}},
        {"DT_ENTRADA = :Data", {{"Data", "05/01/2024"}}, {"05/01/2024"}},
        {"DT_ENTRADA = :Data", {{"Data", "5/1/2024"}}, {"05/01/2024"}},
        {"DT_ENTRADA = :Data", {{"Data", "2024-01-05"}}, {"05/01/2024"}},
        {":Data <= Notai.DT_ENTRADA", {{"Data", "01/01/2024"}}, {"05/01/2024", "01/02/2024"}},
        {"DT_ENTRADA IN (:A, :B)", {{"A", "05/01/2024"}, {"B", "10/12/2022"}}, {"10/12/2022", "05/01/2024"}},
        {"DT_ENTRADA IN (SELECT x.DT_ENTRADA FROM Notai x WHERE x.DT_ENTRADA >= :Data)", {{"Data", "01/01/2024"}},
         {"05/01/2024", "01/02/2024"}},
        {"DT_ENTRADA NOT IN (:A) AND DT_ENTRADA < '01.12.2023'", {{"A", "10/12/2022"}}, {"30/11/2023"}},
        {"DT_ENTRADA BETWEEN :Inicio AND '31.12.2023'", {{"Inicio", "15/12/2023"}},
         {"15/12/2023", "31/12/2023"}},
        {"Registro >= :Momento AND Registro < '01.02.2024'", {{"Momento", "31/12/2023 10:30"}},
         {"31/12/2023", "05/01/2024"}},
        {"ANO(DT_ENTRADA) = 2023 AND MES(DT_ENTRADA) = 12", {}, dezembro},
        {"DT_ENTRADA <> :Data AND DT_ENTRADA < '01.12.2023'", {{"Data", ""}}, {"10/12/2022", "30/11/2023"}},
        {"Entrada = :Hora", {{"Hora", "9:05"}}, {"10/12/2022"}},
        {"Obs = :Texto", {{"Texto", "05/01/2024"}}, {"05/01/2024"}},
        {"Obs = :Texto", {{"Texto", "31/02/2024"}}, {}},
    };
    for (const auto& c : casos) {
        // Each case gets a fresh query built from the shared SELECT, its condition and the ORDER
        // BY.
        Consulta q(motor, "Tarsel", kSelect + c.condicao + kOrdem);
        for (const auto& [nome, valor] : c.parametros) q.defineParametro(nome, valor);
        EXPECT_EQ(datas(q), c.esperadas) << c.condicao;
    }
}

TEST_P(SqlDatasTeste, DataEscritaPorSqlEhGravadaComoData) {
    // Three writes through SQL: a dotted literal in an UPDATE, a parameter in an UPDATE, and a
    // parameter in an INSERT next to UPPER(:Obs). Items 1 and 2 move from 10/12/2022 and
    // 30/11/2023 to 20 and 22 January, and item 8 gets the 21st.
    Consulta u(motor, "Tarsel", "UPDATE Notai SET DT_ENTRADA = '20.01.2024' WHERE Item = :Item");
    u.defineParametro("Item", 1);
    u.executaSql();
    Consulta p(motor, "Tarsel", "UPDATE Notai SET DT_ENTRADA = :Data WHERE Item = :Item");
    p.defineParametro("Item", 2);
    p.defineParametro("Data", "22/01/2024");
    p.executaSql();
    Consulta i(motor, "Tarsel", "INSERT INTO Notai (Item, Obs, DT_ENTRADA) VALUES (:Item, UPPER(:Obs), :Data)");
    i.defineParametro("Obs", "nota");
    i.defineParametro("Item", 8);
    i.defineParametro("Data", "21/01/2024");
    i.executaSql();

    Consulta q(motor, "Tarsel", kSelect + "DT_ENTRADA BETWEEN :Inicio AND :Fim" + kOrdem);
    q.defineParametro("Inicio", "20/01/2024");
    q.defineParametro("Fim", "22/01/2024");
    // The BETWEEN finds all three, in date order, only if each write stored a date.
    EXPECT_EQ(datas(q), (std::vector<std::string>{"20/01/2024", "21/01/2024", "22/01/2024"}));
}

TEST_P(SqlDatasTeste, TextosQueNaoSaoDatasFicamComoEstao) {
    // Literals that only resemble dates, and a parameter not compared with a date field, must come
    // back unchanged.
    Consulta q(motor, "Tarsel", "SELECT '05.01.2024 é a data' AS A, '1.5' AS B, '05-01-2024' AS C, "
                                "'05.01/2024' AS D, :P AS E FROM Notai.DB WHERE Item = 1");
    q.defineParametro("P", "nota 05/01/2024");
    q.abre();
    EXPECT_EQ(q.campo("A").comoTexto(), "05.01.2024 é a data");
    EXPECT_EQ(q.campo("B").comoTexto(), "1.5");
    EXPECT_EQ(q.campo("C").comoTexto(), "05-01-2024");
    EXPECT_EQ(q.campo("D").comoTexto(), "05.01/2024");
    EXPECT_EQ(q.campo("E").comoTexto(), "nota 05/01/2024");
}

TEST_P(SqlDatasTeste, DataImpossivelEhRecusadaComOValor) {
    struct Caso {
        std::string condicao, parametro, mensagem;
    };
    const Caso casos[] = {
        {"DT_ENTRADA = '31.02.2024'", "", "'31.02.2024' não é uma data válida"},
        {"DT_ENTRADA = :Data", "31/02/2024", "'31/02/2024' não é uma data válida para o campo DT_ENTRADA"},
        {"DT_ENTRADA >= :Data", "29/02/2023", "'29/02/2023' não é uma data válida para o campo DT_ENTRADA"},
        {"Entrada = :Data", "25:00", "'25:00' não é uma hora válida para o campo Entrada"},
        {"Registro < :Data", "31/12/2023 10:61",
         "'31/12/2023 10:61' não é uma data e hora válida para o campo Registro"},
    };
    for (const auto& c : casos) {
        Consulta q(motor, "Tarsel", kSelect + c.condicao);
        // An empty parametro means the condition uses a literal, so no parameter is defined.
        if (!c.parametro.empty()) q.defineParametro("Data", c.parametro);
        try {
            q.abre();
            ADD_FAILURE() << c.condicao << " " << c.parametro << ": aceita";
        } catch (const ErroBanco& e) {
            // A literal's message names no field; a parameter's names the field it is compared
            // with.
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
}

// Runs every TEST_P of the fixture once per database, each instance named by nomeDoBanco.
INSTANTIATE_TEST_SUITE_P(Bancos, SqlDatasTeste, kDoisBancos, nomeDoBanco);

}  // namespace
