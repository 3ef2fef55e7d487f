/*
 * Turns the text typed into report filter boxes into dates, codes and code lists, throwing
 * FiltroInvalido with a message for the user when a value does not parse. Every check first trims
 * the spaces around the value. inteiro is the one integer reader that Codigo and ListaCodigos
 * share. SqlEmLista binds each code of a list as its own named parameter and returns the matching
 * IN clause.
 */
#include "reports/filtros_relatorio.h"

#include <charconv>
#include <cstdio>

#include "engine/texto.h"

namespace filtro {

namespace {

// Trims only the space character from both ends, so "  12 " becomes "12" and an all-space string
// becomes empty.
std::string semBrancos(const std::string& texto) {
    size_t a = 0, b = texto.size();
    while (a < b && texto[a] == ' ') ++a;
    while (b > a && texto[b - 1] == ' ') --b;
    return texto.substr(a, b - a);
}

// Succeeds only if the whole trimmed text is one integer: "4 2" and "42x" fail because resto stops
// before fim, and "" and "+" fail because inicio equals fim.
bool inteiro(const std::string& texto, int64_t& valor) {
    const std::string t = semBrancos(texto);
    // from_chars does not read a leading '+', so it is skipped here, while a '-' is left for
    // from_chars.
    const char* inicio = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* fim = t.data() + t.size();
    long long v = 0;
    const auto [resto, erro] = std::from_chars(inicio, fim, v);
    if (inicio == fim || erro != std::errc() || resto != fim) return false;
    valor = v;
    return true;
}

}  // namespace

std::string Data(const std::string& digitado) {
    const auto iso = motor::dataParaIso(semBrancos(digitado));
    // The trimmed text must also be exactly 10 characters, so a shorter form such as "1/2/2024" is
    // refused whatever dataParaIso returns.
    if (!iso || semBrancos(digitado).size() != 10) throw FiltroInvalido("'" + digitado + "' não é uma data válida");
    return *iso;
}

int64_t Codigo(const std::string& digitado) {
    int64_t v = 0;
    if (!inteiro(digitado, v)) throw FiltroInvalido("'" + digitado + "' não é um valor inteiro válido");
    return v;
}

// Splits on every comma before trimming, so "1, 2 ,3" gives {1, 2, 3}. An empty piece, as in
// "1,,2" or a trailing comma, fails, and the message names that piece.
std::vector<int64_t> ListaCodigos(const std::string& digitado, const std::string& rotulo) {
    std::vector<int64_t> codigos;
    if (semBrancos(digitado).empty()) return codigos;
    size_t inicio = 0;
    while (true) {
        const size_t virgula = digitado.find(',', inicio);
        const std::string pedaco = digitado.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio);
        int64_t v = 0;
        if (!inteiro(pedaco, v))
            throw FiltroInvalido("\"" + rotulo + "\" deve ter somente códigos inteiros separados por vírgulas: '" +
                                 semBrancos(pedaco) + "' não é um código.");
        codigos.push_back(v);
        if (virgula == std::string::npos) break;
        inicio = virgula + 1;
    }
    return codigos;
}

std::string DataTexto(int ano, int mes, int dia) {
    char texto[16];
    // Zero-pads each part, so ano 7, mes 3, dia 5 gives "05/03/0007".
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, ano);
    return texto;
}

// With prefixo "c" and {7, 9}, binds c0=7 and c1=9 and returns " IN (:c0, :c1)". An empty list
// returns " IN ()".
std::string SqlEmLista(motor::Consulta& consulta, const std::string& prefixo, const std::vector<int64_t>& codigos) {
    std::string sql = " IN (";
    for (size_t i = 0; i < codigos.size(); ++i) {
        const std::string nome = prefixo + std::to_string(i);
        sql += (i ? ", :" : ":") + nome;
        consulta.defineParametro(nome, motor::Valor(codigos[i]));
    }
    return sql + ")";
}

}  // namespace filtro
