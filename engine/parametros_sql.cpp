/*
 * Finds, for each named parameter (:nome) of an SQL command, the definition of the field it is
 * compared with or inserted into, and converts a text value to a date field's storage form. A
 * tokenizer splits the command into words, quoted names, texts, numbers, parameters and symbols,
 * skipping blanks and comments. `Leitor` scans those tokens twice: once for the tables after FROM,
 * JOIN, UPDATE and INTO with their aliases, once for the field next to each parameter.
 * `camposDosParametros` matches each field to a table and asks the caller's definition callback;
 * `valorDoParametro` then uses the field found.
 */
#include "engine/parametros_sql.h"

#include <cctype>
#include <optional>
#include <vector>

#include "engine/conversao_campo.h"
#include "engine/sql_local.h"
#include "engine/texto.h"

namespace motor {

namespace {

struct Token {
    enum class Tipo { Palavra, NomeCitado, Texto, Numero, Parametro, Simbolo };
    Tipo tipo;
    std::string texto;  // a name or a literal without its quotes, a parameter without ':'
};

// Bytes from 0x80 up count as name characters, so UTF-8 letters such as "Descrição" stay in one
// token.
bool caractereNome(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::vector<Token> tokens(const std::string& sql) {
    std::vector<Token> r;
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (size_t fim = fimComentarioSql(sql, i); fim != i) {
            i = fim;
        } else if (c == '\'' || c == '"') {
            std::string texto;
            for (++i; i < n; ++i) {
                if (sql[i] == c) {
                    // A doubled quote is a quote inside the literal: 'D''Ávila' gives D'Ávila. A
                    // literal with no closing quote runs to the end of the text.
                    if (i + 1 < n && sql[i + 1] == c) {
                        texto += c;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                texto += sql[i];
            }
            r.push_back({c == '\'' ? Token::Tipo::Texto : Token::Tipo::NomeCitado, std::move(texto)});
        } else if (c == ':' && i + 1 < n && caractereNome(sql[i + 1])) {
            size_t j = i + 1;
            while (j < n && caractereNome(sql[j])) ++j;
            r.push_back({Token::Tipo::Parametro, sql.substr(i + 1, j - i - 1)});
            i = j;
        } else if (caractereNome(c)) {
            size_t j = i;
            while (j < n && caractereNome(sql[j])) ++j;
            // Only the first character decides: "1.5" gives Numero "1", symbol ".", Numero "5".
            const bool numero = std::isdigit(static_cast<unsigned char>(c));
            r.push_back({numero ? Token::Tipo::Numero : Token::Tipo::Palavra, sql.substr(i, j - i)});
            i = j;
        } else {
            size_t tamanho = 1;
            for (const char* duplo : {"<>", "<=", ">=", "!=", "||"})
                if (sql.compare(i, 2, duplo) == 0) tamanho = 2;
            r.push_back({Token::Tipo::Simbolo, sql.substr(i, tamanho)});
            i += tamanho;
        }
    }
    return r;
}

class Leitor {
public:
    explicit Leitor(const std::string& sql) : t_(tokens(sql)) {}

    struct Referencia {
        std::string tabela;  // alias or table name before the '.', empty when not written
        std::string campo;
    };
    struct TabelaDoComando {
        std::string nome;  // as written
        std::string apelido;
    };

    std::vector<TabelaDoComando> tabelas() const {
        std::vector<TabelaDoComando> r;
        for (size_t k = 0; k < t_.size(); ++k) {
            // Only a FROM list continues after commas; JOIN, UPDATE and INTO take one table each.
            const bool lista = palavra(k, "FROM");
            if (!lista && !palavra(k, "JOIN") && !palavra(k, "UPDATE") && !palavra(k, "INTO")) continue;
            size_t j = k + 1;
            while (auto nome = nomeTabela(j)) {
                TabelaDoComando tabela{*nome, {}};
                // "FROM Clientes c, Notas AS n" gives (Clientes, c) and (Notas, n); a reserved
                // word such as WHERE is never taken as an alias.
                if (palavra(j, "AS") && ehNome(j + 1)) {
                    tabela.apelido = t_[j + 1].texto;
                    j += 2;
                } else if (ehNome(j)) {
                    tabela.apelido = t_[j++].texto;
                }
                r.push_back(std::move(tabela));
                if (!lista || !simbolo(j, ",")) break;
                ++j;
            }
        }
        return r;
    }

    // Each parameter with the field it meets, in the order they are written.
    std::vector<std::pair<std::string, Referencia>> parametros() const {
        std::vector<std::pair<std::string, Referencia>> r;
        for (size_t i = 0; i < t_.size(); ++i)
            if (t_[i].tipo == Token::Tipo::Parametro)
                if (auto ref = comparado(i)) r.emplace_back(t_[i].texto, std::move(*ref));
        // INSERT values come after the comparisons.
        valoresInseridos(r);
        return r;
    }

private:
    bool existe(size_t i) const { return i < t_.size(); }
    bool palavra(size_t i, const char* p) const {
        return existe(i) && t_[i].tipo == Token::Tipo::Palavra && mesmoNome(t_[i].texto, p);
    }
    bool simbolo(size_t i, std::string_view s) const {
        return existe(i) && t_[i].tipo == Token::Tipo::Simbolo && t_[i].texto == s;
    }
    bool comparacao(size_t i) const {
        for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
            if (simbolo(i, op)) return true;
        return false;
    }
    // A name that is not a word of the language.
    bool ehNome(size_t i) const {
        if (!existe(i)) return false;
        if (t_[i].tipo == Token::Tipo::NomeCitado) return true;
        if (t_[i].tipo != Token::Tipo::Palavra) return false;
        for (const char* reservada :
             {"SELECT", "FROM", "WHERE", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "NATURAL", "ON",
              "USING", "SET", "VALUES", "GROUP", "ORDER", "BY", "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT",
              "OFFSET", "AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "BETWEEN", "AS", "ASC", "DESC", "CASE",
              "WHEN", "THEN", "ELSE", "END", "DISTINCT", "ALL", "EXISTS"})
            if (mesmoNome(t_[i].texto, reservada)) return false;
        return true;
    }

    // A table name from j: a quoted name, or words joined by '.' ("Notai.DB"); j moves past it.
    std::optional<std::string> nomeTabela(size_t& j) const {
        if (!ehNome(j)) return std::nullopt;
        std::string nome = t_[j++].texto;
        // Only words follow a dot, so "Notai.DB" is one table name.
        while (simbolo(j, ".") && existe(j + 1) && t_[j + 1].tipo == Token::Tipo::Palavra) {
            nome += "." + t_[j + 1].texto;
            j += 2;
        }
        return nome;
    }

    // A field written as campo or tabela.campo, ending at token `fim` (before an operator).
    std::optional<Referencia> campoAte(size_t fim) const {
        if (fim >= t_.size() || !ehNome(fim)) return std::nullopt;
        if (fim >= 2 && simbolo(fim - 1, ".") && ehNome(fim - 2)) return Referencia{t_[fim - 2].texto, t_[fim].texto};
        return Referencia{{}, t_[fim].texto};
    }
    // The same starting at token `inicio` (after an operator); not a function call.
    std::optional<Referencia> campoDesde(size_t inicio) const {
        if (!ehNome(inicio)) return std::nullopt;
        if (simbolo(inicio + 1, ".") && ehNome(inicio + 2) && !simbolo(inicio + 3, "("))
            return Referencia{t_[inicio].texto, t_[inicio + 2].texto};
        if (simbolo(inicio + 1, "(")) return std::nullopt;
        return Referencia{{}, t_[inicio].texto};
    }

    // campo op :p, :p op campo, campo BETWEEN :p AND ..., campo BETWEEN ... AND :p,
    // campo [NOT] IN (..., :p, ...).
    std::optional<Referencia> comparado(size_t i) const {
        // For "c.Codigo = :p", i points at :p, i - 1 at "=", and campoAte(i - 2) reads "Codigo"
        // with "c" two tokens before it.
        if (i >= 2 && comparacao(i - 1)) return campoAte(i - 2);
        if (comparacao(i + 1)) return campoDesde(i + 2);
        if (i >= 2 && palavra(i - 1, "BETWEEN")) return campoAte(i - 2);
        if (i >= 4 && palavra(i - 1, "AND") && palavra(i - 3, "BETWEEN")) return campoAte(i - 4);
        size_t j = i;
        while (j >= 2 && simbolo(j - 1, ",") && t_[j - 2].tipo != Token::Tipo::Simbolo) j -= 2;
        if (j >= 3 && simbolo(j - 1, "(") && palavra(j - 2, "IN"))
            return campoAte(palavra(j - 3, "NOT") && j >= 4 ? j - 4 : j - 3);
        return std::nullopt;
    }

    // INSERT INTO tabela (a, b) VALUES (:x, :y): each parameter standing alone goes into its field.
    void valoresInseridos(std::vector<std::pair<std::string, Referencia>>& r) const {
        // Only a command that begins with INSERT INTO is read.
        if (!palavra(0, "INSERT") || !palavra(1, "INTO")) return;
        size_t j = 2;
        auto tabela = nomeTabela(j);
        if (!tabela || !simbolo(j, "(")) return;
        std::vector<std::string> campos;
        for (++j; ehNome(j); j += 2) {
            campos.push_back(t_[j].texto);
            if (!simbolo(j + 1, ",")) break;
        }
        // ++j moves from the last field name to its ")".
        if (!simbolo(++j, ")") || !palavra(j + 1, "VALUES") || !simbolo(j + 2, "(")) return;
        j += 3;
        for (size_t k = 0; k < campos.size() && existe(j); ++k) {
            // A parameter counts only when it is the whole value: ":x || 'a'" is skipped.
            const bool sozinho = t_[j].tipo == Token::Tipo::Parametro && (simbolo(j + 1, ",") || simbolo(j + 1, ")"));
            if (sozinho) r.emplace_back(t_[j].texto, Referencia{*tabela, campos[k]});
            // on to the next value at this level of parentheses
            for (int nivel = 0; existe(j); ++j) {
                if (simbolo(j, "(")) ++nivel;
                if (simbolo(j, ")") && nivel-- == 0) return;
                if (simbolo(j, ",") && nivel == 0) break;
            }
            ++j;
        }
    }

    std::vector<Token> t_;
};

}  // namespace

std::map<std::string, DefinicaoCampo> camposDosParametros(const std::string& sql, const DefinicaoDaTabela& definicao) {
    Leitor leitor(sql);
    const auto tabelas = leitor.tabelas();
    std::map<std::string, DefinicaoCampo> r;
    for (const auto& [parametro, ref] : leitor.parametros()) {
        for (const auto& tabela : tabelas) {
            // A field without a table prefix tries every table in order; one with a prefix matches
            // a table's alias case-insensitively or its name through `nomeArmazenado`.
            if (!ref.tabela.empty() && !mesmoNome(ref.tabela, tabela.apelido) &&
                nomeArmazenado(ref.tabela) != nomeArmazenado(tabela.nome))
                continue;
            // An unknown table gives null and the next table is tried; the first table that has
            // the field wins.
            const DefinicaoTabela* def = definicao(tabela.nome);
            if (const DefinicaoCampo* campo = def ? def->campo(ref.campo) : nullptr) {
                // Keys are upper-cased parameter names; emplace keeps the first field, so a
                // parameter met twice keeps the field of its first occurrence.
                r.emplace(maiusculas(parametro), *campo);
                break;
            }
        }
    }
    return r;
}

Valor valorDoParametro(const Valor& valor, const DefinicaoCampo* campo) {
    // Non-text values and parameters with no known field pass unchanged.
    if (!campo || valor.tipo() != Valor::Tipo::Texto) return valor;
    const bool data = campo->tipo == TipoCampo::Data || campo->tipo == TipoCampo::Hora ||
                      campo->tipo == TipoCampo::DataHora;
    // A blank text stays a text: as a blank date it would turn into NULL and change what <> finds.
    const bool branco = std::get<std::string>(valor.bruto()).find_first_not_of(" \t") == std::string::npos;
    // Only date, time and date-time fields convert; text for any other field type is passed on as
    // text.
    return data && !branco ? normalizaValor(*campo, valor) : valor;
}

}  // namespace motor
