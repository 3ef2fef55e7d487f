/*
 * Rewrites a local SQL text in one left-to-right pass and reads the ALTER TABLE ... ADD statements
 * the engine runs itself. traduzNomesTabelas sorts each position into a string literal, a bracket
 * or backtick name, a comment, a final ';', a double-quoted name or a bare word, and copies
 * everything else character by character. Table names found that way become stored names, with a
 * folder part handed to anexaPasta. Literals of date shape go through dataDoSqlLocal, which checks
 * the digits with algarismos before dataParaIso. LeitorAlteracao keeps one position in the text;
 * leAlteracaoTabela calls its steps in grammar order, and any mismatch after ALTER TABLE throws
 * through falha.
 */
#include "sql_local.h"

#include <cctype>

#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace motor {

namespace {

// Needs more than the suffix itself, so ".db" alone is not a table name; the suffix is compared
// through mesmoNome, as every name here is.
bool terminaEmDb(const std::string& s) { return s.size() > 3 && mesmoNome(s.substr(s.size() - 3), ".db"); }

bool caractereNome(char c) {
    // Bytes from 0x80 up count as name characters, so the UTF-8 bytes of an accented letter stay
    // inside the word they belong to.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Wraps the name in double quotes and doubles each quote inside it: a"b becomes "a""b".
std::string citado(const std::string& nome) {
    std::string r = "\"";
    for (char c : nome) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

bool ehDigito(char c) { return c >= '0' && c <= '9'; }

// At the ';' that ends a statement: only blanks, comments and further ';' may follow it.
void exigeFimDoTexto(const std::string& sql, size_t i) {
    while (i < sql.size()) {
        if (sql[i] == ';' || std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (size_t fim = fimComentarioSql(sql, i); fim != i) {
            i = fim;
        } else {
            throw ErroBanco("O texto SQL tem mais de um comando; execute um comando de cada vez");
        }
    }
}

// Past 1 to `maximo` digits from i (exactly `maximo` when `exato`); npos when they are not there.
size_t algarismos(std::string_view s, size_t i, size_t maximo, bool exato = false) {
    // Example: on "123" with maximo 2 this returns 2, leaving the third digit for the caller to
    // reject; on "202" with maximo 4 and exato it returns npos.
    size_t j = i;
    while (j < s.size() && j - i < maximo && ehDigito(s[j])) ++j;
    return j > i && (!exato || j - i == maximo) ? j : std::string_view::npos;
}

}  // namespace

size_t fimComentarioSql(const std::string& sql, size_t i) {
    if (sql.compare(i, 2, "--") == 0) {
        auto fim = sql.find('\n', i);
        return fim == std::string::npos ? sql.size() : fim + 1;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        auto fim = sql.find("*/", i + 2);
        return fim == std::string::npos ? sql.size() : fim + 2;
    }
    return i;
}

std::optional<std::string> dataDoSqlLocal(std::string_view texto) {
    // d[d].m[m].aaaa or d[d]/m[m]/aaaa and nothing else.
    size_t i = algarismos(texto, 0, 2);
    // Also rejects a text that ends right after the day, such as "5", because i then equals the
    // size.
    if (i == std::string_view::npos || i >= texto.size() || (texto[i] != '.' && texto[i] != '/')) return std::nullopt;
    // The month must be followed by the same separator the day used: "05.01/2024" gives nullopt.
    const char separador = texto[i];
    i = algarismos(texto, i + 1, 2);
    if (i == std::string_view::npos || i >= texto.size() || texto[i] != separador) return std::nullopt;
    // The year must be exactly four digits and must end the text, so "05.01.24" and "05.01.2024x"
    // both give nullopt.
    if (algarismos(texto, i + 1, 4, true) != texto.size()) return std::nullopt;
    // Dots become slashes, so dataParaIso only ever sees the d/m/aaaa form.
    std::string data(texto);
    for (auto& c : data)
        if (c == '.') c = '/';
    auto iso = dataParaIso(data);
    // A text of date shape that is no date throws instead of staying text, so '31.02.2024' stops
    // the statement.
    if (!iso) throw ErroBanco("'" + std::string(texto) + "' não é uma data válida");
    return iso;
}

namespace {

// A quoted name written next to a quote would read as one name with a doubled quote inside
// ("a""b"): a blank keeps the two apart, as they were in the text.
void separaDeAspasSeguintes(std::string& r, const std::string& sql, size_t i) {
    if (i < sql.size() && sql[i] == '"' && !r.empty() && r.back() == '"') r += ' ';
}

}  // namespace

std::string traduzNomesTabelas(const std::string& sql,
                               const std::function<std::string(const std::string&)>& anexaPasta) {
    std::string r;
    r.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        // A doubled quote inside the literal is part of it; an unclosed literal leaves j at the
        // end, is never read as a date, and is copied up to the end of the text.
        if (c == '\'') {  // string literal: copied as is, unless it is a date
            size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == '\'') {
                    if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            auto data = j < sql.size() ? dataDoSqlLocal(std::string_view(sql).substr(i + 1, j - i - 1)) : std::nullopt;
            if (data) r += "'" + *data + "'";
            else r.append(sql, i, j + 1 - i);
            i = j + 1;
        } else if (c == '[' || c == '`') {  // a name quoted as SQLite also quotes it: copied as is
            const char fecha = c == '[' ? ']' : '`';
            size_t j = sql.find(fecha, i + 1);
            while (fecha == '`' && j != std::string::npos && j + 1 < sql.size() && sql[j + 1] == '`') j = sql.find('`', j + 2);
            j = j == std::string::npos ? sql.size() : j + 1;
            r.append(sql, i, j - i);
            i = j;
        } else if (size_t fim = fimComentarioSql(sql, i); fim != i) {
            r.append(sql, i, fim - i);
            i = fim;
        } else if (c == ';') {
            // Everything after the ';' must be blanks, comments or more ';', or exigeFimDoTexto
            // throws; that tail is then copied unchanged.
            exigeFimDoTexto(sql, i);
            r.append(sql, i, std::string::npos);
            i = sql.size();
        } else if (c == '"') {
            // Reads the name with each doubled quote turned back into a single one.
            size_t j = i + 1;
            std::string nome;
            while (j < sql.size()) {
                if (sql[j] == '"') {
                    if (j + 1 < sql.size() && sql[j + 1] == '"') {
                        nome += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                nome += sql[j++];
            }
            // A path splits at its last '/' or '\': "/pasta/Empresa.db" gives anexaPasta("/pasta")
            // + "." + the quoted stored name. A quoted name with no folder and no ".db", such as a
            // column alias, keeps its own quoting.
            auto barra = nome.find_last_of("/\\");
            if (barra != std::string::npos) {
                r += anexaPasta(nome.substr(0, barra)) + "." + citado(nomeArmazenado(nome));
            } else if (terminaEmDb(nome)) {
                r += citado(nomeArmazenado(nome));
            } else {
                r.append(sql, i, j + 1 - i);
            }
            i = j + 1;
            separaDeAspasSeguintes(r, sql, i);
        } else if (caractereNome(c) && (i == 0 || !caractereNome(sql[i - 1]))) {
            size_t j = i;
            while (j < sql.size() && caractereNome(sql[j])) ++j;
            // A bare "Nome.DB" is a table; "alias.campo" is not touched.
            if (j + 3 <= sql.size() && mesmoNome(sql.substr(j, 3), ".db") &&
                (j + 3 == sql.size() || !caractereNome(sql[j + 3]))) {
                // Puts a blank between a closing quote and the new quoted name, for the reason
                // separaDeAspasSeguintes gives.
                if (!r.empty() && r.back() == '"') r += ' ';
                r += citado(nomeArmazenado(sql.substr(i, j + 3 - i)));
                i = j + 3;
                separaDeAspasSeguintes(r, sql, i);
            } else {
                r.append(sql, i, j - i);
                i = j;
            }
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

namespace {

// Each step first skips blanks, then consumes its token and moves i_, or returns false and leaves
// i_ where it was; nome and numero throw through falha instead. It holds a reference to the text,
// so that text must outlive the reader.
class LeitorAlteracao {
public:
    explicit LeitorAlteracao(const std::string& s) : s_(s) {}

    void espacos() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool fim() {
        espacos();
        // A ';' is accepted only as the end: exigeFimDoTexto throws when a second statement
        // follows it.
        if (i_ < s_.size() && s_[i_] == ';') exigeFimDoTexto(s_, i_);
        return i_ >= s_.size() || s_[i_] == ';';
    }
    bool palavra(const char* esperada) {
        espacos();
        size_t j = i_;
        while (j < s_.size() && caractereNome(s_[j])) ++j;
        // The word read spans every name character, so "ADDX" does not match "ADD".
        if (j > i_ && mesmoNome(s_.substr(i_, j - i_), esperada)) {
            i_ = j;
            return true;
        }
        return false;
    }
    bool simbolo(char c) {
        espacos();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string nome() {
        espacos();
        // A quoted name runs to the next '"' with no doubled-quote escape, and the quotes are
        // dropped. An unquoted name may contain '.', so Notai.DB reads as one name.
        if (i_ < s_.size() && s_[i_] == '"') {
            size_t j = s_.find('"', i_ + 1);
            if (j == std::string::npos) falha();
            auto r = s_.substr(i_ + 1, j - i_ - 1);
            i_ = j + 1;
            return r;
        }
        size_t j = i_;
        while (j < s_.size() && (caractereNome(s_[j]) || s_[j] == '.')) ++j;
        if (j == i_) falha();
        auto r = s_.substr(i_, j - i_);
        i_ = j;
        return r;
    }
    int numero() {
        espacos();
        size_t j = i_;
        while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) ++j;
        if (j == i_) falha();
        int r = std::stoi(s_.substr(i_, j - i_));
        i_ = j;
        return r;
    }
    [[noreturn]] void falha() { throw ErroBanco("Comando ALTER TABLE inválido: " + s_); }

private:
    const std::string& s_;
    size_t i_ = 0;
};

// Type words are compared upper-cased; an unknown type ends in falha, which never returns, so the
// function needs no final return.
TipoCampo tipoDoSql(const std::string& tipo, int subtipo, LeitorAlteracao& l) {
    auto t = maiusculas(tipo);
    if (t == "CHAR" || t == "VARCHAR" || t == "CHARACTER") return TipoCampo::Texto;
    if (t == "SMALLINT") return TipoCampo::SmallInt;
    if (t == "INTEGER" || t == "INT") return TipoCampo::Inteiro;
    if (t == "FLOAT" || t == "DOUBLE" || t == "NUMERIC" || t == "DECIMAL") return TipoCampo::Real;
    if (t == "MONEY" || t == "CURRENCY") return TipoCampo::Moeda;
    if (t == "DATE") return TipoCampo::Data;
    if (t == "TIME") return TipoCampo::Hora;
    if (t == "TIMESTAMP") return TipoCampo::DataHora;
    if (t == "BOOLEAN") return TipoCampo::Logico;
    if (t == "MEMO") return TipoCampo::Memo;
    if (t == "AUTOINC") return TipoCampo::AutoIncremento;
    // The second number in parentheses picks the kind of BLOB: BLOB(0,1) is a memo, any other
    // subtype is binary.
    if (t == "BLOB") return subtipo == 1 ? TipoCampo::Memo : TipoCampo::Binario;
    l.falha();
}

}  // namespace

std::optional<AlteracaoTabela> leAlteracaoTabela(const std::string& sql) {
    LeitorAlteracao l(sql);
    // Only a text that does not start with ALTER TABLE gives nullopt; once those two words are
    // read, every mismatch throws.
    if (!l.palavra("ALTER")) return std::nullopt;
    if (!l.palavra("TABLE")) return std::nullopt;
    AlteracaoTabela a;
    a.tabela = l.nome();
    do {
        if (!l.palavra("ADD")) l.falha();
        // COLUMN is optional, so "ADD Campo INTEGER" and "ADD COLUMN Campo INTEGER" read alike.
        l.palavra("COLUMN");
        DefinicaoCampo c;
        c.nome = l.nome();
        // The type token is read like a name, so an unknown word passes this step and is rejected
        // by tipoDoSql.
        auto tipo = l.nome();
        int tamanho = 0, subtipo = 0;
        // Example: VARCHAR(40) gives tamanho 40; BLOB(0,1) gives subtipo 1; an opening parenthesis
        // without its closing one throws.
        if (l.simbolo('(')) {
            tamanho = l.numero();
            if (l.simbolo(',')) subtipo = l.numero();
            if (!l.simbolo(')')) l.falha();
        }
        c.tipo = tipoDoSql(tipo, subtipo, l);
        // A text field with no size, or a size of 0, gets 255; any size given for the other types
        // is dropped.
        if (c.tipo == TipoCampo::Texto) c.tamanho = tamanho > 0 ? tamanho : 255;
        a.camposNovos.push_back(std::move(c));
    } while (l.simbolo(','));
    if (!l.fim()) l.falha();
    return a;
}

}  // namespace motor
