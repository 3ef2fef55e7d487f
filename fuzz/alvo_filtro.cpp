// The filter parser: a text is either refused with "Filtro inválido: ..." or becomes SQL that
// holds no value of its own (every value bound, one per '?'), and that SQL, run by SQLite on a
// few rows, picks exactly the rows the in-memory evaluation picks.

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/filtro.h"
#include "fuzz/alvo.h"

using namespace motor;

namespace {

// Declared as the SQLite storage declares them, so that the columns get the same affinity.
struct Coluna {
    DefinicaoCampo campo;
    // SQLite takes each column's affinity from this text: "MONEY_REAL" and "FLOAT" give REAL,
    // "SMALLINT", "INT" and "BOOLEAN_INT" give INTEGER, the *_TEXT ones and "VARCHAR(30)" give
    // TEXT, and "BLOB" gives none.
    const char* tipoSql;
};

const std::vector<Coluna> kColunas = {
    {{"Filial", TipoCampo::SmallInt, 0}, "SMALLINT"},      {{"Grupo", TipoCampo::Inteiro, 0}, "INT"},
    {{"Nome", TipoCampo::Texto, 30}, "VARCHAR(30)"},       {{"Preco", TipoCampo::Moeda, 0}, "MONEY_REAL"},
    {{"Fator", TipoCampo::Real, 0}, "FLOAT"},              {{"Emissao", TipoCampo::Data, 0}, "DATE_TEXT"},
    {{"Entrada", TipoCampo::Hora, 0}, "TIME_TEXT"},        {{"Data Hora", TipoCampo::DataHora, 0}, "TIMESTAMP_TEXT"},
    {{"Ativo", TipoCampo::Logico, 0}, "BOOLEAN_INT"},      {{"Obs", TipoCampo::Memo, 0}, "MEMO_TEXT"},
    {{"Foto", TipoCampo::Binario, 0}, "BLOB"},
};

// Rows as the engine stores them: blanks as NULL, dates as ISO text, booleans as 0/1.
const Valor N;
// Row index l becomes id l, and each row lists its values in kColunas order. Row 1 is all blank;
// the others hold edges such as 9007199254740993, which no double holds, and texts with quotes and
// SQL in them.
const std::vector<std::vector<Valor>> kLinhas = {
    {1, 10, "ABC", 12.5, 0.1, "2024-01-05", "10:30:00", "2024-01-05 10:30:00", 1, "texto", Binario{1, 2}},
    {N, N, N, N, N, N, N, N, N, N, N},
    {2, -3, "abç", 0.0, -1e300, "1999-12-31", "00:00:00", "1999-12-31 23:59:59", 0, "", N},
    {32767, 9007199254740993LL, "ab*'\"", -1.25, 3.0, "2000-02-29", "23:59:59", "2000-02-29 00:00:00", 1, "Ação", N},
    {-1, 0, "'); DROP TABLE t; --", 0.30000000000000004, 1e-300, "2024-02-01", "08:00:00", "2024-02-01 08:00:00", 0, "10", N},
};

// Binds by the alternative held, so integers stay INTEGER and reals REAL; an empty Valor binds
// NULL. SQLITE_TRANSIENT makes SQLite copy the text and bytes before the call returns.
void liga(sqlite3_stmt* st, int p, const Valor& valor) {
    const auto& v = valor.bruto();
    if (auto* n = std::get_if<int64_t>(&v)) sqlite3_bind_int64(st, p, *n);
    else if (auto* r = std::get_if<double>(&v)) sqlite3_bind_double(st, p, *r);
    else if (auto* s = std::get_if<std::string>(&v)) sqlite3_bind_text(st, p, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (auto* b = std::get_if<Binario>(&v)) sqlite3_bind_blob(st, p, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(st, p);
}

sqlite3* banco() {
    // Built once on the first call and kept for the process; later runs only read it.
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        std::string cria = "CREATE TABLE t (id INTEGER PRIMARY KEY";
        // Names are quoted so "Data Hora", with its space, is one column.
        for (const auto& c : kColunas) cria += ", \"" + c.campo.nome + "\" " + c.tipoSql;
        sqlite3_exec(d, (cria + ")").c_str(), nullptr, nullptr, nullptr);
        for (size_t l = 0; l < kLinhas.size(); ++l) {
            std::string insere = "INSERT INTO t VALUES (" + std::to_string(l);
            for (size_t i = 0; i < kColunas.size(); ++i) insere += ", ?";
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(d, (insere + ")").c_str(), -1, &st, nullptr);
            for (size_t i = 0; i < kColunas.size(); ++i) {
                liga(st, static_cast<int>(i) + 1, kLinhas[l][i]);
            }
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        return d;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view entrada = fuzz::texto(dados, tamanho);
    // Looks a name up with mesmoNome and answers with the column's definition, whose name is the
    // canonical one; an unknown name gives nullopt.
    const ResolvedorCampo resolvedor = [](std::string_view nome) -> std::optional<DefinicaoCampo> {
        for (const auto& c : kColunas)
            if (mesmoNome(c.campo.nome, nome)) return c.campo;
        return std::nullopt;
    };
    Filtro filtro;
    try {
        filtro = Filtro::analisa(entrada, resolvedor);
    } catch (const ErroBanco& e) {
        fuzz::exige(std::string_view(e.what()).starts_with("Filtro inválido: "), "recusa sem a mensagem do filtro", entrada);
        return 0;
    }

    std::string sql;
    std::vector<Valor> parametros;
    // Field names come back wrapped in double quotes, the form the check below strips.
    filtro.paraSql(sql, parametros, [](const std::string& n) { return "\"" + n + "\""; });
    fuzz::exige(std::count(sql.begin(), sql.end(), '?') == static_cast<std::ptrdiff_t>(parametros.size()),
                "um '?' por valor ligado", entrada);
    // Only the quoted field names may carry text of the filter into the SQL.
    std::string semNomes = sql;
    // Each quoted name is erased wherever it stands; what remains may hold no quote, semicolon or
    // "--", so any text from the filter must have gone in as a bound value.
    for (const auto& c : kColunas)
        for (size_t i; (i = semNomes.find("\"" + c.campo.nome + "\"")) != std::string::npos;)
            semNomes.erase(i, c.campo.nome.size() + 2);
    fuzz::exige(semNomes.find_first_of("'\";") == std::string::npos && semNomes.find("--") == std::string::npos,
                "valor do filtro escrito no SQL", entrada);

    sqlite3_stmt* st = nullptr;
    // ORDER BY id gives ascending ids, the order the in-memory loop adds them in.
    const std::string consulta = "SELECT id FROM t WHERE " + sql + " ORDER BY id";
    fuzz::exige(sqlite3_prepare_v2(banco(), consulta.c_str(), -1, &st, nullptr) == SQLITE_OK, "SQL que não prepara: " + consulta,
                entrada);
    // Placeholders are numbered from 1, in the order paraSql filled parametros.
    for (size_t i = 0; i < parametros.size(); ++i) liga(st, static_cast<int>(i) + 1, parametros[i]);
    std::vector<int64_t> peloBanco, naMemoria;
    int passo;
    while ((passo = sqlite3_step(st)) == SQLITE_ROW) peloBanco.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    // The loop stops at the first result other than a row; anything but SQLITE_DONE then fails the
    // property.
    fuzz::exige(passo == SQLITE_DONE, "SQL que não roda: " + consulta, entrada);

    for (size_t l = 0; l < kLinhas.size(); ++l) {
        // The lookup uses plain == rather than mesmoNome, so avalia must ask for the canonical
        // name; exige aborts on any other, and the return after it only gives the lambda its type.
        const bool passa = filtro.avalia([&](const std::string& campo) {
            for (size_t i = 0; i < kColunas.size(); ++i)
                if (kColunas[i].campo.nome == campo) return kLinhas[l][i];
            fuzz::exige(false, "avalia pediu um campo sem o nome canônico: " + campo, entrada);
            return Valor();
        });
        // l is pushed as the id because each row was inserted with id l.
        if (passa) naMemoria.push_back(static_cast<int64_t>(l));
    }
    std::string linhas = "linhas no banco:";
    for (auto id : peloBanco) linhas += " " + std::to_string(id);
    linhas += "; na memória:";
    for (auto id : naMemoria) linhas += " " + std::to_string(id);
    fuzz::exige(peloBanco == naMemoria, "SQL e avaliação em memória discordam (" + linhas + ") em " + consulta, entrada);
    return 0;
}
