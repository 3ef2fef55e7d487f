#pragma once
// The data of the stock-withdrawal tests: service orders of branch 1 closed in May 2024 and
// around it, their parts committed, and April's balances.

#include <vector>

#include "quotes/baixa_estoque_os.h"
#include "tests/quotes/documentos_teste.h"

namespace baixa_teste {

using namespace documentos_teste;

// Orders (client 500):
//   4  closed 10/05, one service only
//   5  closed 20/05: part 10 × 2, a service, part 11 × 1.5
//   6  closed 31/05: part 10 × 1
//   7  closed 01/06: part 12 × 4
//   8  open: part 10 × 5
//   9  of branch 2, closed 15/05: part 10 × 3
// April's balances: 10 → 20, 11 → 7, 12 → 9. A back-office sale of type 3 numbered 5 of 03/05.
inline void dadosDaBaixa(motor::Motor& m) {
    produto(m, 10, 2 + 1 + 5);
    produto(m, 11, 1.5);
    produto(m, 12, 4);
    produto(m, 10, 3, "01", "001", 2);
    const std::pair<int, const char*> ordens[] = {{4, "2024-05-10"}, {5, "2024-05-20"}, {6, "2024-05-31"},
                                                  {7, "2024-06-01"}};
    for (const auto& [codigo, data] : ordens) cabecalho(m, "Osv", codigo, {{"DataFimOS", data}, {"Situacao", "E"}});
    cabecalho(m, "Osv", 8);
    cabecalho(m, "Osv", 9, {{"DataFimOS", "2024-05-15"}, {"Situacao", "E"}}, 2);
    item(m, "Osv", 4, "Serv", 1, 0, 1, 80);
    item(m, "Osv", 5, "Peca", 1, 10, 2, 12.5);
    item(m, "Osv", 5, "Serv", 2, 0, 1, 90);
    item(m, "Osv", 5, "Peca", 3, 11, 1.5, 4);
    altera(m, documento::kItens, {1, "Osv", 5, "Peca", 1}, {{"CustoUnit", 7.25}});
    item(m, "Osv", 6, "Peca", 1, 10, 1);
    item(m, "Osv", 7, "Peca", 1, 12, 4);
    item(m, "Osv", 8, "Peca", 1, 10, 5);
    item(m, "Osv", 9, "Peca", 1, 10, 3, 10, 2);
    saldo(m, "202404", 10, 20);
    saldo(m, "202404", 11, 7);
    saldo(m, "202404", 12, 9);
    insere(m, "Notas.DB", {{"Filial", 1}, {"Num_Nota", 5}, {"Tipo_Nota", 3}, {"Cod_Clifor", 500},
                           {"DT_ENTRADA", "2024-05-03"}, {"Est_Hist", 51}, {"Sistema", "0"}});
}

inline PedidoBaixaEstoque pedido(const std::string& inicio, const std::string& fim) {
    PedidoBaixaEstoque p;
    p.historico = "75";
    p.dataInicial = inicio;
    p.dataFinal = fim;
    p.hoje = "2024-06-03";
    return p;
}

inline PedidoBaixaEstoque maio() { return pedido("01/05/2024", "31/05/2024"); }

// What a withdrawal writes.
inline std::vector<std::string> fotografiaDaBaixa(motor::Motor& m) {
    return fotografa(m, {"Notas.DB", "Notai.DB", documento::kProdutos, "Sldpr.DB", documento::kCabecalhos});
}

}  // namespace baixa_teste
