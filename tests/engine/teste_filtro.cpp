/*
 * Checks that a filter text parsed by Filtro selects the same rows both ways it can run: as a
 * parameterised SQL WHERE clause on an in-memory SQLite table, and as an in-memory test over the
 * same rows. SetUp creates table t with one column per field of tabelaDeTeste and inserts
 * linhasDeTeste through bound parameters. analisa resolves field names against that definition,
 * pelaSql runs what paraSql produces with citaCampo quoting the names, naMemoria applies avalia to
 * each row map, and confere compares both results with the expected ids. Further tests cover
 * quoted text staying one value, canonical names and converted parameters, the empty filter,
 * copies, and the exact error messages.
 */
#include "engine/filtro.h"

#include "engine/erro_banco.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace {

using motor::DefinicaoCampo;
using motor::DefinicaoTabela;
using motor::Filtro;
using motor::TipoCampo;
using motor::Valor;

using Linha = std::map<std::string, Valor>;
using Ids = std::vector<int64_t>;

// Default-constructed Valor, used as the blank value in the rows below; liga binds its Nulo kind
// with sqlite3_bind_null.
const Valor N;  // blank

// Field order matters: SetUp binds each row's values to the INSERT placeholders in this order, and
// it must match the column order of the CREATE TABLE in SetUp.
DefinicaoTabela tabelaDeTeste() {
    DefinicaoTabela t;
    t.nome = "t";
    t.campos = {
        {"id", TipoCampo::AutoIncremento, 0}, {"Nome", TipoCampo::Texto, 30},   {"Grupo", TipoCampo::Inteiro, 0},
        {"Preco", TipoCampo::Moeda, 0},       {"Emissao", TipoCampo::Data, 0},  {"Data Hora", TipoCampo::DataHora, 0},
        {"Entrada", TipoCampo::Hora, 0},      {"Ativo", TipoCampo::Logico, 0},  {"Obs", TipoCampo::Memo, 0},
        {"Foto", TipoCampo::Binario, 0},
    };
    return t;
}

// Every row holds a value for every field name, so the at() lookups in SetUp and naMemoria never
// throw; foto defaults to blank, so only row 1 carries a binary.
std::vector<Linha> linhasDeTeste() {
    auto linha = [](int64_t id, Valor nome, Valor grupo, Valor preco, Valor emissao, Valor dataHora, Valor entrada,
                    Valor ativo, Valor obs, Valor foto = N) {
        return Linha{{"id", Valor(id)}, {"Nome", nome},   {"Grupo", grupo}, {"Preco", preco}, {"Emissao", emissao},
                     {"Data Hora", dataHora}, {"Entrada", entrada}, {"Ativo", ativo}, {"Obs", obs}, {"Foto", foto}};
    };
    // Rows chosen for edge cases: 3 is lowercase with most fields blank and an empty Obs, 4 holds
    // the LIKE wildcards % and _ and a blank Grupo, 5 and 8 hold text shaped like SQL, 6 is
    // non-ASCII, 7 has a blank Nome and numeric text in Obs.
    return {
        linha(1, "ABC", 1, 10.5, "2024-01-15", "2024-01-15 08:30:00", "08:30:00", true, "x", motor::Binario{1, 2}),
        linha(2, "ABD", 2, 0.1, "2024-02-01", "2024-02-01 00:00:00", "14:00:00", false, N),
        linha(3, "abc", 3, N, N, N, N, N, ""),
        linha(4, "%_x", N, -2.0, "2023-12-31", "2023-12-31 23:59:59", "23:59:59", true, "x"),
        linha(5, "x' or 1=1 --", 10, 3, "2024-02-29", "2024-03-01 12:00:00", "00:00:00", false, "y*"),
        linha(6, "Ação", 2, 3.0, "2024-03-10", N, N, true, N),
        linha(7, N, 20, 0.0, "2024-02-01", "2024-02-01 10:00:00", "10:00:00", N, "10"),
        linha(8, "'); DROP TABLE t; --", 30, N, N, N, N, false, N),
    };
}

