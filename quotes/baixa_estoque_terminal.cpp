/*
 * Runs the withdrawal of closed orders for the administration command. It opens a terminal session
 * on the requested installation, company and branch, shows each order's code and position as
 * progress on standard output, and throws when the run did not finish.
 */
#include "quotes/baixa_estoque_terminal.h"

#include <stdexcept>

#include "store/instalacao_terminal.h"
#include "store/sessao_terminal.h"

ResultadoBaixa baixaEstoqueNoTerminal(const PedidoBaixaTerminal& pedido) {
    SessaoTerminal t(pedido.instalacao, pedido.empresa, pedido.filial);
    instalacao::ProgressoTerminal terminal(stdout);
    // Closes the progress line before the session writes a message, so the message never lands in
    // the middle of it.
    t.interacao.antesDeEscrever = [&] { terminal.encerraLinha(); };
    const auto mostra = terminal.progresso();
    AcompanhamentoBaixa acompanhamento;
    acompanhamento.ordem = [&](int64_t codigo, int64_t posicao, int64_t ordens) {
        mostra("OS: " + std::to_string(codigo), posicao, ordens);
    };
    const auto r = BaixaEstoqueOrdens(t.sessao, pedido.baixa, acompanhamento);
    terminal.encerraLinha();
    if (!r.concluida) throw std::runtime_error("a baixa das OS encerradas não foi concluída");
    return r;
}
