#pragma once
// Company parameters (table ParametrosEmpresa, shared with the back-office system) and this
// program's own configuration row (QuovantaCfg.db).

#include <string>

#include "session/sessao.h"

// The branch text that loads the parameters of every branch.
inline constexpr const char* kTodasFiliaisParametros = "-ZERO-";

// Copies the branch's parameters from the database into the session's cache, once: while the
// cache exists later calls do nothing, whatever branch they name. The branch text must be a
// number (or kTodasFiliaisParametros). False when loading failed: the error was shown and no
// cache is kept.
bool CarregaParametrosEmpresa(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto);

// Readers: load the cache when needed and return the value of the parameter named exactly so;
// a missing parameter or a failure gives false, 0 or empty.
bool ParametroBooleano(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto,
                       const std::string& nome);
int ParametroNumerico(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto,
                      const std::string& nome);
std::string ParametroTexto(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto,
                           const std::string& nome);

// Discards the cache; the next reader loads again.
void LiberaParametros(Sessao& sessao);

// "Não Gerar Movimentação de Estoque ao Encerrar OS", read from the first row of QuovantaCfg.db
// whatever its branch; false when there is no row.
bool NaoGeraMovEstoque(Sessao& sessao);