// Wraps a name in double quotes and doubles each quote inside it, e.g. Data Hora becomes "Data
// Hora" and a"b becomes "a""b"; paraSql calls it for every field name it writes.
std::string citaCampo(const std::string& nome) {
    std::string r = "\"";
    for (char c : nome) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

// Binds by the value's runtime kind; SQLITE_TRANSIENT makes SQLite copy the text or blob bytes, so
// the Valor need not outlive the statement.
void liga(sqlite3_stmt* st, int i, const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Nulo: sqlite3_bind_null(st, i); break;
    case Valor::Tipo::Inteiro: sqlite3_bind_int64(st, i, v.comoInteiro()); break;
    case Valor::Tipo::Real: sqlite3_bind_double(st, i, v.comoReal()); break;
    case Valor::Tipo::Texto: {
        // Binds the stored string itself rather than a converted text form.
        const auto& s = std::get<std::string>(v.bruto());
        sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Valor::Tipo::Binario: {
        const auto& b = v.comoBinario();
        sqlite3_bind_blob(st, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

struct Caso {
    const char* filtro;
    Ids ids;
};

class FiltroTeste : public ::testing::Test {
protected:
    void SetUp() override {
        // ":memory:" gives each test its own fresh database, which TearDown closes.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        executa("CREATE TABLE t (id INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Grupo\" INTEGER, \"Preco\" REAL, "
                "\"Emissao\" TEXT, \"Data Hora\" TEXT, \"Entrada\" TEXT, \"Ativo\" INTEGER, \"Obs\" TEXT, "
                "\"Foto\" BLOB)");
        for (const auto& l : linhas_) {
            // Builds "INSERT INTO t VALUES (?, ?, ...)" with one placeholder per field, ten for
            // this table.
            std::string sql = "INSERT INTO t VALUES (?";
            for (size_t i = 1; i < tabela_.campos.size(); ++i) sql += ", ?";
            sql += ")";
            std::vector<Valor> valores;
            for (const auto& c : tabela_.campos) valores.push_back(l.at(c.nome));
            // consulta returns the first column of each result row; an INSERT yields none, so a
            // non-empty result means the insert did not behave as a plain insert.
            ASSERT_TRUE(consulta(sql, valores).empty());
        }
    }
    void TearDown() override { sqlite3_close(db_); }

    void executa(const std::string& sql) {
        char* erro = nullptr;
        // sqlite3_exec fills erro only on failure, so the message is streamed only then.
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
    }

    // First column of every row returned.
    Ids consulta(const std::string& sql, const std::vector<Valor>& parametros) {
        sqlite3_stmt* st = nullptr;
        // EXPECT rather than ASSERT because gtest's fatal assertions can only be used in functions
        // returning void.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        // A failed prepare returns {-1}, which never equals an expected id list, so the caller's
        // comparison fails instead of crashing.
        if (!st) return {-1};
        // Placeholder count must equal the parameter count; this catches a paraSql that writes a ?
        // without pushing its value, or the reverse.
        EXPECT_EQ(sqlite3_bind_parameter_count(st), static_cast<int>(parametros.size())) << sql;
        for (size_t i = 0; i < parametros.size(); ++i) liga(st, static_cast<int>(i + 1), parametros[i]);
        Ids r;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) r.push_back(sqlite3_column_int64(st, 0));
        // The loop stops on the first non-ROW code; anything other than DONE is a step error.
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return r;
    }

    // The resolver returns a copy of the field definition for a known name and nullopt otherwise,
    // which analisa reports as an unknown field.
    Filtro analisa(std::string_view texto) const {
        return Filtro::analisa(texto, [this](std::string_view nome) -> std::optional<DefinicaoCampo> {
            if (auto* c = tabela_.campo(nome)) return *c;
            return std::nullopt;
        });
    }

    // The clause is placed after WHERE and sorted by id, so the result can be compared with the
    // ascending id lists of the cases.
    Ids pelaSql(const Filtro& f, std::string* sqlGerado = nullptr) {
        std::string where;
        std::vector<Valor> parametros;
        f.paraSql(where, parametros, citaCampo);
        if (sqlGerado) *sqlGerado = where;
        return consulta("SELECT id FROM t WHERE " + where + " ORDER BY id", parametros);
    }

    // Reads fields by canonical name only: a misspelt name would throw out of at().
    Ids naMemoria(const Filtro& f) const {
        Ids r;
        // linhas_ is already in id order 1..8, so the in-memory result is ascending like the SQL
        // one.
        for (const auto& l : linhas_)
            if (f.avalia([&](const std::string& campo) { return l.at(campo); })) r.push_back(l.at("id").comoInteiro());
        return r;
    }

    // Each case through SQL and through the in-memory evaluator.
    void confere(const std::vector<Caso>& casos) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.filtro);
            Filtro f;
            // A throwing parse fails the assertion and ends confere, skipping the remaining cases.
            ASSERT_NO_THROW(f = analisa(c.filtro));
            EXPECT_EQ(pelaSql(f), c.ids) << "SQL";
            EXPECT_EQ(naMemoria(f), c.ids) << "memória";
        }
    }

    // count(*) always yields one row; at(0) throws if the query failed and returned nothing.
    int64_t linhasNaTabela() { return consulta("SELECT count(*) FROM t", {}).at(0); }

    // Initialised before SetUp runs, which reads both members.
    DefinicaoTabela tabela_ = tabelaDeTeste();
    std::vector<Linha> linhas_ = linhasDeTeste();
    sqlite3* db_ = nullptr;
};

TEST_F(FiltroTeste, SqlEMemoriaSelecionamAsMesmasLinhas) {
    // Worked cases: Grupo = 2.0 matches rows 2 and 6 because 2.0 is taken as the integer 2; Preco
    // = 3 matches row 5, stored as 3, and row 6, stored as 3.0; Nome = '%_*' matches only row 4,
    // so % and _ are plain characters; Obs = 'y**' keeps the first * literal and matches "y*"; Obs
    // = 10.0 matches nothing because Obs holds the text "10".
    const std::vector<Caso> casos = {
        // integer, with number or numeric text, any spelling of the field name
        {"Grupo = 3", {3}},
        {"grupo = '3'", {3}},
        {"GRUPO=3", {3}},
        {"Grupo = 2.0", {2, 6}},
        {"Grupo <> 2", {1, 3, 5, 7, 8}},
        {"Grupo != 2", {1, 3, 5, 7, 8}},
        {"Grupo > 2 and Grupo <= 20", {3, 5, 7}},
        {"Grupo >= 20 or Grupo < 2", {1, 7, 8}},
        // blank: = NULL and = '' find it, <> finds the rest; other comparisons never match it
        {"Grupo = NULL", {4}},
        {"Grupo = ''", {4}},
        {"Grupo <> null", {1, 2, 3, 5, 6, 7, 8}},
        {"not Grupo = 2", {1, 3, 4, 5, 7, 8}},
        {"not not Grupo = 3", {3}},
        // float / currency
        {"Preco = 0.1", {2}},
        {"Preco = 3", {5, 6}},
        {"Preco = '3'", {5, 6}},
        {"Preco = '3,0'", {5, 6}},
        {"Preco=-2", {4}},
        {"Preco > -2.5 and Preco < 3", {2, 4, 7}},
        // dates: dd/mm/yyyy or ISO, compared in date order
        {"Emissao = '01/02/2024'", {2, 7}},
        {"Emissao = '2024-02-01'", {2, 7}},
        {"Emissao < '1/2/2024'", {1, 4}},
        {"Emissao >= '29/02/2024'", {5, 6}},
        {"Emissao = NULL", {3, 8}},
        // date-times: a date alone is its midnight; bracketed names may hold blanks
        {"[Data Hora] = '01/02/2024'", {2}},
        {"[Data Hora] >= '01/02/2024'", {2, 5, 7}},
        {"[data hora] < '15/01/2024 08:30'", {4}},
        {"[Data Hora] = '2024-01-15 08:30:00'", {1}},
        // times
        {"Entrada >= '10:00'", {2, 4, 7}},
        {"Entrada < '8:30:01'", {1, 5}},
        // booleans
        {"Ativo = TRUE", {1, 4, 6}},
        {"ativo = true", {1, 4, 6}},
        {"Ativo = 'F'", {2, 5, 8}},
        {"Ativo = 's'", {1, 4, 6}},
        {"Ativo = 0", {2, 5, 8}},
        {"Ativo = NULL", {3, 7}},
        {"not Ativo = TRUE", {2, 3, 5, 7, 8}},
        // text: binary order, case matters
        {"Nome = 'ABC'", {1}},
        {"Nome = 'abc'", {3}},
        {"Nome = \"ABC\"", {1}},
        {"Nome = 'Ação'", {6}},
        {"Nome > 'a'", {3, 5}},
        {"Nome < 'B'", {1, 2, 4, 6, 8}},
        {"Nome = NULL", {7}},
        {"Nome <> ''", {1, 2, 3, 4, 5, 6, 8}},
        // a final '*' with = or <> is a prefix; elsewhere, and with ordering, it is a plain character
        {"Nome = 'AB*'", {1, 2}},
        {"Nome <> 'AB*'", {3, 4, 5, 6, 8}},
        {"Nome = 'A*'", {1, 2, 6}},
        {"Nome = 'Aç*'", {6}},
        {"Nome = '%_*'", {4}},
        {"Nome = '_*'", {}},
        {"Nome > 'AB*'", {1, 2, 3, 5, 6}},
        // memo: the empty string also counts as blank
        {"Obs = ''", {2, 3, 6, 8}},
        {"Obs = NULL", {2, 3, 6, 8}},
        {"Obs <> NULL", {1, 4, 5, 7}},
        {"Obs = 'y*'", {5}},
        {"Obs = 'y**'", {5}},
        {"Obs = '*y'", {}},
        {"Obs = 10", {7}},
        {"Obs = 10.0", {}},
        // binary fields only test for blank
        {"Foto <> NULL", {1}},
        {"Foto = NULL", {2, 3, 4, 5, 6, 7, 8}},
        // precedence and grouping
        {"Grupo = 2 or Grupo = 3 and Ativo = TRUE", {2, 6}},
        {"(Grupo = 1 or Grupo = 2) and not Ativo = FALSE", {1, 6}},
        {"NOT (Grupo = 3 OR Nome = 'ABC')", {2, 4, 5, 6, 7, 8}},
        {"(Grupo=3)or(Grupo=1)", {1, 3}},
        {"((Grupo = 2)) AND [Nome] = 'Ação'", {6}},
        {"Nome <> 'ABC' and not (Obs = NULL)", {4, 5}},
        {"  Grupo = 3\n\tand Ativo = NULL  ", {3}},
    };
    // Every case must give the same ids through SQL and in memory.
    confere(casos);
}

