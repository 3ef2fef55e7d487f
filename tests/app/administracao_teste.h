#pragma once
// The administration command run as a script runs it, for the tests of its subcommands.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/engine/pasta_temporaria.h"

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
};

// Runs the command with the arguments (already quoted for the shell), its output captured in
// files and the given text as standard input.
inline Execucao executa(const std::string& argumentos, const std::string& entrada = {}) {
    PastaTemporaria capturas;
    const auto saida = capturas.caminho() / "saida", erro = capturas.caminho() / "erro",
               arquivoEntrada = capturas.caminho() / "entrada";
    std::ofstream(arquivoEntrada, std::ios::binary) << entrada;
    const auto comando = std::string("'") + ADMINISTRACAO + "' " + argumentos + " >'" + saida.string() + "' 2>'" +
                         erro.string() + "' <'" + arquivoEntrada.string() + "'";
    const int estado = std::system(comando.c_str());
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, leArquivo(saida), leArquivo(erro)};
}

inline bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }
