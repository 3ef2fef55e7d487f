// A withdrawal that is killed in the middle, for the crash tests: runs the May 2024 withdrawal of
// branch 1 of a company folder and, as it is about to write part <peca> of order <ordem>, says
// "PARADA <ordem> <peca>" and waits for the test to kill it.
//
//   baixa_interrompida <pasta-da-empresa> <milissegundos-por-transacao> <ordem> <peca>

#include <chrono>
#include <iostream>
#include <string>

#include "engine/motor.h"
#include "quotes/baixa_estoque_os.h"
#include "ui/interacao_terminal.h"
#include "tests/banco_de_teste.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "uso: baixa_interrompida <pasta> <milissegundos> <ordem> <peca>\n";
        return 3;
    }
    try {
        motor::Motor m;
        usaServidorDoTeste(m);
        m.defineAlias(Sessao::kAlias, argv[1]);
        InteracaoTerminal interacao;
        Sessao sessao(m, interacao);
        sessao.FilialAtual = 1;
        PedidoBaixaEstoque pedido;
        pedido.historico = "75";
        pedido.dataInicial = "01/05/2024";
        pedido.dataFinal = "31/05/2024";
        pedido.hoje = "2024-06-03";
        pedido.porTransacao = std::chrono::milliseconds(std::stoll(argv[2]));
        const int64_t parada = std::stoll(argv[3]);
        const int pecaParada = std::stoi(argv[4]);
        int64_t atual = 0;
        AcompanhamentoBaixa acompanhamento;
        acompanhamento.ordem = [&](int64_t codigo, int64_t, int64_t) { atual = codigo; };
        acompanhamento.peca = [&](int peca, int) {
            if (atual != parada || peca != pecaParada) return;
            std::cout << "PARADA " << atual << " " << peca << std::endl;
            std::string sinal;
            std::getline(std::cin, sinal);
        };
        return BaixaEstoqueOrdens(sessao, pedido, acompanhamento).concluida ? 0 : 2;
    } catch (const std::exception& e) {
        std::cout << "FALHA " << e.what() << std::endl;
        return 3;
    }
}