// A prefix that is not valid UTF-8 is cut from the field as SQL's substr counts characters, in
// memory too: 'A\xc3*' is two characters, and the first two of "Ação" are "Aç".
TEST_F(FiltroTeste, PrefixoForaDeUtf8CortaComoOSubstr) {
    confere({{"Nome = 'A\xc3*'", {}}, {"Nome = 'A\xc3\xa7*'", {6}}, {"Nome <> 'A\xc3*'", {1, 2, 3, 4, 5, 6, 8}}});
}

TEST_F(FiltroTeste, TextoComAspasESqlEhSoUmValor) {
    // A doubled quote inside quotes is one quote character; the '); DROP case without the doubled
    // quote matches nothing because no row starts with ').
    const std::vector<Caso> casos = {
        {"Nome = 'x'' or 1=1 --'", {5}},
        {"Nome = '%'", {}},
        {"Nome = '''); DROP TABLE t; --'", {8}},
        {"Nome = \"'); DROP TABLE t; --\"", {8}},
        {"Nome = '); DROP TABLE t; --'", {}},
        {"Obs = ''' or ''''=''*'", {}},
    };
    confere(casos);
    // After the row checks, the generated SQL must contain none of the value text: values travel
    // only as bound parameters.
    for (const auto& c : casos) {
        std::string sql;
        pelaSql(analisa(c.filtro), &sql);
        EXPECT_EQ(sql.find("DROP"), std::string::npos) << sql;
        EXPECT_EQ(sql.find("1=1"), std::string::npos) << sql;
        EXPECT_EQ(sql.find('%'), std::string::npos) << sql;
    }
    // The table still has all eight rows, so no value was executed as a statement.
    EXPECT_EQ(linhasNaTabela(), 8);
}

