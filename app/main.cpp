// Start-up of the program. Until the desktop shell is in place it makes sure the installation
// folder holds an installation (a first start creates the demo one), opens it through the table
// engine and reports what it found.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/motor.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/instalacao_demonstracao.h"
#include "store/instalacao_existente.h"
#include "store/instalacao_terminal.h"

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

void criaDemonstracao(motor::Motor& motorDados, const std::string& pasta) {
    std::cout << "Não há instalação em " << pasta << ": criando a instalação de demonstração...\n";
    const auto opcoes = instalacao::opcoesPadrao(pasta);
    instalacao::ProgressoTerminal terminal(stdout);
    instalacao::criaInstalacao(motorDados, opcoes, terminal.progresso());
    instalacao::geraDemonstracaoInstalacao(motorDados, opcoes, demonstracao::pequena(), 1, terminal.progresso());
}

}  // namespace

int main(int argc, char** argv) {
    const auto pasta = pastaInstalacao(argc, argv);
    try {
        motor::Motor motorDados;
        if (!instalacao::existeInstalacao(pasta)) criaDemonstracao(motorDados, pasta);
        const auto caminhos = instalacao::caminhosDaInstalacao(pasta);
        std::cout << "Controle de Orçamentos e Ordens de Serviço\n"
                  << "Pasta de instalação: " << caminhos.instalacao << "\n";
        for (const auto& e : instalacao::empresasDaInstalacao(motorDados, pasta)) {
            std::cout << "Empresa " << e.codigo << " - " << e.nome << " (" << instalacao::pastaEmpresa(caminhos, e)
                      << ")\n";
            for (const auto& f : e.filiais) std::cout << "  Filial " << f.numero << " - " << f.nome << "\n";
        }
        std::cout << "O motor de tabelas está pronto; as janelas do programa ainda não foram instaladas.\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Erro ao preparar a pasta de instalação " << pasta << ": " << e.what() << "\n";
        return 1;
    }
}
