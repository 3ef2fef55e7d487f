#pragma once
// Progress of long work, told to whoever shows it (a terminal, a progress window).

#include <cstdint>
#include <functional>
#include <string>

// etapa: what is being done; feito/total: how far (total 0 when unknown).
using Progresso = std::function<void(const std::string& etapa, int64_t feito, int64_t total)>;