TEST_F(FiltroTeste, CamposSaemComONomeCanonicoEValoresConvertidos) {
    std::string sql;
    std::vector<Valor> parametros;
    // Names written in other cases must come out quoted in their defined spelling.
    analisa("nome = 'AB*' or EMISSAO >= '1/2/2024' or ativo = 'S'").paraSql(sql, parametros, citaCampo);
    EXPECT_NE(sql.find("\"Nome\""), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"Emissao\""), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"Ativo\""), std::string::npos) << sql;
    // Parameters in order: 2 and "AB" for the prefix 'AB*' (its length in characters, then its
    // text), the date converted to ISO, and 'S' turned into 1.
    EXPECT_EQ(parametros, (std::vector<Valor>{2, "AB", "2024-02-01", 1}));
}

TEST_F(FiltroTeste, MemoriaComparaComoAColunaArmazena) {
    // An in-memory row may hold a number in a text field or numeric text in a number field;
    // SQLite's column affinity would have stored both in the field's own kind.
    auto f = analisa("Obs = 10 and Grupo = 3 and Nome = 'AB*'");
    // Row 1 has Nome "ABC"; putting an integer into Obs and text into Grupo makes all three terms
    // hold only if avalia converts each value to its field's kind before comparing.
    Linha l = linhas_.at(0);
    l["Obs"] = Valor(10);
    l["Grupo"] = Valor("3");
    EXPECT_TRUE(f.avalia([&](const std::string& campo) { return l.at(campo); }));
}

