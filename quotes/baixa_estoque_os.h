#pragma once
// The stock withdrawal of closed service orders ("Baixa peças das OS encerradas"): per order an
// exit invoice, its "Notas.DB" header and one "Notai.DB" line per part, that takes the parts out
// of the commitment and moves the month's balances; the order then has Situacao "B". An order
// withdrawn before is first undone (EstornaBaixaOS), so running a period again gives the same
// tables. The window and the administration command both run BaixaEstoqueOrdens.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/tabela.h"
#include "quotes/tabelas_documento.h"
#include "session/sessao.h"
#include "stock/apoio_saldos.h"

struct PedidoBaixaEstoque {
    std::string historico;    // the movement type ("HISTEST.DB" Est_Hist) of the invoices, as typed
    std::string dataInicial;  // the period of DataFimOS, as typed: dd/mm/yyyy (ISO is read too)
    std::string dataFinal;
    std::string hoje;  // ISO: Dt_Lancam of the invoices
    // How long one transaction may go on gathering orders before it commits; the caller is told
    // between two transactions only (the window repaints then). 0 commits every order alone.
    std::chrono::milliseconds porTransacao{50};
    // The orders, products, balances and invoices held whole for each transaction instead of row
    // by row: faster, but no desktop can start editing them meanwhile, and a row held by a
    // desktop stops the withdrawal. For a run without desktops (the administration command).
    bool tabelasInteiras = false;
};

enum class CampoBaixa { Historico, DataInicial, DataFinal };

struct RecusaBaixa {
    std::string mensagem;
    std::optional<CampoBaixa> campo;  // where the cursor goes back to
};

// The description of a movement type, nullopt when none is registered under that code.
std::optional<std::string> DescricaoHistorico(Sessao& sessao, const std::string& historico);

// What "Ok" refuses, in the order it checks: an empty history ("Historico nao pode ser vazio"),
// one that is not registered ("Historico nao cadastrado"), an empty or invalid start and then end
// date ("Data nao pode ser vazia"), a start after the end ("Data inicial maior que a data final"),
// a period across months ("Periodo deve ser dentro do mesmo mes"). nullopt when it may run.
std::optional<RecusaBaixa> RecusaPedidoBaixa(Sessao& sessao, const PedidoBaixaEstoque& pedido);

// What the withdrawal tells while it runs.
struct AcompanhamentoBaixa {
    // Before each order (`posicao` from 1 of `ordens`) and each of its parts (from 1 of the
    // order's parts): what to show. These may run inside a transaction: no events are processed.
    std::function<void(int64_t codigo, int64_t posicao, int64_t ordens)> ordem;
    std::function<void(int peca, int pecas)> peca;
    // After each order, before the next one starts.
    std::function<void()> fimDaOrdem;
    // Between two transactions, none open: the window repaints and takes clicks here. False
    // stops the withdrawal before the next order.
    std::function<bool()> entreTransacoes;
};

struct ResultadoBaixa {
    int64_t ordens = 0;    // closed in the period
    int64_t baixadas = 0;  // withdrawn and committed
    bool concluida = false;  // every order withdrawn
};

// The withdrawal of every service order of the session's branch whose DataFimOS is in the
// period, withdrawn before or not, in code order. Each order is withdrawn whole or not at all:
// its previous invoice undone, the new invoice, the commitments, the balances of every month and
// product that either invoice touches, and its Situacao, in one transaction (which may hold
// several orders, see porTransacao). A failure undoes the order it happened in, is told, and
// stops the withdrawal there; the orders before it stay withdrawn. Messages are told once no
// transaction is open.
ResultadoBaixa BaixaEstoqueOrdens(Sessao& sessao, const PedidoBaixaEstoque& pedido,
                                  const AcompanhamentoBaixa& acompanhamento = {});

// The tables the withdrawal reads and writes, opened on the session's company folder.
struct TabelasBaixa : TabelasDocumento {
    explicit TabelasBaixa(Sessao& sessao);
    motor::Tabela notas;  // "Notas.DB"
    motor::Tabela notai;  // "Notai.DB"
    motor::Tabela sldpr;  // "Sldpr.DB"
};

// Balance rows to recompute: per month "YYYYMM", the product, size and depot.
using SaldosTocados = std::map<std::string, std::set<estoque::ChaveSaldo>>;

// Undoes the previous withdrawal of service order `codigo` of branch `filial`, inside the
// caller's open transaction: every invoice of type 3 numbered with the order's code, made by a
// withdrawal (Sistema "E") and whose lines carry that code as NumOS, whatever its client and
// date (the order's closing date may have changed since). Each line's quantity goes back into
// the commitment and the line is deleted, then the header. The balance rows the lines moved are
// added to `saldos`, for the caller to recompute in the same transaction. False when a
// commitment could not be changed (told through `interacao`).
bool EstornaBaixaOS(TabelasBaixa& t, int filial, int64_t codigo, SaldosTocados& saldos, Interacao& interacao);
