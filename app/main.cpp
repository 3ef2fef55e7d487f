// Start-up of the program. Until the desktop shell is in place it prepares the installation
// folder, opens its data folder through the table engine and reports what it found.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/erro_banco.h"
#include "engine/motor.h"

namespace fs = std::filesystem;

namespace {

std::string pastaInstalacao(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--instalacao") return argv[i + 1];
    if (const char* env = std::getenv("ORCAMENTOS_INSTALACAO"); env && *env) return env;
    const char* dados = std::getenv("XDG_DATA_HOME");
    const char* casa = std::getenv("HOME");
    fs::path base = dados && *dados ? fs::path(dados) : fs::path(casa ? casa : ".") / ".local" / "share";
    return (base / "orcamentos").string();
}

}  // namespace

int main(int argc, char** argv) {
    const auto instalacao = pastaInstalacao(argc, argv);
    try {
        fs::create_directories(instalacao);
        motor::Motor motorDados;
        motorDados.defineAlias("Tarsel", instalacao);
        auto& banco = motorDados.banco("Tarsel");
        std::cout << "Controle de Orçamentos e Ordens de Serviço\n"
                  << "Pasta de instalação: " << instalacao << "\n"
                  << "Tabelas encontradas: " << banco.tabelas().size() << "\n"
                  << "O motor de tabelas está pronto; as janelas do programa ainda não foram instaladas.\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Erro ao preparar a pasta de instalação " << instalacao << ": " << e.what() << "\n";
        return 1;
    }
}
