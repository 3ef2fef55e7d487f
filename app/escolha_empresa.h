#pragma once
// The rules of choosing a company that need no window: where its data folder is, and what a
// typed group becomes.

#include <optional>
#include <string>

// The root that company folders are relative to: the configured data root when there is one,
// else the "drive" of the alias path ("D:\" of "D:\Dados\", "/" of an absolute Unix path).
std::string RaizDosDados(const std::string& caminhoAlias, const std::string& raizConfigurada);

// The data folder of a company: the root plus its Diretorio, ending in the root's separator.
// Only the root survives of the old alias path.
std::string DirDadosDaEmpresa(const std::string& raiz, const std::string& diretorio);

// A typed group that sorts (as text) below "0" or above "9" becomes "-1"; empty too.
std::string GrupoDigitado(const std::string& texto);

// A whole number written as text (a group, a code of the command line); nullopt otherwise.
std::optional<int> InteiroDoTexto(const std::string& grupo);

// A data folder whose path names the head office.
bool EhEmpresaMatriz(const std::string& dirDados);
