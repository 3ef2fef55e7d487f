/*
 * Parses a filter typed by the user into an immutable tree of NoFiltro nodes. The tree can then be
 * written as a parameterised SQL condition, or evaluated against a row in memory, and both are
 * built to give the same answer. Analisador splits the whole text into tokens first, then descends
 * through them: OR over AND over NOT and parentheses over a single "field operator value"
 * comparison. Field names go through the ResolvedorCampo, and each value is converted to the
 * stored form of its field while parsing. Every parse error is an ErroBanco that starts "Filtro
 * inválido:". A blank filter has no root; it matches every row and is written as "(1 = 1)".
 */
#include "engine/filtro.h"

#include "engine/erro_banco.h"
#include "engine/texto.h"

#include <charconv>
#include <cstdio>

namespace motor {

struct NoFiltro {
    // E and Ou join their children, Nao negates its one child, Compara tests a field against a
    // value, Prefixo tests how text starts, and Branco tests for null or empty.
    enum class Tipo { E, Ou, Nao, Compara, Prefixo, Branco };
    enum class Operador { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual };

    Tipo tipo = Tipo::Compara;
    std::vector<std::shared_ptr<const NoFiltro>> filhos;  // E, Ou: two or more; Nao: one
    std::string campo;                                    // canonical name
    TipoCampo tipoCampo = TipoCampo::Texto;
    Operador op = Operador::Igual;  // for Prefixo and Branco, Igual or Diferente give the sense
    Valor valor;                    // Compara: the literal in storage form; Prefixo: the prefix text
    int64_t caracteres = 0;         // Prefixo: length of the prefix as SQL's substr counts it
};

namespace {

using No = std::shared_ptr<const NoFiltro>;
using Operador = NoFiltro::Operador;

// Only NOT and parentheses deepen the recursion; chains of AND and OR are flat lists and do not
// count toward this limit.
constexpr int kProfundidadeMaxima = 200;
// Longest excerpt of the filter, in bytes, quoted in a message.
constexpr size_t kTrechoMaximo = 30;

[[noreturn]] void falha(const std::string& detalhe) { throw ErroBanco("Filtro inválido: " + detalhe); }

bool ehDigito(char c) { return c >= '0' && c <= '9'; }
bool ehLetra(char c) {
    // Bytes above ASCII are taken as letters so that accented UTF-8 names read as one word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool ehEspaco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only Texto and Memo take a '*' prefix pattern and count '' as blank.
bool textoLivre(TipoCampo t) { return t == TipoCampo::Texto || t == TipoCampo::Memo; }

// Characters as SQL's substr counts them, also in a text that is not valid UTF-8: a byte from
// 0xC0 up starts a character that takes every continuation byte after it; any other byte is a
// character of its own. The prefix test in memory must cut the field exactly as substr does.
size_t fimDosCaracteres(std::string_view texto, int64_t caracteres) {
    size_t i = 0;
    // For "ãb" (bytes C3 A3 62) and a count of 1, the end is 2. A stray continuation byte counts
    // as one character of its own.
    for (int64_t n = 0; n < caracteres && i < texto.size(); ++n)
        if (static_cast<unsigned char>(texto[i++]) >= 0xC0)
            while (i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) ++i;
    return i;
}

int64_t caracteresComoSubstr(std::string_view texto) {
    int64_t n = 0;
    // The loop steps one character at a time: "ação" gives 4.
    for (size_t i = 0; i < texto.size(); i = fimDosCaracteres(texto.substr(i), 1) + i) ++n;
    return n;
}

// 'xyz' for a message, a long text cut (never inside a character) and ended by "...".
std::string trechoCitado(std::string_view trecho) {
    bool cortado = trecho.size() > kTrechoMaximo;
    if (cortado) {
        size_t n = kTrechoMaximo;
        while (n > 0 && (static_cast<unsigned char>(trecho[n]) & 0xC0) == 0x80) --n;
        trecho = trecho.substr(0, n);
    }
    return "'" + std::string(trecho) + (cortado ? "...'" : "'");
}


// ---- literal conversion -------------------------------------------------------------------

// [-]digits[.digits]; with virgula a comma also serves as the decimal mark.
std::optional<Valor> numero(std::string_view s, bool virgula) {
    std::string t(s);
    // No '+' and no exponent are read, and both a whole part and a fraction part need digits: "5."
    // and ".5" are refused.
    size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
    size_t inicioDigitos = i;
    while (i < t.size() && ehDigito(t[i])) ++i;
    if (i == inicioDigitos) return std::nullopt;
    bool decimal = false;
    if (i < t.size() && (t[i] == '.' || (virgula && t[i] == ','))) {
        // The comma is replaced in the copy only, because from_chars reads only the dot.
        t[i] = '.';
        size_t inicioFracao = ++i;
        while (i < t.size() && ehDigito(t[i])) ++i;
        if (i == inicioFracao) return std::nullopt;
        decimal = true;
    }
    if (i != t.size()) return std::nullopt;
    const char* fim = t.data() + t.size();
    if (!decimal) {
        int64_t inteiro = 0;
        auto r = std::from_chars(t.data(), fim, inteiro);
        // Whole numbers that fit in int64_t stay integers. Longer digit runs fail here and fall
        // through to a double: "99999999999999999999" gives 1e20.
        if (r.ec == std::errc() && r.ptr == fim) return Valor(inteiro);
    }
    double real = 0;
    auto r = std::from_chars(t.data(), fim, real);
    if (r.ec == std::errc() && r.ptr == fim) return Valor(real);
    return std::nullopt;
}

// As SQLite's column affinity stores a value, so that memory and SQL compare the same things.
Valor comoArmazenado(const Valor& v, TipoCampo tipo) {
    // A number in a text-typed field compares as its text. Text in a numeric field compares as a
    // number when it reads as one with a dot; any other value compares unchanged.
    if (tipoTexto(tipo) && (v.tipo() == Valor::Tipo::Inteiro || v.tipo() == Valor::Tipo::Real))
        return Valor(v.comoTexto());
    if (tipoNumerico(tipo) && v.tipo() == Valor::Tipo::Texto)
        if (auto n = numero(std::get<std::string>(v.bruto()), false)) return *n;
    return v;
}

// ---- tokens -------------------------------------------------------------------------------

struct Token {
    // Nome is a bare word (keywords included), NomeEntreColchetes is a field in brackets, and Fim
    // closes the list.
    enum class Tipo { Nome, NomeEntreColchetes, Numero, Texto, Operador, AbreParentese, FechaParentese, Fim };
    Tipo tipo = Tipo::Fim;
    std::string texto;  // name, number as written, string contents
    Operador op = Operador::Igual;
    size_t inicio = 0, fim = 0;  // span in the filter text
};

// Keeps a view of the filter text and a reference to the resolver, and both must outlive the
// parse. All tokens are built before parsing starts, pos_ walks through them, and the last token
// is always Fim.
class Analisador {
public:
    Analisador(std::string_view fonte, const ResolvedorCampo& resolvedor) : fonte_(fonte), resolvedor_(resolvedor) {}

    No analisa() {
        tokeniza();
        // A blank text has only the Fim token and gives no tree, meaning no filter.
        if (atual().tipo == Token::Tipo::Fim) return nullptr;
        auto raiz = expressao(0);
        // Text left over after a whole expression, as in "a = 1 b", is refused.
        if (atual().tipo != Token::Tipo::Fim) falha("texto inesperado " + onde(atual()));
        return raiz;
    }

private:
    struct Literal {
        enum class Tipo { Numero, Texto, Nulo, Verdadeiro, Falso };
        Tipo tipo;
        std::string texto;
        std::string fonte;  // as written, for messages
    };

    // "perto de 'xyz'" with the text at the token, or "no fim do filtro".
    std::string onde(size_t inicio, size_t fim) const {
        // A position at the end of the text belongs to the Fim token.
        if (inicio >= fonte_.size()) return "no fim do filtro";
        return "perto de " + trechoCitado(fonte_.substr(inicio, fim - inicio));
    }
    std::string onde(const Token& t) const { return onde(t.inicio, t.fim); }

    void tokeniza() {
        size_t i = 0;
        const size_t n = fonte_.size();
        while (i < n) {
            char c = fonte_[i];
            if (ehEspaco(c)) {
                ++i;
                continue;
            }
            Token t;
            t.inicio = i;
            if (c == '(' || c == ')') {
                t.tipo = c == '(' ? Token::Tipo::AbreParentese : Token::Tipo::FechaParentese;
                ++i;
            } else if (c == '[') {
                // Everything up to the first ']' is the name, spaces included, with no escape, so
                // a bracketed name cannot contain ']'.
                size_t fecha = fonte_.find(']', i + 1);
                if (fecha == std::string_view::npos) falha("colchete sem fechamento " + onde(i, n));
                t.tipo = Token::Tipo::NomeEntreColchetes;
                t.texto = fonte_.substr(i + 1, fecha - i - 1);
                i = fecha + 1;
                if (t.texto.empty()) falha("nome de campo vazio " + onde(t.inicio, i));
            } else if (c == '\'' || c == '"') {
                t.tipo = Token::Tipo::Texto;
                ++i;
                for (;;) {
                    if (i >= n) falha("texto sem aspas de fechamento " + onde(t.inicio, n));
                    // Either quote kind opens a string, and only the same kind closes it. Doubling
                    // it stands for one: 'D''Avila' gives D'Avila.
                    if (fonte_[i] == c) {
                        if (i + 1 < n && fonte_[i + 1] == c) {
                            t.texto.push_back(c);
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    t.texto.push_back(fonte_[i++]);
                }
            } else if (ehDigito(c) || (c == '-' && i + 1 < n && ehDigito(fonte_[i + 1]))) {
                t.tipo = Token::Tipo::Numero;
                ++i;
                while (i < n && ehDigito(fonte_[i])) ++i;
                // A dot belongs to the number only when a digit follows it: "5." leaves the '.' as
                // an unexpected character.
                if (i + 1 < n && fonte_[i] == '.' && ehDigito(fonte_[i + 1])) {
                    ++i;
                    while (i < n && ehDigito(fonte_[i])) ++i;
                }
                t.texto = fonte_.substr(t.inicio, i - t.inicio);
            } else if (ehLetra(c)) {
                t.tipo = Token::Tipo::Nome;
                while (i < n && (ehLetra(fonte_[i]) || ehDigito(fonte_[i]))) ++i;
                t.texto = fonte_.substr(t.inicio, i - t.inicio);
            } else if (c == '=' || c == '<' || c == '>' || c == '!') {
                t.tipo = Token::Tipo::Operador;
                char d = i + 1 < n ? fonte_[i + 1] : '\0';
                size_t tamanho = 1;
                if (c == '=') {
                    t.op = Operador::Igual;
                } else if (c == '<' && d == '>') {
                    t.op = Operador::Diferente, tamanho = 2;
                } else if (c == '<' && d == '=') {
                    t.op = Operador::MenorIgual, tamanho = 2;
                } else if (c == '<') {
                    t.op = Operador::Menor;
                } else if (c == '>' && d == '=') {
                    t.op = Operador::MaiorIgual, tamanho = 2;
                } else if (c == '>') {
                    t.op = Operador::Maior;
                } else if (d == '=') {
                    t.op = Operador::Diferente, tamanho = 2;
                } else {
                    falha("caractere inesperado " + onde(i, i + 1));
                }
                i += tamanho;
            } else {
                falha("caractere inesperado " + onde(i, n));
            }
            t.fim = i;
            tokens_.push_back(std::move(t));
        }
        // Fim spans the empty text at the end, so messages about it say "no fim do filtro".
        Token fim;
        fim.inicio = fim.fim = n;
        tokens_.push_back(fim);
    }

    const Token& atual() const { return tokens_[pos_]; }
    void avanca() {
        // The position never moves past Fim, so atual() stays valid whatever the parser asks.
        if (pos_ + 1 < tokens_.size()) ++pos_;
    }
    // Keywords are plain words; a bracketed [Not] is a field name.
    static bool palavra(const Token& t, std::string_view chave) {
        // Keywords match in any case: "AND", "and" and "And".
        return t.tipo == Token::Tipo::Nome && mesmoNome(t.texto, chave);
    }

    static No juntaFilhos(NoFiltro::Tipo tipo, std::vector<No> filhos) {
        // A single child is returned bare, so an E or Ou node always has two or more children.
        if (filhos.size() == 1) return filhos.front();
        auto no = std::make_shared<NoFiltro>();
        no->tipo = tipo;
        no->filhos = std::move(filhos);
        return no;
    }

    No expressao(int profundidade) {
        std::vector<No> filhos{termo(profundidade)};
        // OR binds loosest: "a=1 or b=2 and c=3" gives Ou(a, E(b, c)).
        while (palavra(atual(), "or")) {
            avanca();
            filhos.push_back(termo(profundidade));
        }
        return juntaFilhos(NoFiltro::Tipo::Ou, std::move(filhos));
    }

    No termo(int profundidade) {
        std::vector<No> filhos{fator(profundidade)};
        while (palavra(atual(), "and")) {
            avanca();
            filhos.push_back(fator(profundidade));
        }
        return juntaFilhos(NoFiltro::Tipo::E, std::move(filhos));
    }

    No fator(int profundidade) {
        if (profundidade > kProfundidadeMaxima) falha("expressão aninhada demais " + onde(atual()));
        // NOT binds tighter than AND: "not a=1 and b=2" gives E(Nao(a), b).
        if (palavra(atual(), "not")) {
            avanca();
            auto no = std::make_shared<NoFiltro>();
            no->tipo = NoFiltro::Tipo::Nao;
            no->filhos.push_back(fator(profundidade + 1));
            return no;
        }
        if (atual().tipo == Token::Tipo::AbreParentese) {
            avanca();
            // "()" is refused here, with a message aimed at the empty parentheses.
            if (atual().tipo == Token::Tipo::FechaParentese) falha("parênteses vazios " + onde(atual()));
            auto no = expressao(profundidade + 1);
            if (atual().tipo != Token::Tipo::FechaParentese) falha("esperado ')' " + onde(atual()));
            avanca();
            return no;
        }
        return comparacao();
    }

    No comparacao() {
        // The value must come after the field, so "1 = a" fails. A field whose name is a keyword
        // needs brackets, since the reserved words are tested only on bare names. This reference
        // stays valid across avanca, because tokens_ no longer changes.
        const Token& nome = atual();
        bool reservada = palavra(nome, "and") || palavra(nome, "or") || palavra(nome, "null") ||
                         palavra(nome, "true") || palavra(nome, "false");
        if ((nome.tipo != Token::Tipo::Nome && nome.tipo != Token::Tipo::NomeEntreColchetes) || reservada)
            falha("esperado nome de campo " + onde(nome));
        auto campo = resolvedor_(nome.texto);
        // The message names the field as written.
        if (!campo) falha("campo desconhecido '" + nome.texto + "'");
        avanca();

        if (atual().tipo != Token::Tipo::Operador)
            falha("esperado operador de comparação (=, <>, <, >, <=, >=) " + onde(atual()));
        Operador op = atual().op;
        avanca();

        const Token& v = atual();
        // The literal keeps its source text, quotes included, for messages. A bare word other than
        // NULL, TRUE or FALSE fails below, so a field cannot be compared with another field.
        Literal lit{Literal::Tipo::Texto, v.texto, std::string(fonte_.substr(v.inicio, v.fim - v.inicio))};
        if (v.tipo == Token::Tipo::Numero) lit.tipo = Literal::Tipo::Numero;
        else if (v.tipo == Token::Tipo::Texto) lit.tipo = Literal::Tipo::Texto;
        else if (palavra(v, "null")) lit.tipo = Literal::Tipo::Nulo;
        else if (palavra(v, "true")) lit.tipo = Literal::Tipo::Verdadeiro;
        else if (palavra(v, "false")) lit.tipo = Literal::Tipo::Falso;
        else falha("esperado um valor (número, texto entre aspas, NULL, TRUE ou FALSE) " + onde(v));
        avanca();
        return monta(*campo, op, lit);
    }

    static No monta(const DefinicaoCampo& campo, Operador op, const Literal& lit) {
        auto no = std::make_shared<NoFiltro>();
        no->campo = campo.nome;
        no->tipoCampo = campo.tipo;
        no->op = op;
        bool igualdade = op == Operador::Igual || op == Operador::Diferente;

        // NULL and '' both become a blank test, which takes only = or <>: "a > ''" fails.
        if (lit.tipo == Literal::Tipo::Nulo || (lit.tipo == Literal::Tipo::Texto && lit.texto.empty())) {
            if (!igualdade) falha("valor em branco só admite = ou <> (campo '" + campo.nome + "')");
            no->tipo = NoFiltro::Tipo::Branco;
            return no;
        }
        if (campo.tipo == TipoCampo::Binario)
            falha("o campo '" + campo.nome + "' só pode ser comparado com NULL");

        // The text is not empty here, so back() is safe. With = or <>, 'Sil*' becomes a prefix
        // test for "Sil", 3 characters long, and a lone '*' gives an empty prefix that every
        // non-null value matches. A '*' anywhere else, or with another operator, is taken
        // literally.
        if (textoLivre(campo.tipo) && lit.tipo == Literal::Tipo::Texto && igualdade && lit.texto.back() == '*') {
            no->tipo = NoFiltro::Tipo::Prefixo;
            std::string prefixo = lit.texto.substr(0, lit.texto.size() - 1);
            no->caracteres = caracteresComoSubstr(prefixo);
            no->valor = Valor(std::move(prefixo));
            return no;
        }

        no->tipo = NoFiltro::Tipo::Compara;
        auto convertido = converte(campo.tipo, lit);
        // For a numeric field this reads, for example, "'abc' não é um número válido para o campo
        // 'Valor'".
        if (!convertido) falha(lit.fonte + " não é " + descricao(campo.tipo) + " para o campo '" + campo.nome + "'");
        no->valor = std::move(*convertido);
        return no;
    }

    static std::optional<Valor> converte(TipoCampo tipo, const Literal& lit) {
        bool texto = lit.tipo == Literal::Tipo::Texto;
        switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            // A number kept as written for a text field: 007 compares as "007".
            if (texto || lit.tipo == Literal::Tipo::Numero) return Valor(lit.texto);
            return std::nullopt;
        case TipoCampo::Data:
            // Dates and times convert only from quoted text, through the same ISO converters as
            // normalizaValor.
            if (auto d = texto ? dataParaIso(lit.texto) : std::nullopt) return Valor(*d);
            return std::nullopt;
        case TipoCampo::Hora:
            if (auto h = texto ? horaParaIso(lit.texto) : std::nullopt) return Valor(*h);
            return std::nullopt;
        case TipoCampo::DataHora:
            if (auto dh = texto ? dataHoraParaIso(lit.texto) : std::nullopt) return Valor(*dh);
            return std::nullopt;
        case TipoCampo::Logico: {
            // Logical values become the integers 1 and 0. The words below match in any ASCII case,
            // so 's' counts as true.
            if (lit.tipo == Literal::Tipo::Verdadeiro) return Valor(1);
            if (lit.tipo == Literal::Tipo::Falso) return Valor(0);
            for (auto v : {"1", "T", "S", "TRUE"})
                if (mesmoNome(lit.texto, v)) return Valor(1);
            for (auto f : {"0", "F", "N", "FALSE"})
                if (mesmoNome(lit.texto, f)) return Valor(0);
            return std::nullopt;
        }
        case TipoCampo::SmallInt:
        case TipoCampo::Inteiro:
        case TipoCampo::AutoIncremento:
        case TipoCampo::Real:
        case TipoCampo::Moeda:
            // Quoted text may use a comma as the decimal mark ('1,5'); a bare number uses only the
            // dot.
            if (texto || lit.tipo == Literal::Tipo::Numero) return numero(lit.texto, texto);
            return std::nullopt;
        case TipoCampo::Binario: return std::nullopt;
        }
        return std::nullopt;
    }

    static const char* descricao(TipoCampo tipo) {
        switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo: return "um texto válido";
        case TipoCampo::Data: return "uma data válida";
        case TipoCampo::Hora: return "uma hora válida";
        case TipoCampo::DataHora: return "uma data e hora válida";
        case TipoCampo::Logico: return "um valor lógico válido";
        // The default covers the numeric types. Binario never gets here, since monta refuses it
        // before converting.
        default: return "um número válido";
        }
    }

    std::string_view fonte_;
    const ResolvedorCampo& resolvedor_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

// ---- SQL and evaluation -------------------------------------------------------------------

const char* operadorSql(Operador op) {
    switch (op) {
    // The surrounding spaces let the result be appended between the field and the '?' as it is.
    case Operador::Igual: return " = ";
    case Operador::Diferente: return " <> ";
    case Operador::Menor: return " < ";
    case Operador::Maior: return " > ";
    case Operador::MenorIgual: return " <= ";
    case Operador::MaiorIgual: return " >= ";
    }
    return " = ";
}

// comparacao is the sign given by Valor::compara.
bool aplica(Operador op, int comparacao) {
    switch (op) {
    case Operador::Igual: return comparacao == 0;
    case Operador::Diferente: return comparacao != 0;
    case Operador::Menor: return comparacao < 0;
    case Operador::Maior: return comparacao > 0;
    case Operador::MenorIgual: return comparacao <= 0;
    case Operador::MaiorIgual: return comparacao >= 0;
    }
    return false;
}

using CitaCampo = std::function<std::string(const std::string&)>;
using LeCampo = std::function<Valor(const std::string& campo)>;

// Every comparison is written so that a NULL field gives false instead of NULL, which keeps
// NOT meaning the same in SQL as in memory.
void escreve(const NoFiltro& no, std::string& sql, std::vector<Valor>& parametros, const CitaCampo& cita) {
    switch (no.tipo) {
    case NoFiltro::Tipo::E:
    case NoFiltro::Tipo::Ou: {
        // The parameters are pushed in the same order as their '?' marks in the text, so that
        // order must be kept. "Codigo > 5 and Nome = 'Sil*'" writes "((C IS NOT NULL AND C > ?)
        // AND (N IS NOT NULL AND substr(N, 1, ?) = ?))" with the parameters [5, 3, "Sil"], where C
        // and N stand for what cita gives.
        sql += '(';
        for (size_t i = 0; i < no.filhos.size(); ++i) {
            if (i > 0) sql += no.tipo == NoFiltro::Tipo::E ? " AND " : " OR ";
            escreve(*no.filhos[i], sql, parametros, cita);
        }
        sql += ')';
        return;
    }
    case NoFiltro::Tipo::Nao:
        // Every leaf yields true or false, never NULL, so NOT here means what negation means in
        // avaliaNo.
        sql += "(NOT ";
        escreve(*no.filhos.front(), sql, parametros, cita);
        sql += ')';
        return;
    case NoFiltro::Tipo::Compara: {
        std::string campo = cita(no.campo);
        sql += '(' + campo + " IS NOT NULL AND " + campo + operadorSql(no.op) + "?)";
        parametros.push_back(no.valor);
        return;
    }
    case NoFiltro::Tipo::Prefixo: {
        std::string campo = cita(no.campo);
        // The character count goes before the prefix because its '?' comes first. A null field
        // fails both = and <>, just as avaliaNo returns false on null before looking at the
        // operator.
        sql += '(' + campo + " IS NOT NULL AND substr(" + campo + ", 1, ?)" + operadorSql(no.op) + "?)";
        parametros.emplace_back(static_cast<long long>(no.caracteres));
        parametros.push_back(no.valor);
        return;
    }
    case NoFiltro::Tipo::Branco: {
        std::string campo = cita(no.campo);
        bool igual = no.op == Operador::Igual;
        sql += '(' + campo + (igual ? " IS NULL" : " IS NOT NULL");
        // For text fields '' counts as blank too: = writes "IS NULL OR field = ''" and <> writes
        // "IS NOT NULL AND field <> ''". Other types test null only.
        if (textoLivre(no.tipoCampo)) {
            sql += (igual ? " OR " : " AND ") + campo + (igual ? " = ?" : " <> ?");
            parametros.push_back(Valor(""));
        }
        sql += ')';
        return;
    }
    }
}

bool avaliaNo(const NoFiltro& no, const LeCampo& ler) {
    switch (no.tipo) {
    case NoFiltro::Tipo::E:
        // Stops at the first child that decides the result, which SQL's AND and OR may also do.
        for (const auto& f : no.filhos)
            if (!avaliaNo(*f, ler)) return false;
        return true;
    case NoFiltro::Tipo::Ou:
        for (const auto& f : no.filhos)
            if (avaliaNo(*f, ler)) return true;
        return false;
    case NoFiltro::Tipo::Nao: return !avaliaNo(*no.filhos.front(), ler);
    case NoFiltro::Tipo::Compara: {
        Valor v = ler(no.campo);
        if (v.ehNulo()) return false;
        // The row's value is brought to the stored form its column affinity would give, and the
        // node's value already has that form, so both compare what SQL would compare.
        return aplica(no.op, comoArmazenado(v, no.tipoCampo).compara(no.valor));
    }
    case NoFiltro::Tipo::Prefixo: {
        Valor v = ler(no.campo);
        if (v.ehNulo()) return false;
        const std::string texto = v.comoTexto();
        const std::string& prefixo = std::get<std::string>(no.valor.bruto());
        // The text is cut where substr would cut it. A text shorter than the prefix, such as "Si"
        // against "Sil", does not match.
        const bool comeca = texto.compare(0, fimDosCaracteres(texto, no.caracteres), prefixo) == 0;
        return no.op == Operador::Igual ? comeca : !comeca;
    }
    case NoFiltro::Tipo::Branco: {
        Valor v = ler(no.campo);
        // Empty text counts as blank only in Texto and Memo fields.
        bool branco = v.ehNulo() || (textoLivre(no.tipoCampo) && v.tipo() == Valor::Tipo::Texto &&
                                     std::get<std::string>(v.bruto()).empty());
        return no.op == Operador::Igual ? branco : !branco;
    }
    }
    return false;
}

}  // namespace

Filtro::Filtro() = default;

Filtro::Filtro(std::shared_ptr<const NoFiltro> raiz) : raiz_(std::move(raiz)) {}

Filtro Filtro::analisa(std::string_view texto, const ResolvedorCampo& resolvedor) {
    // The Analisador lives only for this call; its tree is shared, and a blank text gives a Filtro
    // with no root.
    return Filtro(Analisador(texto, resolvedor).analisa());
}

bool Filtro::vazio() const { return raiz_ == nullptr; }

std::string Filtro::mensagemRecusadoPeloBanco(std::string_view texto) {
    // The text is cited cut to 30 bytes, with "..." added.
    return "Filtro inválido: o banco de dados não conseguiu aplicar o filtro " + trechoCitado(texto);
}

// The condition and its parameters are appended after whatever sql and parametros already hold;
// neither is cleared.
void Filtro::paraSql(std::string& sql, std::vector<Valor>& parametros, const CitaCampo& citaCampo) const {
    if (!raiz_) {
        sql += "(1 = 1)";
        return;
    }
    escreve(*raiz_, sql, parametros, citaCampo);
}

// A Filtro with no root accepts every row.
bool Filtro::avalia(const LeCampo& valorDoCampo) const { return !raiz_ || avaliaNo(*raiz_, valorDoCampo); }

}  // namespace motor
