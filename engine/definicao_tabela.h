#pragma once
// Field and index definitions of a table, as declared by the table catalogue or by a form
// that designs a scratch table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

enum class TipoCampo {
    Texto,          // sized text
    SmallInt,
    Inteiro,
    Real,           // float
    Moeda,          // currency (stored as float)
    Data,           // ISO "YYYY-MM-DD"
    Hora,           // ISO "HH:MM:SS"
    DataHora,       // ISO "YYYY-MM-DD HH:MM:SS"
    Logico,         // boolean, 0/1
    Memo,
    Binario,        // blob / graphic
    AutoIncremento,
};

struct DefinicaoCampo {
    std::string nome;
    TipoCampo tipo = TipoCampo::Texto;
    int tamanho = 0;  // characters, for Texto; 0 elsewhere
};

struct DefinicaoIndice {
    std::string nome;                 // empty for the primary key
    std::vector<std::string> campos;
    bool primario = false;
    bool unico = false;
    bool descendente = false;
};

struct DefinicaoTabela {
    std::string nome;  // table name as the program spells it, e.g. "OrcaOfic.DB"
    std::vector<DefinicaoCampo> campos;
    std::vector<DefinicaoIndice> indices;  // the primary key, when present, is one of them
    // Every field stored under the type the engine declares for it: a value in the stored form of
    // its field (normalizaValor) then reads back as it was written.
    bool tiposDoMotor = false;

    const DefinicaoCampo* campo(std::string_view nomeCampo) const;
    const DefinicaoIndice* chavePrimaria() const;
    const DefinicaoIndice* indice(std::string_view nomeIndice) const;
};

// Case-insensitive (ASCII) comparison, as table, field and index names are matched.
bool mesmoNome(std::string_view a, std::string_view b);

// "OrcaOfic.DB" -> "orcaofic": the storage name of a table, also for names given by full path.
std::string nomeArmazenado(std::string_view nomeTabela);

// Splits "Filial;Codigo" at ";" trimming blanks; empty pieces are dropped.
std::vector<std::string> separaCampos(std::string_view lista);

bool tipoTexto(TipoCampo t);   // Texto, Memo, Data, Hora, DataHora
bool tipoNumerico(TipoCampo t);

}  // namespace motor
