#pragma once
// A compact way to write table declarations as data, so that each table's fields, key and
// indexes are written once and drive creation and upgrade.
//
//   tabela("Marcveic.DB", {{"Codigo", SI}, {"Nome", T(20)}}, {"Codigo"}, {{"Nome", {"Nome"}}})

#include <string>
#include <vector>

#include "engine/definicao_tabela.h"

namespace catalogo {

struct Tipo {
    motor::TipoCampo tipo;
    int tamanho = 0;
};

inline constexpr Tipo SI{motor::TipoCampo::SmallInt};
inline constexpr Tipo I{motor::TipoCampo::Inteiro};
inline constexpr Tipo F{motor::TipoCampo::Real};
inline constexpr Tipo MOEDA{motor::TipoCampo::Moeda};
inline constexpr Tipo DATA{motor::TipoCampo::Data};
inline constexpr Tipo HORA{motor::TipoCampo::Hora};
inline constexpr Tipo DATAHORA{motor::TipoCampo::DataHora};
inline constexpr Tipo LOGICO{motor::TipoCampo::Logico};
inline constexpr Tipo MEMO{motor::TipoCampo::Memo};
inline constexpr Tipo BLOB{motor::TipoCampo::Binario};
inline constexpr Tipo AUTOINC{motor::TipoCampo::AutoIncremento};
constexpr Tipo T(int tamanho) { return {motor::TipoCampo::Texto, tamanho}; }

struct Campo {
    const char* nome;
    Tipo tipo;
};

struct Indice {
    std::string nome;
    std::vector<std::string> campos;
    bool unico = false;
    bool descendente = false;
};

motor::DefinicaoTabela tabela(const std::string& nome, std::vector<Campo> campos,
                              std::vector<std::string> chavePrimaria = {}, std::vector<Indice> indices = {});

}  // namespace catalogo
