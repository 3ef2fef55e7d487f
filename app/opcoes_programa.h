#pragma once
// Where this desktop's program keeps its things, read from the command line and the environment:
//   --instalacao P or ORCAMENTOS_INSTALACAO: the installation folder (company registry, ini files);
//   --programa P or ORCAMENTOS_PROGRAMA: the program folder (per-user layouts, scratch tables,
//   Login.ini, Servidor.txt).
// Every other argument is the program's own command line (Os_Exec, company, branch, user, level).

#include <string>
#include <vector>

struct OpcoesPrograma {
    std::string pastaInstalacao;  // ends in "/"
    std::string pastaPrograma;    // ends in "/"
    std::vector<std::string> argumentos;
};

OpcoesPrograma leOpcoesPrograma(const std::vector<std::string>& argumentos);
