#pragma once
// The branch variant 160 keeps the vehicles of two sister stores in step with its own: after a
// vehicle is saved, it is copied into the vehicle table of each sister data folder. The folders
// are a setting of the installation, in tarsel.ini:
//
//   [VeiculosIrmas]
//   Pasta1=<folder>
//   Pasta2=<folder>
//
// each a folder relative to the data root (where the company folders are) or a full path. A
// blank setting copies nowhere.

#include <string>
#include <vector>

#include "engine/motor.h"
#include "session/sessao.h"

inline constexpr int kModeloCopiaVeiculos = 160;
// The copies always go from and to branch 1 of the folders.
inline constexpr int kFilialCopiaVeiculos = 1;

// The configured sister folders, each ending in "/", in order; blank settings left out.
std::vector<std::string> PastasIrmasVeiculos(const Sessao& sessao);

// Copies the vehicle with that plate from the company's Veiculos into each sister folder's.
// A changed vehicle is first deleted from every sister; a new one is only inserted, so a sister
// that already has it fails with the engine's "Key violation.". Engine errors are raised.
void CopiaVeiculoParaIrmas(motor::Motor& motor, const std::string& nomeBanco, const std::vector<std::string>& pastas,
                           const std::string& placa, bool alterado);
