#pragma once
// The tax catalogues the product register looks codes up in: the NCM codes, the CEST codes, the
// IPI framing codes, the PIS/COFINS table codes and the countries of origin. An installation
// starts with a small set of codes common in a workshop (auto parts, the usual countries); the
// full official NCM and CEST tables are loaded from CSV files by the administration command.

#include <string>
#include <vector>

#include "engine/motor.h"

namespace instalacao {

// The starting set, added only where missing (see instalacao_linhas.h).
void preencheCatalogosFiscais(motor::Motor& motor, const std::string& pasta);

// The catalogues a CSV file may be loaded into.
enum class CatalogoFiscal { Ncm, Cest };

struct CargaCatalogo {
    int gravadas = 0;  // rows written (new or replaced)
    // One line per refused row of the file, "linha N: why"; when any, nothing was written.
    std::vector<std::string> recusadas;
};

// Loads a CSV file (fields separated by ";" or ",", optionally in double quotes, an optional
// header line) into the catalogue of the data folder `pasta`, in one transaction. NCM: code and
// description. CEST: CEST, NCM and description. Codes may carry dots ("8708.99.90", "01.001.00");
// they are stored as digits only. A row with a code of the wrong length or without description
// refuses the whole file, every bad row named by its line; rows already in the catalogue are
// replaced. std::runtime_error when the file cannot be read.
CargaCatalogo carregaCatalogoFiscal(motor::Motor& motor, const std::string& pasta, CatalogoFiscal catalogo,
                                    const std::string& arquivo);

}  // namespace instalacao
