// Another desktop for the sales-order tests: opens a company folder in its own process, says
// "PRONTO", waits for a line on stdin, then generates the sales order of one document with
// GeraPedido (every item in full) and says "GEROU <number>" (or "FALHA"). While the branch's
// order configuration is held by someone else it says "BLOQUEADO" once and keeps trying, as a
// user who answers the lock question with OK; any other message is written as "MENSAGEM <text>".
//
//   desktop_pedido <pasta-da-empresa> <filial> <tipo> <codigo>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "engine/motor.h"
#include "quotes/geracao_pedido.h"
#include "tests/banco_de_teste.h"

namespace {

class InteracaoQueEspera : public Interacao {
public:
    Resposta pergunta(const std::string& texto, TipoMensagem, Botoes botoes, const std::string& titulo) override {
        if (titulo == "Registro bloqueado") {
            if (!avisou_) std::cout << "BLOQUEADO" << std::endl;
            avisou_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return Resposta::OK;
        }
        std::cout << "MENSAGEM " << texto << std::endl;
        return botoes == Botoes::OK ? Resposta::OK : Resposta::Nao;
    }
    std::optional<std::string> entrada(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    int executa(DialogoModal&) override { return 0; }

private:
    bool avisou_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "uso: desktop_pedido <pasta> <filial> <tipo> <codigo>\n";
        return 3;
    }
    try {
        motor::Motor m;
        usaServidorDoTeste(m);
        m.defineAlias(Sessao::kAlias, argv[1]);
        InteracaoQueEspera interacao;
        Sessao sessao(m, interacao);
        sessao.FilialAtual = std::stoi(argv[2]);
        const ChaveDocumento documento{sessao.FilialAtual, argv[3], std::stoll(argv[4])};
        std::cout << "PRONTO" << std::endl;
        std::string sinal;
        if (!std::getline(std::cin, sinal)) return 0;
        const auto numero = GeraPedido(sessao, documento, std::nullopt, MomentoAtual());
        std::cout << (numero ? "GEROU " + std::to_string(*numero) : std::string("FALHA")) << std::endl;
        return numero ? 0 : 2;
    } catch (const std::exception& e) {
        std::cout << "FALHA " << e.what() << std::endl;
        return 3;
    }
}