// An empty filter must still produce a WHERE condition that SQLite accepts and that holds for
// every row, since pelaSql always appends it after WHERE.
TEST_F(FiltroTeste, FiltroVazioAceitaTudo) {
    Filtro vazio;
    EXPECT_TRUE(vazio.vazio());
    EXPECT_TRUE(analisa(" \t\n").vazio());
    EXPECT_EQ(pelaSql(vazio), (Ids{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(naMemoria(vazio), (Ids{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The original is destroyed before the copy is used, so the copy must own everything the parse
// produced.
TEST_F(FiltroTeste, CopiaSobreviveAoOriginal) {
    Filtro copia;
    {
        auto original = analisa("Grupo = 2");
        copia = original;
    }
    EXPECT_FALSE(copia.vazio());
    EXPECT_EQ(pelaSql(copia), (Ids{2, 6}));
    EXPECT_EQ(naMemoria(copia), (Ids{2, 6}));
}

TEST_F(FiltroTeste, FiltrosInvalidosLancamErroDizendoOProblema) {
    struct Invalido {
        std::string filtro;
        std::string trecho;  // part of the message after "Filtro inválido: "
    };
    // A thousand nested nots, like the five thousand parentheses below, must be refused with an
    // error rather than parsed.
    std::string muitosNot;
    for (int i = 0; i < 1000; ++i) muitosNot += "not ";
    const std::vector<Invalido> casos = {
        {"Xyz = 1", "campo desconhecido 'Xyz'"},
        {"[Sem Campo] = 1", "campo desconhecido 'Sem Campo'"},
        {"Grupo =", "esperado um valor (número, texto entre aspas, NULL, TRUE ou FALSE) no fim do filtro"},
        {"Grupo = Preco", "esperado um valor (número, texto entre aspas, NULL, TRUE ou FALSE) perto de 'Preco'"},
        {"Grupo == 3", "esperado um valor (número, texto entre aspas, NULL, TRUE ou FALSE) perto de '='"},
        {"Grupo 3", "esperado operador de comparação (=, <>, <, >, <=, >=) perto de '3'"},
        {"= 3", "esperado nome de campo perto de '='"},
        {"not", "esperado nome de campo no fim do filtro"},
        {"Grupo = 3 and", "esperado nome de campo no fim do filtro"},
        {"Grupo = 3 and or Grupo = 2", "esperado nome de campo perto de 'or'"},
        {"Grupo = 3 xyz", "texto inesperado perto de 'xyz'"},
        {"Grupo = 3)", "texto inesperado perto de ')'"},
        {"()", "parênteses vazios perto de ')'"},
        {"(Grupo = 3", "esperado ')' no fim do filtro"},
        {"Nome = 'abc", "texto sem aspas de fechamento perto de ''abc'"},
        {"Nome = \"abc", "texto sem aspas de fechamento perto de '\"abc'"},
        {"[Nome = 1", "colchete sem fechamento perto de '[Nome = 1'"},
        {"[] = 1", "nome de campo vazio perto de '[]'"},
        {"Grupo = 3; DROP TABLE t", "caractere inesperado perto de '; DROP TABLE t'"},
        {"Grupo = 3 && Nome = 'x'", "caractere inesperado perto de '&& Nome = 'x''"},
        {"Grupo ! 3", "caractere inesperado perto de '!'"},
        {"Grupo = 3.", "caractere inesperado perto de '.'"},
        {"Grupo = - 3", "caractere inesperado perto de '- 3'"},
        {"Emissao = 'abc'", "'abc' não é uma data válida para o campo 'Emissao'"},
        {"Emissao = '31/02/2024'", "'31/02/2024' não é uma data válida para o campo 'Emissao'"},
        {"Emissao = '29/02/2023'", "'29/02/2023' não é uma data válida para o campo 'Emissao'"},
        {"Emissao = 20240201", "20240201 não é uma data válida para o campo 'Emissao'"},
        {"[Data Hora] = '01/02/2024 25:00'", "não é uma data e hora válida para o campo 'Data Hora'"},
        {"Entrada = '10h'", "'10h' não é uma hora válida para o campo 'Entrada'"},
        {"Grupo = 'abc'", "'abc' não é um número válido para o campo 'Grupo'"},
        {"Grupo = TRUE", "TRUE não é um número válido para o campo 'Grupo'"},
        {"Ativo = 'X'", "'X' não é um valor lógico válido para o campo 'Ativo'"},
        {"Ativo = 2", "2 não é um valor lógico válido para o campo 'Ativo'"},
        {"Nome = FALSE", "FALSE não é um texto válido para o campo 'Nome'"},
        {"Grupo > NULL", "valor em branco só admite = ou <> (campo 'Grupo')"},
        {"Nome < ''", "valor em branco só admite = ou <> (campo 'Nome')"},
        {"Foto = 'x'", "o campo 'Foto' só pode ser comparado com NULL"},
        {std::string(5000, '(') + "Grupo = 3" + std::string(5000, ')'), "expressão aninhada demais"},
        {muitosNot + "Grupo = 3", "expressão aninhada demais"},
    };
    for (const auto& c : casos) {
        // Traced text is cut to 60 characters because two filters are thousands of characters
        // long.
        SCOPED_TRACE(c.filtro.substr(0, 60));
        try {
            analisa(c.filtro);
            ADD_FAILURE() << "aceitou um filtro inválido";
        } catch (const motor::ErroBanco& e) {
            std::string mensagem = e.what();
            // rfind with position 0 checks that the message starts with the prefix.
            EXPECT_EQ(mensagem.rfind("Filtro inválido: ", 0), 0u) << mensagem;
            EXPECT_NE(mensagem.find(c.trecho), std::string::npos) << mensagem;
        }
    }
}

TEST_F(FiltroTeste, MensagemDeCampoDesconhecidoExata) {
    try {
        // The first term is valid, so the error must come from the second one alone, with nothing
        // added to the message.
        analisa("Grupo = 1 and Xyz = 2");
        FAIL() << "aceitou um campo desconhecido";
    } catch (const motor::ErroBanco& e) {
        EXPECT_STREQ(e.what(), "Filtro inválido: campo desconhecido 'Xyz'");
    }
}

}  // namespace
