#pragma once
// Row filter of a cursor, such as `Filial = 1 and Sistema = '0'`.
//
// The text is parsed into a tree of comparisons (field, operator, literal) joined by and/or/not,
// with each literal already converted to its field's storage form. The same tree is written as
// SQL with bound values and evaluated in memory, and both give the same answer on every row:
// a comparison never matches a blank (NULL) field, also under `not`.
//
//   campo = NULL, campo = ''      the field is blank (for text fields also the empty string)
//   campo <> NULL, campo <> ''    the field is not blank
//   campo = 'AB*'                 text that begins with "AB"; `<>` means it does not
//   Data >= '01/02/2024'          dates, times and date-times accept dd/mm/yyyy [hh:mm[:ss]] or ISO
//   Ativo = TRUE                  booleans accept TRUE/FALSE, 'T'/'F', 'S'/'N', 1/0

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/definicao_tabela.h"
#include "engine/valor.h"

namespace motor {

// Resolves a field name (case-insensitive) to its canonical name and type; nullopt when unknown.
using ResolvedorCampo = std::function<std::optional<DefinicaoCampo>(std::string_view nome)>;

struct NoFiltro;  // immutable expression tree, private to filtro.cpp

class Filtro {
public:
    Filtro();  // empty filter: matches everything

    // Throws ErroBanco ("Filtro inválido: ...") on bad syntax, an unknown field or a literal that
    // does not fit its field. A text of blanks only gives the empty filter.
    static Filtro analisa(std::string_view texto, const ResolvedorCampo& resolvedor);

    bool vazio() const;

    // The message for a filter that reads well but that the database could not run: it names
    // the filter, never the SQL written for it.
    static std::string mensagemRecusadoPeloBanco(std::string_view texto);

    // Appends a parenthesised SQL boolean expression with '?' placeholders to sql and the values
    // to bind, in order, to parametros. Field names are written through citaCampo (the caller
    // quotes identifiers). The empty filter writes "(1 = 1)".
    void paraSql(std::string& sql, std::vector<Valor>& parametros,
                 const std::function<std::string(const std::string&)>& citaCampo) const;

    // Evaluates the same expression in memory, reading field values by canonical name.
    bool avalia(const std::function<Valor(const std::string& campo)>& valorDoCampo) const;

private:
    explicit Filtro(std::shared_ptr<const NoFiltro> raiz);
    std::shared_ptr<const NoFiltro> raiz_;
};

}  // namespace motor
