// Another desktop for the numbering tests: opens a company folder in its own process, reads the
// candidate number of a new document of a branch and kind, says "CANDIDATO <n>", waits for a line
// on stdin, then creates the document from that candidate with IncluiDocumento and says
// "INCLUIDO <number>" (or "FALHA").
//
//   desktop_documentos <pasta-da-empresa> <filial> <tipo>

#include <iostream>
#include <string>

#include "engine/motor.h"
#include "quotes/inclusao_documento.h"
#include "quotes/numeracao.h"
#include "ui/interacao_terminal.h"
#include "tests/banco_de_teste.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "uso: desktop_documentos <pasta> <filial> <tipo>\n";
        return 3;
    }
    try {
        motor::Motor m;
        usaServidorDoTeste(m);
        m.defineAlias(Sessao::kAlias, argv[1]);
        InteracaoTerminal interacao;
        Sessao sessao(m, interacao);
        sessao.FilialAtual = std::stoi(argv[2]);
        const std::string tipo = argv[3];
        const auto candidato = CandidatoNumero(sessao, sessao.FilialAtual, tipo, kTetoInclusao);
        std::cout << "CANDIDATO " << candidato << std::endl;
        std::string sinal;
        if (!std::getline(std::cin, sinal)) return 0;
        const auto numero = IncluiDocumento(sessao, {tipo, 0, {}}, candidato, MomentoAtual());
        std::cout << (numero ? "INCLUIDO " + std::to_string(*numero) : std::string("FALHA")) << std::endl;
        return numero ? 0 : 2;
    } catch (const std::exception& e) {
        std::cout << "FALHA " << e.what() << std::endl;
        return 3;
    }
}
